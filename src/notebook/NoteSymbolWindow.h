#pragma once

#include <QDialog>

class QComboBox;
class QTableWidget;

// The Symbol window: the characters of a chosen range in the font of the text at the caret;
// a double-click or Insert chooses one.
class NoteSymbolWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoteSymbolWindow(const QFont& font, QWidget* parent = nullptr);

    // The chosen character, or an empty text when none is chosen.
    QString symbol() const;
    void showRange(int range);

    QComboBox* cmbRange;
    QTableWidget* grid;
};
