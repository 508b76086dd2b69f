/*
 * Shows a Dataset in a table view inside a widget that adds a group-by bar, an optional filter
 * panel, and group bands and text previews painted within each row's own height. DataGrid owns the
 * DatasetModel and keeps the view's current row and the dataset's record number in step; syncing_
 * stops each side's change from bouncing back. Ordering, grouping and the panel's filter are all
 * passed to the dataset, after any pending edit is posted. Column visibility and widths are stored
 * by case-folded field name and applied again after every model reset.
 */
#include "DataGrid.h"

#include "CollapsibleHeader.h"
#include "ErrorReport.h"
#include "store/AppState.h"
#include "store/DatasetModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// The format a header drag carries, with the field name in UTF-8 as its payload; the group box
// accepts only drags that have it.
const QString columnMimeType = QStringLiteral("application/x-pelmar-grid-column");

// Where a preview's text stands in its part of the row.
constexpr int previewIndent = 24;
constexpr int previewRightMargin = 6;
constexpr int previewPadding = 6; // above and below the lines, with the grid line

// Field names are compared without regard to case by folding them here; hidden fields, saved
// widths and display rules are all keyed by this form.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

// Doubles any inner quote and wraps the name in quotes, so a field named ab"c appears as "ab""c"
// in the filter condition.
QString quotedIdentifier(const QString& identifier) {
    return QLatin1Char('"') +
           QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The width a column needs to show its caption whole, with room for the sort indicator.
int captionWidth(const QFontMetrics& metrics, const QString& caption) {
    // Adds 32 pixels to the text's advance for the sort indicator and the margins, so a caption 80
    // pixels wide needs 112.
    return metrics.horizontalAdvance(caption) + 32;
}

// A first width for a column from what its field holds.
int initialWidth(const Field& field, const QFontMetrics& metrics, const QString& label) {
    // Text and other fields use their declared size clamped to 6..30 characters: a size of 50
    // gives 30, a size of 2 gives 6, and an unsized field gives 30.
    int characters = 12;
    switch (field.type) {
    case FieldType::Boolean:
        characters = 4;
        break;
    case FieldType::Integer:
    case FieldType::Float:
        characters = 8;
        break;
    case FieldType::Date:
        characters = 14; // a date as the locale writes it, "25 Aug 1851"
        break;
    default:
        characters = field.size > 0 ? std::clamp(field.size, 6, 30) : 30;
    }
    // Takes the wider of the content estimate and the caption: with an average character width of
    // 7, an Integer column gets 56 pixels unless its caption needs more.
    return std::max(characters * metrics.averageCharWidth(), captionWidth(metrics, label));
}

} // namespace

// The view --------------------------------------------------------------------------------------

// Paints the cells in the part of each row between its group band and its preview.
class DataGridDelegate : public QStyledItemDelegate {
public:
    DataGridDelegate(DataGrid& grid, QObject* parent)
        : QStyledItemDelegate(parent)
        , grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The row's full rectangle includes the band above and the preview below; shrinking it
        // keeps the cell text out of both areas.
        QStyleOptionViewItem cell = option;
        cell.rect = cellRect(option.rect, index.row());
        QStyledItemDelegate::paint(painter, cell, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        // Editors are placed in the same shrunk rectangle, so an editor does not cover the band or
        // the preview.
        cell.rect = cellRect(option.rect, index.row());
        QStyledItemDelegate::updateEditorGeometry(editor, cell, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only cells that have text and a display rule for their column get the rule's result;
        // other cells keep the model's display text.
        if (option->features.testFlag(QStyleOptionViewItem::HasDisplay) &&
            grid_.displayTextRule(index.column()))
            option->text = grid_.shownText(index);
    }

    // With a base height of 24, a group-start row 72 pixels high with a 24-pixel preview gets a
    // cell from top+24 to top+47.
    QRect cellRect(const QRect& rowRect, int row) const {
        QRect rect = rowRect;
        if (grid_.isGroupStart(row))
            rect.setTop(rect.top() + grid_.baseRowHeight());
        rect.setBottom(rect.bottom() - grid_.shownPreviewHeight(row));
        return rect;
    }

private:
    DataGrid& grid_;
};

// The table view that paints group bands and previews over the rows, and that sends Enter, Copy
// and typed keys to the grid.
class DataGridView : public QTableView {
public:
    explicit DataGridView(DataGrid& grid)
        : grid_(grid) {}

