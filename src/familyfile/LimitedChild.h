#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space as it starts: any limit would stop the
// child before it ran.
inline constexpr std::size_t defaultChildAddressSpace = 0;
#else
inline constexpr std::size_t defaultChildAddressSpace = std::size_t(1) << 30;
#endif

// What a child process may use before it is stopped.
struct ChildLimits {
    std::chrono::milliseconds wallClock{60000};
    // Address space of the child (RLIMIT_AS); 0 leaves it unlimited.
    std::size_t addressSpaceBytes = defaultChildAddressSpace;
    // Processor time of the child (RLIMIT_CPU); 0 leaves it unlimited.
    int cpuSeconds = 60;
};

// How a child process ended.
struct ChildOutcome {
    enum class Ending { Exited, Crashed, TimedOut, NotStarted };
    Ending ending = Ending::NotStarted;
    int exitCode = 0;
    // The signal that ended a crashed child.
    int signal = 0;
    // The start of what the child wrote on its standard output (a message for the user, by
    // convention).
    QString output;

    bool succeeded() const { return ending == Ending::Exited && exitCode == 0; }
};

// Runs `program` with `arguments`, its address space and processor time limited from inside
// the child before it starts, and kills it when it outlives the wall-clock limit. Whatever the
// child does (crash, hang, eat memory) comes back as an outcome, never as a failure here.
ChildOutcome runLimitedChild(const QString& program, const QStringList& arguments,
                             const ChildLimits& limits);

// A sentence saying why a child that did not succeed gave up, for the user.
QString describeChildFailure(const ChildOutcome& outcome, const ChildLimits& limits);
