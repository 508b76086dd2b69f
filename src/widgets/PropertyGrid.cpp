/*
 * Builds a property sheet: a scroll area of categories, each a collapsible band followed by its
 * rows, and each row a RowLine with a painted caption cell and an editor chosen by its
 * PropertyEditor kind, bound to one field of a dataset. readValues pushes the dataset's values
 * into every editor and enables only rows whose field exists on an active dataset; editor signals
 * call write, which sets the field, may post, and then reads everything back. The reading_ and
 * writing_ flags keep the two directions from feeding each other. All caption cells share the
 * width of the widest caption.
 */
#include "PropertyGrid.h"

#include "CollapsibleHeader.h"
#include "ErrorReport.h"
#include "FontNameBox.h"
#include "WidgetRow.h"
#include "store/Dataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gap before a caption's text, also the text's left offset in paintEvent.
constexpr int captionIndent = 18;
// Extra room after a caption's text when measuring its width hint.
constexpr int captionPadding = 12;

QColor gridLineColor(const QPalette& palette) {
    // Grid lines are drawn in a lighter shade of the palette's Mid colour.
    return palette.color(QPalette::Mid).lighter(130);
}

// One line of the grid: the caption cell, painted here, and the editor beside it. The caption
// cell takes the highlight colour while its editor has the focus.
class RowLine : public QWidget {
public:
    explicit RowLine(const QString& caption)
        : caption_(caption) {
        auto* layout = new QHBoxLayout(this);
        layout->setSpacing(0);
        setCaptionWidth(captionWidthHint());
    }

    void setEditor(QWidget* editor) {
        editor_ = editor;
        layout()->addWidget(editor);
        // The +1 leaves the bottom pixel for the grid line. Example: font height 16 gives 24; an
        // editor hint of 22 loses, so the row is 25 high.
        setFixedHeight(std::max(fontMetrics().height() + 8, editor->sizeHint().height()) + 1);
    }

    int captionWidthHint() const {
        // Example: a caption 80 pixels wide gives 80 + 18 + 12 = 110.
        return fontMetrics().horizontalAdvance(caption_) + captionIndent + captionPadding;
    }

    void setCaptionWidth(int width) {
        captionWidth_ = width;
        // The editor starts 3 pixels right of the caption's dividing line, and the bottom margin
        // of 1 keeps it off the grid line.
        layout()->setContentsMargins(width + 3, 0, 0, 1);
        update();
    }

    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect captionRect(0, 0, captionWidth_, height() - 1);
        // A row counts as current while the focused widget lies inside it; the grid repaints every
        // row on focus changes so this follows the focus.
        const bool current = isAncestorOf(QApplication::focusWidget());
        p.fillRect(captionRect, current ? palette().highlight() : palette().base());
        p.setPen(current ? palette().color(QPalette::HighlightedText)
                         : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::Text));
        // The text starts after the indent and keeps 4 pixels from the dividing line.
        const QRect textRect = captionRect.adjusted(captionIndent, 0, -4, 0);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(caption_, Qt::ElideRight, textRect.width()));
        p.setPen(gridLineColor(palette()));
        p.drawLine(0, height() - 1, width(), height() - 1);
        // The vertical line at the caption width divides caption from editor.
        p.drawLine(captionWidth_, 0, captionWidth_, height() - 1);
    }

    void mousePressEvent(QMouseEvent*) override {
        // Clicking the caption cell moves the focus to the editor.
        if (editor_)
            editor_->setFocus(Qt::MouseFocusReason);
    }

private:
    QString caption_;
    QWidget* editor_ = nullptr;
    int captionWidth_ = 0;
};

} // namespace

// PropertyRow ---------------------------------------------------------------------------------

PropertyRow::PropertyRow(PropertyGrid& grid, const QString& field, const QString& caption,
                         PropertyEditor editor, const QString& hint)
    : grid_(grid)
    , field_(field)
    , hint_(hint)
    , editor_(std::move(editor)) {
    // The line has no parent until addRow inserts it into the grid's layout.
    auto* line = new RowLine(caption);
    rowWidget_ = line;
    buildEditor();
}

QString PropertyRow::caption() const {
    return static_cast<RowLine*>(rowWidget_)->caption();
}