    void relayout() {
        // Recomputes the scroll ranges after row heights change, then repaints once.
        updateGeometries();
        viewport()->update();
    }

protected:
    void keyboardSearch(const QString& search) override {
        // Replaces the view's own keyboard search with the grid's search of the dataset, or
        // ignores the keys when incremental search is off.
        if (grid_.incrementalSearch_)
            grid_.incrementalSearch(search);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Enter outside an editor is reported as enterPressed with the current row and goes no
        // further; Enter while editing still reaches the editor.
        if (enter && state() != EditingState && currentIndex().isValid()) {
            Q_EMIT grid_.enterPressed(currentIndex().row());
            return;
        }
        // Copy puts the selected cells on the clipboard as tab-separated text, in place of the
        // view's default copy.
        if (event->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(grid_.selectedText());
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        // Heights are fitted before the base paint, so the rows drawn this time already have them;
        // the scroll back to the current row runs from the event loop after this paint.
        if (fitVisibleRows()) {
            // A row that just took a band may push the current row out of sight.
            QTimer::singleShot(0, this, [this] {
                if (currentIndex().isValid())
                    scrollTo(currentIndex());
            });
        }
        QTableView::paintEvent(event);
        QPainter painter(viewport());
        // After the cells are drawn, the bands and previews are painted over the viewport row by
        // row, from the first row in sight until a row starts below the bottom.
        const int count = model() ? model()->rowCount() : 0;
        // right ends the preview at the last column's edge when the columns are narrower than the
        // viewport.
        const int right = std::min(viewport()->width(),
                                   horizontalHeader()->length() - horizontalHeader()->offset());
        for (int row = std::max(0, rowAt(0)); row >= 0 && row < count; ++row) {
            const int top = rowViewportPosition(row);
            if (top > viewport()->height())
                break;
            if (grid_.isGroupStart(row))
                paintBand(painter, row, QRect(0, top, viewport()->width(), grid_.baseRowHeight()));
            const int preview = grid_.shownPreviewHeight(row);
            if (preview > 0) {
                // The preview takes the bottom part of the row; with grid lines it is one pixel
                // shorter, so the line under the row stays visible.
                paintPreview(painter, row,
                             QRect(0, top + rowHeight(row) - preview, right,
                                   preview - (showGrid() ? 1 : 0)));
            }
        }
    }

private:
    // Gives the rows in sight their heights: a row that starts a group carries a band, and a
    // preview takes the lines its text needs.
    bool fitVisibleRows() {
        // When neither grouping nor previews can change a height there is nothing to fit, and the
        // rows keep the header's default size.
        if ((grid_.groupColumn().isEmpty() && !grid_.previewVisible()) || !model())
            return false;
        QHeaderView* rows = verticalHeader();
        // Only the rows from the first one in sight down to the viewport's bottom are resized, so
        // a long dataset is never measured as a whole.
        int row = rows->logicalIndexAt(0);
        if (row < 0)
            return false;
        int y = rows->sectionViewportPosition(row);
        bool changed = false;
        const int count = model()->rowCount();
        for (; row < count && y < viewport()->height(); ++row) {
            const int wanted = grid_.rowHeightFor(row);
            if (rows->sectionSize(row) != wanted) {
                rows->resizeSection(row, wanted);
                changed = true;
            }
            // The loop advances by the new height rather than the old one, so it stops where the
            // resized rows actually end.
            y += wanted;
        }
        // True tells paintEvent that heights moved, so the current row may have to be scrolled
        // back into view.
        return changed;
    }

    void paintBand(QPainter& painter, int row, const QRect& rect) {
        // The band spans the whole viewport width, unlike the preview, and its text colour follows
        // the band's lightness as in CollapsibleHeader.
        painter.fillRect(rect, grid_.groupColor_);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(grid_.groupColor_.lightnessF() < 0.5 ? QColor(Qt::white)
                                                            : QColor(Qt::black));
        painter.drawText(rect.adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         grid_.groupCaption(row));
        // Sets the view's font back, because the same painter goes on to draw the previews.
        painter.setFont(font());
    }

    void paintPreview(QPainter& painter, int row, const QRect& rect) {
        // The preview takes the highlight only when whole rows are selected and this row is one of
        // them; in cell selection it keeps the base colours.
        const bool selected = selectionModel() && selectionBehavior() == SelectRows &&
                              selectionModel()->isRowSelected(row, rootIndex());
        QColor background = palette().color(QPalette::Base);
        if (selected)
            background = palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                         QPalette::Highlight);
        else if (alternatingRowColors() && row % 2 == 1)
            background = palette().color(QPalette::AlternateBase);
        painter.fillRect(rect, background);
        painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                                : palette().color(QPalette::Link));
        painter.save();
        // The clip keeps any text beyond the preview's rectangle out of the row below.
        painter.setClipRect(rect);
        painter.drawText(rect.adjusted(previewIndent, 1, -previewRightMargin, -2),
                         Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, grid_.previewText(row));
        painter.restore();
    }

    DataGrid& grid_;
};

// The group-by box --------------------------------------------------------------------------------

// The bar over the grid that shows the column the rows are grouped by; a column header dropped
// on it groups by that column, and the column's button takes the grouping off again.
class GroupByBox : public QFrame {
public:
    explicit GroupByBox(DataGrid& grid)
        : grid_(grid) {
        // Accepts drops, so a header dragged by HeaderDragStarter can set the grouping.
        setAcceptDrops(true);
        setAutoFillBackground(true);
        setFrameShape(QFrame::StyledPanel);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 4, 6, 4);
        prompt_ = new QLabel(QStringLiteral("Drag a column header here to group by that column"));
        prompt_->setForegroundRole(QPalette::PlaceholderText);
        column_ = new QToolButton;
        column_->setToolTip(QStringLiteral("Click to stop grouping by this column"));
        // The column button takes the grouping off by passing an empty field to setGroupColumn.
        connect(column_, &QToolButton::clicked, this, [this] { grid_.setGroupColumn({}); });
        layout->addWidget(prompt_);
        layout->addWidget(column_);
        layout->addStretch(1);
        show(QString());
    }

    void show(const QString& label) {
        // An empty label shows the prompt; any other label shows the button with the label
        // followed by a cross.
        prompt_->setVisible(label.isEmpty());
        column_->setVisible(!label.isEmpty());
        column_->setText(label + QStringLiteral("  \u2715"));
    }

    // The box in the colour, its prompt in black or white, whichever reads on it; an invalid
    // colour gives a light shade of the group bands and the window's own text colours.
    void setColor(const QColor& color) {
        QPalette p; // the roles set here; the others follow the window
        if (color.isValid()) {
            const QColor text = color.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
            p.setColor(QPalette::WindowText, text);
            p.setColor(QPalette::PlaceholderText, text);
        }
        // Without a colour, the band shade of the default palette is lightened by 25 percent, so
        // the box is paler than the group bands.
        p.setColor(QPalette::Window,
                   color.isValid() ? color : CollapsibleHeader::defaultBandColor(p).lighter(125));
        setPalette(p);
    }

    QColor color() const { return palette().color(QPalette::Window); }

    QToolButton* columnButton() const { return column_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Drags without the column format are not accepted and cannot be dropped here.
        if (event->mimeData()->hasFormat(columnMimeType))
            event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override {
        // The drop names a field; setGroupColumn ignores a field that is unknown or already
        // grouped.
        grid_.setGroupColumn(QString::fromUtf8(event->mimeData()->data(columnMimeType)));
        event->acceptProposedAction();
    }

private:
    DataGrid& grid_;
    QLabel* prompt_ = nullptr;
    QToolButton* column_ = nullptr;
};

