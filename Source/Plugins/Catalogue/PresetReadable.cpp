/*
 * Answers from a fixed table whether a device's settings can be read back. presetReadable first
 * settles built-in devices and those of unknown format, then hands a source format and a plugin
 * format to stateFor, which picks the row and the column. A pair the table does not hold comes out
 * as notKnown.
 */
#include "Plugins/Catalogue/PresetReadable.h"

#include <array>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr auto yes = PresetReadability::readable;
constexpr auto no = PresetReadability::notReadable;
constexpr auto open = PresetReadability::notKnown;

struct FormatRow
{
    std::string_view sourceFormat;
    /** vst2, vst3, au, clap. */
    std::array<PresetReadability, 4> answers;
};

constexpr FormatRow formats[] = {
    { "ableton", { yes, yes, yes, open } },    { "bitwig", { yes, yes, open, yes } },
    { "dawproject", { yes, yes, yes, yes } },  { "reaper", { yes, yes, yes, yes } },
    { "flstudio", { open, yes, yes, yes } },   { "cubase", { yes, yes, open, open } },
    { "nuendo", { yes, yes, open, open } },    { "studioone", { no, yes, yes, yes } },
    { "logic", { open, open, yes, open } },    { "garageband", { open, open, yes, open } },
    { "renoise", { no, yes, yes, open } },     { "reason", { open, yes, open, open } },
    { "maschine", { open, yes, open, open } }, { "tracktion", { yes, open, yes, open } },
    { "sonar", { no, open, open, open } },     { "audition", { open, yes, yes, open } },
    { "acid", { open, no, open, open } },      { "mixcraft", { no, no, no, no } },
    { "protools", { no, no, no, no } },        { "mpc", { no, no, no, no } },
};

// The order here must match the order of the answers in each row, as the index found in this array
// picks the answer. For "studioone", "vst2" is column 0 and gives no, "clap" is column 3 and gives
// yes.
constexpr std::string_view pluginFormats[] = { "vst2", "vst3", "au", "clap" };

PresetReadability stateFor (std::string_view sourceFormat, std::string_view pluginFormat)
{
    for (const auto& row : formats)
    {
        if (row.sourceFormat != sourceFormat)
            continue;
        for (std::size_t column = 0; column < std::size (pluginFormats); ++column)
            if (pluginFormats[column] == pluginFormat)
                return row.answers[column];
        return open;
    }
    return open;
}
} // namespace

PresetReadability presetReadable (const std::string& sourceFormat, const ProjectDevice& device)
{
    // Tested before the table, so a built-in device in a "mixcraft" project is notKnown although
    // that row says no throughout.
    if (device.format == "builtin")
        return open;
    if (device.format != "unknown")
        return stateFor (sourceFormat, device.format);

    // These rows say no in all four columns, so the answer holds whatever the plugin format is.
    if (sourceFormat == "mixcraft" || sourceFormat == "protools" || sourceFormat == "mpc")
        return no;
    // Only Cubase and Nuendo ids tell the plugin format of a device whose format is not stored.
    if (sourceFormat != "cubase" && sourceFormat != "nuendo")
        return open;
    if (device.pluginId.starts_with ("vst2:"))
        return stateFor (sourceFormat, "vst2");
    if (device.pluginId.starts_with ("vst3:"))
        return stateFor (sourceFormat, "vst3");
    return open;
}
} // namespace tonvik
