#pragma once

#include <functional>

namespace tonvik::bench
{
/** Runs `end` after the last benchmark, while main is still running, in the reverse order of
    the calls. A rig that starts the framework or audio threads ends here: left to the
    destructors of statics at exit, the framework's shutdown would meet lists of its own that
    are already gone. */
void atEndOfRun (std::function<void()> end);
} // namespace tonvik::bench
