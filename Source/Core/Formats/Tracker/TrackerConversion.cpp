/*
 * Builds a project tree, a list of instrument samples and a list of findings from a tracker song.
 * The channels that hold a note in some pattern are picked first, and tracks, scenes and
 * arrangement are all built from that one list, so their track ids agree. Scenes read each pattern
 * on its own from top to bottom, while the arrangement follows the rows in played order; both get
 * their notes from channelNotes. The steps share one tally, which is turned into the result's
 * findings once scenes and arrangement are done. The overload for bytes reads the song first and
 * passes on the reader's error if there is none.
 */
#include "Core/Formats/Tracker/TrackerConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Tracker/TrackerChannelNotes.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tonvik
{
namespace
{
using tracker::FindingTally;
using tracker::RowRef;

constexpr double beatsPerRow = 0.25;
constexpr std::size_t noteSlots = 128;

/** A number below 10 with a leading zero. */
std::string twoDigits (std::uint32_t number)
{
    std::string text (number < 10 ? 1 : 0, '0');
    return text.append (std::to_string (number));
}

bool hasNote (const TrackerPattern& pattern)
{
    for (const auto& cell : pattern.cells)
        if (cell.note != 0)
            return true;
    return false;
}

// Looks at every pattern, played or not, since a scene can be made from a pattern the arrangement
// does not reach. The result is in ascending order. A channel whose notes are all glide targets
// still counts, and so gets a track without clips.
std::vector<std::int32_t> usedChannels (const TrackerSong& song)
{
    std::vector<bool> used (song.channelCount, false);
    for (const auto& pattern : song.patterns)
        for (std::size_t i = 0; i < pattern.cells.size(); ++i)
            if (pattern.cells[i].note != 0)
                used[i % song.channelCount] = true;

    std::vector<std::int32_t> channels;
    for (std::size_t c = 0; c < used.size(); ++c)
        if (used[c])
            channels.push_back (static_cast<std::int32_t> (c));
    return channels;
}

/** Moves `child` in: a braced list of children would copy the subtree below it. */
XmlNode holding (XmlNode parent, XmlNode child)
{
    parent.children.push_back (std::move (child));
    return parent;
}

// The clip takes over the shared note list as it is, without copying the records. It starts at 0
// because note times already count from the start of the row list.
XmlNode noteClip (double duration, std::shared_ptr<NoteRecords> notes)
{
    auto notesElement = xmlElement ("Notes");
    notesElement.noteRecords.list = std::move (notes);
    return holding (xmlElement ("Clip", { { "time", "0" }, { "duration", numberAttributeText (duration) } }), std::move (notesElement));
}

// Makes one scene per pattern that yields notes. A pattern has no speed of its own, so the speeds
// are gathered from the played rows first; the scene number stays the pattern's index, and skipped
// patterns leave gaps.
std::vector<XmlNode> scenes (const TrackerSong& song, const std::vector<std::int32_t>& channels, FindingTally& findings)
{
    // Per pattern and row, the speed the row is first played at.
    std::vector<std::vector<std::optional<std::uint32_t>>> speeds (song.patterns.size());
    for (const auto& played : song.playedRows)
    {
        // Played rows that name a missing pattern or row are passed over, as they would index
        // outside the tables.
        if (played.pattern >= speeds.size() || played.row >= song.patterns[played.pattern].rows)
            continue;
        auto& rows = speeds[played.pattern];
        rows.resize (song.patterns[played.pattern].rows);
        // The first visit decides: a row played at speed 6 and later at speed 3 keeps 6, and its
        // delays and cuts are measured by that.
        if (! rows[played.row])
            rows[played.row] = played.speed;
    }

    std::vector<XmlNode> result;
    for (std::size_t p = 0; p < song.patterns.size(); ++p)
    {
        const auto& pattern = song.patterns[p];
        if (! hasNote (pattern))
            continue;

        std::vector<RowRef> rows;
        for (std::uint32_t r = 0; r < pattern.rows; ++r)
        {
            RowRef ref { static_cast<std::int32_t> (p), static_cast<std::int32_t> (r) };
            // A pattern that was not played has an empty speed list, and a row that was jumped
            // over has no value. Both stay unknown, so channelNotes drops notes whose delay or cut
            // needs the speed.
            if (r < speeds[p].size() && speeds[p][r])
            {
                ref.speed = static_cast<std::int32_t> (*speeds[p][r]);
                ref.speedKnown = true;
            }
            rows.push_back (ref);
        }

        const auto patternText = std::to_string (p);
        std::vector<XmlNode> slots;
        for (const auto channel : channels)
        {
            auto notes = tracker::channelNotes (song, rows, channel, &findings);
            // Leaves out the slot of a channel that is silent in this pattern, though it may have
            // notes in others.
            if (notes->notes.empty())
                continue;
            slots.push_back (holding (xmlElement ("ClipSlot", { { "id", "tracker_scene_" + patternText + "_" + std::to_string (channel) },
                                                              { "track", tracker::trackId (channel) } }),
                                      noteClip (pattern.rows * beatsPerRow, std::move (notes))));
        }

        if (! slots.empty())
            result.push_back (holding (xmlElement ("Scene", { { "id", "tracker_scene_" + patternText }, { "name", twoDigits (static_cast<std::uint32_t> (p)) } }),
                                       xmlElement ("Lanes", {}, std::move (slots))));
    }
    return result;
}

/** The tempo of every played row where it changes, as steps; without a tempo for every row,
    only the word that the tempo changes. */
XmlNode tempoAutomation (const TrackerSong& song)
{
    // Tempo i belongs to played row i, so lists of different length cannot be matched. The element
    // then comes back without children, which is how arrangement recognises the case.
    if (song.rowBpm.size() != song.playedRows.size())
        return xmlElement ("TempoAutomation");
    std::vector<XmlNode> steps;
    for (std::size_t i = 0; i < song.rowBpm.size(); ++i)
        if (i == 0 || song.rowBpm[i] != song.rowBpm[i - 1])
            steps.push_back (xmlElement ("RealPoint", { { "time", numberAttributeText (static_cast<double> (i) * beatsPerRow) },
                                                        { "value", numberAttributeText (song.rowBpm[i]) },
                                                        { "interpolation", "hold" } }));
    return xmlElement ("TempoAutomation", { { "timeUnit", "beats" } }, std::move (steps));
}

// Lays the whole played path out as one long clip per channel. An empty result means there is no
// arrangement, either because the path is too long, which is counted, or because no channel yields
// a note.
std::vector<XmlNode> arrangement (const TrackerSong& song, const std::vector<std::int32_t>& channels, FindingTally& findings)
{
    if (song.tooLong)
    {
        ++findings[tonvik::finding ("tracker_weg_zu_lang")];
        return {};
    }

    std::vector<RowRef> rows;
    // Each played row carries the speed it was played at, so a pattern visited twice can have
    // different note times on each visit.
    for (const auto& played : song.playedRows)
        rows.push_back ({ static_cast<std::int32_t> (played.pattern), static_cast<std::int32_t> (played.row),
                          static_cast<std::int32_t> (played.speed), true });

    std::vector<XmlNode> lanes;
    for (const auto channel : channels)
    {
        // Passes no tally: the scenes have already counted what their patterns lose, and counting
        // along the played path would add the same cells again.
        auto notes = tracker::channelNotes (song, rows, channel, nullptr);
        if (! notes->notes.empty())
            lanes.push_back (holding (xmlElement ("Clips", { { "track", tracker::trackId (channel) } }),
                                      noteClip (static_cast<double> (rows.size()) * beatsPerRow, std::move (notes))));
    }
    if (lanes.empty())
        return {};

    std::vector<XmlNode> children;
    if (song.tempoChanges)
    {
        children.push_back (tempoAutomation (song));
        // A matching tempo list would have at least one point here, since notes exist and
        // therefore played rows do. No children thus means the tempos could not be matched to the
        // rows.
        if (children.back().children.empty())
            ++findings[tonvik::finding ("tempoverlauf_nicht_lesbar")];
    }
    children.push_back (xmlElement ("Lanes", {}, std::move (lanes)));
    return children;
}

std::vector<XmlNode> tracks (const TrackerSong& song, const std::vector<std::int32_t>& channels)
{
    std::vector<XmlNode> result;
    for (const auto channel : channels)
    {
        const auto c = static_cast<std::size_t> (channel);
        const auto& name = song.channelNames[c];
        // An unnamed channel is shown by its number counted from 1, while its id counts from 0:
        // channel 0 is named "1".
        auto track = xmlElement ("Track", { { "id", tracker::trackId (channel) },
                                         { "name", name.empty() ? std::to_string (channel + 1) : name },
                                         { "contentType", "notes" } });
        if (song.channelMuted[c])
            track.children.push_back (xmlElement ("Channel", {}, { xmlElement ("Mute", { { "value", "true" } }) }));
        result.push_back (std::move (track));
    }
    return result;
}

/** Channels whose cells name each instrument (or sample) value, among the channels with a track. */
std::map<std::uint32_t, std::set<std::int32_t>> channelsByInstrument (const TrackerSong& song)
{
    // Without this filter a sample could refer to the id of a track that is not created, because a
    // cell can name an instrument in a channel that has no notes.
    std::vector<bool> withTrack (song.channelCount, false);
    for (const auto channel : usedChannels (song))
        withTrack[static_cast<std::size_t> (channel)] = true;

    // Marked per value and channel first: most cells repeat a pair already seen.
    std::vector<std::vector<bool>> seen;
    for (const auto& pattern : song.patterns)
    {
        for (std::size_t i = 0; i < pattern.cells.size(); ++i)
        {
            const auto channel = i % song.channelCount;
            const auto value = pattern.cells[i].instrument;
            if (value == 0 || ! withTrack[channel])
                continue;
            // Grows the table to the highest value seen so far. Rows in between stay empty and add
            // nothing to the map below.
            if (value >= seen.size())
                seen.resize (static_cast<std::size_t> (value) + 1);
            auto& marks = seen[value];
            marks.resize (song.channelCount, false);
            marks[channel] = true;
        }
    }

    std::map<std::uint32_t, std::set<std::int32_t>> result;
    for (std::size_t value = 0; value < seen.size(); ++value)
        for (std::size_t c = 0; c < seen[value].size(); ++c)
            if (seen[value][c])
                result[static_cast<std::uint32_t> (value)].insert (static_cast<std::int32_t> (c));
    return result;
}

// Adds one record per channel, alike except for the track. With no channels it adds a single
// record without a track, so a sample that is not used is still listed. Keys left empty mean that
// no range is stated.
void append (std::vector<InstrumentSample>& list, const TrackerSample& sample, const std::set<std::int32_t>& channels,
             const std::string& part, std::optional<std::int32_t> lowKey, std::optional<std::int32_t> highKey)
{
    InstrumentSample record;
    record.path = tracker::samplePath (sample);
    record.external = "false";
    record.device = "tracker_sampler";
    record.part = part;
    record.keyLow = lowKey;
    record.keyHigh = highKey;

    if (channels.empty())
    {
        list.push_back (std::move (record));
        return;
    }
    for (const auto channel : channels)
    {
        record.trackDawId = tracker::trackId (channel);
        list.push_back (record);
    }
}

const TrackerSample* sampleNumbered (const TrackerSong& song, std::int32_t number)
{
    for (const auto& sample : song.samples)
        if (static_cast<std::int32_t> (sample.number) == number)
            return &sample;
    return nullptr;
}
} // namespace

namespace tracker
{
// The one place that forms track ids. Tracks, clips, scene slots and sample records refer to each
// other by this text, so it must come out the same for the same channel.
std::string trackId (std::int32_t channel) { return "tracker_track_" + std::to_string (channel); }

// The number in front keeps samples of the same name apart. Slashes in the name become
// underscores, as they would otherwise add folder levels: sample 3 named "kick/1" gives "sample/03
// kick_1.wav", and without a name "sample/03 Sample 03.wav".
std::string samplePath (const TrackerSample& sample)
{
    const auto number = twoDigits (sample.number);
    auto name = sample.name.empty() ? "Sample " + number : sample.name;
    for (auto& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    return "sample/" + number + " " + name + ".wav";
}

std::vector<InstrumentSample> instrumentSamples (const TrackerSong& song)
{
    const auto channels = channelsByInstrument (song);
    const auto channelsOf = [&] (std::uint32_t value) {
        const auto found = channels.find (value);
        return found != channels.end() ? found->second : std::set<std::int32_t> {};
    };
    std::vector<InstrumentSample> list;

    // Without instruments a cell's instrument number is the sample number itself, so the channel
    // map can be asked with it directly.
    if (! song.hasInstruments)
    {
        for (const auto& sample : song.samples)
            append (list, sample, channelsOf (sample.number), {}, std::nullopt, std::nullopt);
        return list;
    }

    std::set<std::uint32_t> mapped;
    for (const auto& instrument : song.instruments)
    {
        // Joins neighbouring keys with the same sample into one range. A map with sample 1 on keys
        // 0 to 59 and sample 2 on 60 to 127 gives two ranges. If sample 1 comes back higher up, it
        // gets a further range, since only adjacent keys are joined.
        for (std::size_t first = 0; first < noteSlots;)
        {
            auto last = first;
            while (last + 1 < noteSlots && instrument.sampleMap[last + 1] == instrument.sampleMap[first])
                ++last;
            const auto number = instrument.sampleMap[first];
            // Keys mapped to 0 or to a number the song has no sample for produce no record.
            if (const auto* sample = number > 0 ? sampleNumbered (song, number) : nullptr)
            {
                append (list, *sample, channelsOf (instrument.number), instrument.name, static_cast<std::int32_t> (first),
                        static_cast<std::int32_t> (last));
                mapped.insert (sample->number);
            }
            first = last + 1;
        }
    }
    // Samples that no instrument maps to a key are added at the end, without track, instrument
    // name or key range, so that they do not vanish from the list.
    for (const auto& sample : song.samples)
        if (mapped.count (sample.number) == 0)
            append (list, sample, {}, {}, std::nullopt, std::nullopt);
    return list;
}
} // namespace tracker

TrackerConversion convertTracker (const TrackerSong& song)
{
    TrackerConversion conversion;
    FindingTally findings;
    const auto channels = usedChannels (song);

    // Counts cells in the patterns, not played rows: an effect in a pattern that is played four
    // times counts once.
    for (const auto& pattern : song.patterns)
    {
        for (const auto& cell : pattern.cells)
        {
            if (cell.pitchEffect)
                ++findings[tonvik::finding ("tracker_effekte_tonhoehe")];
            if (cell.retrigger)
                ++findings[tonvik::finding ("tracker_effekte_anschlag")];
        }
    }
    if (song.nonPcmCount > 0)
        findings[tonvik::finding ("tracker_kein_pcm")] += static_cast<std::int64_t> (song.nonPcmCount);
    if (song.cutOff)
        ++findings[tonvik::finding ("tracker_datei_abgeschnitten")];

    // Both calls add to the tally, so they must run before it is turned into the result's
    // findings; anything counted later would be missing there.
    auto sceneList = scenes (song, channels, findings);
    auto arrangementChildren = arrangement (song, channels, findings);
    conversion.instrumentSamples = tracker::instrumentSamples (song);

    conversion.findings = tallyFindings (findings);

    std::vector<XmlNode> transport;
    if (song.hasTempo)
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (song.bpm) } }));
    conversion.project = projectTree (song.tracker.empty() ? "Tracker" : song.tracker, {}, std::move (transport), tracks (song, channels),
                                      std::move (arrangementChildren), std::move (sceneList));
    return conversion;
}

TrackerConversion convertTracker (const std::uint8_t* bytes, std::size_t length)
{
    auto read = readTrackerSong (bytes, length);
    // Without a song there is nothing to convert, but the findings gathered while reading are
    // still handed on along with the error.
    if (! read.song)
    {
        TrackerConversion conversion;
        conversion.error = std::move (read.error);
        conversion.notTracker = read.notTracker;
        conversion.findings = std::move (read.findings);
        return conversion;
    }

    auto conversion = convertTracker (*read.song);
    // Puts what was found while reading ahead of what was found while converting, in the order the
    // work was done.
    conversion.findings.insert (conversion.findings.begin(), read.findings.begin(), read.findings.end());
    return conversion;
}
} // namespace tonvik
