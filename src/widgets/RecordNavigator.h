#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class DataGrid;
class Dataset;
class QToolButton;

// A row of buttons that move through a dataset and edit it: First, Prior, Next, Last,
// Insert, Delete, Edit, Post, Cancel and Refresh. Each button is enabled only when its
// operation makes sense in the dataset's state; which buttons are shown is configurable.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First = 0x1,
        Prior = 0x2,
        Next = 0x4,
        Last = 0x8,
        Insert = 0x10,
        Delete = 0x20,
        Edit = 0x40,
        Post = 0x80,
        Cancel = 0x100,
        Refresh = 0x200,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr Buttons movementButtons() { return {First | Prior | Next | Last}; }
    static constexpr Buttons allButtons() { return {0x3ff}; }

    explicit RecordNavigator(QWidget* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return dataset_; }
    // Drives whatever dataset the grid shows, also after the grid is given another one.
    void setGrid(DataGrid* grid);

    void setVisibleButtons(Buttons buttons);
    Buttons visibleButtons() const { return visible_; }
    QToolButton* button(Button which) const;
    // Delete asks first (the program's deletion question); on by default.
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }

public Q_SLOTS:
    // Runs a button's operation, as a click on it does.
    void click(RecordNavigator::Button which);
    void updateButtons();

private:
    struct ButtonInfo {
        Button id;
        const char* icon; // its name in the icon theme
        const char* hint;
    };
    static const std::array<ButtonInfo, 10> buttonInfo;
    bool canRun(Button which) const;
    void run(Button which);

    QPointer<Dataset> dataset_;
    QPointer<DataGrid> grid_;
    std::array<QToolButton*, 10> buttons_{};
    Buttons visible_ = allButtons();
    bool confirmDelete_ = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RecordNavigator::Buttons)
