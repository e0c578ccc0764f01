/*
 * Finds the instrument settings a library track was saved with and places such settings in an
 * export plan. readExportSound loads the source project into a temporary plan, picks the state
 * that fits the track and returns its bytes only after exportSoundStateMatchesPlugin has found the
 * plugin's own id in them. injectExportSoundState repeats that test for each state it may replace,
 * so bytes of one plugin don't reach another. The functions share no state between calls; the
 * project timing is read from the database alone.
 */
#include "Plugins/ExportSounds/ExportSoundState.h"

#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"

#include <sqlite3.h>

#include <algorithm>

namespace tonvik
{
namespace
{
bool sameIgnoringCase (std::string_view a, std::string_view b)
{
    // With both end iterators given, texts of different length compare unequal instead of being
    // read past the shorter one.
    return std::equal (a.begin(), a.end(), b.begin(), b.end(),
                       [] (char x, char y) { return juce::CharacterFunctions::toLowerCase (x) == juce::CharacterFunctions::toLowerCase (y); });
}

bool cancelled (const std::atomic<bool>* cancel)
{
    // A null pointer means the caller can't cancel.
    return cancel != nullptr && cancel->load();
}

std::uint32_t codeOf (std::string_view code)
{
    std::uint32_t value = 0;
    // The first character ends up in the highest byte: "aumu" gives 0x61756D75. The cast keeps a
    // character above 127 from spreading its sign bit over the bytes before it.
    for (const char c : code)
        value = (value << 8) | static_cast<std::uint8_t> (c);
    return value;
}

TrackSound because (const juce::String& reason)
{
    return { {}, reason };
}
} // namespace

bool exportSoundStateMatchesPlugin (const std::vector<std::uint8_t>& state, const ExportInstrumentChoice& instrument)
{
    const std::string_view id = instrument.pluginId;
    if (instrument.format == "au")
    {
        std::uint32_t type = 0, subtype = 0, maker = 0;
        // "au:" and three four-character codes joined by colons make 3 + 4 + 1 + 4 + 1 + 4 = 17
        // characters, with colons at 7 and 12. The length is tested first, so the indexing and
        // substr calls stay in range. The codes are compared with their letter case.
        return id.size() == 17 && id.starts_with ("au:") && id[7] == ':' && id[12] == ':'
            && readAuPluginCodes ({ reinterpret_cast<const char*> (state.data()), state.size() }, type, subtype, maker)
            && type == codeOf (id.substr (3, 4)) && subtype == codeOf (id.substr (8, 4)) && maker == codeOf (id.substr (13, 4));
    }
    if (instrument.format == "vst3")
    {
        VstPreset preset;
        // The prefix takes 5 characters and leaves 32 for the class id.
        return id.size() == 37 && id.starts_with ("vst3:") && readVstPreset (state.data(), state.size(), preset)
            && sameIgnoringCase (preset.classId, id.substr (5));
    }
    if (instrument.format == "clap")
    {
        std::string clapId;
        std::size_t offset = 0;
        return id.starts_with ("clap:") && readClapPreset (state.data(), state.size(), clapId, offset) && clapId == id.substr (5)
            && offset < state.size();
    }
    return false;
}

TrackSound readExportSound (const SoundSourceProject& project, const SoundSourceTrack& track, const ExportInstrumentChoice& instrument,
                            const std::atomic<bool>* cancel)
{
    if (cancelled (cancel))
        return {};

    Project source;
    source.path = project.path;
    source.sourceFormat = project.format;
    source.sourceChecksum = project.checksum;
    source.storedDeviceCount = project.deviceCount;
    tonvikExport::Plan plan;
    // The load isn't given `cancel`, so a cancellation during it takes effect only afterwards. It
    // is tested before `loaded`, so a cancelled read reports no reason even when the load failed.
    const bool loaded = loadExportPluginSources (source, plan);
    if (cancelled (cancel))
        return {};
    if (! loaded)
        return because (TRANS ("Source project changed or is unavailable"));

    // Pointers into `plan.pluginStates`; they hold as long as that vector isn't changed. A track
    // without a slot admits the states of all its positions.
    std::vector<const ExportPluginState*> belonging;
    for (const auto& state : plan.pluginStates)
        if (state.trackKey == track.dawId && (! track.slot || state.trackIndex == *track.slot) && state.role == "instrument"
            && state.format == instrument.format)
            belonging.push_back (&state);
    if (belonging.empty())
        return because (TRANS ("No preset data was found for this track"));

    const auto samePlugin = [&] (const ExportPluginState* state) { return sameIgnoringCase (state->pluginId, instrument.pluginId); };
    const auto first = std::find_if (belonging.begin(), belonging.end(), samePlugin);
    // When no state has the wanted id, the first one still stands in, so that its own reason can
    // be reported; if it has bytes, the match test below decides.
    const auto& chosen = first != belonging.end() ? **first : *belonging.front();
    // Two copies of the plugin on a track without a slot can't be told apart, and taking the first
    // could return the other copy's sound.
    if (! track.slot && std::count_if (belonging.begin(), belonging.end(), samePlugin) > 1)
        return because (TRANS ("Cannot be matched to the file"));

    if (! chosen.reason.empty())
        return because (juce::String::fromUTF8 (chosen.reason.c_str(), static_cast<int> (chosen.reason.size())));
    // A plugin that keeps no settings is shown as it starts.
    if (chosen.stateBytes.empty() && chosen.settingsNote == noSettingsNote)
        return {};
    if (chosen.stateBytes.empty())
        return because (TRANS ("No preset data was stored for this track"));
    if (! exportSoundStateMatchesPlugin (chosen.stateBytes, instrument))
        return because (TRANS ("The preset data belongs to a different plugin"));
    return { chosen.stateBytes, {} };
}

bool exportWindowSupportsSoundChoice (const ExportInstrumentChoice& instrument)
{
    return instrument.format == "vst3" || instrument.format == "clap";
}

void injectExportSoundState (tonvikExport::Plan& plan, const std::vector<std::uint8_t>& state)
{
    if (state.empty())
        return;
    for (auto& pluginState : plan.pluginStates)
    {
        if (! pluginState.chosen || pluginState.role != "instrument" || (pluginState.format != "vst3" && pluginState.format != "clap"))
            continue;
        // The match test reads only the format and the id, so the other fields keep their
        // defaults.
        ExportInstrumentChoice owner;
        owner.format = pluginState.format;
        owner.pluginId = pluginState.pluginId;
        if (exportSoundStateMatchesPlugin (state, owner))
            pluginState.stateBytes = state;
    }
}

bool readExportSoundProjectTiming (TonvikDatabase& database, std::int64_t projectId, std::string& tempo, std::string& numerator,
                                   std::string& denominator)
{
    TonvikDatabase::Statement query (database, "SELECT tempo,time_sig_num,time_sig_den FROM projects WHERE id=?1");
    // The outputs are written only once a row is there; on failure they keep what the caller had
    // in them.
    if (query.stmt == nullptr || ! StatementBind::integer (query.stmt, 1, projectId) || sqlite3_step (query.stmt) != SQLITE_ROW)
        return false;
    tempo = TonvikRead::text (query.stmt, 0).value_or (std::string());
    numerator = TonvikRead::text (query.stmt, 1).value_or (std::string());
    denominator = TonvikRead::text (query.stmt, 2).value_or (std::string());
    return true;
}
} // namespace tonvik
