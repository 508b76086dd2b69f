#pragma once

#include <QWidget>

#include <initializer_list>

class Dataset;
class FieldBinder;
class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The "Repository" page of the Address Book: the entry's name and address, every editor bound
// to the current row of the entries dataset. The editors accept input only while the entry is
// being inserted or edited; the window carries out what the city and map buttons ask for.
class AddressEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit AddressEntryPage(Dataset& entries, QWidget* parent = nullptr);

    FieldBinder* binder() const { return binder_; }
    // Puts what belongs to the entry (its tabs) below its fields, taking the room left.
    void addDetail(QWidget* detail);
    void setHintsShown(bool shown);

    QLineEdit *dbeSName, *dbeGName, *dbeShortName, *dbeAddress1, *dbeAddress2, *dbeCity, *dbeParish,
        *dbeState, *dbePCode;
    QComboBox *dbeCountry, *dbeType;
    // Picks a location for the city; shown only while the entry is being edited.
    QAction* dbeCityButton;
    QToolButton* btnMap;

Q_SIGNALS:
    void cityButtonClicked();
    void mapClicked();

private:
    QLineEdit* addText(const char* name, const char* field);
    QComboBox* addCombo(const char* name, const char* field,
                        std::initializer_list<const char*> items);

    FieldBinder* binder_;
    QVBoxLayout* layout_;
};
