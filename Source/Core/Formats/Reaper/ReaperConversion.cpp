/*
 * Builds the project tree from a read document by running the conversion steps over one
 * ConversionState. Folder parents and the MIDI pool come first, then each track, which fills the
 * track elements and clip lists that the structure and the arrangement are built from. Counts
 * gathered on the way turn into findings at the very end. A step that cannot read a number ends
 * the run, and the result then carries the error text and no tree.
 */
#include "Core/Formats/Reaper/ReaperConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reaper/ReaperConversionState.h"
#include "Core/Formats/Reaper/ReaperDevices.h"
#include "Core/Formats/Reaper/ReaperMarkers.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <limits>

namespace tonvik::reaper
{
namespace
{
/** REAPER on Linux writes track colours with their bytes in another order. */
bool savedOnLinux (const Token& root)
{
    if (root.values.size() < 2)
        return false;
    const auto& written = root.values[1];
    const auto slash = written.find ('/');
    // Just the five characters after the slash are compared, so "7.07/linux-x86_64" matches and
    // "7.07/macOS-arm64" does not.
    return slash != std::string::npos && written.compare (slash + 1, 5, "linux") == 0;
}

XmlNode transportOf (const TempoMap& tempo)
{
    XmlNode transport { "Transport", {}, {}, {} };
    if (tempo.points.empty())
        return transport;
    const auto& start = tempo.points.front();
    transport.children.push_back ({ "Tempo", { { "unit", "bpm" }, { "value", numberText (start.bpm) } }, {}, {} });
    // A zero in either part means there is no usable signature; the tempo is still written.
    if (start.numerator != 0 && start.denominator != 0)
        transport.children.push_back ({ "TimeSignature",
                                        { { "numerator", std::to_string (start.numerator) },
                                          { "denominator", std::to_string (start.denominator) } },
                                        {},
                                        {} });
    return transport;
}

XmlNode arrangementOf (ConversionState& state)
{
    const auto& tempo = state.document.tempo;
    XmlNode arrangement { "Arrangement", {}, {}, {} };
    // Moves the clip lists out of the state, so this can run once and only after every track is
    // converted.
    if (! state.clipLists.empty())
    {
        XmlNode lanes { "Lanes", {}, std::move (state.clipLists), {} };
        // Without tempo points convertAudioItem leaves clip times in seconds, and the lanes have
        // to say so.
        if (tempo.points.empty())
            lanes.attributes.emplace_back ("timeUnit", "seconds");
        arrangement.children.push_back (std::move (lanes));
    }
    if (auto markers = markerNodes (state.document, state.result.findings); ! markers.empty())
        arrangement.children.push_back ({ "Markers", {}, std::move (markers), {} });
    // The empty element merely marks that the tempo changes; the points stay in the document's
    // tempo map.
    if (tempo.changingTempo())
        arrangement.children.push_back ({ "TempoAutomation", {}, {}, {} });
    if (tempo.changingSignature())
        arrangement.children.push_back ({ "TimeSignatureAutomation", {}, {}, {} });
    return arrangement;
}

void addCountedFindings (ConversionState& state)
{
    for (const auto& [code, count] : state.counts)
    {
        // Zero entries do occur: convertItem adds the number of inactive takes, which is 0 for an
        // item with one take.
        if (count <= 0)
            continue;
        auto detail = std::to_string (count);
        // Two codes also list their kinds after the total, in the map's byte order: one "DX" and
        // two "LV2" blocks give "3 DX: 1 LV2: 2".
        const auto* kinds = code == tonvik::finding ("reaper_quelle_nicht_gelesen")    ? &state.unreadSources
                            : code == tonvik::finding ("reaper_plugins_nicht_gelesen") ? &state.unreadPlugins
                                                                                         : nullptr;
        if (kinds != nullptr)
            for (const auto& [kind, kindCount] : *kinds)
                detail += " " + kind + ": " + std::to_string (kindCount);
        state.result.findings.push_back ({ code, std::move (detail), count });
    }
    if (state.folderUnclear)
        state.result.findings.push_back ({ tonvik::finding ("reaper_ordner_unklar"), "", std::nullopt });
}

Conversion failed (ConversionState& state)
{
    // Moves the result out, so the state must not be used afterwards. Counts not yet turned into
    // findings are dropped with it.
    state.result.project.reset();
    return std::move (state.result);
}
} // namespace

std::string numberText (double value)
{
    return shortestNumberText (value, true).value_or ("");
}

void ConversionState::count (std::string_view code, std::int64_t amount)
{
    auto found = counts.find (code);
    if (found == counts.end())
        found = counts.emplace (std::string (code), 0).first;
    // The sum is formed in 64 bits and then clamped, so 2147483640 plus 20 stays at 2147483647
    // instead of wrapping.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    found->second = static_cast<std::int32_t> (std::clamp<std::int64_t> (found->second + amount, -most, most));
}

void ConversionState::countUnread (std::string_view kind)
{
    // The total and the tally per kind are kept apart; addCountedFindings joins them into one
    // detail text.
    count (tonvik::finding ("reaper_quelle_nicht_gelesen"), 1);
    auto found = unreadSources.find (kind);
    if (found == unreadSources.end())
        found = unreadSources.emplace (std::string (kind), 0).first;
    if (found->second < std::numeric_limits<std::int32_t>::max())
        ++found->second;
}

Conversion convert (const Document& document, const std::string& folder)
{
    // The state keeps references to both arguments and therefore must not outlive this call.
    ConversionState state (document, folder);
    const auto& root = document.root;
    state.tracks = entries (root, "TRACK");
    state.fromLinux = savedOnLinux (root);

    if (! readFolderParents (state))
        return failed (state);
    collectMidiPool (state);

    // A missing tempo is a finding, not a failure. The map is empty in both cases, and the error
    // text tells an unreadable tempo from an absent line.
    if (document.tempo.points.empty())
        state.result.findings.push_back ({ tonvik::finding ("tempo_nicht_lesbar"),
                                           document.tempoError.empty() ? "the tempo line is missing" : "a tempo point is invalid",
                                           std::nullopt });

    state.trackElements.reserve (state.tracks.size());
    for (std::size_t i = 0; i < state.tracks.size(); ++i)
        if (! convertTrack (state, i))
            return failed (state);

    std::vector<XmlNode> parts;
    parts.push_back (transportOf (document.tempo));
    // Nesting needs the elements of all tracks, so it has to follow the loop above.
    parts.push_back ({ "Structure", {}, nestTracks (state), {} });
    parts.push_back (arrangementOf (state));
    state.result.project = projectRoot ("REAPER", document.version, std::move (parts));
    // Must come before addCountedFindings, which reads both the total counted here and the names
    // per kind.
    state.unreadPlugins = unreadPluginBlocks (root);
    for (const auto& [kind, count] : state.unreadPlugins)
        state.count (tonvik::finding ("reaper_plugins_nicht_gelesen"), count);
    addCountedFindings (state);
    return std::move (state.result);
}
} // namespace tonvik::reaper
