#pragma once

#include "store/Dataset.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class DataGridView;
class DatasetModel;
class GroupByBox;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;
struct SystemSettingsValues;

// The program's list grid: a table view over a dataset, fetching only the rows it paints.
//
// The view's current row and the dataset's current row follow each other. A header click
// sorts in the database; typing letters moves to the first row whose search column starts
// with them. The grid can group its rows by one column (the dataset is ordered by that column
// and a caption band is painted where its value changes), show a long text field under every
// row (the preview), filter one column by text (the filter panel), select single cells, and
// let the user show and hide columns from the header's menu. Rows are measured only as they come
// into sight, so that a million rows scroll without being read: a group caption band adds one
// row's height to the row that starts a group, and the preview the lines its text needs.
//
// Sorting, grouping and the filter panel are orders and conditions in the database, for a table
// as for a query (whose result is read again); incremental search works on table datasets.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Shows the dataset; `columns` names its fields in order, every field when empty. Fields
    // the dataset marks as not visible start hidden; the user may show them.
    void setDataset(Dataset* dataset, const QStringList& columns = {});
    Dataset* dataset() const { return dataset_; }
    DatasetModel* model() const { return model_; }
    QTableView* view() const;
    // The menu that a right click on the rows opens (the grid does not take ownership).
    void setContextMenu(QMenu* menu);
    // Cells edit in place, each change posted at once; the grid is read-only by default.
    void setReadOnly(bool readOnly);

    // Display settings: ApplyGridSettings for this grid (grid lines, banded rows, hints and
    // the grouping rule of the type column).
    void applySettings(const SystemSettingsValues& settings);
    void setGridLines(bool on);
    void setBandedRows(bool on);
    void setHint(const QString& hint);
    void setHintsShown(bool shown);
    // A list's type column: shown and not grouped while GroupLists is 0, else hidden and
    // grouped by.
    void setTypeColumn(const QString& field) { typeColumn_ = field; }
    // The colour of the group caption bands.
    void setGroupColor(const QColor& color);
    // The colour of the group-by box; an invalid colour gives the grid's own.
    void setGroupBoxColor(const QColor& color);
    QColor groupBoxColor() const;

    // A column shown through a rule: its cells show what `text` makes of the stored value,
    // which sorting, searching and filtering keep using.
    void setDisplayText(const QString& field, std::function<QString(const QVariant&)> text);
    // The text a cell shows.
    QString shownText(const QModelIndex& index) const;

    // Columns by field name.
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;
    // Columns the header menu does not offer (they stay as they are set in code).
    void setFixedColumns(const QStringList& fields) { fixedColumns_ = fields; }
    // The header's menu for a column: every other column to show or hide, and grouping by
    // this one while the group-by box is shown. The caller owns it.
    QMenu* createHeaderMenu(int column, QWidget* parent = nullptr);

    void sortByColumn(const QString& field, Qt::SortOrder order);
    // Shows the order as the header's sort indicator; a grid put on a dataset already in the
    // order it lists by needs no sorting, only this.
    void updateSortIndicator();
    // The orders a header click gives: a click on a listed column orders the rows by its
    // columns, and other columns do not sort. Without a list each column sorts by itself.
    void setHeaderOrders(QList<QStringList> orders) { headerOrders_ = std::move(orders); }

    // Incremental search: on by default, in the search column, else the current column.
    void setIncrementalSearch(bool on) { incrementalSearch_ = on; }
    void setSearchColumn(const QString& field) { searchColumn_ = field; }
    QString searchText() const { return searchText_; }
    // Adds typed text to the search (a pause longer than the keyboard input interval starts
    // a new one) and moves to the first row that starts with it; text that no row starts
    // with is not kept.
    void incrementalSearch(const QString& typed);

    void setGroupBoxVisible(bool visible);
    bool groupBoxVisible() const;
    // Groups by a field; an empty name ends grouping.
    void setGroupColumn(const QString& field);
    QString groupColumn() const { return groupField_; }
    // Whether a row starts a group (and so carries a caption band).
    bool isGroupStart(int row) const;
    QString groupCaption(int row) const;

    void setCellSelection(bool on);
    bool cellSelection() const { return cellSelection_; }
    // The selected cells as tab-separated lines, as Copy puts them on the clipboard.
    QString selectedText() const;

    // The preview: a long text field shown under every row in `lines` lines.
    void setPreviewField(const QString& field, int lines = 3);
    void setPreviewVisible(bool visible);
    bool previewVisible() const { return previewVisible_; }
    QString previewText(int row) const;
    void setPreviewCaptions(const QString& whenHidden, const QString& whenShown);

    // The filter panel: one column filtered by a text in which * is the wild card, compared
    // without regard to case from the start of the value. It adds its condition to the
    // dataset's own filter and gives that back when cleared or hidden.
    void setFilterPanelVisible(bool visible);
    bool filterPanelVisible() const;
    void setColumnFilter(const QString& field, const QString& pattern);
    static Filter textFilter(const QString& field, const QString& pattern);

    // Toggles whose captions swap: "Show Group Box" / "Hide Group Box", "Enable Cell
    // Selection" / "Disable Cell Selection", "Filter Panel On" / "Filter Panel Off", and the
    // preview captions. Windows give them their own names and put them in their menus.
    QAction* groupBoxAction() const { return groupBoxAction_; }
    QAction* cellSelectionAction() const { return cellSelectionAction_; }
    QAction* filterPanelAction() const { return filterPanelAction_; }
    QAction* previewAction() const { return previewAction_; }

    // Row heights: one row, and the extra heights of a group band and a preview. A preview takes
    // the lines its text needs, up to its line limit, and nothing for an empty text; a row not yet
    // in sight (-1) is given one line until it is painted.
    int baseRowHeight() const;
    int previewHeight(int row) const;
    int rowHeightFor(int row) const;

