/*
 * Converts a project in one pass over shared state: the sequence files are read into
 * ConversionState, the tracks are gathered from the reads with content, and then scenes, song and
 * transport are built from both. The order in convertMpc matters, because track ids and indices,
 * the master tempo and the AudioClips object must exist before any clip is built. Problems do not
 * stop the run; they are counted on the way and become findings near the end. Samples, levels and
 * devices of the programs come last, tied to tracks through the program names that the sequences
 * use.
 */
#include "Core/Formats/Mpc/MpcConvert.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/MpcConversionSteps.h"
#include "Core/Formats/Mpc/MpcDevices.h"
#include "Core/Formats/Mpc/MpcInstrumentSamples.h"
#include "Core/Formats/Mpc/MpcSequenceFile.h"
#include "Core/Formats/Mpc/MpcTrackLevels.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <map>
#include <set>

namespace tonvik
{
namespace mpc
{
// A master tempo that is on but has no usable value gives nothing rather than the sequence's
// tempo. The audio clips then keep their sound but get no duration.
std::optional<double> ConversionState::clipTempo (const Sequence& sequence) const
{
    return master.on ? master.value : sequence.tempo;
}

// Relies on tracks being filled from the same reads whose keys are looked up. A key not in the
// list would give tracks.size(), which is no valid index.
std::size_t ConversionState::trackIndex (const std::string& trackKey) const
{
    const auto found = std::find_if (tracks.begin(), tracks.end(), [&] (const TrackInfo& info) { return info.trackKey == trackKey; });
    return static_cast<std::size_t> (found - tracks.begin());
}

// Structure elements, clip slots and program tracks refer to one another by this text, so they
// must all take it from here. The index starts at 0: the first track is "mpc_track_0".
std::string trackId (std::size_t index)
{
    return "mpc_track_" + std::to_string (index);
}
} // namespace mpc

namespace
{
using namespace mpc;

// Totals over the active list entries. An entry that repeats the bytes of another is counted
// again, so the findings speak of entries and not of distinct files.
struct Counters
{
    std::int64_t missing = 0;
    std::int64_t unreadable = 0;
    std::int64_t withoutContent = 0;
    std::int64_t tempoChanges = 0;
    std::int64_t signatureChanges = 0;
    std::int64_t lengthUnknown = 0;
    std::int64_t unreadableNotes = 0;
    std::int64_t otherEvents = 0;
    std::int64_t unreadableAudioClips = 0;
    // Not raised as a finding: it decides whether track levels are added at all.
    std::int64_t otherEventsBesidesPressure = 0;
};

// Must see the sequence while it still holds its tracks, since an empty track list is what marks
// it as without content.
void countSequence (const Sequence& sequence, Counters& counters)
{
    counters.unreadableNotes += static_cast<std::int64_t> (sequence.unreadableNotes);
    counters.otherEvents += static_cast<std::int64_t> (sequence.otherEvents);
    counters.unreadableAudioClips += static_cast<std::int64_t> (sequence.unreadableAudioClips);
    counters.otherEventsBesidesPressure += static_cast<std::int64_t> (sequence.otherEventsBesidesPressure);
    // The event counts above include sequences without content; tempo, time signature and length
    // are counted only for those that become scenes.
    if (sequence.tracks.empty())
    {
        ++counters.withoutContent;
        return;
    }
    counters.tempoChanges += sequence.tempoChanges ? 1 : 0;
    counters.signatureChanges += sequence.timeSignatureChanges ? 1 : 0;
    counters.lengthUnknown += sequence.lengthUnknown ? 1 : 0;
}

/** A sequence file converted before, by where its reads lie in the state (before sorting). */
struct Converted
{
    // Points into the input's map, which outlives the reading. The reads are kept as indices
    // because the state's vectors may move their elements as they grow.
    const std::vector<std::uint8_t>* bytes = nullptr;
    bool readable = false;
    std::size_t allRead = 0;
    std::optional<std::size_t> withContent;
};

/** Projects copy sequences whole, and a file of the same bytes converts to the same sequence: it
    is converted once and its note lists are shared, as the check shares equal lists anyway. Only
    the first few files of one size are compared with, so that many files of one size that
    differ cost no comparison with each. */
class ConvertedFiles
{
public:
    // The result points into a list that add may grow, so it must not be kept across a call of
    // add.
    const Converted* find (const std::vector<std::uint8_t>& bytes) const
    {
        const auto found = bySize.find (bytes.size());
        if (found == bySize.end())
            return nullptr;
        for (const auto& earlier : found->second)
            if (std::equal (bytes.begin(), bytes.end(), earlier.bytes->begin()))
                return &earlier;
        return nullptr;
    }

