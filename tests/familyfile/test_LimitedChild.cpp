/*
 * Runs a helper program in each of its misbehaviour modes through runLimitedChild and checks the
 * outcome that comes back. Each Misbehaviour row pairs the mode, passed as the child's only
 * argument, with the limits to run it under and the ending expected. The first test loops over
 * these rows. The second checks the text describeChildFailure gives for a child that refuses and
 * for a program that cannot be started.
 */
#include "FamilyFileTesting.h"
#include "familyfile/LimitedChild.h"

#include <csignal>

using namespace std::chrono_literals;

namespace {

struct Misbehaviour {
    const char* mode;
    ChildLimits limits;
    ChildOutcome::Ending ending;
    // Compared with the signal when the ending is Crashed and with the exit code otherwise;
    // TimedOut rows expect 0.
    int exitCodeOrSignal;
};

} // namespace

// Whatever the child does, the parent gets an outcome within the limits and a message.
TEST(LimitedChild, EachWayOfEndingComesBackAsAnOutcome) {
    // Default limits; the tighter rows below reuse its addressSpaceBytes and change a single
    // field.
    const ChildLimits usual;
    // hang lowers the first field to one second and expects TimedOut. spin sets the third field to
    // 1 and expects SIGXCPU. eat-memory caps the address space at 256 << 20 bytes (256 MiB) and
    // expects SIGABRT.
    const Misbehaviour cases[] = {
        {"succeed-silently", usual, ChildOutcome::Ending::Exited, 0},
        {"refuse", usual, ChildOutcome::Ending::Exited, 1},
        {"crash", usual, ChildOutcome::Ending::Crashed, SIGSEGV},
        {"hang", {1000ms, usual.addressSpaceBytes, 60}, ChildOutcome::Ending::TimedOut, 0},
        {"spin", {60000ms, usual.addressSpaceBytes, 1}, ChildOutcome::Ending::Crashed, SIGXCPU},
        {"eat-memory",
         {60000ms, std::size_t(256) << 20, 60},
         ChildOutcome::Ending::Crashed,
         SIGABRT},
    };
    for (const Misbehaviour& c : cases) {
        // Labels any failure inside the loop with the mode being run.
        SCOPED_TRACE(c.mode);
        const ChildOutcome outcome =
            runLimitedChild(programBeside(QStringLiteral("pelmar-misbehaving-child")),
                            {QString::fromLatin1(c.mode)}, c.limits);
        EXPECT_EQ(outcome.ending, c.ending);
        EXPECT_EQ(outcome.ending == ChildOutcome::Ending::Crashed ? outcome.signal
                                                                  : outcome.exitCode,
                  c.exitCodeOrSignal);
        // Only failed outcomes are described, and each must give a nonempty message.
        if (!outcome.succeeded()) {
            EXPECT_FALSE(describeChildFailure(outcome, c.limits).isEmpty());
        }
    }
}

TEST(LimitedChild, TheChildsMessageIsPassedOnAndAMissingProgramSaysSo) {
    const ChildLimits limits;
    const ChildOutcome refused =
        runLimitedChild(programBeside(QStringLiteral("pelmar-misbehaving-child")),
                        {QStringLiteral("refuse")}, limits);
    // In refuse mode the child reports this sentence, and describeChildFailure is expected to pass
    // it on unchanged.
    EXPECT_EQ(describeChildFailure(refused, limits),
              QStringLiteral("The file is not what it should be."));

    const ChildOutcome missing =
        runLimitedChild(programBeside(QStringLiteral("no-such-program")), {}, limits);
    // No program of this name is found, so the child never starts and the message is expected to
    // mention installing.
    EXPECT_EQ(missing.ending, ChildOutcome::Ending::NotStarted);
    EXPECT_TRUE(describeChildFailure(missing, limits).contains(QStringLiteral("installed")));
}