// Starts dragging a column header towards the group-by box.
class HeaderDragStarter : public QObject {
public:
    HeaderDragStarter(DataGrid& grid, QHeaderView& header)
        : QObject(&header)
        , grid_(grid)
        , header_(header) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The press position is stored and the event is passed on, so clicks and section moves
        // still reach the header.
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            return false;
        }
        // Drags start only while the group box is shown, since without it there is nowhere to
        // drop.
        if (event->type() != QEvent::MouseMove || !grid_.groupBoxVisible())
            return false;
        const auto* move = static_cast<QMouseEvent*>(event);
        // A drag needs the left button held and a move of at least the platform's drag distance
        // from the press point.
        if (!(move->buttons() & Qt::LeftButton) ||
            (move->position().toPoint() - pressed_).manhattanLength() <
                QApplication::startDragDistance())
            return false;
        // The column is taken at the press point, not at the current position, so the header that
        // was pressed is the one dragged.
        const QString field = grid_.model()->fieldName(header_.logicalIndexAt(pressed_));
        if (field.isEmpty())
            return false;
        auto* data = new QMimeData;
        data->setData(columnMimeType, field.toUtf8());
        auto* drag = new QDrag(&header_);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        // exec runs until the drop ends; returning true keeps the header from also handling this
        // move.
        return true;
    }

private:
    DataGrid& grid_;
    QHeaderView& header_;
    QPoint pressed_;
};

// The grid ----------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent) {
    // Group bands start in the window's darker shade until setGroupColor replaces it.
    groupColor_ = CollapsibleHeader::defaultBandColor(palette());
    view_ = new DataGridView(*this);
    view_->setItemDelegate(new DataGridDelegate(*this, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts off; setReadOnly(false) turns the edit triggers on.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // Rows are never measured: a million rows would each be read to find their heights.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row starts at the plain height; fitVisibleRows adds bands and previews only for the
    // rows in sight.
    view_->verticalHeader()->setDefaultSectionSize(baseRowHeight());
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Column -1 shows no sort arrow until an order is known.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter object is parented to the header, so it is deleted along with the header.
    header->viewport()->installEventFilter(new HeaderDragStarter(*this, *header));
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    // A header menu is built for each request and deleted when it closes.
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        QMenu* menu = createHeaderMenu(header->logicalIndexAt(at), this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(header->mapToGlobal(at));
    });
    connect(view_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowDoubleClicked(index.row()); });

    groupBox_ = new GroupByBox(*this);
    // An invalid colour gives the box its default shade.
    setGroupBoxColor({});
    groupBox_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupBox_);
    layout->addWidget(view_, 1);

    groupBoxAction_ = new QAction(QStringLiteral("Show Group Box"), this);
    groupBoxAction_->setStatusTip(QStringLiteral("Display/hide the group box "));
    connect(groupBoxAction_, &QAction::triggered, this, &DataGrid::toggleGroupBox);
    cellSelectionAction_ = new QAction(QStringLiteral("Enable Cell Selection"), this);
    cellSelectionAction_->setStatusTip(QStringLiteral("Turn cell selection on/off"));
    connect(cellSelectionAction_, &QAction::triggered, this, &DataGrid::toggleCellSelection);
    filterPanelAction_ = new QAction(QStringLiteral("Filter Panel On"), this);
    filterPanelAction_->setStatusTip(QStringLiteral("Display/hide the filter panel"));
    connect(filterPanelAction_, &QAction::triggered, this, &DataGrid::toggleFilterPanel);
    previewAction_ = new QAction(this);
    connect(previewAction_, &QAction::triggered, this, &DataGrid::togglePreview);
    // Gives the preview action the caption for the hidden state, since the preview starts hidden.
    updatePreviewAction();
}

DataGrid::~DataGrid() = default;

QTableView* DataGrid::view() const {
    return view_;
}

void DataGrid::setContextMenu(QMenu* menu) {
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The previous menu's connection is removed first, so only the menu given last pops up.
    disconnect(view_, &QWidget::customContextMenuRequested, this, nullptr);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(view_->viewport()->mapToGlobal(at)); });
}

// The filter panel is built the first time it is shown: most grids never show it, and a window
// holds many grids.
void DataGrid::buildFilterPanel() {
    filterPanel_ = new QFrame;
    static_cast<QFrame*>(filterPanel_)->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(filterPanel_);
    layout->setContentsMargins(6, 3, 6, 3);
    auto* label = new QLabel(QStringLiteral("Filter"));
    filterColumn_ = new QComboBox;
    filterColumn_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(filterColumn_);
    filterText_ = new QLineEdit;
    filterText_->setPlaceholderText(QStringLiteral("Text the column starts with; * matches any "
                                                   "characters. Enter applies it"));
    filterText_->setClearButtonEnabled(true);
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    clear->setAutoDefault(false);
    connect(filterText_, &QLineEdit::returnPressed, this, &DataGrid::applyFilterPanel);
    // Choosing a column applies the current text to it at once, while the text itself applies on
    // Enter.
    connect(filterColumn_, &QComboBox::activated, this, &DataGrid::applyFilterPanel);
    connect(clear, &QPushButton::clicked, this, [this] {
        filterText_->clear();
        applyFilterPanel();
    });
    layout->addWidget(label);
    layout->addWidget(filterColumn_);
    layout->addWidget(filterText_, 1);
    layout->addWidget(clear);
    // The panel is added below the view in the grid's vertical layout.
    static_cast<QVBoxLayout*>(this->layout())->addWidget(filterPanel_);
    // The panel is filled now, because columns laid out before it existed were never offered.
    listFilterColumns();
}

