#pragma once

#include "widgets/DataGrid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QAction;
class QMenu;

// A grid column: the field and its heading (the dataset's label when null).
struct ListColumn {
    const char* field;
    const char* caption = nullptr;
};

// A column given room for `characters` average characters, the text a row is recognised by.
struct WideColumn {
    const char* field;
    int characters;
};

// The object names the grid's own toggles take in the page's right-click menu; a tool without
// a name stays out of the menu.
struct GridToolNames {
    const char* groupBox = nullptr;
    const char* filterPanel = nullptr;
    const char* cellSelection = nullptr;
};

// A long text shown under every row, switched by the grid's preview toggle, which the page's
// menu offers under the name `action`.
struct ListPreview {
    const char* action;
    const char* field;
    int lines;
    QString hiddenCaption;
    QString shownCaption;
};

// A list page of a module window described as data, fields named as the dataset spells them.
// Designated initialisers name what a page has; what it leaves out takes the defaults below.
struct ListPageSpec {
    // The grid's object name, and its table view's (the grid's name + "Tv" when null).
    const char* name;
    const char* viewName = nullptr;
    Dataset* dataset = nullptr;
    // The query run() gives the dataset; empty for a page that shows the dataset as it is.
    QString sql = {};
    // The columns in order, every field of the dataset when empty.
    std::vector<ListColumn> columns = {};
    // Columns kept out of sight and columns given room, once the dataset first knows its
    // columns; the user may change both afterwards.
    std::vector<const char*> hidden = {};
    std::vector<WideColumn> wide = {};
    // Fields changed in the grid itself, each change posted at once; read-only when empty.
    std::vector<const char*> editable = {};
    // Columns the header's menu does not offer.
    std::vector<const char*> fixed = {};
    // The column typing letters searches in (the current column when null).
    const char* searchColumn = nullptr;
    // Sorted ascending by this column when set.
    const char* sortColumn = nullptr;
    // A list without header (a one-column choice) stretches its last column over the grid.
    bool header = true;
    QString hint =
        QStringLiteral("Double click on row to select or press right mouse button for options");
    std::optional<ListPreview> preview = std::nullopt;
    // The right-click menu, when named: the grid's tools, a separator, the preview toggle,
    // `actions` (a null entry is a separator), then the View action.
    const char* menu = nullptr;
    GridToolNames tools = {};
    QList<QAction*> actions = {};
    // What a double-click on a row or Enter runs, also the last entry of the menu.
    QAction* viewAction = nullptr;
};

// Shows `columns` of the dataset in the grid, with their headings.
void showListColumns(DataGrid& grid, Dataset* dataset, const std::vector<ListColumn>& columns);

// A read-only list grid built from its description (see ListPageSpec).
class ListPage : public DataGrid {
    Q_OBJECT
public:
    explicit ListPage(ListPageSpec spec, QWidget* parent = nullptr);

    // The right-click menu; null when the description names none.
    QMenu* menu() const { return menu_; }

    // Runs the page's query with `values` for its parameters, reading its rows again.
    void run(const QVariantList& values);

Q_SIGNALS:
    // A double-click on a row or Enter: the row's View.
    void viewRequested();

private:
    void buildMenu();
    void designColumnsOnce();

    ListPageSpec spec_;
    QMenu* menu_ = nullptr;
    bool designed_ = false;
};
