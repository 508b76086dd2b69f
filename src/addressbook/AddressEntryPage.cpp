/*
 * Builds the Repository page of the Address Book, where text editors and two editable combo boxes
 * are each bound through one FieldBinder to a column of the entries dataset. Each editor is
 * limited to its column's width from the peladm layout. The editors sit in two form columns inside
 * a group box, names on the left and place on the right, and addDetail stacks further widgets
 * below that box. The city and map buttons only emit signals for the owner to act on.
 * setHintsShown sets or clears the tooltips.
 */
#include "AddressEntryPage.h"

#include "store/Dataset.h"
#include "store/TableLayout.h"
#include "widgets/FieldBinder.h"
#include "widgets/Icons.h"
#include "widgets/WidgetRow.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The characters a column of the entries' table holds.
int columnWidth(const QString& field) {
    // Used as each editor's maximum length, so typed text never exceeds what the column stores.
    return findLayout(u"peladm")->findColumn(field)->width;
}

// Both columns share these settings, so labels align to the right and fields widen with the page.
QFormLayout* formColumn() {
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    return form;
}

} // namespace

AddressEntryPage::AddressEntryPage(Dataset& entries, QWidget* parent)
    : QWidget(parent)
    , binder_(new FieldBinder(&entries, this)) {
    setObjectName(QStringLiteral("tsRepository"));
    // Each add call creates the editor and binds it at once. The layouts built below take
    // ownership of the editors.
    dbeSName = addText("dbeSName", "sname");
    dbeGName = addText("dbeGName", "gname");
    dbeShortName = addText("dbeShortName", "shortname");
    dbeAddress1 = addText("dbeAddress1", "address1");
    dbeAddress2 = addText("dbeAddress2", "address2");
    dbeCity = addText("dbeCity", "city");
    dbeParish = addText("dbeParish", "Parish");
    dbeState = addText("dbeState", "state");
    dbePCode = addText("dbePCode", "pcode");
    dbeCountry = addCombo("dbeCountry", "country",
                          {"Australia", "England", "France", "Germany", "Ireland", "Italy", "Japan",
                           "New Zealand", "Northern Ireland", "Norway", "Scotland", "Sweden",
                           "United States", "Wales"});
    dbeType = addCombo("dbeType", "type",
                       {"General Repository", "Researcher", "Web Site", "Family History Society",
                        "Archive", "Library", "Other"});

    // The action sits at the trailing edge of the city editor and starts hidden; triggering it
    // only emits cityButtonClicked.
    dbeCityButton = dbeCity->addAction(themeIcon("find-location"), QLineEdit::TrailingPosition);
    dbeCityButton->setObjectName(QStringLiteral("dbeCityButton"));
    dbeCityButton->setToolTip(QStringLiteral("Choose the location from the Location master"));
    dbeCityButton->setVisible(false);
    connect(dbeCityButton, &QAction::triggered, this, &AddressEntryPage::cityButtonClicked);

    btnMap = new QToolButton;
    btnMap->setObjectName(QStringLiteral("btnMap"));
    btnMap->setIcon(themeIcon("mark-location"));
    btnMap->setAutoRaise(true);
    connect(btnMap, &QToolButton::clicked, this, &AddressEntryPage::mapClicked);

    auto* names = formColumn();
    names->addRow(QStringLiteral("Organisation/Surname"), dbeSName);
    names->addRow(QStringLiteral("Other Name/s"), dbeGName);
    names->addRow(QStringLiteral("Abbreviated Name"), dbeShortName);
    names->addRow(QStringLiteral("Street/PO Box"), dbeAddress1);
    // The second address line has an empty label, so it sits directly under Street/PO Box.
    names->addRow(QString(), dbeAddress2);
    names->addRow(QStringLiteral("Type"), dbeType);
    auto* place = formColumn();
    place->addRow(QStringLiteral("Town/City"), dbeCity);
    place->addRow(QStringLiteral("County/Parish"), dbeParish);
    place->addRow(QStringLiteral("State"), dbeState);
    place->addRow(QStringLiteral("Postal Code"), dbePCode);
    // The map button shares the Country row with the combo box, 4 pixels apart.
    place->addRow(QStringLiteral("Country"), widgetRow({dbeCountry, btnMap}, 4));

    auto* panel = new QGroupBox(QStringLiteral("Repository"));
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(12, 10, 12, 10);
    columns->setSpacing(24);
    // The names column gets 3 parts of the extra width and the place column 2.
    columns->addLayout(names, 3);
    columns->addLayout(place, 2);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(8, 8, 8, 8);
    layout_->addWidget(panel);
    // Refreshes only after every editor is bound, so all of them show the current row from the
    // start.
    binder_->refresh();
}

void AddressEntryPage::addDetail(QWidget* detail) {
    // A stretch of 1 lets the detail take the height left over, while the group box keeps its
    // natural height.
    layout_->addWidget(detail, 1);
}

// Editors take no more characters than their columns hold.
QLineEdit* AddressEntryPage::addText(const char* name, const char* field) {
    auto* editor = new QLineEdit;
    editor->setObjectName(QString::fromLatin1(name));
    const QString fieldName = QString::fromLatin1(field);
    editor->setMaxLength(columnWidth(fieldName));
    binder_->bindText(editor, fieldName);
    return editor;
}

QComboBox* AddressEntryPage::addCombo(const char* name, const char* field,
                                      std::initializer_list<const char*> items) {
    auto* editor = new QComboBox;
    editor->setObjectName(QString::fromLatin1(name));
    // Editable with NoInsert: the user can type a value that is not in the list, and it goes to
    // the field, but the list itself is not extended.
    editor->setEditable(true);
    editor->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items)
        editor->addItem(QString::fromLatin1(item));
    const QString fieldName = QString::fromLatin1(field);
    // The limit goes on the combo box's line edit, where the typing happens.
    editor->lineEdit()->setMaxLength(columnWidth(fieldName));
    binder_->bindComboText(editor, fieldName);
    return editor;
}

void AddressEntryPage::setHintsShown(bool shown) {
    // Pairs each widget with its hint, so showing and hiding walk the same list.
    const std::pair<QWidget*, const char*> hints[] = {
        {dbeSName, "The name of the Repository or Organisation, or Surname for an individual"},
        {dbeGName, "Any other names used by the repository or given names for an individual"},
        {dbeShortName, "An abbreviated name for the repository used in reports. The default "
                       "value is the first 40 characters of the Organisation/Surname field."},
        {dbeAddress1, "The physical or postal address for the repository"},
        {dbeAddress2, "The physical or postal address for the repository"},
        {dbeParish, "The name of the county or parish in which the repository is located"},
        {dbeState, "The name of the state or province in which the repository is located"},
        {dbePCode, "The postal code for the location of the repository"},
        {dbeCountry, "The country in which the repository is located"},
        {dbeType, "Select a category for the repository, or enter if a value is not included "
                  "in the drop down list"},
        {btnMap, "View location in Google Maps"},
    };
    // Hiding sets an empty tooltip on each listed widget.
    for (const auto& [editor, hint] : hints)
        editor->setToolTip(shown ? QString::fromUtf8(hint) : QString());
}
