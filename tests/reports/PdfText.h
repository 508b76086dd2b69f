#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// What poppler's tools read from a PDF file: its text in reading order, and its page count.
inline QString pdfText(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline int pdfPageCount(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {path});
    tool.waitForFinished(60000);
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(tool.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text with runs of white space made single spaces, so that tests read it as sentences.
inline QString simplifiedPdfText(const QString& path) {
    return pdfText(path).simplified();
}
