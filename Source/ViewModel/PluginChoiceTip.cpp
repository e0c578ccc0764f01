#include "ViewModel/PluginChoiceTip.h"

#include "ViewModel/ShownNumber.h"

namespace tonvik
{
juce::String pluginChoiceTip (const juce::String& head, std::int64_t total, std::int64_t count)
{
    // COUNT last: a grouped total may hold nothing a placeholder could match, but a name may.
    return head + "\n"
         + TRANS ("COUNT of TOTAL projects match your filters")
               .replace ("TOTAL", ShownNumber::count (total))
               .replace ("COUNT", ShownNumber::count (count));
}
} // namespace tonvik
