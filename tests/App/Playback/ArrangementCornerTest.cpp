/*
 * Checks the texts of the arrangement's playback corner: clock, tempo line, tooltip, failure
 * reason, silent clip note and instrument label. The functions are called with plain values and
 * need no window or audio device. Most tests walk a table of cases and print the inputs on a
 * failure, so a broken row can be told from its neighbours.
 */
#include "App/Playback/ArrangementCorner.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace ArrangementCorner;

// These three lines are shared by the tempo tests and by the note tests, where the same text is
// passed in as the last line.
const juce::String defaulted = "Tempo unknown. Playing at 120 BPM";
const juce::String varies = "The project tempo varies. Playing at the starting tempo";
const juce::String variesDefaulted
    = "The project tempo varies and the starting tempo is unknown. Playing at 120 beats per minute";
} // namespace

// Seconds are cut, not rounded: 59.9 stays "0:59" and 3599.5 stays "59:59". Minutes get a leading
// zero only after an hour: 3725 is 3600 + 2 * 60 + 5 and gives "1:02:05". Negative, NaN and
// infinite times show "0:00".
TEST (ArrangementCorner, ClockTextsCountWholeSecondsAndShowHoursFromTheFirstHour)
{
    const std::pair<double, const char*> cases[] = {
        { 0.0, "0:00" },
        { 1.0, "0:01" },
        { 59.9, "0:59" },
        { 65.0, "1:05" },
        { 3599.5, "59:59" },
        { 3600.0, "1:00:00" },
        { 3725.0, "1:02:05" },
        { 36000.0, "10:00:00" },
        { -3.0, "0:00" },
        { std::numeric_limits<double>::quiet_NaN(), "0:00" },
        { std::numeric_limits<double>::infinity(), "0:00" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (clockText (seconds), text) << seconds;
}

TEST (ArrangementCorner, TheTempoLineNamesTheFallbackThatPlays)
{
    struct Case
    {
        bool automated, mapValid, tempoDefaulted;
        juce::String line;
    };
    // The tempo map matters only for automated tempo: without automation an invalid map gives no
    // line. With automation and an invalid map the line says the tempo varies, and a defaulted
    // tempo adds that the starting tempo is unknown.
    const Case cases[] = {
        { false, false, false, {} },
        { false, true, false, {} },
        { true, true, false, {} },
        { false, false, true, defaulted },
        { true, true, true, defaulted },
        { true, false, false, varies },
        { true, false, true, variesDefaulted },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tempoLine (c.automated, c.mapValid, c.tempoDefaulted), c.line)
            << c.automated << c.mapValid << c.tempoDefaulted;

    const juce::String preview = "Preview of the arrangement: no plugins, no mix. Right click to choose a master.";
    EXPECT_EQ (previewTooltip ({}), preview);
    // The tempo line goes on a line of its own; an empty one leaves no trailing line break.
    EXPECT_EQ (previewTooltip (varies), preview + "\n" + varies);
}

TEST (ArrangementCorner, FailureCodesGiveTheirReasonUnderTheHeadLine)
{
    const std::pair<const char*, juce::String> cases[] = {
        { "memory_budget", "This arrangement is too large to play" },
        { "audio_device_required", "An audio device is needed to play the arrangement" },
        { "midi_output_unavailable", "The MIDI output cannot be opened" },
        { "nothing_to_play", "Nothing to play in this arrangement" },
    };
    for (const auto& [code, reason] : cases)
        EXPECT_EQ (failureNote (code), "Arrangement cannot play\n" + reason) << code;

    // A code without a reason of its own, or a free text from a device, gives the head line alone
    // and is not shown to the user.
    EXPECT_EQ (failureNote ("query_failed"), "Arrangement cannot play") << "not the head line twice";
    EXPECT_EQ (failureNote ("Device went away"), "Arrangement cannot play");
}

TEST (ArrangementCorner, TheNoteCountsTheSilentClipsThenEachReasonInItsOrder)
{
    Silence two;
    // Two failures count as silent while the guessed position gets a line but stays out of the
    // total, so the head says 2 and not 3.
    two.audioFailures = 2;
    two.counters.audioGuessedPosition = 1;
    EXPECT_EQ (silentClips (two), 2) << "a guessed position still sounds";
    EXPECT_EQ (note (two, {}), "2 clips silent\nAudio with a guessed position: 1\nAudio file missing or unreadable: 2");

    // Each counter has a different value, so a swapped line would show. All nine add up to 45;
    // without the 6 guessed positions 39 clips are silent. Unknown timing and missing audio share
    // one line, 7 + 8 = 15.
    Silence all;
    all.counters.unreadablePositions = 1;
    all.counters.unknownNotes = 2;
    all.counters.audioDuringTempoChanges = 3;
    all.counters.audioStretchedTooFar = 4;
    all.tooManyStretched = 5;
    all.counters.audioGuessedPosition = 6;
    all.counters.audioUnknownTiming = 7;
    all.counters.audioMissing = 8;
    all.audioFailures = 9;
    EXPECT_EQ (silentClips (all), 1 + 2 + 3 + 4 + 5 + 7 + 8 + 9);
    EXPECT_EQ (note (all, varies), "39 clips silent\n"
                                   "Position not readable: 1\n"
                                   "Notes unknown: 2\n"
                                   "Audio during tempo changes: 3\n"
                                   "Audio stretched too far: 4\n"
                                   "Too many stretched clips at once: 5\n"
                                   "Audio with a guessed position: 6\n"
                                   "Audio with unknown timing: 15\n"
                                   "Audio file missing or unreadable: 9\n"
                                       + varies);

    Silence one;
    // Also pins the singular "clip", and that audioMissing is listed under unknown timing while
    // audioFailures has the line about unreadable files.
    one.counters.audioMissing = 1;
    EXPECT_EQ (note (one, {}), "1 clip silent\nAudio with unknown timing: 1");
    EXPECT_EQ (note ({}, defaulted), defaulted) << "only the tempo";
    EXPECT_EQ (note ({}, {}), "");
}

TEST (ArrangementCorner, AutoLabelsNameWhatTheGuessPlays)
{
    struct Case
    {
        std::int32_t kind, program;
        juce::String label, tooltip;
    };
    // For kind 1 the program is a General MIDI number counted from 0, so 33 is the fingered bass
    // and 0 the grand piano. 128 and -1 lie outside 0 to 127 and fall back to a bare "Auto"
    // without a tooltip, as kind 0 does. Kinds 2 and 3 have fixed labels.
    const Case cases[] = {
        { 1, 33, "Electric Bass (finger)", "Auto: Electric Bass (finger), chosen from the track name and notes" },
        { 1, 0, "Acoustic Grand Piano", "Auto: Acoustic Grand Piano, chosen from the track name and notes" },
        { 2, 0, "Drums", "Auto: Drums, chosen from the track name and notes" },
        { 3, 0, "Mixed", "Auto: several instruments, chosen from the track name and notes" },
        { 0, 0, "Auto", {} },
        { 1, 128, "Auto", {} },
        { 1, -1, "Auto", {} },
    };
    for (const auto& c : cases)
    {
        const auto [label, tooltip] = autoLabel ({ c.kind, c.program });
        EXPECT_EQ (label, c.label) << c.kind << " " << c.program;
        EXPECT_EQ (tooltip, c.tooltip) << c.kind << " " << c.program;
    }
}
