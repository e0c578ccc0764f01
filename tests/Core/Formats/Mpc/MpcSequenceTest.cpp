/*
 * Builds small sequence files from hand-chosen events and checks the meaning that readSequence
 * gives them. sequenceOf wraps the chunk bodies into a file, reads its events and converts them;
 * the first body is the head chunk with tempo, signature and length, and the later ones are
 * tracks. headOf adds a track with a note for tests that vary only the head. Some events are
 * spelled out byte by byte where the fixture's own encoding is under test or where the event must
 * be malformed.
 */
#include "Core/Formats/Mpc/MpcSequence.h"
#include "MpcWriter.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::mpc;
using namespace tonvik::test;
namespace mpc = tonvik::mpc;

// The bodies here mostly lack an end-of-track event, and the empty error expected below shows that
// the reader accepts this. A refused file is recorded as a failure and gives an empty sequence, so
// the calling test goes on to its own checks.
mpc::Sequence sequenceOf (const std::vector<Bytes>& bodies, std::uint16_t division = 96)
{
    const auto bytes = smf (division, bodies);
    const auto read = tonvik::readSxq (bytes.data(), bytes.size());
    EXPECT_EQ (read.error, "");
    return read.file ? mpc::readSequence (*read.file) : mpc::Sequence {};
}

/** A head chunk alone, and a MIDI track with one note so that the sequence has content. */
mpc::Sequence headOf (const TrackBody& head)
{
    return sequenceOf ({ head.bytes, TrackBody().midiTrack (0, 1).note (0, 60, 100, 48).bytes });
}

TEST (MpcSequence, SevenBitGroupsAreLeastSignificantFirst)
{
    // Written out by hand: 300 = 0b10'0101100 is 0x2C then 0x02, unlike the delta time 0x82 0x2C.
    EXPECT_EQ (sevenBitGroups (300, 4), (Bytes { 0x2C, 0x02, 0x00, 0x00 }));
    EXPECT_EQ (variableLength (300), (Bytes { 0x82, 0x2C }));
    TrackBody body;
    // The three bytes added by the helper make this a 20-byte event, with the length at byte 10:
    // 0x2C + (0x02 << 7) = 44 + 256 = 300.
    body.midiTrack (0, 1).mpc (0, 0x11, { 0x00, 60, 100, 0, 0, 0, 0, 0x2C, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0 });
    // An audio marker after the MIDI marker does not turn the track into an audio track: its note
    // is still kept.
    body.audioTrack (0, "x");
    const auto sequence = sequenceOf ({ TrackBody().bytes, body.bytes });
    ASSERT_EQ (sequence.tracks.size(), 1u);
    ASSERT_EQ (sequence.tracks[0].notes.size(), 1u);
    EXPECT_EQ (sequence.tracks[0].notes[0].length, 300);

    // Frames 0x0102030405 in five groups: 0x05 | 0x04 << 7 ... each byte below 0x80.
    TrackBody audio;
    audio.audioTrack (0, "Loop").mpc (0, 0x16, { 0x00, 0x40, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 1, 'L',
                                                 0x00, 0, 0, 0, 0, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0 });
    const auto withClip = sequenceOf ({ TrackBody().bytes, audio.bytes });
    ASSERT_EQ (withClip.tracks.size(), 1u);
    const auto& clip = withClip.tracks[0].audioClips.at (0);
    // The groups 0x40 and 0x01 give 64 + 128 = 192 pulses, two beats at the division of 96.
    EXPECT_EQ (clip.length, 0xC0u);
    EXPECT_EQ (clip.sampleStart, 0u);
    // Sums to 272679429. Five groups can carry 35 bits, hence the 64-bit operand for the highest
    // one.
    EXPECT_EQ (clip.sampleEnd, 0x05u | 0x04u << 7 | 0x03u << 14 | 0x02u << 21 | std::uint64_t (0x01) << 28);
}

