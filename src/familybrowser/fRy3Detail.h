#pragma once

#include "widgets/ListPage.h"

#include <QDialog>

class DataGrid;
class Dataset;
class PropertyGrid;
class QPushButton;
class QTabWidget;
class TdmRy3;

// "Person Details": one person of the Relatively Yours 3 family folder on five read-only pages
// (details with the parents, family, events, research log and notes). The person is the one
// row of the data module's tbName; the datasets that follow it stay open until the browser
// closes them.
class TfmRy3Detail : public QDialog {
    Q_OBJECT
public:
    explicit TfmRy3Detail(TdmRy3& dm, QWidget* parent = nullptr);

    QTabWidget* pcRY3;
    PropertyGrid *vgPersonDetails, *vgParents;
    DataGrid *gvFamily, *gChildrenTv, *gEventsTv, *gResearchTV, *gNotesTv;
    QPushButton* btnClose;

private:
    QWidget* buildDetailsPage();
    QWidget* buildFamilyPage();
    DataGrid* listPage(const char* name, const char* tab, const char* title, Dataset* dataset,
                       const std::vector<ListColumn>& columns);

    TdmRy3& dm_;
};