public Q_SLOTS:
    void toggleGroupBox();
    void toggleCellSelection();
    void toggleFilterPanel();
    void togglePreview();

Q_SIGNALS:
    void datasetChanged(Dataset* dataset);
    void rowDoubleClicked(int row);
    void enterPressed(int row);

private:
    friend class DataGridView;
    friend class DataGridDelegate;
    void buildFilterPanel();
    void listFilterColumns();
    void setupColumns();
    QString headerCaption(int column) const;
    // The rule a column's cells are shown through; null when they show the stored value.
    const std::function<QString(const QVariant&)>* displayTextRule(int column) const;
    void fitCaptions(int first, int last);
    void applyColumnState();
    void saveColumnState();
    void applyOrder();
    void headerClicked(int column);
    void currentRowChanged(int row);
    void followDataset();
    void resetRowHeights();
    int previewLineCount(int row) const;
    int shownPreviewHeight(int row) const;
    void updateGroupBox();
    void updatePreviewAction();
    void applyFilterPanel();
    QString searchField() const;
    QString fieldLabel(const QString& field) const;
    bool postPending();
    bool ordersInDatabase() const;

    QPointer<Dataset> dataset_;
    DatasetModel* model_ = nullptr;
    DataGridView* view_ = nullptr;
    GroupByBox* groupBox_ = nullptr;
    QWidget* filterPanel_ = nullptr;
    QComboBox* filterColumn_ = nullptr;
    QLineEdit* filterText_ = nullptr;
    QAction* groupBoxAction_ = nullptr;
    QAction* cellSelectionAction_ = nullptr;
    QAction* filterPanelAction_ = nullptr;
    QAction* previewAction_ = nullptr;

    QHash<QString, std::function<QString(const QVariant&)>> displayTexts_; // folded names
    QStringList requestedColumns_;
    QStringList knownFields_;
    QSet<QString> hiddenFields_; // folded names
    QHash<QString, int> widths_; // folded names
    QStringList fixedColumns_;
    QString typeColumn_;
    QString hint_;
    bool hintsShown_ = true;
    bool readOnly_ = true;

    QList<QStringList> headerOrders_;
    QStringList sortFields_;
    bool sortDescending_ = false;
    QString groupField_;
    QColor groupColor_;

    bool incrementalSearch_ = true;
    QString searchColumn_;
    QString searchText_;
    QElapsedTimer lastSearchKey_;

    bool cellSelection_ = false;
    QString previewField_;
    int previewLines_ = 3;
    bool previewVisible_ = false;
    QString previewHiddenCaption_ = QStringLiteral("Show Preview");
    QString previewShownCaption_ = QStringLiteral("Hide Preview");

    // The window's own filter, kept while the panel adds its condition to it.
    bool panelFiltering_ = false;
    Filter baseFilter_;
    bool baseFiltered_ = false;
    Filter panelFilter_;

    bool syncing_ = false; // the current row is being passed between view and dataset
};
