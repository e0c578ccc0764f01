/*
 * Converts a Renoise song into a project tree with transport, tracks, arrangement and scenes,
 * together with findings on what was left out or is doubtful. The byte version reads the song
 * first and hands it to the version taking a RenoiseSong, which does the work. That one first
 * checks what makes the timing unusable, then builds the track structure, whose track indices the
 * scenes, arrangement and instrument lookup all depend on. Findings are gathered in one tally
 * passed through the steps and written out near the end.
 */
#include "Core/Formats/Renoise/RenoiseConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Renoise/RenoiseArrangement.h"
#include "Core/Formats/Renoise/RenoiseDevices.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/RenoiseMixing.h"
#include "Core/Formats/Renoise/RenoiseScenes.h"
#include "Core/Formats/Renoise/RenoiseTimeMap.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <cmath>
#include <limits>

namespace tonvik
{
namespace
{
// Songs up to and including this version raise the finding about the old time model; they are
// still converted.
constexpr std::int32_t lastOldTimeModelVersion = 13;
// Compared for equality: exactly this version gets no arrangement, while lower and higher ones
// may.
constexpr std::int32_t noArrangementVersion = 10;
// Automation device indices moved with this version.
constexpr std::int32_t firstZeroDeviceVersion = 38;
// These two are the ParameterIndex values that automationPoints looks for in the master track's
// envelopes.
constexpr std::int32_t tempoParameter = 6;
constexpr std::int32_t lpbParameter = 7;

/** Calls `visit` with every command of a valid line of every pattern track; stops when it says so. */
template <typename Visit>
void forEachCommand (const std::vector<const XmlNode*>& patterns, Visit visit)
{
    for (const auto* pattern : patterns)
    {
        const auto lines = renoise::lineCount (*pattern);
        for (const auto* track : renoise::patternTracks (*pattern))
        {
            const auto* list = renoise::firstChild (*track, "Lines");
            if (list == nullptr)
                continue;
            for (const auto& line : list->children)
            {
                const auto index = renoise::lineIndex (line);
                // Lines with an unreadable index or beyond the pattern's length are ignored, so
                // leftovers past the end cannot count as commands.
                if (! index || *index >= lines)
                    continue;
                // Empty commands are not passed on. A true from `visit` ends the whole walk, not
                // just this line.
                for (const auto* column : renoise::effectColumns (line))
                    if (const auto command = renoise::commandOf (*column); ! command.empty() && visit (command))
                        return;
            }
        }
    }
}

// The assignment inside the lambda both stores the result and stops the walk at the first hit, so
// a later command cannot reset `found` to false.
bool anyCommand (const std::vector<const XmlNode*>& patterns, const char* command, const char* older, std::int32_t docVersion)
{
    bool found = false;
    forEachCommand (patterns, [&] (const std::string& text) { return found = renoise::isCommand (text, command, older, docVersion); });
    return found;
}

// Either of two jump commands is enough; each is given with its newer and older spelling, and
// docVersion goes along to isCommand.
bool anyJump (const std::vector<const XmlNode*>& patterns, std::int32_t docVersion)
{
    bool found = false;
    forEachCommand (patterns, [&] (const std::string& text) {
        return found = renoise::isCommand (text, "ZB", "FB", docVersion) || renoise::isCommand (text, "ZD", "FD", docVersion);
    });
    return found;
}

// Counts the points of the master track's envelopes for one parameter, over all patterns. An
// envelope without points adds nothing, so a result of 0 means that the parameter is not automated
// here.
std::int64_t automationPoints (const RenoiseSong& song, const std::vector<const XmlNode*>& patterns, std::int32_t parameterIndex)
{
    // Version 37 looks for device 2, version 38 for device 0.
    const auto device = song.docVersion < firstZeroDeviceVersion ? 2 : 0;
    std::int64_t total = 0;
    for (const auto* pattern : patterns)
    {
        const auto* tracks = renoise::firstChild (*pattern, "Tracks");
        if (tracks == nullptr)
            continue;
        for (const auto* master : renoise::children (*tracks, "PatternMasterTrack"))
        {
            const auto* envelopes = renoise::firstPath (*master, { "Automations", "Envelopes" });
            if (envelopes == nullptr)
                continue;
            for (const auto& envelope : envelopes->children)
            {
                const auto parameter = renoise::value (envelope, "ParameterIndex");
                const auto deviceIndex = renoise::value (envelope, "DeviceIndex");
                // Both indices are read as numbers and cut to whole ones before comparing; an
                // envelope lacking either is skipped.
                if (! parameter || ! deviceIndex || std::trunc (*parameter) != parameterIndex || std::trunc (*deviceIndex) != device)
                    continue;
                if (const auto* points = renoise::firstPath (envelope, { "Envelope", "Points" }))
                    total += static_cast<std::int64_t> (points->children.size());
            }
        }
    }
    return total;
}

// Looks at the song's own master track, where automationPoints looks at the patterns. A
// BpmAutomator element without children does not count as automation.
bool masterTempoAutomated (const std::vector<const XmlNode*>& tracks)
{
    for (const auto* track : tracks)
        if (track->name == "SequencerMasterTrack")
            if (const auto* automator = renoise::firstPath (*track, { "MasterTrackMixerDevice", "BpmAutomator" }); automator != nullptr && ! automator->children.empty())
                return true;
    return false;
}

/** A number cut to a whole number and written as a 32-bit integer. */
std::string wholeText (double number)
{
    // Cuts toward zero: 4.7 becomes 4 and -4.7 becomes -4.
    const auto whole = std::trunc (number);
    // Casting a number outside the range would be undefined behaviour, so it is caught first.
    // 3000000000 gives the smallest 32-bit value, not the largest.
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return std::to_string (std::numeric_limits<std::int32_t>::min());
    return std::to_string (static_cast<std::int32_t> (whole));
}

std::vector<XmlNode> transport (const XmlNode* global, FindingTally& findings)
{
    std::vector<XmlNode> list;
    if (global == nullptr)
        return list;
    // A missing tempo, or one of 0 or below, yields no Tempo element at all; no default is put in
    // its place.
    if (const auto tempo = renoise::value (*global, "BeatsPerMin"); tempo && *tempo > 0)
        list.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (*tempo) } }));
    const auto numerator = renoise::value (*global, "SignatureNumerator");
    const auto denominator = renoise::value (*global, "SignatureDenominator");
    // The time signature is written only when both halves are present.
    if (numerator && denominator)
        list.push_back (xmlElement ("TimeSignature", { { "numerator", wholeText (*numerator) }, { "denominator", wholeText (*denominator) } }));
    if (renoise::textOf (*global, "ShuffleIsActive") == "true")
        ++findings[tonvik::finding ("renoise_groove")];
    return list;
}

