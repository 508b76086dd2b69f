/*
 * Turns exceptions thrown by user commands and event handlers into messages. runReportingErrors
 * and ReportingApplication::notify catch whatever is thrown and pass it to reportCommandError. A
 * refused post is shown as information and anything else as an error, whose text describe chooses
 * by exception type. Unexpected kinds are also appended to a log file set by setErrorLogFile; an
 * empty path turns the log off.
 */
#include "ErrorReport.h"

#include "store/Dataset.h"
#include "store/Sqlite.h"
#include "ui/MessageBoxes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

QString& logFile() {
    // A function-local static holds one path shared by every caller; it stays empty until
    // setErrorLogFile is called.
    static QString path;
    return path;
}

struct Described {
    QString text;    // what the user is shown
    bool unexpected; // worth a line in the error log
};

Described describe(std::exception_ptr error) {
    const QString rest =
        QStringLiteral("\r\n\r\nThe command was stopped; nothing more was changed. "
                       "Try it again, and if the error comes back use File > "
                       "Repair Data Files or restore the data from a backup.");
    try {
        // The exception is rethrown to pick a case by its type. A DatasetError's message is shown
        // as it is and not logged; the other kinds get a prefix and the shared advice and are
        // logged.
        std::rethrow_exception(error);
    } catch (const DatasetError& e) {
        return {e.message(), false};
    } catch (const SqlError& e) {
        return {QStringLiteral("The data could not be read or written: ") + e.message() + rest,
                true};
    } catch (const std::exception& e) {
        return {QStringLiteral("An unexpected error stopped the command: ") +
                    QString::fromLocal8Bit(e.what()) + rest,
                true};
    } catch (...) {
        return {QStringLiteral("An unexpected error of an unknown kind stopped the command.") +
                    rest,
                true};
    }
}

// The log is a convenience for finding the cause later: failing to write it never stops
// the report.
void appendToLog(const QString& text) {
    if (logFile().isEmpty())
        return;
    QFile file(logFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text;
    // The CRLF pairs from the advice text are replaced so each entry stays on one log line.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    file.write(line.toUtf8() + '\n');
}

} // namespace

void setErrorLogFile(const QString& path) {
    logFile() = path;
}

QString errorLogFile() {
    return logFile();
}

void reportCommandError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PostRefused& refused) {
        ShowNotice(NoticeKind::Information, refused.caption(), refused.message());
        return;
    } catch (...) {
    }
    const Described described = describe(error);
    if (described.unexpected)
        appendToLog(described.text);
    ShowNotice(NoticeKind::Error, QStringLiteral("Error"), described.text);
}

bool runReportingErrors(const std::function<void()>& change) {
    try {
        change();
        return true;
    } catch (...) {
        reportCommandError(std::current_exception());
    }
    return false;
}

bool ReportingApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // After the report notify returns false, so the event counts as unhandled and the
        // exception does not leave the event loop.
        reportCommandError(std::current_exception());
    }
    return false;
}
