/*
 * Lays the plays of the pattern sequence end to end on a beat axis and turns them into one list of
 * clips per sequencer track, plus markers at section starts. buildArrangement walks the plays
 * once; for each play and track it reads the notes, lets carryAndClean lengthen those that ring
 * past the play's end, and appends a clip, disabled when the track is muted there. Runs of enabled
 * clips are joined only after the last play. Instrument memory is kept per track across plays, so
 * the plays must be visited in sequence order. Times inside a clip count from that clip's start.
 */
#include "Core/Formats/Renoise/RenoiseArrangement.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Renoise/RenoisePatternNotes.h"
#include "Core/Bytes/NumberText.h"

#include <map>

namespace tonvik::renoise
{
namespace
{
// A note that ends this close to its play's end counts as still sounding there.
constexpr double endTolerance = 0.000001;

// Decides whether a play refers to a pattern that exists.
bool playable (const SequenceEntry& entry, const std::vector<const XmlNode*>& patterns)
{
    // The sign is tested first, because -1 cast to std::size_t would become a huge index.
    return entry.pattern >= 0 && static_cast<std::size_t> (entry.pattern) < patterns.size();
}

// mutedTracks holds positions in the song's whole track list, not sequencer track numbers, so
// callers must pass the song's index.
bool muted (const SequenceEntry& entry, std::size_t track) { return entry.mutedTracks.count (static_cast<std::int32_t> (track)) != 0; }

/** The note column `column` of a line: its first "Note" text when that is a note or note-off. */
const XmlNode* soundingCell (const XmlNode& line, std::size_t column)
{
    const auto* columns = firstChild (line, "NoteColumns");
    if (columns == nullptr || columns->children.size() <= column)
        return nullptr;
    // Columns are identified by their position in the list, so column 2 is the third child
    // whatever it contains.
    const auto& cell = columns->children[column];
    const auto* note = firstChild (cell, "Note");
    // A cell with neither a note nor OFF does not interrupt a sounding note, so carriedEnd has to
    // look past it.
    if (note == nullptr || (note->text != "OFF" && ! noteNumber (note->text)))
        return nullptr;
    return &cell;
}

/** The lines of a slot that count: those of a pattern track that is no alias chain. */
std::vector<const XmlNode*> countingLines (const RenoiseSong& song, std::int32_t pattern, std::size_t track)
{
    const auto slot = entryTrackLines (song, static_cast<std::size_t> (pattern), track);
    if (slot.track == nullptr || slot.track->name != "PatternTrack" || slot.aliasChain)
        return {};
    // Lines without a readable index or beyond the slot's length are dropped here. Callers may
    // therefore dereference lineIndex of a returned line without testing it again.
    std::vector<const XmlNode*> lines;
    for (const auto* line : slot.lines)
        if (const auto index = lineIndex (*line); index && *index < slot.numberOfLines)
            lines.push_back (line);
    return lines;
}

/** Note columns still sounding from the earlier plays of a track when play `entry` mutes it. */
std::int64_t soundingColumns (const RenoiseSong& song, const std::vector<SequenceEntry>& entries, std::size_t entry, std::size_t track)
{
    // Replays all earlier plays from the song's start and keeps the last state of each column:
    // true after a note, false after OFF. Columns that never had either are absent from the map.
    std::map<std::size_t, bool> sounding;
    for (std::size_t l = 0; l < entry; ++l)
    {
        if (entries[l].pattern < 0)
            continue;
        if (muted (entries[l], track))
        {
            // A muted play cuts everything that was sounding, so the state starts over. With a
            // note ringing into two muted plays in a row, the first counts 1 and the second 0, and
            // the cut is reported once.
            sounding.clear();
            continue;
        }
        for (const auto* line : countingLines (song, entries[l].pattern, track))
        {
            const auto* columns = firstChild (*line, "NoteColumns");
            if (columns == nullptr)
                continue;
            // Lines are taken in stored order, so a later line of the same play overrides an
            // earlier one; a cell without a note or OFF leaves the state alone.
            for (std::size_t c = 0; c < columns->children.size(); ++c)
            {
                const auto* note = firstChild (columns->children[c], "Note");
                if (note == nullptr)
                    continue;
                if (note->text == "OFF")
                    sounding[c] = false;
                else if (noteNumber (note->text))
                    sounding[c] = true;
            }
        }
    }
    std::int64_t count = 0;
    for (const auto& [column, on] : sounding)
        count += on ? 1 : 0;
    return count;
}

/** Where a note still sounding at the end of play `entry` ends, in beats from that play's start. */
double carriedEnd (const RenoiseSong& song, const RenoiseTimeMap& timeMap, const std::vector<SequenceEntry>& entries,
                   const std::vector<const XmlNode*>& patterns, std::size_t entry, std::size_t track, std::size_t column, double end)
{
    // On entry `end` is the length of play `entry`; the length of each play passed through is
    // added, so it stays measured from that first play's start.
    for (auto l = entry + 1; l < entries.size(); ++l)
    {
        if (! playable (entries[l], patterns))
            continue;
        // The note is cut where the muted play begins.
        if (muted (entries[l], track))
            return end;
        // A play without beats adds no length, just as buildArrangement gives it no clip and does
        // not advance its position.
        if (l >= timeMap.entryLineBeats.size() || timeMap.entryLineBeats[l].empty())
            continue;

        const auto& beats = timeMap.entryLineBeats[l];
        const auto& lpbs = timeMap.entryLineLpbs[l];
        for (const auto* line : countingLines (song, entries[l].pattern, track))
        {
            const auto* cell = soundingCell (*line, column);
            if (cell == nullptr)
                continue;
            const auto j = static_cast<std::size_t> (*lineIndex (*line));
            const auto* delayCell = firstChild (*cell, "Delay");
            const auto delay = hexCell (delayCell != nullptr ? &delayCell->text : nullptr).value_or (0);
            // The delay is in 256ths of a line, and a line lasts 1 / lpb beats. With `end` at 16,
            // a line at beat 1, a delay of 128 and 4 lines per beat, the result is 16 + 1 + 128 /
            // 256 / 4 = 17.125. An lpb of 0 or less drops the delay instead of dividing by it.
            return end + beats[j] + (lpbs[j] > 0 ? delay / 256.0 / lpbs[j] : 0.0);
        }
        end += beats.back();
    }
    // Nothing ended the note, so it lasts to the end of the last play counted.
    return end;
}

// Gives nothing both for a missing attribute and for text that is not a finite number, so callers
// need one test for either case.
std::optional<double> numberAttribute (const XmlNode& node, const char* name)
{
    const auto* text = node.findAttribute (name);
    return text != nullptr ? readFiniteDouble (*text) : std::nullopt;
}

// Lengthens the notes that reach the end of their play and then strips the helper attributes
// naming their source cell. `length` is the play's length in beats, and note times count from its
// start.
void carryAndClean (XmlNode& notes, const RenoiseSong& song, const RenoiseTimeMap& timeMap, const std::vector<SequenceEntry>& entries,
                    const std::vector<const XmlNode*>& patterns, std::size_t entry, std::size_t track, double length)
{
    for (auto& note : notes.children)
    {
        const auto row = note.findAttribute ("renoiseSourceRow");
        const auto column = numberAttribute (note, "renoiseSourceColumn");
        const auto time = numberAttribute (note, "time");
        const auto duration = numberAttribute (note, "duration");
        // Only a note that reaches the play's end can ring on; one ended earlier keeps its
        // duration. In a play of 16 beats, a note at 15 lasting 1 reaches 16 and qualifies. If
        // carriedEnd then gives 17.125, its duration becomes 2.125.
        if (row != nullptr && readFiniteDouble (*row) && column && *column >= 0 && time && duration && *time + *duration >= length - endTolerance)
        {
            const auto end = carriedEnd (song, timeMap, entries, patterns, entry, track, static_cast<std::size_t> (*column), length);
            for (auto& [name, value] : note.attributes)
                if (name == "duration")
                    value = numberAttributeText (end - *time);
        }
        // Every note loses these attributes, lengthened or not, since they serve this step only.
        // This has to come after the lookup above, which needs the column.
        std::erase_if (note.attributes, [] (const auto& attribute) {
            return attribute.first == "renoiseSourceRow" || attribute.first == "renoiseSourceColumn";
        });
    }
}

std::vector<XmlNode> buildArrangement (const RenoiseSong& song, const RenoiseTimeMap& timeMap, const std::vector<SequenceEntry>& entries,
                                       const std::vector<const XmlNode*>& patterns, const std::vector<std::size_t>& trackIndices,
                                       FindingTally& findings)
{
    // Start of the current play in beats from the song's start.
    double position = 0;
    std::vector<std::vector<XmlNode>> clips (trackIndices.size());
    // One instrument memory per sequencer track, handed from play to play so that a later pattern
    // can build on what an earlier one set.
    std::vector<ColumnInstruments> memories (trackIndices.size());
    std::vector<XmlNode> markers;

    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        // A skipped play leaves neither marker nor clip and takes no time, so the next play starts
        // where it would have started.
        if (! playable (entry, patterns) || i >= timeMap.entryLineBeats.size() || timeMap.entryLineBeats[i].empty())
            continue;
        const auto pattern = static_cast<std::size_t> (entry.pattern);
        const auto length = timeMap.entryLineBeats[i].back();

        // The notes of this play are read with its own line positions; the other patterns' rows
        // are never looked at, so they stay empty rather than copied.
        RenoiseTimeMap playMap;
        playMap.songLpb = timeMap.songLpb;
        // patternNotes looks up rows by pattern index, so the tables must reach at least up to
        // `pattern`. They are filled per play because the same pattern can have other line
        // positions when it is played again.
        playMap.patternLineBeats.resize (pattern + 1);
        playMap.patternLineLpbs.resize (pattern + 1);
        playMap.patternLineBeats[pattern] = timeMap.entryLineBeats[i];
        playMap.patternLineLpbs[pattern] = timeMap.entryLineLpbs[i];

        if (entry.sectionStart)
            markers.push_back (xmlElement ("Marker", { { "time", numberAttributeText (position) }, { "name", entry.sectionName } }));

        for (std::size_t k = 0; k < trackIndices.size(); ++k)
        {
            // `k` counts sequencer tracks and selects clips and memory; `track` is the position in
            // the song's track list that slots and mutes use.
            const auto track = trackIndices[k];
            const auto slot = entryTrackLines (song, pattern, track);
            if (slot.aliasChain)
            {
                ++findings[tonvik::finding ("renoise_alias_kette")];
                continue;
            }
            if (slot.track == nullptr || slot.track->name != "PatternTrack")
                continue;

            const bool isMuted = muted (entry, track);
            // The first play has nothing before it that a mute could cut off.
            if (isMuted && i > 0)
                if (const auto sounding = soundingColumns (song, entries, i, track); sounding > 0)
                    findings[tonvik::finding ("renoise_stumm_gekappt")] += sounding;

            // A muted play is read with this copy, so what it does to the instrument memory does
            // not reach later plays. An unmuted play updates the track's own memory.
            auto memory = memories[k];
            auto notes = patternNotes (song, playMap, pattern, length, length, slot, findings, false, isMuted ? &memory : &memories[k]);

            auto notesElement = xmlElement ("Notes", {}, std::move (notes.notes));
            carryAndClean (notesElement, song, timeMap, entries, patterns, i, track, length);
            auto clip = xmlElement ("Clip", { { "time", numberAttributeText (position) },
                                              { "duration", numberAttributeText (length) },
                                              { "name", entry.sectionName.empty() ? std::to_string (pattern) : entry.sectionName } },
                                    { std::move (notesElement) });
            // The muted play stays visible as a disabled clip, with its notes, instead of leaving
            // a hole.
            if (isMuted)
                clip.attributes.emplace_back ("enable", "false");
            clips[k].push_back (std::move (clip));
        }
        // The position advances once per play, even when no track produced a clip, which keeps the
        // tracks aligned.
        position += length;
    }

