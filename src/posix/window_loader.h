// Opens a window for graphics mode through the window module, when a display
// may exist and the module is installed; otherwise nothing is loaded at all.
#pragma once

#include <memory>

#include "ports/presenter.h"

namespace chipplan {

// Null when there is no display, no module, or no window to be had: the
// surface then stays off-screen, and nothing says so.
std::unique_ptr<Presenter> openWindowPresenter();

}  // namespace chipplan
