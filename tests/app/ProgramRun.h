#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What the program printed and its exit code (-1 when it crashed or did not finish).
struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with `arguments`, as the user runs it.
inline CommandResult pelmar(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(PELMAR_PROGRAM), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}
