#pragma once

#include <string>
#include <string_view>

namespace tonvik
{
/** A plugin's format and identifier in the program's common form. */
struct AuditionPlugin
{
    /** "au", "vst3" or "unknown". */
    std::string format;

    /** "au:" and three four-character codes, "vst3:" and 32 upper-case hexadecimal digits, or empty. */
    std::string pluginId;

    bool operator== (const AuditionPlugin&) const = default;
};

/** Names the plugin of a newer session's rack component id: "4:" and three decimal codes
    separated by single blanks is an Audio Unit (type, subtype, maker), "3:" and four groups of
    eight hexadecimal digits separated by single blanks is a VST3 class. The identifier stays
    empty for codes that are not printable and for a VST3 class of neither known shape; any
    other text is "unknown". Pure. */
AuditionPlugin describeAuditionPlugin (std::string_view componentId);
} // namespace tonvik