// Dataset and columns
// ------------------------------------------------------------------------------

void DataGrid::setDataset(Dataset* dataset, const QStringList& columns) {
    // Cuts the old dataset's signals to this grid, so a dataset that was replaced no longer moves
    // the view.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    requestedColumns_ = columns;
    // Clearing knownFields_ makes setupColumns rebuild the columns; the grouping and the panel's
    // filter state belonged to the previous dataset.
    knownFields_.clear();
    groupField_.clear();
    panelFiltering_ = false;
    DatasetModel* old = model_;
    // The new model is made before the view switches to it, and the old one is deleted only after
    // setModel, so the view is never left holding a deleted model.
    model_ = dataset ? new DatasetModel(dataset, this) : nullptr;
    if (model_) {
        model_->setEditable(!readOnly_);
        // Widths are saved before and applied after every model reset, so a reload keeps the
        // widths the user set.
        connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::saveColumnState);
        connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumnState);
        connect(model_, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation, int first, int last) { fitCaptions(first, last); });
    }
    QItemSelectionModel* oldSelection = view_->selectionModel();
    view_->setModel(model_);
    // setModel gives the view a new selection model without deleting the old one, so the old one
    // is deleted here.
    delete oldSelection;
    delete old;
    // ordersInDatabase is true whenever a dataset is set, so headers can be clicked only when
    // there is one.
    view_->horizontalHeader()->setSectionsClickable(ordersInDatabase());
    if (dataset_) {
        // The sort state starts from the dataset's own order, so a first click on its leading
        // column reverses that order.
        sortFields_ = dataset_->order();
        sortDescending_ = dataset_->orderDescending();
        // Connected after the model, so the model has taken the new rows when these run.
        connect(dataset_, &Dataset::rowsReset, this, [this] {
            setupColumns();
            followDataset();
        });
        connect(dataset_, &Dataset::dataChanged, this, &DataGrid::followDataset);
        // Connected after setModel, because the view's selection model is replaced there.
        connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { currentRowChanged(current.row()); });
        setupColumns();
        followDataset();
    }
    updateGroupBox();
    Q_EMIT datasetChanged(dataset_);
}

void DataGrid::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (model_)
        model_->setEditable(!readOnly);
    // A read-only grid has no edit triggers; an editable one starts editing on a double click, the
    // edit key, or a click on a cell that is already selected.
    view_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::SelectedClicked);
}

// Gives the model its columns once the dataset knows its fields (a query knows them only
// when it has run), and starts each field shown or hidden as the dataset says.
void DataGrid::setupColumns() {
    QStringList fields;
    for (const Field& f : dataset_->fields())
        fields << f.name;
    // A reset with the same field names keeps the columns, visibility and widths as they are.
    if (fields == knownFields_)
        return;
    knownFields_ = fields;
    // The hidden set is rebuilt from the dataset's own visibility flags, which drops any choices
    // made for the previous fields.
    hiddenFields_.clear();
    for (const Field& f : dataset_->fields()) {
        if (!f.visible)
            hiddenFields_.insert(folded(f.name));
    }
    // The requested columns are used when given; otherwise every field becomes a column in the
    // dataset's order.
    model_->setColumns(requestedColumns_.isEmpty() ? fields : requestedColumns_);
    widths_.clear(); // the reset above kept the widths of the columns before
    const QFontMetrics metrics = view_->horizontalHeader()->fontMetrics();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const Field& f = dataset_->field(model_->fieldName(c));
        view_->setColumnWidth(c, initialWidth(f, metrics, headerCaption(c)));
    }
    // Puts hidden, grouped and previewed columns, saved widths and the sort arrow onto the new
    // columns.
    applyColumnState();
}

void DataGrid::setDisplayText(const QString& field, std::function<QString(const QVariant&)> text) {
    // Keyed by folded name, so a rule for "Name" also serves a column named "NAME"; a second rule
    // for the same field replaces the first.
    displayTexts_.insert(folded(field), std::move(text));
    view_->viewport()->update();
}

const std::function<QString(const QVariant&)>* DataGrid::displayTextRule(int column) const {
    if (!model_ || displayTexts_.isEmpty())
        return nullptr;
    // The returned pointer points into displayTexts_ and stays valid until the next
    // setDisplayText.
    const auto rule = displayTexts_.constFind(folded(model_->fieldName(column)));
    return rule == displayTexts_.cend() ? nullptr : &rule.value();
}

QString DataGrid::shownText(const QModelIndex& index) const {
    const QVariant value = index.data(Qt::DisplayRole);
    const auto* rule = displayTextRule(index.column());
    // Without a rule, the display value's plain string is shown.
    return rule ? (*rule)(value) : value.toString();
}

QString DataGrid::headerCaption(int column) const {
    return model_->headerData(column, Qt::Horizontal).toString();
}

// A caption given after the columns were laid out widens a column too narrow to show it.
void DataGrid::fitCaptions(int first, int last) {
    const QFontMetrics metrics = view_->horizontalHeader()->fontMetrics();
    // Only widens: a column that is already wide enough keeps its width.
    for (int c = first; c <= last; ++c) {
        const int needed = captionWidth(metrics, headerCaption(c));
        if (view_->columnWidth(c) < needed)
            view_->setColumnWidth(c, needed);
    }
}