    std::vector<XmlNode> result;
    if (! markers.empty())
        result.push_back (xmlElement ("Markers", {}, std::move (markers)));
    auto lanes = xmlElement ("Lanes");
    for (std::size_t k = 0; k < clips.size(); ++k)
    {
        if (clips[k].empty())
            continue;
        mergeArrangementClips (clips[k]);
        // The number matches the identifier tracksAndGroups gives the same sequencer track. A
        // track without clips is left out but keeps its number, so the following ones do not move
        // up.
        lanes.children.push_back (xmlElement ("Clips", { { "track", "renoise_track_" + std::to_string (k) } }, std::move (clips[k])));
    }
    if (! lanes.children.empty())
        result.push_back (std::move (lanes));
    return result;
}

// A clip without an "enable" attribute counts as enabled.
bool disabled (const XmlNode& clip)
{
    const auto* enable = clip.findAttribute ("enable");
    return enable != nullptr && *enable == "false";
}
} // namespace

void mergeArrangementClips (std::vector<XmlNode>& clips)
{
    std::vector<XmlNode> merged;
    for (auto& clip : clips)
    {
        // A disabled clip is never joined, neither into the clip before it nor with the one after
        // it, so it splits the enabled clips into separate runs.
        if (disabled (clip) || merged.empty() || disabled (merged.back()))
        {
            merged.push_back (std::move (clip));
            continue;
        }
        auto& earlier = merged.back();
        const auto earlierTime = numberAttribute (earlier, "time");
        const auto earlierDuration = numberAttribute (earlier, "duration");
        const auto time = numberAttribute (clip, "time");
        const auto duration = numberAttribute (clip, "duration");
        // Without numeric times, or without a first child to hold the notes, a clip cannot be
        // joined and is kept as it is.
        if (! earlierTime || ! earlierDuration || ! time || ! duration || earlier.children.empty() || clip.children.empty())
        {
            merged.push_back (std::move (clip));
            continue;
        }

        // Note times must now count from the earlier clip's start. Joining a clip at 16 into one
        // at 0 gives a shift of 16, so its note at 2 moves to 18.
        const auto shift = *time - *earlierTime;
        auto& target = earlier.children.front().children;
        for (auto& note : clip.children.front().children)
        {
            if (const auto noteTime = numberAttribute (note, "time"))
                for (auto& [name, value] : note.attributes)
                    if (name == "time")
                        value = numberAttributeText (*noteTime + shift);
            target.push_back (std::move (note));
        }
        for (auto& [name, value] : earlier.attributes)
            if (name == "duration")
                value = numberAttributeText (*earlierDuration + *duration);
    }
    clips = std::move (merged);
}

// Jump commands are reported only when no arrangement is built, and once however many there are.
std::vector<XmlNode> makeArrangement (const RenoiseSong& song, const RenoiseTimeMap& timeMap, const std::vector<SequenceEntry>& entries,
                                      const std::vector<const XmlNode*>& patterns, const std::vector<std::size_t>& trackIndices,
                                      FindingTally& findings, bool build, bool jumpFound)
{
    if (build)
        return buildArrangement (song, timeMap, entries, patterns, trackIndices, findings);
    if (jumpFound)
        ++findings[tonvik::finding ("renoise_sprungbefehl")];
    return {};
}
} // namespace tonvik::renoise
