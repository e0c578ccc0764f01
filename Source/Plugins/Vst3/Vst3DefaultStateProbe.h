#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>
#include <vector>

namespace tonvik
{
/** Runs a default-state child that must write `stateFile` (deleted first). True when it ended
    with exit code 0 and left the file; false when there are no arguments, the limit is below 1,
    it cannot start, or it runs past the limit or is cancelled (it is killed with its group then).
    Its output goes nowhere. Blocks; looks at the cancel flag at least every 50 ms. */
bool probeVst3DefaultState (const std::vector<std::string>& arguments, const juce::File& stateFile, int timeLimitMs,
                            const std::atomic<bool>* cancel = nullptr);
} // namespace tonvik
