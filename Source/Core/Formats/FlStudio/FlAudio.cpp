/*
 * Resolves the sample paths of a project to files and builds audio clips and instrument samples
 * from them. A path becomes an ordered list of candidate places, and the first one the lookup
 * reports as existing wins. Placed audio, sampler channels and audio channels without a placement
 * all go through this same search. An empty lookup means that nothing was searched, so no sample
 * is then reported as missing.
 */
#include "Core/Formats/FlStudio/FlAudio.h"

#include "Core/Analysis/Names/AsciiLower.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlLimits.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace tonvik::flstudio
{
namespace
{
using DetailCounts = std::map<std::string, std::int64_t>;

// Takes a leading slash or a drive form such as "C:\x"; a bare "C:" is too short to count.
bool isAbsolute (const std::string& path)
{
    return path.starts_with ("/") || (path.size() >= 3 && path[1] == ':');
}

// Samples and missing references name their track by this key, so both must build it here.
std::string trackKey (std::int64_t channel)
{
    return "fl_track_" + std::to_string (channel);
}

/** Where a reference was expected when it is reported missing. */
std::string expectedPath (const std::string& reference, const std::string& projectFolder)
{
    // A path with a leading slash is reported as it stands; others are expected by file name in
    // the project folder. "D:\Kits\kick.wav" with the folder "/p" gives "/p/kick.wav".
    if (reference.starts_with ("/"))
        return reference;
    const auto parts = flPathParts (reference);
    return projectFolder + "/" + (parts.empty() ? std::string() : parts.back());
}

/** What looking for one reference came to. */
struct Search
{
    // Empty when no place held the file; callers use this as the test for a hit.
    std::string found;
    SampleFile answer;
    // The two flags differ at the edges: an overlong path has components but no places, while "/"
    // is a place without components. Only a reference with both is reported as missing.
    bool anyPlace = false;
    bool anyComponent = false;
};

/** Tries the places of a reference in order; `answers` remembers every place asked, when given. */
Search search (const std::string& reference, const std::string& projectFolder, const PlaceholderRoots& roots,
               const SampleLookup& lookup, std::unordered_map<std::string, SampleFile>* answers)
{
    Search result;
    const auto places = flSamplePlaces (reference, projectFolder, roots);
    result.anyPlace = ! places.empty();
    result.anyComponent = ! flPathParts (reference).empty();
    // The flags are already set, so they hold even without a lookup.
    if (! lookup)
        return result;
    for (const auto& place : places)
    {
        SampleFile answer;
        if (answers != nullptr)
        {
            // Misses are remembered as well, so a place is asked for once however many references
            // lead to it.
            const auto [cached, added] = answers->try_emplace (place);
            if (added)
                cached->second = lookup (place);
            answer = cached->second;
        }
        else
            answer = lookup (place);
        if (answer.exists)
        {
            result.found = place;
            result.answer = std::move (answer);
            break;
        }
    }
    return result;
}

/** The offset detail of a placement, empty when the offsets agree with its length. */
std::string offsetDetail (const FlAudioPlacement& placement, const FlGathered& gathered, std::int32_t ppq)
{
    const double start = placement.startOffset, end = placement.endOffset;
    // Finiteness is tested first because comparisons with NaN are false and would let it through.
    // An end at or before the start leaves no section to compare.
    if (! std::isfinite (start) || ! std::isfinite (end) || start < 0 || end <= start)
        return "Punkte nicht lesbar";
    if (! gathered.tempo)
        return "Versatz nicht pruefbar, Projekttempo unbekannt";
    const auto section = end - start;
    // The length the section should have in milliseconds: 384 ticks at 96 per quarter are 4 beats,
    // which last 4 * 60000 / 120 = 2000 ms at tempo 120.
    const auto expected = placement.length / static_cast<double> (ppq) * 60000.0 / *gathered.tempo;
    // Half a percent of the section is tolerated, 10 ms for a section of 2000 ms.
    if (std::abs (section - expected) > section * 0.005)
        return "gedehnt oder bei anderem Tempo gesetzt";
    return {};
}

std::optional<std::string> secondsOf (const std::optional<AudioHeader>& header)
{
    // The header must be usable before its rate serves as a divisor. 88200 frames at a rate of
    // 44100 give 2 seconds.
    if (! header || ! usableAudioHeader (*header))
        return std::nullopt;
    return shortestNumberText (static_cast<double> (header->frames) / static_cast<double> (header->sampleRate), false);
}

bool endsWithDrumSynth (const std::string& path)
{
    // The size test comes first, as the subtraction would wrap for shorter paths. Case does not
    // matter.
    return path.size() >= 3 && asciiLower (path.substr (path.size() - 3)) == ".ds";
}
} // namespace

// Splits at slashes and drops empty parts, so "a\b//c" gives a, b and c. In a path that starts
// with "/" a backslash is an ordinary character of a name and does not split.
std::vector<std::string> flPathParts (const std::string& path)
{
    const bool slashOnly = path.starts_with ("/");
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path)
    {
        if (c == '/' || (c == '\\' && ! slashOnly))
        {
            if (! part.empty())
                parts.push_back (std::move (part));
            // A moved-from string has no specified content, so it is cleared before the next part
            // is collected.
            part.clear();
        }
        else
            part += c;
    }
    if (! part.empty())
        parts.push_back (std::move (part));
    return parts;
}

