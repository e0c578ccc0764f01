/*
 * Answers two questions about a source format by exact, case-sensitive lookup in fixed lists.
 */
#include "Plugins/PluginReaderFormats.h"

#include <algorithm>
#include <array>

namespace tonvik
{
bool hasPluginReader (std::string_view sourceFormat)
{
    // A list of what is supported: an unlisted format gives false.
    static constexpr std::array<std::string_view, 18> formats {
        "dawproject", "bitwig", "ableton", "reaper", "studioone", "logic", "garageband", "flstudio", "cubase",
        "nuendo", "tracktion", "renoise", "mixcraft", "maschine", "sonar", "audition", "reason", "protools"
    };
    return std::find (formats.begin(), formats.end(), sourceFormat) != formats.end();
}

bool hasContentReader (std::string_view sourceFormat)
{
    // A list of exceptions: an unlisted format, even an unknown one, gives true. "logic" is in
    // both lists, so it has a plugin reader but no content reader.
    static constexpr std::array<std::string_view, 4> unread { "logic", "garageband", "protools", "digitalperformer" };
    return std::find (unread.begin(), unread.end(), sourceFormat) == unread.end();
}
} // namespace tonvik
