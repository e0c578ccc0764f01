/*
 * Turns the plan's tracks, in one pass and in plan order, into the stacks, instrument tracks, MIDI
 * regions and audio regions of LogicExportData. A group first gets a stack entry, then a track's
 * notes go through a TrackNotes object made for that track alone, and its audio sections through
 * audioStep. Ordinals count from 1 and are read as the list size just after a push, so a track
 * must be pushed before its ordinal is taken. Content that is dropped is reported through the
 * shared result.
 */
#include "Export/Logic/LogicTrackWalk.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ex = tonvikExport;

namespace
{
// Counted in bytes, not characters, so a name in a non-Latin script holds fewer than 48
// characters.
constexpr std::size_t logicNameBytes = 48;
constexpr double ticksPerBeat = tonvik::logicTicksPerBeat;
constexpr double longestNoteBeats = 4000000.0;
constexpr double latestClipBeats = 4000000.0;

// Below the encoder's limit; LogicEventLayout.h says why.
constexpr double lastRegionTick = tonvik::logicLastExportRegionPosition;

// Halves round away from zero. Check the range first: casting a NaN or an oversized double to an
// integer is undefined.
std::int64_t ticksOf (double beats)
{
    return static_cast<std::int64_t> (std::round (beats * ticksPerBeat));
}

/** Bytes the UTF-8 sequence starting at `i` takes when it is whole, else 0. */
std::size_t wholeCharacter (const std::string& text, std::size_t i)
{
    // The lead byte gives the length: 0xE2 masked with 0xF0 is 0xE0, so 3 bytes. ASCII also ends
    // up as 0 here, so logicTrackName handles it before calling.
    const auto lead = static_cast<unsigned char> (text[i]);
    const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;

    // Must come before the loop, which reads up to text[i + length - 1].
    if (length == 0 || i + length > text.size())
        return 0;

    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char> (text[i + k]) & 0xC0) != 0x80)
            return 0;

    return length;
}

// A missing value counts as unchanged, and so does one within a millionth of the default.
bool differs (const std::optional<double>& value, double unchanged)
{
    return value.has_value() && std::abs (*value - unchanged) > 0.000001;
}

// Null has two meanings that callers must keep apart: a negative index is a note without a clip,
// while an index past the list names no clip and makes noteInRange refuse the note.
const ex::MidiSection* sectionOf (const ex::Track& track, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t> (index) < track.midiSections.size() ? &track.midiSections[static_cast<std::size_t> (index)]
                                                                                     : nullptr;
}

// A negative end passes as "no end given". An end that is not after the start passes too;
// regionFor then sets no length.
bool clipInRange (const ex::MidiSection& clip)
{
    return std::isfinite (clip.start) && clip.start >= 0 && clip.start * ticksPerBeat <= lastRegionTick
        && (clip.end < 0 || (std::isfinite (clip.end) && clip.end <= latestClipBeats));
}

bool noteInRange (const ex::Track& track, const ex::Note& note)
{
    // The finite test is needed because NaN makes both comparisons false and would otherwise get
    // through to ticksOf.
    if (! std::isfinite (note.start) || note.start < 0 || note.start * ticksPerBeat > static_cast<double> (logicLastNoteTick))
        return false;
    if (! std::isfinite (note.length) || note.length <= 0 || note.length > longestNoteBeats)
        return false;
    if (note.pitch < 0 || note.pitch > 127)
        return false;
    if (note.section < 0)
        return true;

    // The clip is checked along with the note because regionFor converts the clip's start and end
    // to ticks without testing them again.
    const auto* clip = sectionOf (track, note.section);
    return clip != nullptr && clipInRange (*clip);
}

/** The notes of one track's MIDI step, with the entries they cost. */
class TrackNotes
{
public:
    // Keeps references to the track and the result, so both must outlive this object.
    TrackNotes (const ex::Track& t, std::string logicName, std::int32_t ordinal, LogicProjectWriteResult& r)
        : track (t), name (std::move (logicName)), instrumentOrdinal (ordinal), result (r)
    {
    }