std::vector<std::string> flSamplePlaces (const std::string& path, const std::string& projectFolder,
                                         const PlaceholderRoots& placeholderRoots)
{
    std::vector<std::string> places;
    // No places means that an overlong path is neither looked up nor reported as missing.
    if (path.size() > maxSamplePathBytes)
        return places;

    for (const auto& [key, folder] : placeholderRoots)
    {
        // The key must be a whole leading component with something behind it; a longer name that
        // merely begins with the key does not match.
        if (path.size() <= key.size() + 1 || ! path.starts_with (key) || (path[key.size()] != '/' && path[key.size()] != '\\'))
            continue;
        auto rest = path.substr (key.size() + 1);
        std::replace (rest.begin(), rest.end(), '\\', '/');
        const auto parts = flPathParts (rest);
        // A placeholder path must stay inside its root.
        if (std::none_of (parts.begin(), parts.end(), [] (const auto& part) { return part == "." || part == ".."; }))
            places.push_back (folder + "/" + rest);
    }

    if (isAbsolute (path))
        places.push_back (path);

    if (! projectFolder.empty())
    {
        const auto parts = flPathParts (path);
        std::string tail;
        // Grows the tail from the file name backwards, so the shortest comes first. For
        // "C:\Kits\Kick.wav" and "/p" the places are "/p/Kick.wav" and "/p/Kits/Kick.wav"; the
        // drive part ends the loop, as would a part starting with "%".
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        {
            if (part->ends_with (":") || part->starts_with ("%"))
                break;
            tail = tail.empty() ? *part : *part + "/" + tail;
            places.push_back (projectFolder + "/" + tail);
        }
    }
    return places;
}

std::vector<std::pair<std::int32_t, XmlNode>> audioClips (const FlGathered& gathered, std::int32_t ppq,
                                                          const std::string& projectFolder,
                                                          const PlaceholderRoots& placeholderRoots,
                                                          const SampleLookup& sampleLookup,
                                                          std::vector<MissingSampleRef>& missing,
                                                          std::vector<ImportFinding>& findings)
{
    DetailCounts sources, offsets, dropped;
    std::vector<std::pair<std::int32_t, XmlNode>> clips;
    // Shared by all searches below, because different references can lead to the same place: two
    // samples called Kick.wav from different folders both try the project folder.
    std::unordered_map<std::string, SampleFile> answers;
    // Projects place the same sample many times; its places are worked out once.
    std::unordered_map<std::string, Search> searches;

    for (const auto& placement : gathered.channelClips)
    {
        // The channel number serves as an index into the channel list, so it is checked at both
        // ends.
        if (placement.channel < 0 || static_cast<std::size_t> (placement.channel) >= gathered.channels.size())
        {
            ++dropped["Kanal fehlt"];
            continue;
        }
        const auto& channel = gathered.channels[static_cast<std::size_t> (placement.channel)];
        if (channel.samplePath.empty())
        {
            ++dropped["Kanal ohne Sample, meist ein Automationsclip"];
            continue;
        }
        const auto time = flTicksToBeats (placement.position, ppq);
        const auto duration = flTicksToBeats (placement.length, ppq);
        if (! time || ! duration)
        {
            // An unwritable time costs only this clip here, whereas for a pattern clip it ends the
            // whole arrangement.
            ++sources["Zeit oder Dauer nicht schreibbar"];
            continue;
        }

        XmlNode clip { "Clip", { { "time", *time }, { "duration", *duration }, { "contentTimeUnit", "seconds" } }, {}, {} };
        if (! channel.name.empty())
            clip.attributes.emplace_back ("name", channel.name);
        if (placement.muted)
            clip.attributes.emplace_back ("enable", "false");

        // Both offsets at -1 mean that none were set, and the clip gets neither a check nor a play
        // start.
        if (placement.startOffset != -1.0f || placement.endOffset != -1.0f)
        {
            const auto detail = offsetDetail (placement, gathered, ppq);
            if (! detail.empty())
                ++offsets[detail];
            const double start = placement.startOffset;
            // Written even when the check above noted a mismatch. Zero, negative and non-finite
            // starts get no attribute; 1500 ms becomes 1.5 seconds.
            if (std::isfinite (start) && start > 0)
            {
                if (auto playStart = shortestNumberText (start / 1000.0, false))
                    clip.attributes.emplace_back ("playStart", std::move (*playStart));
                else if (detail.empty())
                    ++offsets["Versatz nicht schreibbar"];
            }
        }

        auto known = searches.find (channel.samplePath);
        if (known == searches.end())
            known = searches.emplace (channel.samplePath,
                                      search (channel.samplePath, projectFolder, placeholderRoots, sampleLookup, &answers))
                        .first;
        const auto& found = known->second;

        if (! found.found.empty())
        {
            if (const auto seconds = secondsOf (found.answer.header))
                clip.children.push_back (audioElement (found.found, *found.answer.header, *seconds));
            else
                ++sources["Kopf nicht lesbar"];
        }
        else
        {
            // The clip is still added below, without an audio child, so its position, length and
            // name survive.
            ++sources[sampleLookup ? "Datei nicht gefunden" : "nicht gesucht"];
            // Reported for each placement, with its track and time, even if the search result came
            // from the cache.
            if (sampleLookup && found.anyPlace && found.anyComponent)
                missing.push_back ({ expectedPath (channel.samplePath, projectFolder), trackKey (placement.channel), *time, {},
                                     channel.samplePath });
        }
        clips.emplace_back (placement.channel, std::move (clip));
    }

    appendSilenceFinding (findings, tonvik::finding ("fl_audio_ohne_tonquelle"), { sources.begin(), sources.end() }, true);
    appendSilenceFinding (findings, tonvik::finding ("fl_audio_versatz_ungeprueft"), { offsets.begin(), offsets.end() }, true);
    for (const auto& [text, count] : dropped)
        findings.push_back ({ tonvik::finding ("playlist_eintrag_nicht_uebernommen"), text + ": " + std::to_string (count) + " Eintraege", count });
    return clips;
}

