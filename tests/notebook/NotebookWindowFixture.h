/*
 * Gives the Notebook window tests a NotebookHost that records each call the window makes, and a
 * fixture that opens a Notebook through it, then builds and shows the window. Opening reads the
 * Notebook's pelcfg row into the shared AppState, so the window built afterwards sees that
 * Notebook's name, file numbering and field labels. The public fields hold what tests arrange,
 * such as family records, or check afterwards, such as links opened and report selectors shown.
 */
#pragma once

#include "notebook/FileNumbering.h"
#include "notebook/NotebookHost.h"
#include "notebook/fNotebook.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "support/Typing.h"
#include "widgets/DetailWindow.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// The main window as the Notebook window sees it: opening a Notebook loads its row of pelcfg
// into the application state.
class FakeNotebookHost final : public NotebookHost {
public:
    FakeNotebookHost(Tdm& dm, AppState& state)
        : dm_(dm)
        , state_(state) {}

    void setNotebookCommandEnabled(bool enabled) override { notebookCommandEnabled = enabled; }
    void setNoteActions(const QList<QAction*>& actions) override { noteActions = actions; }
    // The id is recorded even when no row exists; the function then returns false and leaves the
    // state as it was.
    bool openNotebook(qint64 notebookId) override {
        opened.push_back(notebookId);
        Statement row = dm_.dBase.prepare(
            QStringLiteral(
                "SELECT NAME, PREFIX, SUFFIX, DELIMITER, STARTNO, COUNTER, AUTOASSIGN, "
                "SNSUBJECT, SNSOURCE, SNREPOSITORY, SNFILENO FROM pelcfg WHERE NBID = ?"),
            {notebookId});
        if (!row.next())
            return false;
        const auto text = [&](int column) { return row.value(column).toString(); };
        state_.ActiveNotebookId = notebookId;
        state_.ActiveNotebookName = text(0);
        const FileNumbering numbering =
            FileNumbering::fromNotebook(text(1), text(2), text(3), row.value(4).toLongLong(),
                                        row.value(5).toLongLong(), row.value(6).toInt() == 1);
        state_.FileNoPrefix = numbering.prefix;
        state_.FileNoSuffix = numbering.suffix;
        state_.FileNoStart = numbering.start;
        state_.FileNoCounter = numbering.counter;
        state_.FileNoAutoAssign = numbering.autoAssign;
        // An empty label falls back to the built-in caption, so a Notebook with no labels shows
        // Subject, Source, Repository and Ref #.
        state_.NotebookLabelSubject = text(7).isEmpty() ? QStringLiteral("Subject") : text(7);
        state_.NotebookLabelSource = text(8).isEmpty() ? QStringLiteral("Source") : text(8);
        state_.NotebookLabelRepository = text(9).isEmpty() ? QStringLiteral("Repository") : text(9);
        state_.NotebookLabelFileNo = text(10).isEmpty() ? QStringLiteral("Ref #") : text(10);
        return true;
    }
    void createNotebook(const QString& name) override {
        // Only the name is written; every other column takes its table default.
        dm_.dBase.run(QStringLiteral("INSERT INTO pelcfg (NAME) VALUES (?)"), {name});
    }
    void showNotebookPreferences() override {}
    void openLink(const QString& link) override { links.append(link); }
    int showModal(QDialog& window, int mode) override { return showModalWindow(window, mode); }
    // A Family File whose persons are `familyRecords` (RIN to record id), with a bare widget
    // for its browser.
    QWidget* createFamilyFileBrowser() override {
        return familyRecords.empty() ? nullptr : new QWidget;
    }
    void showFamilyFilePerson(qint64 recordId) override { familyPersonsShown.push_back(recordId); }
    // A RIN of zero or less yields nothing, an unknown RIN yields 0, and a known one yields its
    // record id. For example, with {7: 42}, RIN 7 gives 42 and RIN 8 gives 0.
    std::optional<qint64> resolveFamilyRin(qint64 rin) override {
        if (rin <= 0)
            return std::nullopt;
        const auto found = familyRecords.find(rin);
        return found == familyRecords.end() ? 0 : found->second;
    }
    void showNotebookReports() override { ++reportSelectorsShown; }

    // Left empty, createFamilyFileBrowser returns null and every positive RIN resolves to 0.
    std::map<qint64, qint64> familyRecords;
    std::vector<qint64> familyPersonsShown;
    bool notebookCommandEnabled = false;
    QList<QAction*> noteActions;
    std::vector<qint64> opened;
    QStringList links;
    int reportSelectorsShown = 0;

private:
    Tdm& dm_;
    AppState& state_;
};

// The Notebook window on a data directory of its own, shown on the Notebook a test opens.
class NotebookWindowTest : public DataDirectoryFixture {
protected:
    // Opens the Notebook and shows the window on it, as the main window does.
    TfmNotebook& show(qint64 notebookId) {
        // The Notebook is opened before the window is built, so the state the window reads already
        // holds that Notebook.
        host.openNotebook(notebookId);
        window = std::make_unique<TfmNotebook>(state, dm, host);
        window->resize(1280, 800);
        window->FormShow();
        return *window;
    }

    Dataset& notes() { return *dm.tbNote; }

    FakeNotebookHost host{dm, state};
    // Declared after host, so the window is destroyed before the host it was given.
    std::unique_ptr<TfmNotebook> window;
};
