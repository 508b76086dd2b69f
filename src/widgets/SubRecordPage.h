#pragma once

#include "widgets/ListPage.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class Dataset;
class QAction;
class QDialog;
struct SystemSettingsValues;

// A page that lists the sub-records of the current master row (a Note's correspondence,
// research items, included persons and documents; an Address Book entry's contact points and
// resources): a tool panel with the commands New, Edit and Delete (and a preview toggle or
// commands of the page's own) over a grid on the detail dataset, which follows its master.
//
// New and Edit open the sub-record's modal window in mode 0 or 1; a double-click on a row is
// Edit. Delete asks before deleting the current row and reports an empty list instead. While
// the page is disabled (the master row has no key yet, so a sub-record could not be tied to
// it) its commands are disabled too.
//
// The commands work from the start; the tool panel and the grid are built the first time the
// page is shown or the grid is asked for, since a window holds several such pages and shows
// few of them. The detail dataset takes the grid's order at once, so that the commands act on
// the row the grid will show as current.
class SubRecordPage : public QWidget {
    Q_OBJECT
public:
    // Makes the modal window in which one sub-record is added or edited.
    using WindowFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;

    // A command of the tool panel: its action name, caption and hint.
    struct Command {
        const char* name;
        QString caption;
        QString hint = {};
    };

    // `deletion` names the deletion for ConfirmDeletion, verb included.
    SubRecordPage(Dataset& records, const QString& title, WindowFactory window,
                  const QString& deletion, QWidget* parent = nullptr);
    ~SubRecordPage() override;

    // The grid's columns in order, sorted ascending by `sortField`.
    void setColumns(const char* gridName, const std::vector<ListColumn>& columns,
                    const QString& sortField);
    void setCommands(const Command& add, const Command& edit, const Command& remove);
    // The preview toggle: shows `field` under each row, in up to `lines` lines.
    void setPreview(const Command& toggle, const QString& field, const QString& shownCaption,
                    int lines);
    // A command of the page's own at the end of the tool panel.
    QAction* addCommand(const Command& command);
    // A rule checked before New and Edit open the window: false (after telling the user why)
    // opens none.
    void setOpenCheck(std::function<bool()> check) { openCheck_ = std::move(check); }
    // What Delete says on an empty list, in place of the notice that no records were found.
    void setEmptyNotice(std::function<void()> notice) { emptyNotice_ = std::move(notice); }

    // The display settings the grid takes when it is built; a grid already built takes them
    // from its window as the other grids do.
    void setGridSettings(const SystemSettingsValues& settings);
    // Set-up of the grid beyond its columns, run as it is built.
    void setGridSetUp(std::function<void(DataGrid&)> setUp) { gridSetUp_ = std::move(setUp); }

    // The grid, built when it was not yet.
    DataGrid* grid();
    bool gridBuilt() const { return grid_ != nullptr; }
    Dataset& records() const { return records_; }
    QAction* newAction() const { return add_; }
    QAction* editAction() const { return edit_; }
    QAction* deleteAction() const { return delete_; }
    QAction* previewAction() const { return preview_; }

public Q_SLOTS:
    void addExecute();
    void editExecute();
    void deleteExecute();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* makeCommand(const Command& command);
    void buildContents();
    void showPreviewState();
    void openWindow(int mode);
    void updateCommands();
    void narrowColumnsOnce();

    Dataset& records_;
    WindowFactory window_;
    std::function<bool()> openCheck_;
    std::function<void()> emptyNotice_;
    QString deletion_;
    QString title_;
    QStringList initialOrder_;
    bool initialDescending_ = false;
    // What the grid is built from.
    QString gridName_;
    std::vector<ListColumn> columns_;
    QString sortField_;
    QString previewField_;
    int previewLines_ = 0;
    QString previewHiddenCaption_, previewShownCaption_;
    std::function<void(DataGrid&)> gridSetUp_;
    std::unique_ptr<SystemSettingsValues> gridSettings_;
    // The tool panel's commands in order.
    QList<QAction*> commands_;
    DataGrid* grid_ = nullptr;
    QAction* add_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* preview_ = nullptr;
    bool columnsNarrowed_ = false;
};
