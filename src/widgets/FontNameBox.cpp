/*
 * Fills the combo box with the installed font families that are not private and starts with
 * nothing selected; showFamily selects a match without regard to case, or inserts an unknown
 * family at the top of the list and selects it.
 */
#include "FontNameBox.h"

#include <QFontDatabase>

FontNameBox::FontNameBox(QWidget* parent)
    : QComboBox(parent) {
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            addItem(family);
    }
    setCurrentIndex(-1);
}

void FontNameBox::showFamily(const QString& family) {
    if (family.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int index = findText(family, Qt::MatchFixedString);
    if (index < 0) {
        insertItem(0, family);
        index = 0;
    }
    setCurrentIndex(index);
}
