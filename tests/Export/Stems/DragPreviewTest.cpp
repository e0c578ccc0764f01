/*
 * Builds previews from WAV files, from MIDI files and from notes in memory, and checks the title,
 * badge, detail line and note rectangles of each. silentWav and midiFile write the input files,
 * with freshFile supplying their paths. Content that cannot be read leaves the detail empty but
 * keeps the name and format. Note positions and widths are fractions of the clip length.
 */
#include "Support/TestSupport.h"

#include "Export/Stems/DragPreview.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
juce::File freshFile (const char* name)
{
    return juce::File (tonvik::test::freshFolder ("preview").string()).getChildFile (name);
}

juce::File silentWav (double rate, int bits, double seconds)
{
    const auto file = freshFile ("take.wav");
    juce::WavAudioFormat wav;
    // The writer owns the released stream from here on. It completes the WAV header when it is
    // destroyed at the end of this function, so the file must not be read before that.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), rate, 1, bits, {}, 0));
    juce::AudioBuffer<float> buffer (1, (int) std::round (rate * seconds));
    buffer.clear();
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}

/** A MIDI file of one track, with the given tempo events and note events (tick, on, pitch). */
juce::File midiFile (int ticksPerQuarter, std::vector<double> bpms, std::vector<std::tuple<int, bool, int>> notes,
                     int channel = 1)
{
    juce::MidiMessageSequence track;
    // One tempo every four beats.
    for (size_t i = 0; i < bpms.size(); ++i)
        track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::round (60000000.0 / bpms[i])),
                        (double) (i * 4 * (size_t) ticksPerQuarter));
    for (const auto& [tick, on, pitch] : notes)
        track.addEvent (on ? juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) 127)
                           : juce::MidiMessage::noteOff (channel, pitch),
                        tick);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (track);
    const auto file = freshFile ("clip.mid");
    juce::FileOutputStream out (file);
    midi.writeTo (out, 1);
    return file;
}
} // namespace

// The second argument of numberText is the number of decimals. A decimal that is zero is left off,
// so 2.0 reads 2, while the zeros of 120 and 800 stay.
TEST (DragPreview, FormatsAndNumberTexts)
{
    EXPECT_EQ (DragPreview::formatForFile (juce::File ("/a/b.mid")), "MIDI");
    EXPECT_EQ (DragPreview::formatForFile (juce::File ("/a/b.Wav")), "WAV");
    EXPECT_EQ (DragPreview::formatForFile (juce::File ("/a/b")), "");
    EXPECT_EQ (DragPreview::numberText (2.0, 1), "2");
    EXPECT_EQ (DragPreview::numberText (2.5, 1), "2.5");
    EXPECT_EQ (DragPreview::numberText (120.0, 1), "120");
    EXPECT_EQ (DragPreview::numberText (800.0, 0), "800");
}

TEST (DragPreview, AnAudioFileShowsDurationRateAndDepth)
{
    struct Case
    {
        double rate;
        int bits;
        double seconds;
        const char* detail;
    };
    // Rates such as 44100 are shown in kHz, while 800 keeps its plain Hz.
    const Case cases[] = {
        { 44100.0, 24, 2.5, "2.5 s  44.1 kHz  24 bit" },
        { 48000.0, 16, 1.0, "1 s  48 kHz  16 bit" },
        { 800.0, 16, 2.0, "2 s  800 Hz  16 bit" },
    };
    for (const auto& c : cases)
    {
        // The wave is handed in as pairs of lowest and highest value and not computed from the
        // file: one pair goes in and one comes out, although the file is silent.
        const auto preview = DragPreview::fromFile (silentWav (c.rate, c.bits, c.seconds), { { -0.5f, 0.5f } });
        EXPECT_EQ (preview.title, "take.wav");
        EXPECT_EQ (preview.badge, "WAV");
        EXPECT_EQ (preview.detail, c.detail);
        EXPECT_EQ (preview.wave.size(), 1u);
        EXPECT_TRUE (preview.notes.notes.empty());
    }

    const auto notAudio = freshFile ("noise.wav");
    notAudio.replaceWithText ("not a wave file");
    EXPECT_EQ (DragPreview::fromFile (notAudio, {}).detail, "");
}

