/*
 * Builds an SQL condition with bound values from the rows of a report filter dialog, and applies
 * it to a dataset when the dialog is accepted. conditions() reads the filled rows, reportFilter()
 * passes each allowed one through conditionFilter() and joins the parts with AND or OR, and
 * accept() joins that result to any filter the dataset already has on. Text tests compare the
 * column passed through casefold() with a value folded in C++, and only non-lookup allowed fields
 * are offered.
 */
#include "ReportFilter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Pairs a test with its caption; the order of testTexts is the order of the test combo box.
struct TestText {
    ReportCondition::Test test;
    const char* caption;
};

constexpr TestText testTexts[] = {{ReportCondition::Test::Equals, "is"},
                                  {ReportCondition::Test::NotEquals, "is not"},
                                  {ReportCondition::Test::Less, "is less than"},
                                  {ReportCondition::Test::Greater, "is greater than"},
                                  {ReportCondition::Test::IsEmpty, "is empty"},
                                  {ReportCondition::Test::IsNotEmpty, "is not empty"}};

// Embedded quotes are doubled so the name stays one SQL identifier: a"b becomes "a""b".
QString quotedColumn(const QString& field) {
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// A LIKE pattern for a value whose "*" match any run of characters; the pattern's own wildcards
// are escaped with a backslash.
QString likePattern(const QString& value) {
    QString pattern;
    // The value is folded first to match the folded column; for example "A*_x" becomes "a%\_x".
    for (const QChar c : value.toCaseFolded()) {
        if (c == u'*')
            pattern += QLatin1Char('%');
        else if (c == u'%' || c == u'_' || c == u'\\')
            pattern += QLatin1Char('\\') + c;
        else
            pattern += c;
    }
    return pattern;
}

std::optional<Filter> conditionFilter(const ReportCondition& condition) {
    const QString column = QStringLiteral("casefold(%1)").arg(quotedColumn(condition.field));
    // The unfolded column is used for the NULL and empty-string checks.
    const QString raw = quotedColumn(condition.field);
    using Test = ReportCondition::Test;
    switch (condition.test) {
    case Test::IsEmpty:
        // Both emptiness tests ignore the value, take NULL as empty and bind nothing.
        return Filter{QStringLiteral("(%1 IS NULL OR %1 = '')").arg(raw), {}};
    case Test::IsNotEmpty:
        return Filter{QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(raw), {}};
    default:
        break;
    }
    // Any other test with an empty value gives no filter, so the row is dropped instead of
    // matching ''.
    if (condition.value.isEmpty())
        return std::nullopt;
    const bool wildcard = condition.value.contains(QLatin1Char('*'));
    switch (condition.test) {
    case Test::Equals:
        return wildcard ? Filter{column + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                                 {likePattern(condition.value)}}
                        : Filter{column + QStringLiteral(" = ?"), {condition.value.toCaseFolded()}};
    case Test::NotEquals:
        // IS NULL is added because a NULL column never satisfies NOT LIKE or <>, and such rows
        // would otherwise vanish.
        return wildcard ? Filter{QStringLiteral("(%1 IS NULL OR %2 NOT LIKE ? ESCAPE '\\')")
                                     .arg(raw, column),
                                 {likePattern(condition.value)}}
                        : Filter{QStringLiteral("(%1 IS NULL OR %2 <> ?)").arg(raw, column),
                                 {condition.value.toCaseFolded()}};
    case Test::Less:
        // Less and Greater take "*" literally; there is no pattern form for them.
        return Filter{column + QStringLiteral(" < ?"), {condition.value.toCaseFolded()}};
    case Test::Greater:
        return Filter{column + QStringLiteral(" > ?"), {condition.value.toCaseFolded()}};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Filter> reportFilter(const std::vector<ReportCondition>& conditions, bool matchAll,
                                   const QStringList& allowed) {
    QStringList parts;
    QVariantList values;
    for (const ReportCondition& condition : conditions) {
        // Fields outside `allowed` (compared case-insensitively) are skipped without notice.
        if (!allowed.contains(condition.field, Qt::CaseInsensitive))
            continue;
        if (const auto filter = conditionFilter(condition)) {
            // Each part is bracketed so the OR inside a NotEquals part cannot bind with the join;
            // values are appended in placeholder order.
            parts << QLatin1Char('(') + filter->condition + QLatin1Char(')');
            values += filter->values;
        }
    }
    // No usable condition gives nullopt, not an always-true filter.
    if (parts.isEmpty())
        return std::nullopt;
    return Filter{parts.join(matchAll ? QStringLiteral(" AND ") : QStringLiteral(" OR ")), values};
}

QStringList filterableFields(const Dataset& dataset, const QStringList& allowed) {
    QStringList fields;
    for (const Field& field : dataset.fields()) {
        // Lookup fields are never offered, even when allowed.
        if (!field.lookup && allowed.contains(field.name, Qt::CaseInsensitive))
            fields << field.name;
    }
    return fields;
}

ReportFilterDialog::ReportFilterDialog(Dataset& dataset, const QStringList& allowed,
                                       QWidget* parent)
    : QDialog(parent)
    , rbAll(new QRadioButton(QStringLiteral("Rows that meet &all conditions"), this))
    , rbAny(new QRadioButton(QStringLiteral("Rows that meet a&ny condition"), this))
    , dataset_(dataset)
    , allowed_(filterableFields(dataset, allowed)) {
    setWindowTitle(QStringLiteral("Report Filter Setup"));
    setObjectName(QStringLiteral("ReportFilter"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Choose the rows to report. \"*\" in a value stands for any text."), this));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (int i = 0; i < rowCount; ++i) {
        Row row{new QComboBox(this), new QComboBox(this), new QLineEdit(this)};
        // The leading empty entry marks a row as unused; conditions() skips it.
        row.field->addItem(QString());
        row.field->addItems(allowed_);
        for (const TestText& test : testTexts)
            row.test->addItem(QString::fromLatin1(test.caption), int(test.test));
        grid->addWidget(row.field, i, 0);
        grid->addWidget(row.test, i, 1);
        grid->addWidget(row.value, i, 2);
        rows_.push_back(row);
    }
    rbAll->setChecked(true);
    layout->addWidget(rbAll);
    layout->addWidget(rbAny);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReportFilterDialog::reject);
    layout->addWidget(buttons);
}

void ReportFilterDialog::setCondition(int row, const ReportCondition& condition) {
    // at() throws std::out_of_range for a row outside 0 to rowCount - 1.
    const Row& shown = rows_.at(std::size_t(row));
    // MatchFixedString matches case-insensitively; an unknown field gives index -1, leaving the
    // row empty and so unused.
    shown.field->setCurrentIndex(shown.field->findText(condition.field, Qt::MatchFixedString));
    shown.test->setCurrentIndex(shown.test->findData(int(condition.test)));
    shown.value->setText(condition.value);
}

std::vector<ReportCondition> ReportFilterDialog::conditions() const {
    std::vector<ReportCondition> result;
    for (const Row& row : rows_) {
        if (row.field->currentText().isEmpty())
            continue;
        result.push_back({row.field->currentText(),
                          ReportCondition::Test(row.test->currentData().toInt()),
                          row.value->text()});
    }
    return result;
}

void ReportFilterDialog::accept() {
    const auto filter = reportFilter(conditions(), rbAll->isChecked(), allowed_);
    // With nothing usable the dialog is rejected and the dataset's filter stays as it was.
    if (!filter) {
        reject();
        return;
    }
    // A filter already on is joined with the new one through Filter's &&; one that is off is
    // replaced by an empty Filter.
    const Filter before = dataset_.filtered() ? dataset_.filter() : Filter{};
    dataset_.setFilter(before && *filter);
    dataset_.setFiltered(true);
    QDialog::accept();
}
