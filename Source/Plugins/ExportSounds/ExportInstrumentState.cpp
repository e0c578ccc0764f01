/*
 * Puts a chosen instrument on the plan's tracks in two steps. injectExportInstrumentChoice adds
 * the states and marks them `chosen`; injectExportInstrumentState then fills in settings and looks
 * only at marked states, so it has to run second. The settings can come from a file, which
 * readExportInstrumentState hands out only when the preset inside names the expected plugin.
 */
#include "Plugins/ExportSounds/ExportInstrumentState.h"

#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/PluginIds/PluginIdText.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"

#include <algorithm>
#include <optional>

namespace tonvik
{
namespace
{
/** ASCII texts equal but for letter case. */
bool sameIgnoringCase (std::string_view a, std::string_view b)
{
    return a.size() == b.size() && juce::String (std::string (a)).equalsIgnoreCase (juce::String (std::string (b)));
}

/** Format and state kind of the chosen instrument, first match of its identifier's form. */
struct ChosenKind
{
    std::string format, stateKind;
};

// A stock instrument is known by its identifier alone, whatever the format says; for the others
// the format and the identifier's form must agree. The length checks here are what the fixed
// positions in audioUnitPreset rely on.
std::optional<ChosenKind> kindOf (const ExportInstrumentChoice& choice)
{
    const std::string_view id = choice.pluginId;
    if (id.starts_with ("stock:"))
        return ChosenKind { "stock", {} };
    // 37 is the 5 characters of "vst3:" plus 32 digits.
    if (choice.format == "vst3" && id.size() == 37 && id.starts_with ("vst3:") && isHexClassId (id.substr (5)))
        return ChosenKind { "vst3", "vstpreset" };
    // At least 6 characters means that one or more follow "clap:".
    if (choice.format == "clap" && id.size() >= 6 && id.starts_with ("clap:"))
        return ChosenKind { "clap", "clap-preset" };
    // "au:aumu:abcd:Wxyz" has 17 characters: the codes start at 3, 8 and 13, with colons at 7 and
    // 12.
    if (choice.format == "au" && id.size() == 17 && id.starts_with ("au:") && id[7] == ':' && id[12] == ':')
        return ChosenKind { "au", "aupreset" };
    return std::nullopt;
}

/** The code's characters read as a big-endian number, written in decimal. */
std::string codeNumber (std::string_view code)
{
    // "aumu" is 61 75 6D 75 in hexadecimal and gives 1635085685. Four characters fill the 32 bits
    // exactly; the cast keeps a character above 127 from setting the higher bits.
    std::uint32_t value = 0;
    for (const char c : code)
        value = (value << 8) | static_cast<std::uint8_t> (c);
    return std::to_string (value);
}

/** The smallest Audio Unit preset that names the instrument by its three codes. */
std::vector<std::uint8_t> audioUnitPreset (std::string_view id)
{
    // The codes go in as decimal numbers, so no character of the identifier needs XML escaping.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>manufacturer</key><integer>"
                           + codeNumber (id.substr (13, 4)) + "</integer><key>subtype</key><integer>" + codeNumber (id.substr (8, 4))
                           + "</integer><key>type</key><integer>" + codeNumber (id.substr (3, 4)) + "</integer></dict></plist>";
    return { text.begin(), text.end() };
}

std::string stateName (const ExportInstrumentChoice& choice, const std::string& format)
{
    auto name = choice.name;
    // "Synth.VST3" becomes "Synth"; a name that is only ".vst3" has 5 characters and stays, so the
    // result is not emptied.
    if ((format == "vst3" || format == "au") && name.size() >= 6 && sameIgnoringCase (std::string_view (name).substr (name.size() - 5), ".vst3"))
        name.resize (name.size() - 5);
    return name;
}

std::optional<std::vector<std::uint8_t>> wholeFile (const juce::File& file)
{
    std::vector<std::uint8_t> bytes;
    // An empty file counts as unreadable, so a returned value holds at least one byte.
    if (! readPluginSourceFile (file, bytes) || bytes.empty())
        return std::nullopt;
    return bytes;
}
} // namespace

void injectExportInstrumentChoice (tonvikExport::Plan& plan, const ExportInstrumentChoice& choice)
{
    const auto kind = kindOf (choice);
    if (! kind)
        return;

    // Filled once as a template; the loop below changes only the track key before each copy.
    ExportPluginState chosen;
    chosen.format = kind->format;
    chosen.stateKind = kind->stateKind;
    chosen.pluginId = choice.pluginId;
    chosen.deviceName = stateName (choice, kind->format);
    chosen.vendor = choice.vendor;
    chosen.role = "instrument";
    chosen.enabled = true;
    chosen.chosen = true;
    // Audio Unit states get their bytes here, because injectExportInstrumentState fills only VST3
    // and CLAP ones.
    if (kind->format == "au")
        chosen.stateBytes = audioUnitPreset (choice.pluginId);

    const auto groups = tonvikExport::groupTracks (plan.tracks);
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        // A track beyond the end of `isGroup` is treated as no group.
        if ((i < groups.isGroup.size() && groups.isGroup[i]) || track.id.empty() || track.notes.empty())
            continue;
        // A track keeps the instrument of its source, even one whose settings cannot come along.
        if (std::any_of (plan.pluginStates.begin(), plan.pluginStates.end(),
                         [&] (const ExportPluginState& s) { return s.trackKey == track.id && s.role == "instrument"; }))
            continue;
        chosen.trackKey = track.id;
        // The added state counts as the track's instrument in the search above, so a second track
        // with the same id, or a second call, adds no duplicate.
        plan.pluginStates.push_back (chosen);
    }
}

void injectExportInstrumentState (tonvikExport::Plan& plan, const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    // States that already have bytes are skipped, so the first settings given stay.
    for (auto& state : plan.pluginStates)
        if (state.chosen && state.role == "instrument" && (state.format == "vst3" || state.format == "clap") && state.stateBytes.empty())
            state.stateBytes = bytes;
}

juce::File exportInstrumentStateFile (const juce::File& folder)
{
    return folder.getChildFile ("export_instrument_state.vstpreset");
}

std::vector<std::uint8_t> readExportInstrumentState (const juce::File& file, std::string_view pluginId)
{
    if (pluginId.starts_with ("clap:"))
    {
        auto bytes = wholeFile (file);
        std::string id;
        std::size_t offset = 0;
        // The CLAP id must match in letter case too, unlike the VST3 class id below. An offset at
        // or past the end means that no settings follow the preset's header.
        if (! bytes || ! readClapPreset (bytes->data(), bytes->size(), id, offset) || id != pluginId.substr (5) || offset >= bytes->size())
            return {};
        return std::move (*bytes);
    }
    if (pluginId.size() == 37 && sameIgnoringCase (pluginId.substr (0, 5), "vst3:"))
    {
        auto bytes = wholeFile (file);
        VstPreset preset;
        if (! bytes || ! readVstPreset (bytes->data(), bytes->size(), preset) || ! sameIgnoringCase (preset.classId, pluginId.substr (5)))
            return {};
        return std::move (*bytes);
    }
    return {};
}
} // namespace tonvik