void DataGrid::saveColumnState() {
    // The last column is stretched over the rest of the view; that is no width of its own.
    QHeaderView* header = view_->horizontalHeader();
    int stretched = -1;
    // Searches back from the last visual position for the first section that is shown; that is the
    // stretched column, whose width is not saved.
    for (int visual = header->count() - 1; visual >= 0 && stretched < 0; --visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            stretched = header->logicalIndex(visual);
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Hidden columns keep the width saved from before they were hidden.
        if (!view_->isColumnHidden(c) && c != stretched)
            widths_[folded(model_->fieldName(c))] = view_->columnWidth(c);
    }
}

// Column visibility, widths and the sort indicator, again after every reset of the model.
void DataGrid::applyColumnState() {
    if (!model_)
        return;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = folded(model_->fieldName(c));
        // The grouped field and the previewed field are hidden as columns, because their values
        // appear in the bands and the previews.
        const bool grouped = !groupField_.isEmpty() && field == folded(groupField_);
        const bool previewed = previewVisible_ && field == folded(previewField_);
        view_->setColumnHidden(c, hiddenFields_.contains(field) || grouped || previewed);
        // Columns without a saved width keep the width setupColumns gave them.
        if (const auto width = widths_.find(field); width != widths_.end())
            view_->setColumnWidth(c, *width);
    }
    updateSortIndicator();
    listFilterColumns();
}

// The filter panel offers the columns shown.
void DataGrid::listFilterColumns() {
    if (!filterColumn_ || !model_)
        return;
    // The chosen column is remembered by its field name and chosen again if it is still listed;
    // otherwise the first column is, since findData's -1 becomes 0.
    const QString filtered = filterColumn_->currentData().toString();
    filterColumn_->clear();
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!view_->isColumnHidden(c))
            filterColumn_->addItem(fieldLabel(model_->fieldName(c)), model_->fieldName(c));
    }
    filterColumn_->setCurrentIndex(std::max(0, filterColumn_->findData(filtered)));
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    if (visible)
        hiddenFields_.remove(folded(field));
    else
        hiddenFields_.insert(folded(field));
    // Saving before applying keeps the widths of the other columns through the change.
    saveColumnState();
    applyColumnState();
}

bool DataGrid::isColumnVisible(const QString& field) const {
    // A field that is not one of the model's columns counts as not visible.
    const int column = model_ ? model_->columnOf(field) : -1;
    return column >= 0 && !view_->isColumnHidden(column);
}

QMenu* DataGrid::createHeaderMenu(int column, QWidget* parent) {
    auto* menu = new QMenu(parent);
    if (!model_)
        return menu;
    // Lists every column except the fixed ones and the grouped one as a check item, and each
    // toggle calls setColumnVisible.
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = model_->fieldName(c);
        const bool grouped = folded(field) == folded(groupField_);
        if (fixedColumns_.contains(field, Qt::CaseInsensitive) || grouped)
            continue;
        QAction* toggle = menu->addAction(fieldLabel(field));
        toggle->setCheckable(true);
        toggle->setChecked(!hiddenFields_.contains(folded(field)));
        connect(toggle, &QAction::toggled, this,
                [this, field](bool on) { setColumnVisible(field, on); });
    }
    const QString field = model_->fieldName(column);
    // The grouping entry appears only while the group box is shown, and only when the click names
    // a field.
    if (groupBoxVisible() && !field.isEmpty()) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("Group By This Column"), this,
                        [this, field] { setGroupColumn(field); });
    }
    return menu;
}

// The column's heading, which a window may have given its own caption.
QString DataGrid::fieldLabel(const QString& field) const {
    // A column's header text comes first; a field that is not a column falls back to the dataset
    // field's label, and an unknown name to the name itself.
    if (const int column = model_ ? model_->columnOf(field) : -1; column >= 0)
        return model_->headerData(column, Qt::Horizontal).toString();
    const int i = dataset_ ? dataset_->fieldIndex(field) : -1;
    return i < 0 ? field : dataset_->fields()[std::size_t(i)].label();
}

// Settings
// --------------------------------------------------------------------------------------------

void DataGrid::applySettings(const SystemSettingsValues& settings) {
    // GridLine turns grid lines on when non-zero, GridStyle 1 bands the rows, and ShowHint 1 shows
    // the hint; GroupBoxColor is passed to QColor as it is.
    setGridLines(settings.GridLine != 0);
    setBandedRows(settings.GridStyle == 1);
    setHintsShown(settings.ShowHint == 1);
    setGroupBoxColor(QColor(settings.GroupBoxColor));
    // A grid with a type column groups by it when GroupLists is non-zero and hides it as a column;
    // otherwise it stops grouping and shows the column again.
    if (!typeColumn_.isEmpty()) {
        const bool grouped = settings.GroupLists != 0;
        setColumnVisible(typeColumn_, !grouped);
        setGroupColumn(grouped ? typeColumn_ : QString());
    }
}

void DataGrid::setGridLines(bool on) {
    view_->setShowGrid(on);
}

void DataGrid::setBandedRows(bool on) {
    view_->setAlternatingRowColors(on);
}

void DataGrid::setHint(const QString& hint) {
    hint_ = hint;
    // Applies the current shown state again, so a new hint appears at once or stays hidden.
    setHintsShown(hintsShown_);
}

void DataGrid::setHintsShown(bool shown) {
    hintsShown_ = shown;
    view_->setToolTip(shown ? hint_ : QString());
}

void DataGrid::setGroupColor(const QColor& color) {
    groupColor_ = color;
    view_->viewport()->update();
}

void DataGrid::setGroupBoxColor(const QColor& color) {
    groupBox_->setColor(color);
}

QColor DataGrid::groupBoxColor() const {
    return groupBox_->color();
}

// Current row
// -------------------------------------------------------------------------------------------

