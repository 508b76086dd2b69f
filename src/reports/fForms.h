#pragma once

#include "widgets/ModuleWindow.h"

class QToolBar;

// The Forms module: its header and an empty tool bar, the place for printed forms to come.
class TfmForms : public ModuleWindow {
    Q_OBJECT
public:
    explicit TfmForms(QWidget* parent = nullptr);

    QToolBar* tbForms;
};
