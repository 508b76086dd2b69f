/*
 * Builds the widgets of the family-file person-detail windows. Grids are made bare and named,
 * because display rules find views by object name. shownByRule and showByRules pass stored text
 * through the rule found for a window, view and field, and partnerName joins two name fields.
 * sectionLabel and titledPage put a bold highlighted caption above a page's content.
 */
#include "FamilyDetailPages.h"

#include "DisplayRules.h"
#include "store/Dataset.h"
#include "widgets/DataGrid.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

PropertyGrid* makePropertyGrid(const char* name, Dataset* dataset) {
    auto* grid = new PropertyGrid;
    grid->setObjectName(QString::fromLatin1(name));
    // Category bands use the highlight colour made 70% brighter (factor 170), so they stand apart
    // from selected rows.
    grid->setCategoryColor(grid->palette().color(QPalette::Highlight).lighter(170));
    grid->setDataset(dataset);
    return grid;
}

PropertyEditor shownByRule(const char* window, const char* view, const char* field) {
    // The rule is looked up once, when the row is made, and is captured by value; with no rule the
    // stored text shows unchanged. The field pointer is captured too, so its text must outlive the
    // editor.
    const DisplayRule rule =
        displayRuleFor(window, QString::fromLatin1(view), QString::fromLatin1(field));
    return PropertyEditor::shown([rule, field](const Dataset& row) {
        const QString stored = row.text(QString::fromLatin1(field));
        return rule ? rule(stored) : stored;
    });
}

void showByRules(DataGrid& grid, const char* window) {
    const QString view = grid.view()->objectName();
    for (const DisplayRuleUse& use : displayRuleUses()) {
        // The window name must match exactly, while the view name is compared without regard to
        // case.
        if (qstrcmp(use.window, window) != 0 ||
            view.compare(QLatin1String(use.view), Qt::CaseInsensitive) != 0)
            continue;
        const DisplayRule rule = use.rule;
        grid.setDisplayText(QString::fromLatin1(use.field),
                            [rule](const QVariant& stored) { return rule(stored.toString()); });
    }
}

PropertyEditor partnerName(const char* surnameField, const char* givenField) {
    return PropertyEditor::shown([surnameField, givenField](const Dataset& row) {
        // Trimming drops the joining space when a part is empty, so surname "" and given "Ann"
        // show as "Ann".
        return (row.text(QString::fromLatin1(surnameField)) + u' ' +
                row.text(QString::fromLatin1(givenField)))
            .trimmed();
    });
}

DataGrid* makeDetailGrid(const char* name, const char* viewName) {
    auto* grid = new DataGrid;
    grid->setObjectName(QString::fromLatin1(name));
    grid->view()->setObjectName(QString::fromLatin1(viewName));
    return grid;
}

QLabel* sectionLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QWidget* titledPage(const char* name, const QString& title, QWidget* content) {
    auto* page = new QWidget;
    if (name)
        page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sectionLabel(title));
    layout->addWidget(content, 1);
    return page;
}