void PropertyRow::buildEditor() {
    using Kind = PropertyEditor::Kind;
    QWidget* cell = nullptr;
    switch (editor_.kind) {
    case Kind::CheckBox: {
        auto* box = new QCheckBox;
        QObject::connect(box, &QCheckBox::toggled, &grid_, [this](bool checked) {
            // A Boolean field gets a real bool; any other field gets 1 or 0. Example: checking the
            // box on an integer field writes 1.
            const bool boolean = grid_.dataset_ && grid_.dataset_->active() &&
                                 grid_.dataset_->fieldIndex(field_) >= 0 &&
                                 grid_.dataset_->field(field_).type == FieldType::Boolean;
            grid_.write(*this, boolean ? QVariant(checked) : QVariant(checked ? 1 : 0), true);
        });
        input_ = box;
        cell = widgetRow({box});
        break;
    }
    case Kind::Spin: {
        auto* spin = new QSpinBox;
        spin->setFrame(false);
        // The editor description's bounds limit what can be typed or spun.
        spin->setRange(editor_.minimum, editor_.maximum);
        QObject::connect(spin, &QSpinBox::valueChanged, &grid_,
                         [this](int value) { grid_.write(*this, value, true); });
        input_ = cell = spin;
        break;
    }
    case Kind::FontName:
    case Kind::DropDown: {
        QComboBox* combo = editor_.kind == Kind::FontName ? new FontNameBox : new QComboBox;
        combo->setFrame(false);
        combo->addItems(editor_.items);
        // Starts with no selection; show() picks the entry matching the field's value.
        combo->setCurrentIndex(-1);
        QObject::connect(combo, &QComboBox::currentIndexChanged, &grid_, [this, combo](int index) {
            // Index -1, when show() finds no matching text, writes nothing.
            if (index >= 0)
                grid_.write(*this, combo->itemText(index), true);
        });
        input_ = cell = combo;
        break;
    }
    case Kind::Text:
    case Kind::Button: {
        auto* edit = new QLineEdit;
        edit->setFrame(false);
        // A maxLength of 0 leaves the limit to show(), which takes the field's size.
        if (editor_.maxLength > 0)
            edit->setMaxLength(editor_.maxLength);
        // textEdited fires on user edits only, not on setText, and passes mayPost false, so each
        // key sets the value without posting.
        QObject::connect(edit, &QLineEdit::textEdited, &grid_,
                         [this](const QString& text) { grid_.write(*this, text, false); });
        // Typing is posted once, when the editor is left, not at every key.
        QObject::connect(edit, &QLineEdit::editingFinished, &grid_, [this] { grid_.post(*this); });
        input_ = cell = edit;
        if (editor_.kind == Kind::Button) {
            auto* browse = new QToolButton;
            browse->setText(QStringLiteral("..."));
            browse->setAutoRaise(true);
            // A button without an onButton function does nothing when clicked.
            QObject::connect(browse, &QToolButton::clicked, &grid_, [this] {
                if (editor_.onButton)
                    editor_.onButton(*this);
            });
            button_ = browse;
            cell = widgetRow({edit, browse});
        }
        break;
    }
    case Kind::Shown: {
        // A read-only, selectable label whose text comes from shownText rather than from the row's
        // field value.
        auto* label = new QLabel;
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        input_ = cell = label;
        break;
    }
    }
    // The cell may wrap the input with a browse button; input_ stays the control itself, which
    // show(), hints and accessibility use.
    static_cast<RowLine*>(rowWidget_)->setEditor(cell);
    input_->setStatusTip(hint_);
    input_->setAccessibleName(caption());
}

QVariant PropertyRow::value() const {
    const Dataset* ds = grid_.dataset_;
    // Null when there is no dataset, it is not active, or it lacks the field.
    return ds && ds->active() && ds->fieldIndex(field_) >= 0 ? ds->value(field_) : QVariant();
}

void PropertyRow::setValue(const QVariant& value) {
    grid_.write(*this, value, true);
}

bool PropertyRow::postsAtOnce() const {
    // The row's own setting when set, otherwise the grid's.
    return postsAtOnce_.value_or(grid_.postAtOnce_);
}