TEST (DragPreview, AMidiFileShowsItsNotesItsOneTempoAndItsDuration)
{
    // 8 beats at 120 BPM: 4 seconds.
    auto preview = DragPreview::fromFile (midiFile (480, { 120.0 }, { { 0, true, 60 }, { 3840, false, 60 } }), {});
    EXPECT_EQ (preview.badge, "MIDI");
    EXPECT_EQ (preview.detail, "120 BPM  4 s");
    ASSERT_EQ (preview.notes.notes.size(), 1u);
    // A single pitch still gets twelve rows.
    EXPECT_EQ (preview.notes.pitchRows, 12);

    // Four beats at 120 take 2 seconds and four at 60 take 4. Neither tempo holds for the whole
    // clip, so no BPM is shown.
    preview = DragPreview::fromFile (midiFile (480, { 120.0, 60.0 }, { { 0, true, 60 }, { 3840, false, 60 } }), {});
    EXPECT_EQ (preview.detail, "6 s") << "two tempo events: only the duration, 4 beats at 120 and 4 at 60";

    // Without a tempo the ticks cannot be turned into seconds, so the duration goes missing too.
    preview = DragPreview::fromFile (midiFile (480, {}, { { 0, true, 60 }, { 3840, false, 60 } }), {});
    EXPECT_EQ (preview.detail, "") << "no tempo event";
}

TEST (DragPreview, MidiNotesArePairedAt960PerQuarter)
{
    // 480 per quarter: a note from 480 to 960 spans 960 to 1920 of 1920, the clip's second half.
    auto preview = DragPreview::fromFile (midiFile (480, { 120.0 }, { { 480, true, 60 }, { 960, false, 60 } }), {});
    ASSERT_EQ (preview.notes.notes.size(), 1u);
    EXPECT_DOUBLE_EQ (preview.notes.notes[0].x, 0.5);
    EXPECT_DOUBLE_EQ (preview.notes.notes[0].width, 0.5);
    // One beat is 960 of the clip's 1920 ticks.
    ASSERT_TRUE (preview.notes.beatFraction);
    EXPECT_DOUBLE_EQ (*preview.notes.beatFraction, 0.5);

    // A re-struck note while the same note sounds leaves both out.
    preview = DragPreview::fromFile (
        midiFile (960, {}, { { 0, true, 60 }, { 480, true, 60 }, { 960, false, 60 }, { 0, true, 64 }, { 960, false, 64 } }), {});
    // The note that remains is pitch 64; the unclear pairing affects pitch 60 alone.
    EXPECT_EQ (preview.notes.notes.size(), 1u);

    // An end and a start of the same pitch at one tick pair as end and new start.
    preview = DragPreview::fromFile (
        midiFile (960, {}, { { 0, true, 60 }, { 960, true, 60 }, { 960, false, 60 }, { 1920, false, 60 } }), {});
    // At tick 960 the start is listed before the end, and both notes must still come out.
    EXPECT_EQ (preview.notes.notes.size(), 2u);
}

TEST (DragPreview, ATimecodeOrUnreadableMidiFileShowsOnlyItsNameAndFormat)
{
    juce::MidiFile midi;
    // Ticks here are 40ths of a frame at 25 frames per second, so they have no relation to beats.
    midi.setSmpteTimeFormat (25, 40);
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
    midi.addTrack (track);
    const auto file = freshFile ("timecode.mid");
    {
        // The inner scope closes the stream, so the data is on disk before the preview reads it.
        juce::FileOutputStream out (file);
        midi.writeTo (out, 1);
    }
    // freshFile only names a file, so the second one does not exist.
    for (const auto& f : { file, freshFile ("missing.mid") })
    {
        const auto preview = DragPreview::fromFile (f, {});
        EXPECT_EQ (preview.title, f.getFileName());
        EXPECT_EQ (preview.badge, "MIDI");
        EXPECT_EQ (preview.detail, "");
        EXPECT_TRUE (preview.notes.notes.empty());
    }
}

TEST (DragPreview, MidiDataShowsTempoAndDurationFromTheNotes)
{
    tonvik::UsedNote n;
    n.duration = 960;
    n.key = 60;
    // Nothing is written at this path; title and badge come from the name alone.
    const auto file = juce::File ("/clips/Riff.mid");
    auto preview = DragPreview::fromMidiData (file, { n }, 7680, 120.0);
    EXPECT_EQ (preview.title, "Riff.mid");
    EXPECT_EQ (preview.badge, "MIDI");
    // 7680 ticks are 8 beats at 960 per beat, which take 4 seconds at 120 bpm.
    EXPECT_EQ (preview.detail, "120 BPM  4 s");
    EXPECT_EQ (preview.notes.notes.size(), 1u);

    // A missing tempo and a tempo of zero have the same effect: no BPM and no duration.
    EXPECT_EQ (DragPreview::fromMidiData (file, { n }, 7680, std::nullopt).detail, "");
    EXPECT_EQ (DragPreview::fromMidiData (file, { n }, 7680, 0.0).detail, "");
    EXPECT_TRUE (DragPreview::fromMidiData (file, {}, 7680, 120.0).notes.notes.empty());
}
