#pragma once

#include <initializer_list>

class QWidget;

// Widgets side by side in a row of their own, without margins: the first takes the focus for
// the row and, beside others, the room they leave (an editor with its button).
QWidget* widgetRow(std::initializer_list<QWidget*> widgets, int spacing = 0);
