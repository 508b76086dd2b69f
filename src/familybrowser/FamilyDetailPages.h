#pragma once

#include "widgets/PropertyGrid.h"

#include <QString>

class DataGrid;
class Dataset;
class QLabel;
class QWidget;

// The pieces the person-detail windows of family files are built from: read-only property
// grids and grids whose columns show through the display rules, and titled sections.

// A property grid on `dataset` with the category bands in the caption colour.
PropertyGrid* makePropertyGrid(const char* name, Dataset* dataset);
// A read-only row showing its field through the rule the window gives it in that view, or as
// stored.
PropertyEditor shownByRule(const char* window, const char* view, const char* field);
// Every column of the grid that has a rule in the window (the grid's view named as the rule's
// view) shows through it.
void showByRules(DataGrid& grid, const char* window);
// A read-only row showing a person's surname and given names, from two fields of the row.
PropertyEditor partnerName(const char* surnameField, const char* givenField);
// A read-only grid named `name` whose view is named `viewName` (the name display rules use).
DataGrid* makeDetailGrid(const char* name, const char* viewName);
// A section's title on a band of the caption colour.
QLabel* sectionLabel(const QString& text);
// A page of one widget under its title.
QWidget* titledPage(const char* name, const QString& title, QWidget* content);
