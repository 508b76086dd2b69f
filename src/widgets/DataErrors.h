#pragma once

#include <functional>

// Runs a change that the user started from a widget (an edit, a post, a move of the current
// row). A refused post or an engine error is shown in an error box and the widget carries on;
// false tells the caller that the change did not happen.
bool runReportingErrors(const std::function<void()>& change);