// The track tree and the table that links sequencer track numbers to positions in the song's track
// list.
struct Structure
{
    std::vector<XmlNode> elements;
    // Entry k is the song position of the track called "renoise_track_k", so the order must stay
    // that in which the identifiers are given out.
    std::vector<std::size_t> trackIndices;
};

// Works in two passes: the first makes an element for each sequencer track and group, the second
// puts members into their groups.
Structure tracksAndGroups (const std::vector<const XmlNode*>& tracks)
{
    Structure structure;
    // Slots share the indices of `tracks`; entries of other kinds stay empty.
    std::vector<std::optional<XmlNode>> slots (tracks.size());
    // Tells which slots go into the result. Sequencer tracks are marked at once, a group only when
    // it receives a member, so a group without members disappears.
    std::vector<bool> marked (tracks.size(), false);
    std::size_t sequencerTracks = 0;

    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const auto& element = *tracks[i];
        const bool group = element.name == "SequencerGroupTrack";
        if (! group && element.name != "SequencerTrack")
            continue;

        auto muted = renoise::trackMuted (element);
        // A sequencer track also counts as muted through its groups, while a group element carries
        // only its own state.
        if (! group && ! muted)
            muted = renoise::mutedByGroup (tracks, i);

        std::string identifier;
        // Groups are numbered by list position and tracks by a running count. A list of track,
        // track, group, track gives renoise_track_0, renoise_track_1, renoise_group_2 and
        // renoise_track_2. The position lets a member name its group before the loop has reached
        // it.
        if (group)
            identifier = "renoise_group_" + std::to_string (i);
        else
        {
            identifier = "renoise_track_" + std::to_string (sequencerTracks++);
            structure.trackIndices.push_back (i);
            marked[i] = true;
        }

        const auto parent = renoise::groupParent (tracks, i);
        // An empty destination is passed when the element has no parent group or does not route to
        // it.
        const auto destination = parent && renoise::routesToGroup (element) ? "renoise_group_" + std::to_string (*parent) : std::string();
        slots[i] = xmlElement ("Track", { { "id", identifier }, { "name", renoise::textOf (element, "Name") }, { "contentType", group ? "tracks" : "notes" } },
                               renoise::trackChannel (element, muted, destination));
    }

    // A group stands after its members, so each is complete when its group takes it.
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        if (! marked[i] || ! slots[i])
            continue;
        if (const auto parent = renoise::groupParent (tracks, i); parent && slots[*parent])
        {
            slots[*parent]->children.push_back (std::move (*slots[i]));
            // The parent comes later in the list, so marking it now is in time for its own turn.
            // Nested groups are passed upward in the same way.
            marked[*parent] = true;
        }
        else
            structure.elements.push_back (std::move (*slots[i]));
        // An emptied slot can no longer take members, so anything that named it as parent
        // afterwards would go to the top level and not into a moved-from element.
        slots[i].reset();
    }
    return structure;
}
} // namespace

