#pragma once

#include <QList>
#include <QString>

#include <optional>

class QAction;
class QDialog;
class QWidget;

// What the Notebook window asks of the main window that shows it.
class NotebookHost {
public:
    virtual ~NotebookHost() = default;

    // The main window's Notebook command (enabled while a Notebook is open).
    virtual void setNotebookCommandEnabled(bool enabled) = 0;
    // The Note commands (New, Edit, Copy, Delete, Save, Cancel) that the main window shows on
    // its own tool bar while the Notebook window is shown; an empty list takes them away.
    virtual void setNoteActions(const QList<QAction*>& actions) = 0;
    // Opens another Notebook as the Notebook Manager does; false when it could not be opened
    // (the user has been told why).
    virtual bool openNotebook(qint64 notebookId) = 0;
    // Creates a Notebook as the Notebook Manager does (a name in use is refused with a notice).
    virtual void createNotebook(const QString& name) = 0;
    virtual void showNotebookPreferences() = 0;
    virtual void openLink(const QString& link) = 0;
    // Shows a window modally with its mode number; the window's result.
    virtual int showModal(QDialog& window, int mode) = 0;

    // The browser of the open Notebook's Family File, for the Family File page; null when the
    // Notebook has none.
    virtual QWidget* createFamilyFileBrowser() { return nullptr; }
    // Shows the Family File person with this record id (a Note's FID, an included person's
    // IID) in the person's details.
    virtual void showFamilyFilePerson(qint64 /*recordId*/) {}
    // The record id of the Family File person with this RIN, 0 when none has it; nothing when
    // the RIN is not positive.
    virtual std::optional<qint64> resolveFamilyRin(qint64 rin) {
        return rin > 0 ? std::optional<qint64>(0) : std::nullopt;
    }
    // Opens the Report Selector on the Notebook's reports.
    virtual void showNotebookReports() = 0;
};