TEST (MpcSequence, TempoSignatureAndLength)
{
    // Tempo is 60000000 divided by the microseconds per beat, rounded to two decimals: 470000
    // gives 127.6596 and so 127.66. The denominator is a power of two, so 3 means 8, while power 7
    // is refused. The first event of a kind decides: a tempo of 0 or a length without a count
    // leaves no value, even when a usable event follows. Only a later tempo or signature that
    // differs counts as a change.
    const struct
    {
        const char* what;
        TrackBody head;
        std::optional<double> tempo;
        std::optional<int> numerator, denominator, bars;
        bool tempoChanges, signatureChanges;
    } cases[] = {
        { "120 BPM, 4/4, 2 bars", TrackBody().tempo (0, 500000).signature (0, 4, 2).bars (0, 2), 120.0, 4, 4, 2, false, false },
        { "100 BPM, a second equal tempo", TrackBody().tempo (0, 600000).tempo (10, 600000), 100.0, {}, {}, {}, false, false },
        { "two decimals", TrackBody().tempo (0, 470000), 127.66, {}, {}, {}, false, false },
        { "tempo 0, then another", TrackBody().tempo (0, 0).tempo (1, 500000), {}, {}, {}, {}, true, false },
        { "6/8 and a changed signature", TrackBody().signature (0, 6, 3).signature (9, 3, 2), {}, 6, 8, {}, false, true },
        { "numerator 0", TrackBody().signature (0, 0, 2), {}, {}, {}, {}, false, false },
        { "power 7", TrackBody().signature (0, 4, 7), {}, {}, {}, {}, false, false },
        { "first length event without a count", TrackBody().mpc (0, 0x00, { 0x00, 0x00, 0x00 }).bars (0, 4), {}, {}, {}, {}, false, false },
        { "count with byte 5 set", TrackBody().mpc (0, 0x00, { 0x00, 0x04, 0x01 }), {}, {}, {}, {}, false, false },
    };
    for (const auto& c : cases)
    {
        const auto sequence = headOf (c.head);
        // The doubles are compared exactly, so the tempo must really be rounded and not merely lie
        // close to the expected number.
        EXPECT_EQ (sequence.tempo, c.tempo) << c.what;
        EXPECT_EQ (sequence.numerator, c.numerator) << c.what;
        EXPECT_EQ (sequence.denominator, c.denominator) << c.what;
        EXPECT_EQ (sequence.bars, c.bars) << c.what;
        EXPECT_EQ (sequence.lengthUnknown, ! c.bars) << c.what;
        EXPECT_EQ (sequence.tempoChanges, c.tempoChanges) << c.what;
        EXPECT_EQ (sequence.timeSignatureChanges, c.signatureChanges) << c.what;
    }
    // A file without any chunk is still read, and its length is unknown.
    EXPECT_TRUE (sequenceOf ({}).lengthUnknown);
}

TEST (MpcSequence, LengthInBeats)
{
    // Beats are quarter notes: bars * numerator * 4 / denominator. Four bars of 3/4 give 12, two
    // bars of 6/8 give 2 * 6 * 4 / 8 = 6. Without a denominator there is no length.
    mpc::Sequence s;
    s.bars = 4;
    s.numerator = 3;
    s.denominator = 4;
    EXPECT_EQ (mpc::lengthInBeats (s), 12.0);
    s.bars = 2;
    s.numerator = 6;
    s.denominator = 8;
    EXPECT_EQ (mpc::lengthInBeats (s), 6.0);
    s.denominator.reset();
    EXPECT_EQ (mpc::lengthInBeats (s), std::nullopt);
}

TEST (MpcSequence, TrackIdentityAndProgramName)
{
    TrackBody midi;
    // The explicit size of 10 carries the zero and the text after it into the event; the name has
    // to end at that zero.
    midi.name (0, std::string ("Drums\0junk", 10)).midiTrack (0, 7, "Kit").note (0, 36, 127, 10);
    TrackBody wrongLength;
    // The program name claims five characters and only three follow. That costs the name alone:
    // the marker still sets the track number to 3.
    wrongLength.midiTrack (0, 2).mpc (0, 0x10, { 0x00, 0x03, 0x7F, 0x40, 0x05, 'a', 'b', 'c' }).note (0, 36, 1, 1);
    TrackBody audio;
    audio.name (0, "ignored").audioTrack (0, "Vox").audioClip (0, "Vox", 192, 0, 48000);
    TrackBody empty;
    empty.name (0, "Nothing").midiTrack (0, 9);

    const auto sequence = sequenceOf ({ TrackBody().bytes, midi.bytes, wrongLength.bytes, audio.bytes, empty.bytes });
    ASSERT_EQ (sequence.tracks.size(), 3u) << "a track without notes or clips is dropped";
    const auto& drums = sequence.tracks[0];
    EXPECT_EQ (drums.trackKey, "midi_7");
    EXPECT_EQ (drums.name, "Drums");
    EXPECT_FALSE (drums.isAudio);
    EXPECT_EQ (drums.programName, "Kit");
    ASSERT_EQ (drums.notes.size(), 1u);
    EXPECT_EQ (drums.notes[0].key, 36);
    EXPECT_EQ (drums.notes[0].velocity, 127);
    EXPECT_EQ (drums.notes[0].length, 10);

    EXPECT_EQ (sequence.tracks[1].trackKey, "midi_3") << "the later marker replaces the earlier";
    EXPECT_EQ (sequence.tracks[1].programName, std::nullopt) << "a length that does not end with the data";
    EXPECT_EQ (sequence.tracks[1].name, "");

    const auto& vox = sequence.tracks[2];
    // An audio track takes both its key and its name from the marker, so the name event written
    // before it has no effect.
    EXPECT_EQ (vox.trackKey, "audio_Vox");
    EXPECT_EQ (vox.name, "Vox");
    EXPECT_TRUE (vox.isAudio);
    ASSERT_EQ (vox.audioClips.size(), 1u);
    EXPECT_EQ (vox.audioClips[0].name, "Vox");
    EXPECT_EQ (vox.audioClips[0].length, 192u);
    EXPECT_EQ (vox.audioClips[0].sampleEnd, 48000u);
}

