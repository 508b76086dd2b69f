/*
 * Tests the convert-and-load command, which asks a yes/no question and then for a folder before
 * converting an older data folder. It checks the messages shown, the notebook manager bar and the
 * converted notebook rows.
 */
#include "support/FileContents.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QToolBar>

namespace {

class ConvertLoadTest : public MainWindowFixture {
protected:
    void SetUp() override { start().FormShow(); }

    // Answers are queued in the order the command asks: Yes to the question first, then the
    // folder.
    void convert(const QString& folder) {
        ui.answer(MessageButton::Yes);
        ui.answer(folder);
        window->findChild<QAction*>(QStringLiteral("ConvertLoad"))->trigger();
    }
    MessageRequest lastMessage() const { return ui.messages().back(); }
};

TEST_F(ConvertLoadTest, AVersion3FolderIsConvertedAndTheNotebookManagerShown) {
    const QString folder = dir.mkdir(QStringLiteral("v3"));
    writeFile(folder + QStringLiteral("/data/pelcfg.dat"), {});
    // Key 4 in the CSV must become NBID 4, named Parish, in the pelcfg table.
    writeFile(folder + QStringLiteral("/data/pelcfg.csv"), "key,nbName\r\n4,Parish\r\n");
    convert(folder);
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Conversion Complete"));
    EXPECT_TRUE(window->NotebookManagerBar->isVisibleTo(window.get()));
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM pelcfg WHERE NBID = 4")),
              QStringList{"Parish"});
}

TEST_F(ConvertLoadTest, AFolderWithoutTheConfigurationIsRefused) {
    // An empty folder has no configuration file, so the conversion is cancelled.
    convert(dir.mkdir(QStringLiteral("empty")));
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Conversion Cancelled"));
    EXPECT_TRUE(lastMessage().text.startsWith(
        QStringLiteral("The Pelmar 3.x files cannot be converted as the\r\nconfiguration file "
                       "cannot be located.")));
    // Declining the question does nothing.
    const std::size_t before = ui.requests().size();
    // A No answer must add only the question to the requests, with no folder picker after it.
    ui.answer(MessageButton::No);
    window->findChild<QAction*>(QStringLiteral("ConvertLoad"))->trigger();
    EXPECT_EQ(ui.requests().size(), before + 1);
}

} // namespace
