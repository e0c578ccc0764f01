/*
 * Holds two ways of reading a sequence file against each other: one pass that builds the notes
 * elements directly, and separate steps through event lists. onePass and inSteps turn their
 * results into text with described, or into the word "refused", so that a plain string comparison
 * covers all the fields printed there. The files come from cases, first whole, then cut at every
 * length and with every byte changed. Apart from a few direct checks, the tests ask for agreement
 * between the two ways; the values themselves are checked in MpcSequenceTest.cpp.
 */
#include "Core/Formats/Mpc/MpcNotesElement.h"
#include "Core/Formats/Mpc/MpcSequenceFile.h"
#include "MpcWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using namespace tonvik::test::mpc;
using namespace tonvik::test;
namespace mpc = tonvik::mpc;

// A dash stands for an absent value, so it cannot be confused with a zero. Doubles print with the
// stream's default six significant digits.
template <typename T>
std::string optionalText (const std::optional<T>& value)
{
    std::ostringstream out;
    if (value)
        out << *value;
    else
        out << '-';
    return out.str();
}

/** Everything a converted sequence says, notes as the Note elements they stand for. */
std::string described (const mpc::Sequence& sequence, const std::vector<tonvik::XmlNode>& notes)
{
    std::ostringstream out;
    out << "division " << sequence.division << " tempo " << optionalText (sequence.tempo) << " signature "
        << optionalText (sequence.numerator) << '/' << optionalText (sequence.denominator) << " bars " << optionalText (sequence.bars)
        << " changes " << sequence.tempoChanges << sequence.timeSignatureChanges << " unknown " << sequence.lengthUnknown << " counts "
        << sequence.unreadableNotes << ' ' << sequence.otherEvents << ' ' << sequence.unreadableAudioClips << ' '
        << sequence.otherEventsBesidesPressure << '\n';
    for (std::size_t t = 0; t < sequence.tracks.size(); ++t)
    {
        const auto& track = sequence.tracks[t];
        out << "track " << track.trackKey << " '" << track.name << "' audio " << track.isAudio << " program "
            << optionalText (track.programName) << " notes left in the track " << track.notes.size() << '\n';
        for (const auto& clip : track.audioClips)
            out << "  clip " << clip.tick << " '" << clip.name << "' " << optionalText (clip.length) << ' '
                << optionalText (clip.sampleStart) << ' ' << optionalText (clip.sampleEnd) << '\n';
        // Tracks and elements are matched by index. A shorter list of elements must not be read
        // past its end; the difference still shows in the count on the last line.
        if (t >= notes.size())
            continue;
        const auto& element = notes[t];
        out << "  element '" << element.name << "'\n";
        if (element.noteRecords.list == nullptr)
            continue;
        const auto& records = *element.noteRecords.list;
        for (const auto& note : records.notes)
        {
            out << "  note";
            // The fields are printed in the order the records give, so a different order of fields
            // also makes the texts differ.
            for (const auto field : records.order)
                out << ' ' << optionalText (tonvik::noteValueText (records, note, field));
            out << '\n';
        }
    }
    out << "elements " << notes.size() << '\n';
    return out.str();
}

/** The one-pass read described, or "refused". */
std::string onePass (const Bytes& bytes)
{
    const auto read = mpc::readSequenceWithNotes (bytes.data(), bytes.size());
    return read ? described (read->sequence, read->notes) : "refused";
}

/** The same file read into event lists, given its meaning, and its notes then made elements. */
std::string inSteps (const Bytes& bytes)
{
    const auto file = tonvik::readSxq (bytes.data(), bytes.size());
    if (! file.file)
        return "refused";
    auto sequence = mpc::readSequence (*file.file);
    std::vector<tonvik::XmlNode> notes;
    for (auto& track : sequence.tracks)
    {
        // An audio track gets an empty node rather than none, which keeps the elements at the same
        // indexes as the tracks.
        notes.push_back (track.isAudio ? tonvik::XmlNode {} : mpc::notesNode (track.notes, sequence.division));
        // The one-pass read leaves no notes in the track, and described prints how many are left,
        // so they are removed here once the element is built.
        track.notes.clear();
    }
    return described (sequence, notes);
}

// The text names the case in failure messages; the bytes are a complete sequence file.
struct Case
{
    const char* what;
    Bytes bytes;
};

