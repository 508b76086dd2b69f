#pragma once

#include <QDialog>

class DataGrid;
class PropertyGrid;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TdmLegacy;

// "Person Details": one person of the Legacy family file on seven read-only pages (details,
// family, events, to-do items and the three kinds of notes). The person is the current row of
// the data module's ado_ir; the window opens the datasets that follow it and closes them when
// it closes.
class TfmLegacyDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfmLegacyDetail(TdmLegacy& dm, QWidget* parent = nullptr);
    ~TfmLegacyDetail() override;

    QTabWidget* pcLegacy;
    PropertyGrid *vgPersonDetails, *vgParents, *vgToDo;
    DataGrid *gvFamily, *tvChildren, *gvIndivEvents;
    QPlainTextEdit *edResearchNotes, *edReference, *edMedical;
    QPushButton *btnEventDetails, *btnClose;

private:
    QWidget* buildDetailsPage();
    QWidget* buildFamilyPage();
    QWidget* buildEventsPage();
    QWidget* buildToDoPage();
    QPlainTextEdit* addNotesPage(const char* name, const QString& title, const QString& field);
    void pageChanged(int page);
    void readNotes();

    TdmLegacy& dm_;
};