void PropertyRow::show(const QVariant& value) {
    using Kind = PropertyEditor::Kind;
    switch (editor_.kind) {
    case Kind::CheckBox:
        static_cast<QCheckBox*>(input_)->setChecked(value.toBool());
        break;
    case Kind::Spin: {
        auto* spin = static_cast<QSpinBox*>(input_);
        // A null value shows as the spin box's minimum.
        spin->setValue(value.isNull() ? spin->minimum() : value.toInt());
        break;
    }
    case Kind::FontName:
        static_cast<FontNameBox*>(input_)->showFamily(value.toString());
        break;
    case Kind::DropDown: {
        auto* combo = static_cast<QComboBox*>(input_);
        // findText gives -1 for text not among the items, which clears the selection.
        combo->setCurrentIndex(combo->findText(value.toString()));
        break;
    }
    case Kind::Text:
    case Kind::Button: {
        auto* edit = static_cast<QLineEdit*>(input_);
        const Dataset* ds = grid_.dataset_;
        // Only an editor without its own limit takes the field's size.
        if (editor_.maxLength == 0 && ds && ds->fieldIndex(field_) >= 0 &&
            ds->field(field_).size > 0)
            edit->setMaxLength(ds->field(field_).size);
        // setText moves the cursor to the end, so skipping equal text keeps the cursor where the
        // user is typing when each keystroke is read back.
        if (edit->text() != value.toString())
            edit->setText(value.toString());
        break;
    }
    case Kind::Shown: {
        const Dataset* ds = grid_.dataset_;
        // No text when there is no active dataset or it has no rows.
        const bool onRow = ds && ds->active() && !ds->isEmpty();
        static_cast<QLabel*>(input_)->setText(onRow ? editor_.shownText(*ds) : QString());
        break;
    }
    }
}

void PropertyRow::setVisible(bool visible) {
    visible_ = visible;
    // Each category recomputes all its rows, combining this flag with its own state.
    for (const auto& category : grid_.categories_)
        category->updateRowVisibility();
}

void PropertyRow::applyHint(bool shown) {
    // Both the line and the editor carry the hint, so it shows over the caption and the editor
    // alike.
    rowWidget_->setToolTip(shown ? hint_ : QString());
    input_->setToolTip(shown ? hint_ : QString());
}

// PropertyCategory ----------------------------------------------------------------------------

PropertyCategory::PropertyCategory(PropertyGrid& grid, const QString& caption)
    : grid_(grid)
    , caption_(caption) {
    auto* header = new CollapsibleHeader(caption);
    // Takes the grid's colour at creation; setCategoryColor updates existing bands later.
    header->setBandColor(grid.categoryColor_);
    QObject::connect(header, &CollapsibleHeader::expandedChanged, &grid,
                     [this] { updateRowVisibility(); });
    header_ = header;
}

PropertyRow* PropertyCategory::addRow(const QString& field, const QString& caption,
                                      const PropertyEditor& editor, const QString& hint) {
    rows_.push_back(
        std::unique_ptr<PropertyRow>(new PropertyRow(grid_, field, caption, editor, hint)));
    PropertyRow* row = rows_.back().get();
    // Rows follow their category's band and the rows added before them.
    int position = grid_.layout_->indexOf(header_) + int(rows_.size());
    grid_.layout_->insertWidget(position, row->rowWidget_);
    row->applyHint(grid_.hintsShown_);
    // The new caption may be the widest, so every row's caption width is recomputed.
    grid_.updateCaptionWidth();
    updateRowVisibility();
    // Fills the new row with the current value and sets its enabled state.
    grid_.readValues();
    return row;
}

void PropertyCategory::setVisible(bool visible) {
    visible_ = visible;
    header_->setVisible(visible);
    updateRowVisibility();
}

bool PropertyCategory::isExpanded() const {
    return static_cast<CollapsibleHeader*>(header_)->isExpanded();
}

void PropertyCategory::setExpanded(bool expanded) {
    static_cast<CollapsibleHeader*>(header_)->setExpanded(expanded);
}

void PropertyCategory::updateRowVisibility() {
    for (const auto& row : rows_)
        row->rowWidget_->setVisible(visible_ && isExpanded() && row->visible_);
}

// PropertyGrid --------------------------------------------------------------------------------

PropertyGrid::PropertyGrid(QWidget* parent)
    : QScrollArea(parent) {
    categoryColor_ = CollapsibleHeader::defaultBandColor(palette());
    canvas_ = new QWidget;
    canvas_->setBackgroundRole(QPalette::Base);
    canvas_->setAutoFillBackground(true);
    layout_ = new QVBoxLayout(canvas_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The stretch keeps categories at the top; addCategory inserts before it.
    layout_->addStretch(1);
    setWidget(canvas_);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Base);
    // Repaints every row so the caption highlight follows the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        for (const auto& category : categories_) {
            for (const auto& row : category->rows_)
                row->rowWidget_->update();
        }
    });
}