// Collects the files of sampler channels, whether or not the playlist uses them. The plugin
// samplers named below are only counted by channel, as their own samples are not read here.
void samplerSamples (const FlGathered& gathered, const std::string& projectFolder, const PlaceholderRoots& placeholderRoots,
                     const SampleLookup& sampleLookup, std::vector<InstrumentSample>& instrumentSamples,
                     std::vector<MissingSampleRef>& missing, std::vector<ImportFinding>& findings)
{
    static const std::set<std::string> pluginSamplers { "FPC", "Slicex", "Fruity Slicer", "DirectWave" };
    std::int64_t drumSynths = 0, pluginSampleChannels = 0;

    for (const auto& channel : gathered.channels)
    {
        if (pluginSamplers.contains (channel.pluginName))
            ++pluginSampleChannels;
        // A channel without a type follows the project-wide setting in `untypedAreSamplers`.
        const bool sampler = channel.type ? *channel.type == samplerChannelType : gathered.untypedAreSamplers;
        if (! sampler || channel.samplePath.empty())
            continue;
        // Stands before the lookup test, so these channels are counted even when nothing can be
        // searched.
        if (endsWithDrumSynth (channel.samplePath))
        {
            ++drumSynths;
            continue;
        }
        if (! sampleLookup)
            continue;

        const auto found = search (channel.samplePath, projectFolder, placeholderRoots, sampleLookup, nullptr);
        if (! found.found.empty())
        {
            InstrumentSample sample;
            sample.path = found.found;
            sample.external = "true";
            sample.trackDawId = trackKey (channel.number);
            sample.device = "fl_sampler";
            sample.part = channel.name;
            instrumentSamples.push_back (std::move (sample));
        }
        else if (found.anyPlace && found.anyComponent)
            missing.push_back ({ expectedPath (channel.samplePath, projectFolder), {}, {}, {}, channel.samplePath });
    }

    if (drumSynths > 0)
        findings.push_back ({ tonvik::finding ("fl_drumsynth_nicht_gelesen"), std::to_string (drumSynths) + " Kanaele", drumSynths });
    if (pluginSampleChannels > 0)
        findings.push_back ({ tonvik::finding ("fl_plugin_samples_nicht_gelesen"), std::to_string (pluginSampleChannels) + " Kanaele", pluginSampleChannels });
}
// Adds only missing references, for audio channels the playlist never places. Channels with a
// placement are left to audioClips, which reports theirs with track and time; doing it here as
// well would list them twice.
void unplacedAudioSamples (const FlGathered& gathered, const std::string& projectFolder, const PlaceholderRoots& placeholderRoots,
                           const SampleLookup& sampleLookup, std::vector<MissingSampleRef>& missing)
{
    if (! sampleLookup)
        return;
    std::set<std::int64_t> placed;
    for (const auto& placement : gathered.channelClips)
        placed.insert (placement.channel);
    for (const auto& channel : gathered.channels)
    {
        const bool audioChannel = channel.type && *channel.type == audioClipChannelType;
        if (! audioChannel || channel.samplePath.empty() || placed.contains (channel.number))
            continue;
        // A file that is found leaves no trace, since no clip would use it.
        if (const auto found = search (channel.samplePath, projectFolder, placeholderRoots, sampleLookup, nullptr);
            found.found.empty() && found.anyPlace && found.anyComponent)
            missing.push_back ({ expectedPath (channel.samplePath, projectFolder), {}, {}, {}, channel.samplePath });
    }
}
} // namespace tonvik::flstudio
