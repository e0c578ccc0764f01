#pragma once

#include <functional>

namespace tonvik
{
/** True when the caller wants the work to stop; an empty function never stops. */
using StopCheck = std::function<bool()>;

inline bool stopRequested (const StopCheck& stopCheck)
{
    return stopCheck && stopCheck();
}
} // namespace tonvik