bool DataGrid::postPending() {
    // Posts an edit in progress; it returns false only when the post threw, and then the error has
    // been shown and the caller should stop.
    return runReportingErrors([this] {
        if (dataset_ && dataset_->editing())
            dataset_->post();
    });
}

void DataGrid::currentRowChanged(int row) {
    // Ignores changes made by followDataset itself, invalid rows, and moves to the row the dataset
    // is already on.
    if (syncing_ || !dataset_ || row < 0 || row == dataset_->recNo())
        return;
    {
        // syncing_ is raised while the dataset moves, so the followDataset that its signal starts
        // does nothing.
        const QScopedValueRollback guard(syncing_, true);
        runReportingErrors([&] { dataset_->setRecNo(row); });
    }
    // A refused post keeps the dataset where it was; so does the view.
    if (dataset_->recNo() != row)
        followDataset();
}

void DataGrid::followDataset() {
    if (syncing_ || !dataset_ || !model_)
        return;
    const int row = dataset_->recNo();
    // Nothing is done for a record outside the model's rows or for one that is already current.
    if (row < 0 || row >= model_->rowCount() || view_->currentIndex().row() == row)
        return;
    const QScopedValueRollback guard(syncing_, true);
    // Keeps the current column, moving right past hidden columns so the current cell is visible;
    // with no current index the column is -1, which becomes 0.
    int column = std::max(0, view_->currentIndex().column());
    while (column < model_->columnCount() - 1 && view_->isColumnHidden(column))
        ++column;
    const QModelIndex index = model_->index(row, column);
    // With cell selection only the cell is selected; otherwise the whole row is.
    const auto rows = cellSelection_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Rows;
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | rows);
    view_->scrollTo(index);
}

// Sorting
// ------------------------------------------------------------------------------------------------

bool DataGrid::ordersInDatabase() const {
    return dataset_;
}

void DataGrid::headerClicked(int column) {
    const QString field = model_ ? model_->fieldName(column) : QString();
    if (field.isEmpty())
        return;
    // A click on the first sort column while it is ascending reverses it; any other click, or a
    // click on it while it is descending, sorts ascending.
    const bool sameColumn = !sortFields_.isEmpty() && folded(sortFields_.first()) == folded(field);
    const Qt::SortOrder order =
        sameColumn && !sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Without header orders, the clicked field alone becomes the order.
    if (headerOrders_.isEmpty()) {
        sortByColumn(field, order);
        return;
    }
    // With header orders, each column set whose first field is the clicked one is applied; a field
    // without a set of its own does nothing.
    for (const QStringList& columns : std::as_const(headerOrders_)) {
        if (columns.isEmpty() || folded(columns.first()) != folded(field) || !ordersInDatabase())
            continue;
        sortFields_ = columns;
        sortDescending_ = order == Qt::DescendingOrder;
        applyOrder();
    }
}

void DataGrid::sortByColumn(const QString& field, Qt::SortOrder order) {
    if (!ordersInDatabase())
        return;
    sortFields_ = QStringList{field};
    sortDescending_ = order == Qt::DescendingOrder;
    applyOrder();
}

// The dataset's order: the group column first, then the sort columns. A pending edit is saved
// first, since reading the rows again would drop it.
void DataGrid::applyOrder() {
    // Stops when a pending edit could not be posted, leaving the old order in place.
    if (!dataset_ || !postPending())
        return;
    QStringList order = sortFields_;
    if (!groupField_.isEmpty()) {
        // The group field is taken out of the sort list so it does not appear twice: grouping by
        // Type with the sort [Name, Type] gives the order [Type, Name].
        order.removeIf([this](const QString& f) { return folded(f) == folded(groupField_); });
        order.prepend(groupField_);
    }
    runReportingErrors([&] { dataset_->setOrder(order, sortDescending_); });
    // The arrow follows sortFields_ even when setOrder threw.
    updateSortIndicator();
}

