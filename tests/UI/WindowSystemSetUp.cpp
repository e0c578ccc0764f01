#include "UI/X11AtomGuard.h"

// Before main, so the atoms exist before the framework opens its display: the window tests
// run under Xvfb without a window manager.
static const bool windowSystemReady = (ensureWindowManagerAtoms(), true);
