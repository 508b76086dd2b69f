#pragma once

#include "widgets/ModuleWindow.h"

struct AppState;

// Module 0, shown when no Notebook is open: the program picture beside its legal notice.
class TfmIntroduction final : public ModuleWindow {
    Q_OBJECT
public:
    explicit TfmIntroduction(const AppState& state, QWidget* parent = nullptr);
};