void DataGrid::updateSortIndicator() {
    QHeaderView* header = view_->horizontalHeader();
    // The arrow goes on the first sort field's column, or on none when that field is not a column.
    const int column =
        model_ && !sortFields_.isEmpty() ? model_->columnOf(sortFields_.first()) : -1;
    header->setSortIndicator(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Incremental search
// -------------------------------------------------------------------------------------

QString DataGrid::searchField() const {
    // A set search column comes first, then the current cell's field, then the first sort field.
    if (!searchColumn_.isEmpty())
        return searchColumn_;
    const QString current = model_ ? model_->fieldName(view_->currentIndex().column()) : QString();
    if (!current.isEmpty())
        return current;
    return sortFields_.isEmpty() ? QString() : sortFields_.first();
}

void DataGrid::incrementalSearch(const QString& typed) {
    // Only printable keys search, and only in an active dataset.
    if (typed.isEmpty() || !typed.at(0).isPrint() || !dataset_ || !dataset_->active())
        return;
    // The first key, or a pause longer than the keyboard input interval, starts a new search text;
    // keys typed faster extend the previous text.
    if (!lastSearchKey_.isValid() ||
        lastSearchKey_.elapsed() > QApplication::keyboardInputInterval())
        searchText_.clear();
    lastSearchKey_.start();
    const QString field = searchField();
    if (field.isEmpty())
        return;
    // Typing "s" then "m" quickly searches for "s" and then "sm"; if "sm" is not found,
    // searchText_ stays "s", so a third key "i" searches "si".
    const QString wanted = searchText_ + typed;
    bool found = false;
    runReportingErrors([&] {
        found = dataset_->locate(
            Filter::startsWith(dataset_->field(field).name, wanted, Qt::CaseInsensitive));
    });
    if (found)
        searchText_ = wanted;
}

// Grouping
// -------------------------------------------------------------------------------------------------

void DataGrid::setGroupBoxVisible(bool visible) {
    // Only the box is shown or hidden; any grouping stays in force.
    groupBox_->setVisible(visible);
    groupBoxAction_->setText(visible ? QStringLiteral("Hide Group Box")
                                     : QStringLiteral("Show Group Box"));
}

bool DataGrid::groupBoxVisible() const {
    // isHidden rather than isVisible, so the answer holds while the grid itself is not on screen.
    return !groupBox_->isHidden();
}

void DataGrid::toggleGroupBox() {
    setGroupBoxVisible(!groupBoxVisible());
}

void DataGrid::setGroupColumn(const QString& field) {
    // Ignores a grid without a dataset and a field that is already grouped, compared without case;
    // an unknown field is ignored below.
    if (!ordersInDatabase() || folded(field) == folded(groupField_))
        return;
    if (!field.isEmpty() && dataset_->fieldIndex(field) < 0)
        return;
    if (!postPending())
        return;
    // Widths are saved before the old group column appears again and the new one is hidden.
    saveColumnState();
    // Stores the field name as the dataset spells it.
    groupField_ = field.isEmpty() ? QString() : dataset_->field(field).name;
    applyOrder();
    applyColumnState();
    // Row heights go back to the default, so bands are fitted for the new grouping as rows come
    // into view.
    resetRowHeights();
    updateGroupBox();
}

bool DataGrid::isGroupStart(int row) const {
    if (groupField_.isEmpty() || !dataset_ || row < 0)
        return false;
    // The first row always starts a group.
    if (row == 0)
        return true;
    const int field = dataset_->fieldIndex(groupField_);
    const QVariant value = dataset_->valueAt(row, field);
    const QVariant previous = dataset_->valueAt(row - 1, field);
    // A row starts a group when the null state or the text differs from the row above, so a null
    // after an empty string starts a new group although both read as empty.
    return value.isNull() != previous.isNull() || value.toString() != previous.toString();
}

QString DataGrid::groupCaption(int row) const {
    if (groupField_.isEmpty() || !dataset_)
        return {};
    // A band reads as the field's label, " : ", and the row's value, for example "Type : Letter".
    return fieldLabel(groupField_) + QStringLiteral(" : ") +
           dataset_->valueAt(row, dataset_->fieldIndex(groupField_)).toString();
}

void DataGrid::updateGroupBox() {
    groupBox_->show(groupField_.isEmpty() ? QString() : fieldLabel(groupField_));
}

// Row heights
// ----------------------------------------------------------------------------------------------

int DataGrid::baseRowHeight() const {
    // One text line plus 8 pixels; bands use the same height.
    return view_->fontMetrics().height() + 8;
}

int DataGrid::previewHeight(int row) const {
    if (!previewVisible_)
        return 0;
    // Row -1 stands for the default height, which allows one preview line.
    const int lines = row < 0 ? 1 : previewLineCount(row);
    // Three lines at a spacing of 15 pixels give 51 pixels; a row with no preview text gets no
    // preview height.
    return lines == 0 ? 0 : lines * view_->fontMetrics().lineSpacing() + previewPadding;
}

// The lines the row's preview text takes, wrapped at word boundaries as it is painted, up to
// the line limit; only those lines are laid out.
int DataGrid::previewLineCount(int row) const {
    QString text = previewText(row);
    if (text.isEmpty())
        return 0;
    // Carriage returns are dropped and newlines become line separators, so the layout breaks at
    // them: "a\r\nb" gives two lines.
    text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
    // The width is the visible extent of the columns, as in painting, less the indent and the
    // right margin, and it is at least 1.
    const int visibleWidth =
        std::min(view_->viewport()->width(),
                 view_->horizontalHeader()->length() - view_->horizontalHeader()->offset());
    const int width = std::max(1, visibleWidth - previewIndent - previewRightMargin);
    QTextLayout layout(text, view_->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // Stops at previewLines_, so a long text costs no more than the lines that are shown.
    for (QTextLine line = layout.createLine(); line.isValid() && lines < previewLines_;
         line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

int DataGrid::rowHeightFor(int row) const {
    // The plain row, plus its preview, plus a band for a group start: 24 + 36 + 24 = 84 with a
    // base of 24 and a 36-pixel preview.
    return baseRowHeight() + previewHeight(row) + (isGroupStart(row) ? baseRowHeight() : 0);
}

// The part of the row's height the preview has been given; painting takes it as it is, so that a
// cell is never measured.
int DataGrid::shownPreviewHeight(int row) const {
    if (!previewVisible_)
        return 0;
    const int band = isGroupStart(row) ? baseRowHeight() : 0;
    // Taken from the row's actual height, so a row not yet fitted shows no preview: an 84-pixel
    // group start with a base of 24 gives 36.
    return std::max(0, view_->rowHeight(row) - baseRowHeight() - band);
}

// Every row back to the plain height. The header is told without a notice per row, which for a
// million rows would take seconds; the view is laid out once afterwards.
void DataGrid::resetRowHeights() {
    QHeaderView* rows = view_->verticalHeader();
    {
        const QSignalBlocker quiet(rows);
        // The default height is the base plus a one-line preview when previews are on; the rows in
        // sight get their exact heights later from fitVisibleRows.
        rows->setDefaultSectionSize(rowHeightFor(-1));
    }
    view_->relayout();
}

// Cell selection
// -------------------------------------------------------------------------------------------

void DataGrid::setCellSelection(bool on) {
    cellSelection_ = on;
    // Cell selection allows an extended selection of many cells; row selection allows a single
    // row.
    view_->setSelectionBehavior(on ? QAbstractItemView::SelectItems
                                   : QAbstractItemView::SelectRows);
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
    cellSelectionAction_->setText(on ? QStringLiteral("Disable Cell Selection")
                                     : QStringLiteral("Enable Cell Selection"));
}

void DataGrid::toggleCellSelection() {
    setCellSelection(!cellSelection_);
}

QString DataGrid::selectedText() const {
    if (!view_->selectionModel())
        return {};
    // Nested ordered maps sort the cells by row and then by column, whatever order the selection
    // model lists them in.
    std::map<int, std::map<int, QString>> cells;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
        // Hidden columns are left out of the copy.
        if (!view_->isColumnHidden(index.column()))
            cells[index.row()][index.column()] = index.data().toString();
    }
    QStringList lines;
    for (const auto& [row, columns] : cells) {
        QStringList values;
        for (const auto& [column, text] : columns)
            values << text;
        lines << values.join(QLatin1Char('\t'));
    }
    // Cells of a row are joined by tabs and rows by newlines; a row selected in only two columns
    // gives two fields.
    return lines.join(QLatin1Char('\n'));
}

// Preview
// ----------------------------------------------------------------------------------------------------

void DataGrid::setPreviewField(const QString& field, int lines) {
    previewField_ = field;
    // The preview has at least one line.
    previewLines_ = std::max(1, lines);
    // Columns and heights change only while the preview is shown; a hidden preview takes up the
    // new field when it is shown.
    if (previewVisible_) {
        applyColumnState();
        resetRowHeights();
    }
}

void DataGrid::setPreviewVisible(bool visible) {
    if (previewVisible_ == visible)
        return;
    previewVisible_ = visible;
    // Widths are saved first, so the previewed column's width survives its being hidden.
    saveColumnState();
    applyColumnState();
    resetRowHeights();
    updatePreviewAction();
}

void DataGrid::togglePreview() {
    setPreviewVisible(!previewVisible_);
}

void DataGrid::setPreviewCaptions(const QString& whenHidden, const QString& whenShown) {
    previewHiddenCaption_ = whenHidden;
    previewShownCaption_ = whenShown;
    updatePreviewAction();
}

void DataGrid::updatePreviewAction() {
    previewAction_->setText(previewVisible_ ? previewShownCaption_ : previewHiddenCaption_);
}

QString DataGrid::previewText(int row) const {
    // Empty when there is no dataset or when the preview field is not one of its fields.
    const int field = dataset_ ? dataset_->fieldIndex(previewField_) : -1;
    return field < 0 ? QString() : dataset_->valueAt(row, field).toString();
}

// Filter panel
// -----------------------------------------------------------------------------------------------

void DataGrid::setFilterPanelVisible(bool visible) {
    // The panel is built on its first show.
    if (visible && !filterPanel_)
        buildFilterPanel();
    if (filterPanel_)
        filterPanel_->setVisible(visible);
    filterPanelAction_->setText(visible ? QStringLiteral("Filter Panel Off")
                                        : QStringLiteral("Filter Panel On"));
    // A hidden panel filters nothing: the list would not say why rows are missing.
    if (!visible && panelFiltering_) {
        if (filterText_)
            filterText_->clear();
        // An empty field clears the panel's filter and restores the window's own filter.
        setColumnFilter({}, {});
    }
}

bool DataGrid::filterPanelVisible() const {
    // False before the panel has been built.
    return filterPanel_ && !filterPanel_->isHidden();
}

void DataGrid::toggleFilterPanel() {
    setFilterPanelVisible(!filterPanelVisible());
}

void DataGrid::applyFilterPanel() {
    // Reads the combo's data, which is the field name rather than its label.
    setColumnFilter(filterColumn_->currentData().toString(), filterText_->text());
}

Filter DataGrid::textFilter(const QString& field, const QString& pattern) {
    // GLOB gives '*' its meaning; its other special characters are made literal.
    QString glob;
    // The pattern is case-folded to match casefold() on the column, and "?" and "[" become "[?]"
    // and "[[]" so they match themselves.
    for (const QChar c : pattern.toCaseFolded()) {
        if (c == QLatin1Char('?') || c == QLatin1Char('['))
            glob += QLatin1Char('[') + c + QLatin1Char(']');
        else
            glob += c;
    }
    // A trailing "*" is added so the text matches as a prefix: "smi" becomes "smi*".
    if (!glob.endsWith(QLatin1Char('*')))
        glob += QLatin1Char('*');
    // The glob is passed as a bound value and is not spliced into the condition.
    return {QStringLiteral("casefold(%1) GLOB ?").arg(quotedIdentifier(field)), {glob}};
}

void DataGrid::setColumnFilter(const QString& field, const QString& pattern) {
    if (!ordersInDatabase() || !postPending())
        return;
    // An empty column or empty text means clearing; clearing when the panel has not filtered does
    // nothing.
    const bool clearing = field.isEmpty() || pattern.isEmpty();
    if (clearing && !panelFiltering_)
        return;
    // The window may have set a filter of its own since the panel last filtered.
    const Filter current = dataset_->filter();
    // If the dataset's filter differs from the one the panel last set, the window has replaced it,
    // and the current filter becomes the new base.
    const bool windowChanged =
        current.condition != panelFilter_.condition || current.values != panelFilter_.values;
    if (!panelFiltering_ || windowChanged) {
        baseFilter_ = current;
        baseFiltered_ = dataset_->filtered();
    }
    runReportingErrors([&] {
        if (clearing) {
            panelFiltering_ = false;
            // Filtering is switched off before the base filter is set back, then returned to the
            // on or off state the window had.
            dataset_->setFiltered(false);
            dataset_->setFilter(baseFilter_);
            dataset_->setFiltered(baseFiltered_);
            return;
        }
        const Filter condition = textFilter(dataset_->field(field).name, pattern);
        // A base filter that was in force is combined with the panel's condition; a base filter
        // that was off is left out.
        panelFilter_ = baseFiltered_ ? baseFilter_ && condition : condition;
        panelFiltering_ = true;
        dataset_->setFilter(panelFilter_);
        dataset_->setFiltered(true);
    });
}
