#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The program's general error report. A command that stops on an error (an engine error, a
// refused post, a file that cannot be written, anything else) ends here: the user is told what
// failed and what to do, errors that are not the user's to correct are appended to the error
// log of the data directory, and the program carries on.

// The file that unexpected errors are appended to; empty (the default) writes none.
void setErrorLogFile(const QString& path);
QString errorLogFile();

// Reports the error that stopped a command; a post that a rule refused gets the rule's own
// notice.
void reportCommandError(std::exception_ptr error);

// Runs a change that the user started from a widget (an edit, a post, a move of the current
// row); an error is reported and the widget carries on. False tells the caller that the
// change did not happen.
bool runReportingErrors(const std::function<void()>& change);

// The application object of the windowed program: an error that leaves an event handler or a
// slot is reported instead of ending the program.
class ReportingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