// The result's deviceNodes refer to elements of `song`, so a caller of this version has to keep
// the song alive while using them.
RenoiseConversion convertRenoise (const RenoiseSong& song)
{
    RenoiseConversion conversion;
    FindingTally findings;

    if (song.docVersion <= lastOldTimeModelVersion)
        ++findings[tonvik::finding ("renoise_altes_zeitmodell")];
    const auto* global = renoise::firstChild (song.root, "GlobalSongData");
    const auto timeMap = makeRenoiseTimeMap (song);
    std::vector<const XmlNode*> tracks;
    if (const auto* list = renoise::firstChild (song.root, "Tracks"))
        for (const auto& track : list->children)
            tracks.push_back (&track);
    const auto patterns = renoise::patterns (song);

    auto entries = renoise::sequenceEntries (song);
    // Must run before the arrangement is built: mutes are looked up there by the track's own index
    // only, so a muted group has to be spread to its members first.
    renoise::muteGroupChildren (entries, tracks);

    const auto lpbPoints = automationPoints (song, patterns, lpbParameter);
    const auto jumpFound = anyJump (patterns, song.docVersion);
    std::int64_t invalid = 0;
    // Counts plays, not patterns: a missing pattern played three times counts 3. One such play is
    // enough to prevent the arrangement.
    for (const auto& entry : entries)
        if (entry.pattern < 0 || static_cast<std::size_t> (entry.pattern) >= patterns.size())
            ++invalid;
    if (invalid > 0)
        findings[tonvik::finding ("renoise_sequenz_ungueltig")] += invalid;
    // In these cases the line positions cannot be relied on, which rules out both arrangement and
    // scenes. The other conditions below rule out the arrangement alone.
    const bool lpbUnsafe = lpbPoints > 0 || song.duplicateLinesAffectTime;
    const bool build = ! jumpFound && invalid == 0 && ! lpbUnsafe && timeMap.songLpb > 0 && song.docVersion != noArrangementVersion;

    // Comes before scenes, arrangement and instrument lookup, which all take its trackIndices.
    auto structure = tracksAndGroups (tracks);
    auto transportList = transport (global, findings);

    if (timeMap.lpbChanges)
        ++findings[tonvik::finding ("renoise_lpb_wechselt")];
    if (timeMap.lpbStartUnverified)
        ++findings[tonvik::finding ("renoise_lpb_start_unbelegt")];
    if (lpbPoints > 0)
        findings[tonvik::finding ("renoise_lpb_automation")] += lpbPoints;

    // Any one of three sources is enough: a tempo command, tempo points in a pattern, or
    // automation on the song's master track.
    const bool tempoChanges = anyCommand (patterns, "ZT", "F0", song.docVersion) || automationPoints (song, patterns, tempoParameter) > 0
                           || masterTempoAutomated (tracks);

    std::vector<XmlNode> scenes;
    if (! patterns.empty() && ! lpbUnsafe)
        scenes = renoise::makeScenes (song, timeMap, patterns, structure.trackIndices, findings);

    // Called even when `build` is false, because it then reports the jump commands.
    auto arrangement = renoise::makeArrangement (song, timeMap, entries, patterns, structure.trackIndices, findings, build, jumpFound);
    // Tempo commands and automation are not followed: the empty curve says that the tempo
    // changes, the finding that the changes were left out.
    if (tempoChanges && build)
    {
        // Placed before markers and lanes, and only when an arrangement is built.
        arrangement.insert (arrangement.begin(), xmlElement ("TempoAutomation"));
        ++findings[tonvik::finding ("tempowechsel_nicht_uebernommen")];
    }
    if (lpbUnsafe)
    {
        arrangement.clear();
        scenes.clear();
    }

    // Maps the use of instruments to sequencer tracks; samples and devices are both read with this
    // result.
    const auto instrumentTracks = renoise::instrumentUse (song, patterns, structure.trackIndices);
    conversion.instrumentSamples = renoise::instrumentSamples (song, instrumentTracks, findings);
    conversion.devices = renoise::readDevices (song, instrumentTracks, &conversion.deviceNodes);
    // The tally is turned into the final list after the last step that adds to it; findings
    // tallied later would be lost.
    conversion.findings = tallyFindings (findings);

    conversion.project = projectTree ("Renoise", std::to_string (song.docVersion), std::move (transportList), std::move (structure.elements),
                                      std::move (arrangement), std::move (scenes));
    return conversion;
}

// Reads the song from raw bytes and converts it.
RenoiseConversion convertRenoise (const std::uint8_t* bytes, std::size_t length)
{
    auto read = readRenoiseSong (bytes, length);
    // When reading fails, only the error is handed on and the rest of the result stays at its
    // defaults.
    if (! read.song)
    {
        RenoiseConversion conversion;
        conversion.error = std::move (read.error);
        return conversion;
    }
    auto conversion = convertRenoise (*read.song);
    // What was found while reading goes ahead of what the conversion found.
    conversion.findings.insert (conversion.findings.begin(), read.findings.begin(), read.findings.end());
    // The song goes when this returns, and the elements with it.
    conversion.deviceNodes.clear();
    return conversion;
}
} // namespace tonvik
