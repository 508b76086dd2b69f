/*
 * Lets the user build a filter as rows of column, comparison and value, and turns those rows into
 * one SQL condition with bound values. rows_ holds each row's widgets. filter walks the rows in
 * order and asks rowCondition for each one, wraps each result in parentheses, and joins them with
 * AND or OR according to the match box. Column expressions come only from columns_, case is folded
 * on both sides, and pattern comparisons use GLOB.
 */
#include "FilterConditionEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using Comparison = FilterConditionEditor::Comparison;

// The captions of the comparison box; each one carries its enum value as item data, so
// rowCondition reads the choice back from currentData.
const std::pair<Comparison, const char*> comparisons[] = {
    {Comparison::Equals, "equals"},        {Comparison::NotEquals, "does not equal"},
    {Comparison::Like, "is like"},         {Comparison::BeginsWith, "begins with"},
    {Comparison::Contains, "contains"},    {Comparison::Blank, "is blank"},
    {Comparison::NotBlank, "is not blank"}};

// A GLOB pattern of folded text in which only '*' is special.
QString globPattern(const QString& value) {
    QString glob;
    for (const QChar c : value.toCaseFolded()) {
        // '?' and '[' are wrapped in brackets so GLOB matches them literally, while '*' keeps its
        // wildcard meaning; "a?b*" becomes "a[?]b*".
        if (c == u'?' || c == u'[')
            glob += u'[' + QString(c) + u']';
        else
            glob += c;
    }
    return glob;
}

} // namespace

FilterConditionEditor::FilterConditionEditor(std::vector<FilterColumn> columns, QWidget* parent)
    : QWidget(parent)
    , columns_(std::move(columns)) {
    match_ = new QComboBox;
    match_->setObjectName(QStringLiteral("cbMatch"));
    // Index 0 means every row must hold and index 1 means any row; setMatchAll and filter both
    // rely on this order.
    match_->addItems({QStringLiteral("all of these hold"), QStringLiteral("any of these holds")});
    auto* add = new QPushButton(QStringLiteral("Add Condition"));
    add->setObjectName(QStringLiteral("btnAddCondition"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] { addRow(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("List the persons where")));
    top->addWidget(match_);
    top->addWidget(add);
    top->addStretch();
    rowsLayout_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(rowsLayout_);
}

FilterConditionEditor::Row& FilterConditionEditor::addRow() {
    Row row;
    row.widget = new QWidget;
    row.column = new QComboBox;
    for (const FilterColumn& column : columns_)
        row.column->addItem(QString::fromUtf8(column.caption), QString::fromLatin1(column.field));
    row.comparison = new QComboBox;
    for (const auto& [comparison, caption] : comparisons)
        row.comparison->addItem(QString::fromLatin1(caption), int(comparison));
    row.value = new QComboBox;
    row.value->setEditable(true);
    row.value->setMinimumContentsLength(16);
    auto* remove = new QToolButton;
    remove->setText(QStringLiteral("Remove"));
    QWidget* widget = row.widget;
    // The row's widget, not an index, identifies the row, because indices shift as rows are
    // removed.
    connect(remove, &QToolButton::clicked, this, [this, widget] { removeRow(widget); });
    auto* layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row.column);
    layout->addWidget(row.comparison);
    layout->addWidget(row.value, 1);
    layout->addWidget(remove);
    rowsLayout_->addWidget(row.widget);
    rows_.push_back(row);
    // The reference points into rows_ and stays valid only until the next row is added.
    return rows_.back();
}

void FilterConditionEditor::removeRow(QWidget* widget) {
    // The row leaves rows_ at once, so filter no longer sees it; the widget is deleted later
    // because this runs inside its own button's click.
    std::erase_if(rows_, [widget](const Row& row) { return row.widget == widget; });
    widget->deleteLater();
}

void FilterConditionEditor::addCondition(const QString& field, Comparison comparison,
                                         const QString& value) {
    Row& row = addRow();
    // Field names match without regard to case; an unknown field leaves index -1, and rowCondition
    // then skips the row.
    row.column->setCurrentIndex(row.column->findData(field, Qt::UserRole, Qt::MatchFixedString));
    row.comparison->setCurrentIndex(row.comparison->findData(int(comparison)));
    row.value->setCurrentText(value);
}

void FilterConditionEditor::clearConditions() {
    for (const Row& row : rows_)
        row.widget->deleteLater();
    rows_.clear();
}

void FilterConditionEditor::setMatchAll(bool all) {
    match_->setCurrentIndex(all ? 0 : 1);
}

Filter FilterConditionEditor::filter() const {
    QStringList conditions;
    QVariantList values;
    for (const Row& row : rows_) {
        const Filter condition = rowCondition(row);
        // A row with no column gives an empty condition and adds neither text nor values.
        if (condition.isEmpty())
            continue;
        conditions << QLatin1Char('(') + condition.condition + QLatin1Char(')');
        // Values are appended in row order, matching the order of the '?' placeholders in the
        // joined text; two rows give "(a) AND (b)".
        values += condition.values;
    }
    const QString join =
        match_->currentIndex() == 0 ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    return {conditions.join(join), values};
}

// The column's expression comes from the program's own list of columns, never from the text
// the user typed, which is bound.
Filter FilterConditionEditor::rowCondition(const Row& row) const {
    const int index = row.column->currentIndex();
    if (index < 0 || index >= int(columns_.size()))
        return {};
    const FilterColumn& column = columns_[std::size_t(index)];
    QString shown = QLatin1Char('"') + QString::fromLatin1(column.field) + QLatin1Char('"');
    if (column.shownAs)
        shown = QString::fromLatin1(column.shownAs) + QLatin1Char('(') + shown + QLatin1Char(')');
    // Both sides are folded so comparisons ignore case; for field F with shownAs f the expression
    // reads casefold(f("F")).
    const QString folded = QStringLiteral("casefold(%1)").arg(shown);
    const QString value = row.value->currentText();
    switch (Comparison(row.comparison->currentData().toInt())) {
    case Comparison::Equals:
        return {folded + QStringLiteral(" = casefold(?)"), {value}};
    case Comparison::NotEquals:
        // coalesce reads a null result as empty text, so the row is still kept when the typed
        // value is not empty.
        return {QStringLiteral("coalesce(%1, '') <> casefold(?)").arg(folded), {value}};
    case Comparison::Like:
        return {folded + QStringLiteral(" GLOB ?"), {globPattern(value)}};
    case Comparison::BeginsWith:
        return {folded + QStringLiteral(" GLOB ?"), {globPattern(value) + u'*'}};
    case Comparison::Contains:
        return {folded + QStringLiteral(" GLOB ?"), {u'*' + globPattern(value) + u'*'}};
    case Comparison::Blank:
        // Blank and not blank test the shown text without folding, treat null and empty alike, and
        // bind no value.
        return {QStringLiteral("coalesce(%1, '') = ''").arg(shown), {}};
    case Comparison::NotBlank:
        return {QStringLiteral("coalesce(%1, '') <> ''").arg(shown), {}};
    }
    return {};
}
