/*
 * Looks up the whole format key in a fixed list; there is no partial match.
 */
#include "ViewModel/PluginReaderFormats.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tonvik
{
bool hasPluginReader (const juce::String& sourceFormat)
{
    // The size must equal the number of keys: spare elements would be empty views, which an empty
    // format would match.
    static constexpr std::array<std::string_view, 18> formats {
        "dawproject", "bitwig", "ableton", "reaper", "studioone", "logic", "garageband", "flstudio", "cubase",
        "nuendo", "tracktion", "renoise", "mixcraft", "maschine", "sonar", "audition", "reason", "protools"
    };
    const auto key = sourceFormat.toStdString();
    return std::find (formats.begin(), formats.end(), key) != formats.end();
}
} // namespace tonvik
