/*
 * Lays the given widgets side by side in a margin-less row; when there are several, the first one
 * takes the spare width, and it is always the focus proxy.
 */
#include "WidgetRow.h"

#include <QHBoxLayout>
#include <QWidget>

QWidget* widgetRow(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, widget == *widgets.begin() && widgets.size() > 1 ? 1 : 0);
    row->setFocusProxy(*widgets.begin());
    return row;
}
