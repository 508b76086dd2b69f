#pragma once

#include <QComboBox>

// A drop-down of the installed font families. A family that is not installed is shown too: text
// and settings may name a font this computer lacks (a Note written elsewhere in Arial), which the
// system shows in a font of its choosing, and the name is what the text keeps.
class FontNameBox : public QComboBox {
    Q_OBJECT
public:
    explicit FontNameBox(QWidget* parent = nullptr);

    // Selects the family, without regard to case, adding it to the list when it is not installed;
    // an empty name selects nothing.
    void showFamily(const QString& family);
};