    // Files one note in its region or drops it. Each dropped note adds one to leftOutNoteCount,
    // but the omitted list gets an entry only the first time a cause is met. Mute is tested before
    // range, so a muted note with a bad position counts as muted.
    void add (const ex::Note& note)
    {
        if (track.muted)
        {
            leaveOut();
            if (! mutedTrackReported)
                omitForLogic (result.omitted, track.name, "Logic export: notes of a muted track were not written");
            mutedTrackReported = true;
            return;
        }

        const auto* clip = sectionOf (track, note.section);

        if (note.muted || (clip != nullptr && clip->muted))
        {
            leaveOut();
            // insert gives true only for a section not seen before: ten muted notes of one clip
            // make ten counts and one entry.
            if (mutedClipsReported.insert (note.section).second)
                omitForLogic (result.omitted, clip != nullptr && ! clip->name.empty() ? clip->name : track.name,
                              "Logic export: notes of a muted clip were not written");
            return;
        }

        if (! noteInRange (track, note))
            return outOfRange();

        // This may make a region for a note that the next check still refuses, which is why
        // moveRegionsInto skips empty regions.
        auto& region = regionFor (note.section, clip);
        // Note positions count from the region's start. Both sides are rounded to ticks before
        // subtracting, so a note at tick 1240 in a region at 1000 gets 240 and adds up to 1240
        // again.
        const auto position = ticksOf (note.start) - static_cast<std::int64_t> (region.position);
        const auto length = ticksOf (note.length);

        // A note that starts before its clip gives a negative position, which would wrap to a huge
        // value in the unsigned cast below. A note shorter than half a tick rounds to length 0.
        if (position < 0 || length < 1 || position + length > logicLastNoteTick)
            return outOfRange();

        region.notes.push_back ({ static_cast<std::uint32_t> (position), static_cast<std::uint32_t> (note.pitch),
                                  static_cast<std::uint32_t> (std::clamp (note.velocity, 1, 127)), static_cast<std::uint32_t> (length) });
        ++result.itemCount;
    }

    /** Regions that received notes, in the order they were made. */
    void moveRegionsInto (std::vector<tonvik::LogicRegionSpec>& regions)
    {
        // Moves the regions out, so call it once, after the last add.
        for (auto& region : made)
            if (! region.notes.empty())
                regions.push_back (std::move (region));
    }

private:
    void leaveOut()
    {
        ++result.leftOutNoteCount;
    }

    void outOfRange()
    {
        leaveOut();
        if (! rangeReported)
            omitForLogic (result.omitted, track.name, "Logic export: notes outside the range of Logic were not written");
        rangeReported = true;
    }

    // Finds the region of a clip or makes it on its first note. The reference points into `made`
    // and holds only until the next call, whose push_back may move the elements; regionIndex
    // stores positions for the same reason.
    tonvik::LogicRegionSpec& regionFor (std::int32_t section, const ex::MidiSection* clip)
    {
        // Notes without a clip share one region under the key -1, named after the track.
        const auto key = clip != nullptr ? section : -1;

        if (const auto found = regionIndex.find (key); found != regionIndex.end())
            return made[found->second];

        tonvik::LogicRegionSpec region;
        region.name = clip != nullptr && ! clip->name.empty() ? logicTrackName (clip->name) : name;
        region.instrumentTrack = instrumentOrdinal;

        if (clip != nullptr)
        {
            region.position = static_cast<std::uint32_t> (ticksOf (clip->start));
            // A clip with a real extent keeps at least one tick, even when its length rounds to 0.
            if (clip->end > clip->start)
                region.length = static_cast<std::uint32_t> (std::max<std::int64_t> (1, ticksOf (clip->end - clip->start)));
        }

        // Recorded before the push, while size() is still the index the new region will get.
        regionIndex.emplace (key, made.size());
        made.push_back (std::move (region));
        return made.back();
    }

    const ex::Track& track;
    const std::string name;
    const std::int32_t instrumentOrdinal;
    LogicProjectWriteResult& result;

    std::vector<tonvik::LogicRegionSpec> made;
    std::map<std::int32_t, std::size_t> regionIndex;
    std::set<std::int32_t> mutedClipsReported;
    bool mutedTrackReported = false;
    bool rangeReported = false;
};

// Counts the groups above a track: 0 at the top level, 2 for a track in a group that is itself
// inside a group.
std::int32_t depthOf (const ex::TrackGroups& groups, std::size_t i)
{
    std::int32_t depth = 0;

    // Parents always name earlier tracks, so the walk ends; the bound guards a malformed list.
    for (auto parent = groups.parentIndex[i]; parent >= 0 && depth <= static_cast<std::int32_t> (groups.parentIndex.size());
         parent = groups.parentIndex[static_cast<std::size_t> (parent)])
        ++depth;

    return depth;
}