PropertyGrid::~PropertyGrid() = default;

void PropertyGrid::setDataset(Dataset* dataset) {
    // Drops the old dataset's connections so its signals no longer re-read this grid.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        connect(dataset_, &Dataset::dataChanged, this, &PropertyGrid::readValues);
        connect(dataset_, &Dataset::rowsReset, this, &PropertyGrid::readValues);
        connect(dataset_, &Dataset::stateChanged, this, &PropertyGrid::readValues);
        // Clears the pointer when the dataset is destroyed, so rows read no deleted dataset and
        // show as unbound.
        connect(dataset_, &QObject::destroyed, this, [this] {
            dataset_ = nullptr;
            readValues();
        });
    }
    readValues();
}

PropertyCategory* PropertyGrid::addCategory(const QString& caption) {
    categories_.push_back(std::unique_ptr<PropertyCategory>(new PropertyCategory(*this, caption)));
    layout_->insertWidget(layout_->count() - 1, categories_.back()->header_);
    return categories_.back().get();
}

PropertyCategory* PropertyGrid::category(const QString& caption) const {
    for (const auto& category : categories_) {
        if (category->caption_ == caption)
            return category.get();
    }
    return nullptr;
}

PropertyRow* PropertyGrid::row(const QString& fieldName) const {
    for (const auto& category : categories_) {
        for (const auto& row : category->rows_) {
            // Field names match regardless of case; the first match in category order wins.
            if (row->field_.compare(fieldName, Qt::CaseInsensitive) == 0)
                return row.get();
        }
    }
    return nullptr;
}

void PropertyGrid::setCategoryColor(const QColor& color) {
    categoryColor_ = color;
    for (const auto& category : categories_)
        static_cast<CollapsibleHeader*>(category->header_)->setBandColor(color);
}

void PropertyGrid::setHintsShown(bool shown) {
    hintsShown_ = shown;
    for (const auto& category : categories_) {
        for (const auto& row : category->rows_)
            row->applyHint(shown);
    }
}

void PropertyGrid::readValues() {
    // Dataset signals raised during a write are ignored; write reads back once it is done.
    if (writing_)
        return;
    // While set, editor signals raised by show() are dropped by write.
    const QScopedValueRollback guard(reading_, true);
    for (const auto& category : categories_) {
        for (const auto& row : category->rows_) {
            const bool bound =
                dataset_ && dataset_->active() && dataset_->fieldIndex(row->field_) >= 0;
            // A row without a bound field is disabled and shows a null value.
            row->rowWidget_->setEnabled(bound);
            row->show(bound ? dataset_->value(row->field_) : QVariant());
        }
    }
}

void PropertyGrid::write(PropertyRow& row, const QVariant& value, bool mayPost) {
    // Drops changes while values are being read, and when no active dataset is set.
    if (reading_ || !dataset_ || !dataset_->active())
        return;
    {
        const QScopedValueRollback guard(writing_, true);
        // setValue and post run inside runReportingErrors.
        runReportingErrors([&] {
            dataset_->setValue(row.field_, value);
            // Typing passes mayPost false and leaves posting to editingFinished.
            if (mayPost && row.postsAtOnce())
                dataset_->post();
        });
    }
    // A post may have corrected a value (or failed): show what the row now holds.
    readValues();
}

void PropertyGrid::post(PropertyRow& row) {
    // Posts only for rows that post at once, and only while the dataset is editing.
    if (!row.postsAtOnce() || !dataset_ || !dataset_->editing())
        return;
    {
        const QScopedValueRollback guard(writing_, true);
        runReportingErrors([&] { dataset_->post(); });
    }
    readValues();
}

void PropertyGrid::updateCaptionWidth() {
    // Two passes: find the widest hint, then give it to all. Example: hints of 90 and 110 make
    // every caption 110 wide.
    int width = 0;
    for (const auto& category : categories_) {
        for (const auto& row : category->rows_)
            width = std::max(width, static_cast<RowLine*>(row->rowWidget_)->captionWidthHint());
    }
    for (const auto& category : categories_) {
        for (const auto& row : category->rows_)
            static_cast<RowLine*>(row->rowWidget_)->setCaptionWidth(width);
    }
}
