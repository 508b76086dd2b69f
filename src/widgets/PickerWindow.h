#pragma once

#include <QDialog>

class DataGrid;
class Dataset;
class QMenu;
class QPushButton;

// The shape of the small pickers: a read-only list without header, in which typing finds a
// row, over the buttons "Select" and "Cancel"; choosing a row (the button, the menu entry, a
// double-click or Enter) runs SelectExecute.
class PickerWindow : public QDialog {
    Q_OBJECT
public:
    int mode() const;
    DataGrid* grid() const { return grid_; }
    QMenu* menu() const { return menu_; }

    QPushButton *btnSelect, *btnCancel;

public Q_SLOTS:
    virtual void SelectExecute() = 0;
    virtual void CancelExecute();

protected:
    // `menuCaption` names the menu entry that selects.
    PickerWindow(const QString& caption, const QString& menuCaption, QWidget* parent);

    // Shows `columns` of the dataset; `visible` of them have columns the user sees.
    void showDataset(Dataset* dataset, const QStringList& columns, const QStringList& visible);
    // A widget between the list and the buttons.
    void addBelowList(QWidget* widget);

private:
    DataGrid* grid_;
    QMenu* menu_;
};
