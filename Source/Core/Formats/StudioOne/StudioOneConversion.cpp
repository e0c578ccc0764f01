/*
 * Builds the project tree of a song from the parsed document, with the findings on what was left
 * out. convertStudioOne first writes tempo, time signature and key, then lets convertStructure
 * nest tracks in folders and collect one clip lane per track that has clips, and finally puts both
 * into the tree. The clip counters fill up during convertStructure, so closingFindings must run
 * after it. A failure sets the conversion's error and returns early, before a project tree is
 * made. The audio references hold indexes into the lanes, so the order of lanes and clips must not
 * change.
 */
#include "Core/Formats/StudioOne/StudioOneConversion.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/StudioOne/StudioOneClips.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace tonvik
{
namespace
{
using namespace studioone_internal;

// A key that is not in the counts reads as 0, so the reader need not enter counts of zero.
std::int64_t countOf (const StudioOneDocument& document, const char* key)
{
    const auto found = document.counts.find (key);
    return found != document.counts.end() ? found->second : 0;
}

/** Beats per minute rounded to three decimals, as the song's tempo is shown. */
double bpmOf (double secondsPerBeat)
{
    // 0.5 seconds per beat gives 120 and 0.7 gives 85.714. The comparisons for tempo changes use
    // this rounded value too, so a difference too small to show is not a change.
    return std::round (60.0 / secondsPerBeat * 1000.0) / 1000.0;
}

// Appends a Channel that always states its mute. Destination, pan and volume are written only
// where there is something to write, so a missing value is not passed off as a default.
void addMute (XmlNode& element, bool mute, std::optional<double> volume, std::optional<double> pan, const std::string& destination)
{
    XmlNode channel = xmlElement ("Channel");
    if (! destination.empty())
        channel.attributes.push_back ({ "destination", destination });
    channel.children.push_back (xmlElement ("Mute", { { "value", mute ? "true" : "false" } }));
    if (const auto text = pan ? plainNumberText (*pan) : std::nullopt)
        channel.children.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", *text } }));
    if (const auto text = volume ? plainNumberText (*volume) : std::nullopt)
        channel.children.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", *text } }));
    element.children.push_back (std::move (channel));
}

void convertSongKey (const StudioOneDocument& document, StudioOneConversion& conversion)
{
    auto keys = document.keys;
    // A copy is sorted because the document is const. The stable sort keeps keys with the same
    // start in the document's order, so of several at 0 the last one becomes the start key.
    std::stable_sort (keys.begin(), keys.end(), [] (const StudioOneKey& a, const StudioOneKey& b) { return a.start < b.start; });
    const StudioOneKey* startKey = nullptr;
    std::int64_t changes = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        // Keys at 0 are never changes. Any other key counts when it differs from the one before
        // it, or when it is the first of all: C major at 0, C major at 16 and G major at 32 make
        // one change.
        if (keys[i].start == 0)
            startKey = &keys[i];
        else if (i == 0 || keys[i - 1].root != keys[i].root || keys[i - 1].scale != keys[i].scale)
            ++changes;
    }
    // Without a key at 0 the song key is left as it was; a later key is not taken as the song's
    // own.
    if (startKey != nullptr)
    {
        if (const auto key = studioOneKeyFromRootScale (startKey->root, startKey->scale))
            conversion.songKey = Value<std::string>::of (keyNameText (*key));
        else
            conversion.songKey = Value<std::string>::none ("scale weder major noch minor");
    }
    countedFinding (conversion.findings, tonvik::finding ("studioone_tonartwechsel"), "Eintraege", changes);
}

/** Builds "Structure" and the arrangement's clip lanes. Returns the failure text, empty on success. */
std::string convertStructure (const StudioOneDocument& document, XmlNode& structure, std::vector<XmlNode>& lanes,
                              ClipCounters& counters, std::vector<StudioOneAudioReference>& references)
{
    // Maps the song's own ids to the ids written out. emplace keeps the first entry, so a channel
    // wins over a folder that has the same id.
    std::map<std::string, std::string> ids;
    for (std::size_t i = 0; i < document.channels.size(); ++i)
        ids.emplace (document.channels[i].id, "studioone_channel_" + std::to_string (i));
    for (std::size_t i = 0; i < document.folders.size(); ++i)
        if (! document.folders[i].channelId.empty())
            ids.emplace (document.folders[i].channelId, "studioone_folder_" + std::to_string (i));
    // An unknown id gives an empty text, which makes the callers leave out the destination instead
    // of writing one that leads nowhere.
    const auto idOf = [&ids] (const std::string& uid)
    {
        const auto found = ids.find (uid);
        return found != ids.end() ? found->second : std::string();
    };

    const auto& folders = document.folders;
    std::vector<XmlNode> folderElements;
    // An element is built for each folder so that folderElements and folders share their indexes.
    // `used` then marks those that hold a track with clips, directly or further down; the others
    // are not written.
    std::vector<bool> used (folders.size(), false);
    for (std::size_t i = 0; i < folders.size(); ++i)
    {
        auto element = xmlElement ("Track", { { "id", "studioone_folder_" + std::to_string (i) }, { "name", folders[i].name },
                                              { "contentType", "tracks" } });
        addMute (element, folders[i].mute, folders[i].volume, folders[i].pan, idOf (folders[i].destination));
        folderElements.push_back (std::move (element));
    }

    const SongTempoStages tempo (document);
    VelocityTexts velocities;
    std::vector<XmlNode> topLevel;
    for (std::size_t i = 0; i < document.tracks.size(); ++i)
    {
        const auto& track = document.tracks[i];
        std::vector<XmlNode> clips;
        // lanes.size() is the index that this track's lane will get below. It stays right when a
        // track makes no clips, since such a track adds neither a lane nor a reference.
        if (auto error = convertTrackClips (track, i, lanes.size(), tempo, counters, velocities, clips, references); ! error.empty())
            return error;
        // A track without clips is left out entirely and does not keep its folder alive.
        if (clips.empty())
            continue;
        const auto id = "studioone_track_" + std::to_string (i);
        auto element = xmlElement ("Track", { { "id", id }, { "name", track.name }, { "contentType", track.audio ? "audio" : "notes" } });
        addMute (element, track.mute, track.volume, track.pan, idOf (track.destination));
        // A parent index that is negative or beyond the folders puts the track at the top level.
        if (track.parentFolder >= 0 && static_cast<std::size_t> (track.parentFolder) < folders.size())
        {
            folderElements[static_cast<std::size_t> (track.parentFolder)].children.push_back (std::move (element));
            // Marks the whole way up, so that a folder holding nothing but subfolders is kept too.
            // The chain of parents has to end in a negative index, or the loop would not end.
            for (auto at = track.parentFolder; at >= 0; at = folders[static_cast<std::size_t> (at)].parentFolder)
                used[static_cast<std::size_t> (at)] = true;
        }
        else
            topLevel.push_back (std::move (element));
        lanes.push_back (xmlElement ("Clips", { { "track", id } }, std::move (clips)));
    }

    // Children before parents would need a second pass; folding deepest first keeps it one.
    std::vector<std::size_t> depthOrder (folders.size());
    // Depth is the number of folders above. With C in B and B in A the depths are 2, 1 and 0, so
    // the order is C, B, A: B takes in C first, then A takes in B with C already inside. The other
    // way round, C would be added to an element that had been moved away.
    std::vector<std::size_t> depth (folders.size(), 0);
    for (std::size_t i = 0; i < folders.size(); ++i)
    {
        depthOrder[i] = i;
        for (auto at = folders[i].parentFolder; at >= 0; at = folders[static_cast<std::size_t> (at)].parentFolder)
            ++depth[i];
    }
    // The stable sort leaves folders of the same depth in document order.
    std::stable_sort (depthOrder.begin(), depthOrder.end(), [&depth] (std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
    std::vector<std::vector<std::size_t>> subFolders (folders.size());
    // Unused folders are not entered here, so they drop out along with their elements.
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (used[i] && folders[i].parentFolder >= 0)
            subFolders[static_cast<std::size_t> (folders[i].parentFolder)].push_back (i);
    // A folder's own tracks were added earlier, so its subfolders come after them.
    for (const auto i : depthOrder)
        for (const auto sub : subFolders[i])
            folderElements[i].children.push_back (std::move (folderElements[sub]));
    // Only outermost folders are still whole here; the used ones below them have been moved into
    // their parents. They follow the tracks that stand at the top level.
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (used[i] && folders[i].parentFolder < 0)
            topLevel.push_back (std::move (folderElements[i]));

    // Channels come last and are written even if nothing is routed to them. Their ids use the same
    // index as the map above, so that destinations meet their target.
    for (std::size_t i = 0; i < document.channels.size(); ++i)
    {
        const auto& channel = document.channels[i];
        auto element = xmlElement ("Channel", { { "id", "studioone_channel_" + std::to_string (i) }, { "name", channel.name },
                                                { "role", channel.role } });
        if (const auto destination = idOf (channel.destination); ! destination.empty())
            element.attributes.push_back ({ "destination", destination });
        if (const auto text = channel.pan ? plainNumberText (*channel.pan) : std::nullopt)
            element.children.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", *text } }));
        if (const auto text = channel.volume ? plainNumberText (*channel.volume) : std::nullopt)
            element.children.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", *text } }));
        topLevel.push_back (std::move (element));
    }
    structure.children = std::move (topLevel);
    return {};
}

// The numbers have two sources: the counters come from converting the clips, the counts from
// reading the song. The count keys must be spelled exactly as they were entered, since countOf
// gives 0 for an unknown key without complaint.
void closingFindings (const StudioOneDocument& document, const ClipCounters& counters, std::vector<ImportFinding>& findings)
{
    countedFinding (findings, tonvik::finding ("studioone_notendatei_fehlt"), "Teile", counters.noteFileMissing);
    countedFinding (findings, tonvik::finding ("studioone_zeit_unklar"), "Teile", counters.timeUnclear);
    countedFinding (findings, tonvik::finding ("studioone_teil_ohne_laenge"), "Teile", counters.partWithoutLength);
    countedFinding (findings, tonvik::finding ("studioone_teile_ohne_noten"), "Teile", counters.partWithoutNotes);
    countedFinding (findings, tonvik::finding ("studioone_noten_stumm"), "Noten", counters.mutedNotes);
    countedFinding (findings, tonvik::finding ("studioone_tonhoehe_ausserhalb"), "Noten", counters.pitchOutside);
    countedFinding (findings, tonvik::finding ("studioone_ungueltige_noten"), "Noten", countOf (document, "ungueltige_noten"));
    countedFinding (findings, tonvik::finding ("studioone_ungueltige_audioereignisse"), "Ereignisse", countOf (document, "ungueltige_audioereignisse"));
    countedFinding (findings, tonvik::finding ("studioone_spurtransponierung"), "Spuren", countOf (document, "spurtransponierung"));
    countedFinding (findings, tonvik::finding ("studioone_solo_nicht_uebernommen"), "Kanaele", countOf (document, "solo"));
    countedFinding (findings, tonvik::finding ("studioone_ebenen_inaktiv"), "Ereignisse", countOf (document, "ebenen_inaktiv"));
    countedFinding (findings, tonvik::finding ("studioone_audioteile_nicht_uebernommen"), "Ereignisse", countOf (document, "audioteile"));
    countedFinding (findings, tonvik::finding ("studioone_pattern_nicht_uebernommen"), "Teile", countOf (document, "pattern"));
    countedFinding (findings, tonvik::finding ("studioone_clipstarter_nicht_uebernommen"), "Zellen", countOf (document, "clipstarter"));
    countedFinding (findings, tonvik::finding ("studioone_ereignis_unbekannt"), "Ereignisse", countOf (document, "andere"));
    countedFinding (findings, tonvik::finding ("studioone_ordner_unklar"), "Spuren oder Ordner", countOf (document, "ordner_verweis_fehlt"));
    countedFinding (findings, tonvik::finding ("studioone_kanalkurven_nicht_uebernommen"), "Kurven", countOf (document, "kurven_nicht_uebernommen"));
    countedFinding (findings, tonvik::finding ("studioone_kanalkurven_wert_ausserhalb"), "Punkte", counters.curveValuesOutside);
}
} // namespace

std::optional<KeyName> studioOneKeyFromRootScale (std::int32_t root, const std::string& scale)
{
    // Any other scale gives no key; convertSongKey turns that into a song key without value but
    // with a reason.
    if (scale != "major" && scale != "minor")
        return std::nullopt;
    // The root counts in fifths, and a fifth is 7 semitones: root 1 gives 7, and root 2 gives 14 %
    // 12 = 2. The product is taken in 64 bits so that a large root cannot overflow.
    auto tonic = static_cast<std::int32_t> ((7 * static_cast<std::int64_t> (root)) % 12);
    // In C++ the remainder of a negative number is negative: root -1 gives -7, which is lifted to
    // 5.
    if (tonic < 0)
        tonic += 12;
    KeyName key;
    key.tonic = tonic;
    key.minor = scale == "minor";
    return key;
}

StudioOneConversion convertStudioOne (const StudioOneDocument& document)
{
    StudioOneConversion conversion;

    std::string name, version;
    if (document.generator)
    {
        const auto slash = document.generator->find ('/');
        // The text is split at its first slash. Without one, find returns npos, so substr takes
        // the whole text as the name and the version stays empty.
        name = document.generator->substr (0, slash);
        if (slash != std::string::npos)
            version = document.generator->substr (slash + 1);
    }

    auto transport = xmlElement ("Transport");
    // A known tempo problem is only reported and leaves the Tempo element out. A document with
    // neither a problem nor a tempo point fails instead, because there is no number to write.
    if (! document.tempoProblem.empty())
        conversion.findings.push_back ({ tonvik::finding ("studioone_tempo_unklar"), document.tempoProblem, std::nullopt });
    else
    {
        const auto text = document.tempoPoints.empty() ? std::nullopt : shortestNumberText (bpmOf (document.tempoPoints.front().tempo), false);
        if (! text)
        {
            conversion.error = "Tempo cannot be written";
            return conversion;
        }
        transport.children.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", *text } }));
    }
    if (document.signatures.empty())
        conversion.findings.push_back ({ tonvik::finding ("studioone_taktart_unklar"), "", std::nullopt });
    else
        transport.children.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (document.signatures.front().numerator) },
                                                                     { "denominator", std::to_string (document.signatures.front().denominator) } }));

    convertSongKey (document, conversion);

    auto structure = xmlElement ("Structure");
    std::vector<XmlNode> lanes;
    ClipCounters counters;
    std::vector<StudioOneAudioReference> references;
    if (auto error = convertStructure (document, structure, lanes, counters, references); ! error.empty())
    {
        conversion.error = std::move (error);
        return conversion;
    }

    auto arrangement = xmlElement ("Arrangement");
    // The lanes are moved in their order, so the lane index in an audio reference is also the
    // child index within this Lanes element.
    if (! lanes.empty())
        arrangement.children.push_back (xmlElement ("Lanes", {}, std::move (lanes)));
    if (document.tempoProblem.empty())
    {
        // Distinct rounded tempos are collected, so repeated points of the same tempo make no
        // automation. Tempos of 0.5 and 0.50000001 seconds per beat both round to 120 and count as
        // one.
        std::set<double> tempos;
        for (const auto& point : document.tempoPoints)
            tempos.insert (bpmOf (point.tempo));
        if (tempos.size() >= 2)
            arrangement.children.push_back (xmlElement ("TempoAutomation"));
    }
    // Signatures are compared as pairs and not as fractions, so 3/4 and 6/8 are two different
    // ones.
    std::set<std::pair<std::int32_t, std::int32_t>> signatures;
    for (const auto& signature : document.signatures)
        signatures.emplace (signature.numerator, signature.denominator);
    if (signatures.size() >= 2)
        arrangement.children.push_back (xmlElement ("TimeSignatureAutomation"));

    closingFindings (document, counters, conversion.findings);
    // The empty curves only say that tempo and signature change; the changes were left out.
    if (document.tempoProblem.empty())
        countedFinding (conversion.findings, tonvik::finding ("tempowechsel_nicht_uebernommen"), "Tempowechsel",
                        courseChanges (document.tempoPoints, [] (const auto& point) { return bpmOf (point.tempo); }));
    countedFinding (conversion.findings, tonvik::finding ("taktart_wechsel_nicht_uebernommen"), "Taktarten",
                    valuesBesidesStart (document.signatures, [] (const auto& s) { return std::pair { s.numerator, s.denominator }; }));
    conversion.project = projectTree (std::move (name), std::move (version), std::move (transport.children), std::move (structure.children),
                                      std::move (arrangement.children), {});
    conversion.audioReferences = std::move (references);
    return conversion;
}
} // namespace tonvik
