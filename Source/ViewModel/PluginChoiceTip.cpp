/*
 * Sets the translated match count on a line below the head. COUNT and TOTAL are filled after
 * translation, so each language may order them freely.
 */
#include "ViewModel/PluginChoiceTip.h"

#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

namespace tonvik
{
juce::String pluginChoiceTip (const juce::String& head, std::int64_t total, std::int64_t count)
{
    return head + "\n"
         + withPlaceholders (TRANS ("COUNT of TOTAL projects match your filters"),
                             { { "COUNT", ShownNumber::count (count) }, { "TOTAL", ShownNumber::count (total) } });
}
} // namespace tonvik
