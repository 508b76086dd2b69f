#include "familyfile/LimitedChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryFile>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Runs in the forked child before exec: only async-signal-safe calls here.
void applyLimits(const ChildLimits& limits) {
    if (limits.addressSpaceBytes > 0) {
        const rlimit space{rlim_t(limits.addressSpaceBytes), rlim_t(limits.addressSpaceBytes)};
        setrlimit(RLIMIT_AS, &space);
    }
    if (limits.cpuSeconds > 0) {
        // The soft limit sends SIGXCPU; the hard one, a second later, kills.
        const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
    }
    // A crashing reader should not leave a core file of a family file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

} // namespace

ChildOutcome runLimitedChild(const QString& program, const QStringList& arguments,
                             const ChildLimits& limits) {
    ChildOutcome outcome;
    // The child's message for the user comes on its standard output, kept in a file rather
    // than in this process's memory however much the child writes; diagnostics of the
    // libraries in the child, on its standard error, are dropped.
    QTemporaryFile output;
    if (!output.open()) {
        outcome.output = output.errorString();
        return outcome;
    }
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setChildProcessModifier([limits] { applyLimits(limits); });
    child.setStandardOutputFile(output.fileName());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QIODevice::NotOpen);

    if (!child.waitForStarted()) {
        outcome.output = child.errorString();
        return outcome;
    }
    if (!child.waitForFinished(int(limits.wallClock.count()))) {
        child.kill();
        child.waitForFinished();
        outcome.ending = ChildOutcome::Ending::TimedOut;
        return outcome;
    }
    constexpr qint64 longestMessage = 4096;
    outcome.output = QString::fromUtf8(output.read(longestMessage)).trimmed();
    if (child.exitStatus() == QProcess::CrashExit) {
        outcome.ending = ChildOutcome::Ending::Crashed;
        // QProcess reports the signal of a crashed child as its exit code.
        outcome.signal = child.exitCode();
    } else {
        outcome.ending = ChildOutcome::Ending::Exited;
        outcome.exitCode = child.exitCode();
    }
    return outcome;
}

QString describeChildFailure(const ChildOutcome& outcome, const ChildLimits& limits) {
    switch (outcome.ending) {
    case ChildOutcome::Ending::NotStarted:
        return QCoreApplication::translate("LimitedChild",
                                           "The reader could not be started (%1). Check that "
                                           "the program is installed completely.")
            .arg(outcome.output);
    case ChildOutcome::Ending::TimedOut:
        return QCoreApplication::translate("LimitedChild",
                                           "The reader did not finish within %1 seconds and was "
                                           "stopped; the file may be damaged.")
            .arg(limits.wallClock.count() / 1000);
    case ChildOutcome::Ending::Crashed:
        if (outcome.signal == SIGXCPU || outcome.signal == SIGKILL)
            return QCoreApplication::translate("LimitedChild",
                                               "The reader used more than %1 seconds of processor "
                                               "time and was stopped; the file may be damaged.")
                .arg(limits.cpuSeconds);
        return QCoreApplication::translate("LimitedChild",
                                           "The reader stopped abnormally (%1), perhaps for want "
                                           "of memory; the file may be damaged.")
            .arg(QString::fromUtf8(strsignal(outcome.signal)));
    case ChildOutcome::Ending::Exited:
        break;
    }
    if (outcome.exitCode != 0 && !outcome.output.isEmpty())
        return outcome.output;
    return QCoreApplication::translate("LimitedChild", "The reader failed (exit code %1).")
        .arg(outcome.exitCode);
}
