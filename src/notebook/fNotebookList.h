#pragma once

#include <QDialog>

#include <functional>

class ListPage;
class QPushButton;
struct AppState;
class Tdm;

// "Select Notebook to Move Notes to . . .": every Notebook (the open one included) in a list
// without header. Double-click or Enter chooses a Notebook (TargetNotebookId) and closes the
// window; Create adds a Notebook, which the user then chooses like any other.
class TfmNotebookList : public QDialog {
    Q_OBJECT
public:
    // `createNotebook` creates a Notebook of that name or tells the user why not.
    TfmNotebookList(AppState& state, Tdm& dm,
                    std::function<void(const QString& name)> createNotebook,
                    QWidget* parent = nullptr);

    ListPage* gNotebookListDBTV;
    QPushButton *btnCreate, *btnCancel;

public Q_SLOTS:
    void SelectNotebook();
    void btnCreateClick();

private:
    AppState& state_;
    Tdm& dm_;
    std::function<void(const QString& name)> createNotebook_;
};

// Shows the Notebook list modally through `showModal` on the Notebooks unfiltered; the
// Notebooks dataset is left open or closed as it was, also when the window fails.
void chooseTargetNotebook(AppState& state, Tdm& dm,
                          const std::function<void(const QString& name)>& createNotebook,
                          const std::function<void(QDialog& window)>& showModal);
