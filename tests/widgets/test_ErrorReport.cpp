/*
 * Tests that failures are turned into one error message each, and that only those the user cannot
 * correct are also written to the error log. runReportingErrors is fed callables throwing a
 * dataset rule error, an engine error, another std::exception and a plain int; only the first goes
 * unlogged. A refused post gets its own caption and an Information icon. A last test sends an
 * event whose handler throws, through the application object, and checks it is reported and
 * logged. The fixture points the log at a temporary file for each test.
 */
#include "store/Dataset.h"
#include "store/Sqlite.h"
#include "support/FileContents.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/ErrorReport.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Reports what stopped a command, and logs only what the user cannot correct themselves.
class ErrorReportTest : public ::testing::Test {
protected:
    // The log is reset with an empty name after each test so it does not stay pointed at this
    // fixture's directory.
    void SetUp() override { setErrorLogFile(dir.filePath(QStringLiteral("errors.log"))); }
    void TearDown() override { setErrorLogFile({}); }

    // The whole log is read each time, and checked with contains() or isEmpty().
    QString log() const { return QString::fromUtf8(readFile(errorLogFile())); }

    TempDir dir;
    ScriptedInteraction ui;
};

TEST_F(ErrorReportTest, EachKindOfErrorIsShownAndUnexpectedOnesLogged) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString shown; // a part of the message
        bool logged;
    };
    // shown only needs to be part of the message text. For the thrown int it is the "unknown kind"
    // wording, as there is no exception text to show.
    const Case cases[] = {
        {"refused value",
         [] { throw DatasetError(QStringLiteral("Field 'Subject' must have a value")); },
         QStringLiteral("Field 'Subject' must have a value"), false},
        {"engine", [] { throw SqlError(10, QStringLiteral("disk I/O error")); },
         QStringLiteral("disk I/O error"), true},
        {"anything else", [] { throw std::runtime_error("no space left on device"); },
         QStringLiteral("no space left on device"), true},
        {"not even an exception", [] { throw 42; }, QStringLiteral("unknown kind"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages build up across the loop, so each case must add exactly one on top of the
        // earlier count. The log also builds up, but each case's text is distinct, so contains()
        // tests only that case.
        const std::size_t before = ui.messages().size();
        // runReportingErrors returns false when the callable threw, and true when it returns
        // normally, as the last line of the next test shows.
        EXPECT_FALSE(runReportingErrors(c.fail));
        ASSERT_EQ(ui.messages().size(), before + 1);
        EXPECT_EQ(ui.messages().back().icon, MessageIcon::Error);
        EXPECT_TRUE(ui.messages().back().text.contains(c.shown));
        EXPECT_EQ(log().contains(c.shown), c.logged);
    }
}

// The first PostRefused argument becomes the message caption. Like a dataset rule error, it writes
// nothing to the log.
TEST_F(ErrorReportTest, APostARuleRefusedGetsTheRulesOwnNotice) {
    EXPECT_FALSE(runReportingErrors([] {
        throw PostRefused(QStringLiteral("Duplicate Category"), QStringLiteral("It exists."));
    }));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("Duplicate Category"));
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(runReportingErrors([] {}));
}

// An object whose event handler fails as a command of a window might.
class FailingObject : public QObject {
public:
    // Only QEvent::User throws; every other event goes to the base handler, so the object behaves
    // normally otherwise.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw SqlError(11, QStringLiteral("database disk image is malformed"));
        return QObject::event(e);
    }
};

TEST_F(ErrorReportTest, AnErrorLeavingAnEventHandlerIsReportedAndTheProgramGoesOn) {
    // The test program's application object must be a ReportingApplication, since that is where
    // the thrown error is caught. sendEvent then returns false, and the SqlError is both shown and
    // logged.
    ASSERT_NE(dynamic_cast<ReportingApplication*>(QCoreApplication::instance()), nullptr);
    FailingObject target;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("database disk image is malformed")));
    EXPECT_TRUE(log().contains(QStringLiteral("database disk image is malformed")));
}

} // namespace
