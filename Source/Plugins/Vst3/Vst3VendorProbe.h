#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace tonvik
{
/** Runs a probe child (arguments[0] the executable, as it stands) and gives its whole standard
    output, or an empty text when there are no arguments, the limit is not positive, it cannot
    start, it runs past the limit or is cancelled (it is killed with its group then), or it
    exits with a code other than 0. The output is read while the child runs. Blocks; polls the
    cancel flag every 30 ms. */
juce::String probeVst3Output (const std::vector<std::string>& arguments, int timeLimitMs,
                              const std::atomic<bool>* cancel = nullptr);

/** The same, cancelled when `cancelled` answers true (asked every 30 ms). */
juce::String probeVst3Output (const std::vector<std::string>& arguments, int timeLimitMs,
                              const std::function<bool()>& cancelled);

/** The value of the last line that starts with `tag` (case-sensitive): what follows the tag's
    first occurrence, trimmed; empty without such a line. */
juce::String valueFromProbeOutput (const juce::String& output, const juce::String& tag);

/** valueFromProbeOutput of probeVst3Output. */
juce::String probeVst3Value (const std::vector<std::string>& arguments, const juce::String& tag, int timeLimitMs,
                             const std::atomic<bool>* cancel = nullptr);
} // namespace tonvik