    void add (Converted converted)
    {
        // From the ninth distinct file of a size on, nothing is remembered. A later copy of such a
        // file is converted anew, with the same result at more cost.
        auto& same = bySize[converted.bytes->size()];
        if (same.size() < comparedPerSize)
            same.push_back (converted);
    }

private:
    static constexpr std::size_t comparedPerSize = 8;
    std::map<std::size_t, std::vector<Converted>> bySize;
};

/** A read of the same file listed under another entry. */
Read readAgain (const Read& earlier, const MpcSequenceEntry& entry)
{
    // Only number and name belong to the list entry. The track indices are still empty at this
    // point and are filled for each read later.
    Read read = earlier;
    read.number = entry.number;
    read.name = entry.name;
    return read;
}

void readSequences (const MpcInput& input, ConversionState& state, Counters& counters)
{
    ConvertedFiles converted;
    for (const auto& entry : input.list.sequences)
    {
        // Inactive entries are skipped before any counter, so they show up in no finding.
        if (! entry.active)
            continue;
        const auto bytes = input.sequences.find (entry.number);
        if (bytes == input.sequences.end())
        {
            // Picks the counter to raise: bytes that are absent because the archive entry did not
            // unpack count as unreadable, not as missing.
            ++(input.unreadableSequences.contains (entry.number) ? counters.unreadable : counters.missing);
            continue;
        }

        if (const auto* earlier = converted.find (bytes->second))
        {
            // A file that failed before is remembered as well, so a copy of it is counted without
            // another attempt.
            if (! earlier->readable)
            {
                ++counters.unreadable;
                continue;
            }
            auto read = readAgain (state.allRead[earlier->allRead], entry);
            // The read in allRead has lost its tracks and would count as without content, so the
            // counting takes the one in withContent where there is one.
            countSequence (earlier->withContent ? state.withContent[*earlier->withContent].sequence : read.sequence, counters);
            state.allRead.push_back (std::move (read));
            if (earlier->withContent)
            {
                auto withContent = readAgain (state.withContent[*earlier->withContent], entry);
                state.withContent.push_back (std::move (withContent));
            }
            continue;
        }

        // The index is the place the read will take in allRead once it is pushed. It has no
        // meaning while readable is false.
        Converted made { &bytes->second, false, state.allRead.size(), std::nullopt };
        auto file = readSequenceWithNotes (bytes->second.data(), bytes->second.size());
        if (! file)
        {
            converted.add (made);
            ++counters.unreadable;
            continue;
        }
        made.readable = true;
        Read read { entry.number, entry.name, std::move (file->sequence), {}, {} };
        // Has to come before the tracks are moved out below.
        countSequence (read.sequence, counters);

        // The lead needs no tracks: only the reads with content keep them. Their notes are in
        // the records alone, so a read of the same file again copies none.
        auto tracks = std::move (read.sequence.tracks);
        // A moved-from vector is valid but its content is unspecified; clearing it makes sure that
        // the copy for allRead holds no tracks. The notes are not in the read yet either.
        read.sequence.tracks.clear();
        state.allRead.push_back (read);
        if (! tracks.empty())
        {
            read.sequence.tracks = std::move (tracks);
            read.notes = std::move (file->notes);
            // Taken before the push, so it is the index of the new element.
            made.withContent = state.withContent.size();
            state.withContent.push_back (std::move (read));
        }
        // Added last, because add stores a copy: set earlier, the record would lack its
        // withContent index.
        converted.add (made);
    }

    // Stable, so that two entries of one number keep their list order on every read.
    const auto byNumber = [] (const Read& a, const Read& b) { return a.number < b.number; };
    // Sorting makes the indices held in the converted records wrong, so it may only happen after
    // the last entry is read.
    std::stable_sort (state.allRead.begin(), state.allRead.end(), byNumber);
    std::stable_sort (state.withContent.begin(), state.withContent.end(), byNumber);
}

// "1" with "120" gives on with value 120, and "1" with "0" gives on without a value. Any switch
// text other than "0" or "1" leaves both flags false, so clips follow the tempo of their sequence.
MasterTempo masterTempoOf (const MpcProjectFile& project)
{
    MasterTempo master;
    const auto& enabled = project.masterTempoEnabled;
    master.readable = enabled && (*enabled == "0" || *enabled == "1");
    master.on = enabled && *enabled == "1";
    if (master.on && project.masterTempoValue)
        if (const auto value = readFiniteDouble (*project.masterTempoValue); value && *value > 0.0)
            master.value = value;
    return master;
}

// Needs trackIds and the trackIndices of each read to be filled. Tracks, notes and trackIndices of
// a read run in parallel and are addressed by the same position.
std::vector<XmlNode> scenes (const ConversionState& state, AudioClips& audioClips)
{
    std::vector<XmlNode> out;
    out.reserve (state.withContent.size());
    for (const auto& read : state.withContent)
    {
        const auto& sequence = read.sequence;
        // Sequence 7 becomes "mpc_scene_7", and its slot for project track 2 "mpc_scene_7_2". The
        // second number is the project-wide index, not the position within the sequence.
        const auto sceneId = "mpc_scene_" + std::to_string (read.number);
        const auto length = lengthInBeats (sequence);
        const auto lengthText = length ? beatText (*length) : std::string();
        auto lanes = xmlElement ("Lanes");
        lanes.children.reserve (sequence.tracks.size());
        for (std::size_t t = 0; t < sequence.tracks.size(); ++t)
        {
            const auto& track = sequence.tracks[t];
            const auto index = read.trackIndices[t];
            const auto slotId = sceneId + "_" + std::to_string (index);
            auto clip = xmlElement ("Clip", { { "time", "0" } });
            // Without a known length the clip has no duration attribute, rather than one of 0 or
            // with empty text.
            if (length)
                clip.attributes.emplace_back ("duration", lengthText);
            if (! track.isAudio)
            {
                clip.children.push_back (read.notes[t]);
            }
            else
            {
                auto clips = xmlElement ("Clips");
                // Times inside a scene count from its own start, hence start beat 0. The slot id
                // is passed in place of a track id, so that a missing sample is reported at its
                // slot.
                for (const auto& audioClip : track.audioClips)
                    clips.children.push_back (audioClips.clip (audioClip, 0.0, sequence.division, state.clipTempo (sequence), {}, slotId));
                clip.children.push_back (std::move (clips));
            }
            // Children are pushed, not listed: a braced list would copy the clip with its notes.
            auto clipSlot = xmlElement ("ClipSlot", { { "id", slotId }, { "track", state.trackIds[index] } });
            clipSlot.children.push_back (std::move (clip));
            lanes.children.push_back (std::move (clipSlot));
        }
        auto scene = xmlElement ("Scene", { { "id", sceneId }, { "name", read.name } });
        scene.children.push_back (std::move (lanes));
        out.push_back (std::move (scene));
    }
    return out;
}

// Links a program to the tracks that play it, judged over all sequences with content, since one
// project track can stand for a track in many of them.
ProgramTracks programTracksOf (const ConversionState& state)
{
    // A track without a program name enters an empty name. A key that has "Kit" in one sequence
    // and none in another thus holds two names and is left out, just like one that has "Kit" and
    // "Bass".
    std::map<std::string, std::set<std::string>> namesOfKey;
    for (const auto& read : state.withContent)
        for (const auto& track : read.sequence.tracks)
            if (! track.isAudio)
                namesOfKey[track.trackKey].insert (track.programName.value_or (""));

    ProgramTracks programTracks;
    for (std::size_t i = 0; i < state.tracks.size(); ++i)
    {
        // Audio tracks add no names above, so a key used only by them is not found here.
        const auto names = namesOfKey.find (state.tracks[i].trackKey);
        if (names == namesOfKey.end() || names->second.size() != 1 || names->second.begin()->empty())
            continue;
        // Several tracks may share a program; they are listed in index order.
        programTracks[*names->second.begin()].push_back (trackId (i));
    }
    return programTracks;
}
} // namespace

MpcConversion convertMpc (const MpcInput& input, const SampleLookup& sampleLookup)
{
    MpcConversion conversion;
    ConversionState state;
    Counters counters;
    readSequences (input, state, counters);

    // The reads are in number order by now, so a track's index follows its first appearance in the
    // lowest-numbered sequence. That first appearance also sets its name and whether it is audio.
    for (const auto& read : state.withContent)
        for (const auto& track : read.sequence.tracks)
            if (std::none_of (state.tracks.begin(), state.tracks.end(), [&] (const TrackInfo& info) { return info.trackKey == track.trackKey; }))
                state.tracks.push_back ({ track.trackKey, track.name, track.isAudio });
    for (std::size_t i = 0; i < state.tracks.size(); ++i)
        state.trackIds.push_back (trackId (i));
    // A separate pass, because indices can be looked up only once the track list is complete.
    for (auto& read : state.withContent)
        for (const auto& track : read.sequence.tracks)
            read.trackIndices.push_back (state.trackIndex (track.trackKey));

    // Has to be set before scenes and song, whose clips are timed through clipTempo.
    state.master = masterTempoOf (input.project);
    // Scenes and song share this one object, so a sample used in both is looked up once and the
    // counts cover both. It keeps references to the project and the lookup, which live as long as
    // this call.
    AudioClips audioClips (input.project, input.folder, sampleLookup);

    std::vector<XmlNode> structureElements;
    for (std::size_t i = 0; i < state.tracks.size(); ++i)
        structureElements.push_back (xmlElement ("Track", { { "id", trackId (i) },
                                                            { "name", state.tracks[i].name },
                                                            { "contentType", state.tracks[i].isAudio ? "audio" : "notes" } }));
    // Built before the song, so the missing samples of scene clips come before those of
    // arrangement clips.
    auto sceneElements = scenes (state, audioClips);
    auto song = arrangeSong (input.list.songs, state, audioClips);
    auto transport = transportChildren (state, song.lead);

    auto& findings = conversion.findings;
    // Assigned rather than appended, which puts these first; a later move of this line would drop
    // what was raised before it.
    findings = song.tempoIgnore;
    if (auto version = versionFinding (input.project))
        findings.push_back (std::move (*version));
    countedFinding (findings, tonvik::finding ("mpc_sequenzdatei_fehlt"), "aktive Sequenzen", counters.missing);
    countedFinding (findings, tonvik::finding ("mpc_sequenzdatei_unlesbar"), "aktive Sequenzen", counters.unreadable);
    countedFinding (findings, tonvik::finding ("mpc_tempowechsel_nicht_gelesen"), "Sequenzen", counters.tempoChanges);
    countedFinding (findings, tonvik::finding ("mpc_taktartwechsel_nicht_gelesen"), "Sequenzen", counters.signatureChanges);
    addTempoFindings (input.project, state, findings);
    countedFinding (findings, tonvik::finding ("mpc_noten_unlesbar"), "Noten", counters.unreadableNotes);
    countedFinding (findings, tonvik::finding ("mpc_ereignisse_nicht_gelesen"), "Ereignisse", counters.otherEvents);
    // Complete only now that scenes and song have built their clips.
    audioClips.addFindings (findings);
    countedFinding (findings, tonvik::finding ("mpc_audioclips_unlesbar"), "Audio-Clips", counters.unreadableAudioClips);
    countedFinding (findings, tonvik::finding ("mpc_sequenzlaenge_unbekannt"), "Sequenzen", counters.lengthUnknown);
    countedFinding (findings, tonvik::finding ("mpc_sequenzen_ohne_inhalt"), "Sequenzen", counters.withoutContent);
    countedFinding (findings, tonvik::finding ("mpc_weitere_songs"), "Songs", song.moreSongs);
    if (song.unreadableSong)
        findings.push_back ({ tonvik::finding ("mpc_song_nicht_lesbar"), "Song " + *song.unreadableSong, 1 });

    // Must come before the instrument samples, which append to the same list: assigning afterwards
    // would discard their entries.
    conversion.audio = std::move (audioClips.missingSamples);

    // Computed once, so samples, levels and devices go by the same assignment of programs to
    // tracks.
    const auto programTracks = programTracksOf (state);
    addMpcInstrumentSamples (input, programTracks, sampleLookup, conversion);
    // Controller events would change the levels as the sequence plays; pressure does not.
    if (counters.otherEventsBesidesPressure == 0)
        addMpcTrackLevels (input, programTracks, structureElements);
    // Appends its findings and devices to the conversion, so it runs after the findings above are
    // in place.
    addMpcDevices (input, programTracks, conversion);

    // The structure elements are moved away here, so the track levels have to be in them already.
    conversion.project = projectTree ("MPC", input.project.applicationVersion, std::move (transport), std::move (structureElements),
                                      std::move (song.children), std::move (sceneElements));
    return conversion;
}
} // namespace tonvik