TEST (MpcSequence, WhatCannotBeUsedIsCounted)
{
    auto longNote = TrackBody().midiTrack (0, 1);
    longNote.mpc (0, 0x11, Bytes (18, 0)); // 21 bytes
    longNote.mpc (0, 0x11, Bytes (16, 0)); // 19 bytes
    longNote.note (0, 60, 0, 48);          // velocity 0
    longNote.note (0, 60, 100, 0);         // length 0
    longNote.note (0, 60, 100, 48);
    // Controller, pressure and the MPC's own kind 0x14 events.
    longNote.raw (0, { 0xB0, 7, 100 }).raw (0, { 0xD0, 5 }).raw (0, { 0xA0, 60, 5 }).mpc (0, 0x14, { 0 });
    // An audio clip on a MIDI track, even with an audio marker too.
    longNote.audioTrack (0, "x").audioClip (0, "x", 192, 0, 48000);

    auto noMarker = TrackBody().note (0, 60, 100, 48);
    auto badClips = TrackBody().audioTrack (0, "A");
    badClips.mpc (0, 0x16, Bytes (11, 0));                      // shorter than 15
    badClips.audioClip (0, "", 192, 0, 48000);                  // no name length
    badClips.mpc (0, 0x16, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 'a' }); // name longer than the event allows

    const auto sequence = sequenceOf ({ TrackBody().raw (0, { 0xB0, 1, 1 }).bytes, longNote.bytes, noMarker.bytes, badClips.bytes });
    // The two notes of wrong size, those with velocity 0 and length 0, and the one note of the
    // track without a marker.
    EXPECT_EQ (sequence.unreadableNotes, 5u);
    // One clip on the MIDI track and the three malformed ones. Since none of those three is kept,
    // their track has no content and is dropped.
    EXPECT_EQ (sequence.unreadableAudioClips, 4u);
    EXPECT_EQ (sequence.otherEvents, 4u) << "channel events of the head chunk are not counted";
    // The pressure events 0xD0 and 0xA0 are taken out of the four, leaving the controller and the
    // kind 0x14 event.
    EXPECT_EQ (sequence.otherEventsBesidesPressure, 2u);
    ASSERT_EQ (sequence.tracks.size(), 1u);
    EXPECT_EQ (sequence.tracks[0].notes.size(), 1u);
}

TEST (MpcSequence, FramesAreLeftOutUnlessTheLastThreeBytesAreZero)
{
    auto audio = TrackBody().audioTrack (0, "A");
    // Nonzero data in the last byte makes both frame numbers unusable, although their own bytes
    // are well formed. The clip is kept.
    audio.mpc (0, 0x16, { 0x00, 0x40, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 1, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 });
    // A byte of 0x80 is not a 7-bit group. It spoils only the number it belongs to: the length and
    // the start are lost, while the end frame is still read as 1.
    audio.mpc (0, 0x16, { 0x00, 0x80, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 1, 'A', 0x80, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 });
    const auto sequence = sequenceOf ({ TrackBody().bytes, audio.bytes });
    ASSERT_EQ (sequence.tracks.size(), 1u);
    const auto& clips = sequence.tracks[0].audioClips;
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[0].sampleStart, std::nullopt);
    EXPECT_EQ (clips[0].sampleEnd, std::nullopt);
    EXPECT_EQ (clips[1].length, std::nullopt) << "a length byte of 0x80 is unusable";
    EXPECT_EQ (clips[1].sampleStart, std::nullopt);
    EXPECT_EQ (clips[1].sampleEnd, 1u);
}
} // namespace