std::vector<Case> cases()
{
    TrackBody head;
    // The second tempo differs from the first and so sets the flag for tempo changes. The
    // controller event checks that both ways treat channel events of the head chunk alike.
    head.tempo (0, 500000).signature (0, 3, 2).bars (0, 4).tempo (96, 400000).raw (0, { 0xB0, 7, 1 }).end();

    TrackBody drums;
    drums.name (0, "Drums").midiTrack (0, 3, "Kit");
    // Key, velocity, length and start differ from note to note, so exchanged or shifted values
    // show. The starts run from 0 to 77 in steps of 7, the velocities from 1 to 122 in steps of
    // 11.
    for (std::uint8_t n = 0; n < 12; ++n)
        drums.note (n == 0 ? 0 : 7, static_cast<std::uint8_t> (36 + n), static_cast<std::uint8_t> (1 + n * 11), 5 + n);
    // A note of velocity 0 and three events that are not notes drive the counters, which must
    // agree as well.
    drums.note (0, 60, 0, 48).raw (0, { 0xB0, 1, 2 }).raw (0, { 0xD0, 3 }).mpc (0, 0x14, { 0 }).end();

    // The marker comes after its notes: they are known to be kept only at the track's end.
    TrackBody markedLate;
    markedLate.note (0, 40, 90, 24).note (24, 41, 90, 24).midiTrack (0, 5).end();

    // Notes without a marker, between two tracks that keep theirs: none may reach either.
    TrackBody unmarked;
    unmarked.note (0, 70, 127, 10).note (0, 71, 64, 10).end();

    TrackBody audio;
    audio.name (0, "ignored").audioTrack (0, "Vox").audioClip (0, "Vox", 192, 0, 48000).note (0, 60, 100, 48);
    // With its three leading bytes this clip event has 14 bytes, too few to be read, so it is
    // counted.
    audio.mpc (0, 0x16, Bytes (11, 0)).end();

    // The audio marker is replaced by a MIDI one: the clips are unreadable, the notes kept.
    TrackBody turnsMidi;
    turnsMidi.audioTrack (0, "A").audioClip (0, "A", 96, 0, 1000).midiTrack (0, 9, "Bass").note (5, 30, 64, 3).end();

    TrackBody silent;
    silent.name (0, "Nothing").midiTrack (0, 11).end();

    auto noChunks = smf (96, { TrackBody().end().bytes });
    // Byte 11 is the low byte of the header's chunk count. The chunk itself stays in the file, now
    // undeclared.
    noChunks[11] = 0;

    return {
        { "tracks of every kind", smf (96, { head.bytes, drums.bytes, unmarked.bytes, markedLate.bytes, audio.bytes, turnsMidi.bytes,
                                            silent.bytes, drums.bytes }) },
        { "head chunk alone", smf (480, { head.bytes }) },
        { "no chunk declared", noChunks },
        { "an empty head and one track", smf (96, { {}, markedLate.bytes }) },
    };
}

TEST (MpcSequenceFile, OnePassGivesWhatTheStepsGive)
{
    for (const auto& c : cases())
    {
        EXPECT_EQ (onePass (c.bytes), inSteps (c.bytes)) << c.what;
        // Equality alone would also hold if both ways refused the file.
        EXPECT_NE (onePass (c.bytes), "refused") << c.what;
    }
    const auto all = cases().front().bytes;
    const auto read = mpc::readSequenceWithNotes (all.data(), all.size());
    ASSERT_TRUE (read.has_value());
    // Seven chunks follow the head. The unmarked one and the silent one yield no track, which
    // leaves five, the drums twice.
    ASSERT_EQ (read->sequence.tracks.size(), 5u);
    EXPECT_EQ (read->notes[1].noteRecords.size(), 2u) << "the late-marked track keeps its notes";
    EXPECT_EQ (read->notes[2].noteRecords.list, nullptr) << "an audio track has no notes element";
    EXPECT_EQ (read->notes[3].noteRecords.size(), 1u) << "only the note of the later MIDI marker";
}

TEST (MpcSequenceFile, CutAndChangedFilesAreRefusedOrReadAsTheStepsDo)
{
    for (const auto& c : cases())
    {
        // Every proper prefix is tried, from no bytes to all but the last. Refusal is a valid
        // outcome as long as both ways refuse.
        for (std::size_t size = 0; size < c.bytes.size(); ++size)
        {
            const Bytes cut (c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t> (size));
            ASSERT_EQ (onePass (cut), inSteps (cut)) << c.what << ", cut to " << size << " bytes";
        }
        for (std::size_t at = 0; at < c.bytes.size(); ++at)
        {
            // The three masks flip the lowest bit, the top bit and all bits. The top bit separates
            // status from data bytes and continues a variable-length number, so flipping it shifts
            // how the following bytes are read.
            for (const std::uint8_t change : { 0x01, 0x80, 0xFF })
            {
                auto changed = c.bytes;
                changed[at] ^= change;
                ASSERT_EQ (onePass (changed), inSteps (changed)) << c.what << ", byte " << at << " ^ " << int (change);
            }
        }
    }
}
} // namespace
