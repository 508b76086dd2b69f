#include "shell/NotebookManagerPanel.h"
#include "shell/NotebookOperations.h"
#include "shell/fMain.h"
#include "store/AppState.h"
#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class NotebookManagerPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.DataDir = dir.path();
        state.DataDirFixed = true;
        main = std::make_unique<TfmMain>(state, dm);
        main->FormShow();
    }

    QStringList listedNames() {
        QStringList names;
        Dataset& config = *dm.tbConfig;
        for (int row = 0; row < config.recordCount(); ++row)
            names << config.valueAt(row, config.fieldIndex(QStringLiteral("Name"))).toString();
        return names;
    }

    TempDir dir;
    AppState state;
    Tdm dm{state};
    ScriptedInteraction ui;
    std::unique_ptr<TfmMain> main;
};

TEST_F(NotebookManagerPanelTest, CreateFromTheBoxListsTheNotebookByName) {
    main->ShowModule(TfmMain::NotebookManager);
    NotebookManagerPanel& panel = *main->notebookManager();
    EXPECT_TRUE(main->NotebookManagerBar->isVisibleTo(main.get()));
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction); // the module stays behind the panel
    for (const char* name : {"Whitcombe family", "Adams of Bath"}) {
        panel.edNewNotebook->setText(QString::fromLatin1(name));
        panel.NBMCreate->trigger();
    }
    EXPECT_EQ(listedNames(), (QStringList{"Adams of Bath", "Whitcombe family"}));
    EXPECT_TRUE(panel.edNewNotebook->text().isEmpty());
    EXPECT_EQ(panel.gvNotebooks->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Available Notebooks"));
}

TEST_F(NotebookManagerPanelTest, DoubleClickOpensTheFocusedNotebook) {
    dm.RunSQL(QStringLiteral("INSERT INTO pelcfg (NAME, COUNTER, SNSUBJECT) VALUES "
                             "('Whitcombe family', 0, 'Topic'), ('Adams of Bath', 0, '')"));
    main->ShowModule(TfmMain::NotebookManager);
    NotebookManagerPanel& panel = *main->notebookManager();
    dm.tbConfig->last();
    Q_EMIT panel.gvNotebooks->rowDoubleClicked(1);
    EXPECT_EQ(state.ActiveNotebookName, QStringLiteral("Whitcombe family"));
    EXPECT_EQ(state.NotebookLabelSubject, QStringLiteral("Topic"));
    EXPECT_EQ(state.ActiveModule, TfmMain::Notebook);
}

TEST_F(NotebookManagerPanelTest, CommandsOnAnEmptyListReportNoRecords) {
    main->ShowModule(TfmMain::NotebookManager);
    NotebookManagerPanel& panel = *main->notebookManager();
    for (QAction* action : {panel.NBMDelete, panel.NBMRename, panel.NBMDefaultSet,
                            panel.NBMDefaultClear, panel.NBMPreferences})
        action->trigger();
    ASSERT_EQ(ui.messages().size(), 5u);
    for (const MessageRequest& m : ui.messages())
        EXPECT_EQ(m.caption, QStringLiteral("Search Result"));
    EXPECT_FALSE(panel.gvNotebooks->isVisibleTo(&panel));
}

} // namespace