// Reads all files first and takes an audio track only when at least one was readable, so a track
// with nothing usable neither uses up an ordinal nor counts toward the limit.
void audioStep (const ex::Track& track, std::int32_t depth, juce::AudioFormatManager& formats, LogicExportData& data,
                LogicProjectWriteResult& result)
{
    std::vector<std::pair<const ex::AudioSection*, LogicAudioFileInfo>> kept;

    for (const auto& section : track.audioSections)
    {
        // The plan has already refused this section; its reason is copied as it stands, without
        // the translation omitForLogic applies.
        if (! section.skipReason.empty())
        {
            result.omitted.push_back ({ section.samplePath, section.skipReason, {} });
            continue;
        }

        LogicAudioFileInfo info;
        if (! readLogicAudioFileInfo (juce::File (section.samplePath), formats, info))
            omitForLogic (result.omitted, section.samplePath, "this audio format cannot be read");
        else
            kept.emplace_back (&section, std::move (info));
    }

    if (kept.empty())
        return;

    if (static_cast<std::int32_t> (data.audioTracks.size()) >= data.audioTrackLimit)
    {
        omitForLogic (result.omitted, track.name, "Logic export: audio tracks beyond the limit of the template were left out");
        return;
    }

    data.audioTracks.push_back (&track);
    data.audioNames.push_back (logicTrackName (track.name));
    const auto ordinal = static_cast<std::int32_t> (data.audioTracks.size());

    // The three pushes in this loop keep audioRegions, audioFiles and keptFiles aligned by index.
    // `info` is moved into audioFiles, so the input must be filled from it before that.
    for (auto& [section, info] : kept)
    {
        tonvik::LogicAudioRegionInput input;
        input.trackNumber = ordinal;
        input.start = section->start;
        input.end = section->end;
        input.sourceStart = section->sampleStart;
        input.sourceEnd = section->sampleEnd;
        input.fileName = info.fileName.toStdString();
        input.container = info.type.toStdString();
        input.sampleRate = static_cast<std::uint32_t> (info.sampleRate);
        input.channels = info.numChannels;
        input.bitsPerSample = info.bitsPerSample;
        input.frames = static_cast<std::uint64_t> (info.lengthInSamples);
        input.bytes = static_cast<std::uint64_t> (info.size);
        // Muted audio is written with its flag set, unlike muted notes, which are dropped.
        input.muted = track.muted || section->muted;
        data.audioRegions.push_back (std::move (input));
        data.audioFiles.push_back (std::move (info));
        data.keptFiles.push_back (section->keptPath);
    }

    data.stackItems.push_back ({ tonvik::LogicStackItem::audioTrack, ordinal, depth, {} });
}
} // namespace

std::string logicTrackName (const std::string& name)
{
    std::string result;

    for (std::size_t i = 0; i < name.size();)
    {
        const auto byte = static_cast<unsigned char> (name[i]);
        std::string piece;

        if (byte < 0x80)
        {
            ++i;
            if (byte < 0x20 || byte == 0x7F)
                continue;
            piece.assign (1, static_cast<char> (byte));
        }
        else if (const auto length = wholeCharacter (name, i); length > 0)
        {
            piece = name.substr (i, length);
            i += length;
        }
        else
        {
            // Only one byte is skipped, so whole characters after a broken one are still kept.
            piece = "_";
            ++i;
        }

        // Stops before a character that would not fit: with 47 bytes used, a two-byte character
        // would make 49, so the name ends at 47 instead of being cut inside it.
        if (result.size() + piece.size() > logicNameBytes)
            break;

        result += piece;
    }

    return result.empty() ? std::string ("Track") : result;
}

void walkLogicTracks (const ex::Plan& plan, const ex::TrackGroups& groups, juce::AudioFormatManager& formats, LogicExportData& data,
                      LogicProjectWriteResult& result)
{
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        auto depth = i < groups.parentIndex.size() ? depthOf (groups, i) : 0;
        const bool isGroup = i < groups.isGroup.size() && groups.isGroup[i];

        if (isGroup)
        {
            if (differs (track.volume, 1.0) || differs (track.pan, 0.5))
                omitForLogic (result.omitted, track.name, "Logic export: the volume and pan of a group are not written");

            data.stackItems.push_back ({ tonvik::LogicStackItem::stack, 0, depth, logicTrackName (track.name) });
            // The group's own notes and audio belong inside its stack: for a group at depth 0 they
            // get depth 1.
            ++depth;
        }

        if (track.notes.empty())
        {
            // A track with audio only is no loss, and a group is already present as its stack.
            if (track.audioSections.empty() && ! isGroup)
                omitForLogic (result.omitted, track.name, "Logic export: tracks without notes were left out");
        }
        else if (static_cast<std::int32_t> (data.instrumentTracks.size()) >= data.instrumentTrackLimit)
        {
            omitForLogic (result.omitted, track.name, "Logic export: instrument tracks beyond the limit of the template were left out");
        }
        else
        {
            // The track is entered before its notes are judged, so a muted track still becomes an
            // instrument track, without regions.
            data.instrumentTracks.push_back (&track);
            data.instrumentNames.push_back (logicTrackName (track.name));
            const auto ordinal = static_cast<std::int32_t> (data.instrumentTracks.size());
            TrackNotes notes (track, data.instrumentNames.back(), ordinal, result);

            for (const auto& note : track.notes)
                notes.add (note);

            notes.moveRegionsInto (data.regions);
            data.stackItems.push_back ({ tonvik::LogicStackItem::instrumentTrack, ordinal, depth, {} });
        }

        // Runs whatever happened to the notes, so a track with both kinds of content gives an
        // instrument track and an audio track at the same depth.
        audioStep (track, depth, formats, data, result);
    }
}
