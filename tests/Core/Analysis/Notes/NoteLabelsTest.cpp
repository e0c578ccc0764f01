/*
 * Checks the labels that notes and names give a clip. noteJudge::measure reduces a note list to
 * metrics such as onsets, steps, overlaps and velocities, tuneScore and intervalVariety judge
 * those metrics, noteLabels turns notes into labels, and clipLabels merges these with labels from
 * clip, track and folder names. The tests follow that path with small hand-made clips, and also
 * feed the metrics in directly to reach orders and sizes that a normal clip would not give. Labels
 * are compared as ordered lists, so a change in their order fails too.
 */
#include "Core/Analysis/Notes/NoteJudge.h"
#include "Core/Analysis/Notes/NoteLabels.h"
#include "Core/Music/MidiValues.h"
#include "Core/Analysis/NoteFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace tonvik;
using tonvik::test::melodyOf;
using tonvik::test::usedNote;

namespace
{
    using Labels = std::vector<LabelFound>;
    constexpr std::int64_t beat = 960;
    const std::string equalVelocity = "0.787";

    // Gives each label the source "notes", which is what noteLabels reports; the order of the
    // arguments is the order expected.
    Labels fromNotes (std::initializer_list<const char*> labels)
    {
        Labels result;
        for (auto l : labels)
            result.push_back ({ l, "notes" });
        return result;
    }

    // Two bars of eighth-note hats, kick on 1 and 3, snare on 2 and 4, never kick with snare.
    std::vector<UsedNote> grooveOnChannel0()
    {
        std::vector<UsedNote> notes;
        // Sixteen eighths of 480 ticks fill eight beats, so a hat falls on each beat together with
        // the kick or snare below. Those coinciding hits are what pitchesInTurn lacks.
        for (std::int64_t eighth = 0; eighth < 16; ++eighth)
            notes.push_back (usedNote (eighth * beat / 2, 42, 240));
        for (std::int64_t b = 0; b < 8; ++b)
            notes.push_back (usedNote (b * beat, b % 2 == 0 ? 36 : 38, 240));
        return notes;
    }

    // The same pitches one after another, never two at once.
    std::vector<UsedNote> pitchesInTurn()
    {
        std::vector<UsedNote> notes;
        // The hits are 480 ticks apart and last 240, so a gap follows each one. The pitches are
        // those of the groove, but played in turn they earn no drums label.
        const std::int32_t cycle[] = { 36, 42, 38, 42 };
        for (std::int64_t i = 0; i < 24; ++i)
            notes.push_back (usedNote (i * beat / 2, cycle[i % 4], 240));
        return notes;
    }

    std::vector<UsedNote> heldChords()
    {
        const std::vector<std::vector<std::int32_t>> chords { { 60, 64, 67 }, { 60, 65, 69 }, { 62, 67, 71 }, { 64, 67, 72 } };
        std::vector<UsedNote> notes;
        // Each chord lasts four beats and the next starts as it ends, so there is neither silence
        // nor overlap between chords.
        for (std::size_t i = 0; i < chords.size(); ++i)
            for (auto p : chords[i])
                notes.push_back (usedNote (static_cast<std::int64_t> (i) * 4 * beat, p, 4 * beat, 0, equalVelocity));
        return notes;
    }

    std::vector<UsedNote> plucks()
    {
        std::vector<UsedNote> notes;
        const std::int32_t pitches[] = { 60, 64, 67, 71, 62, 65, 69, 72, 74, 60 };
        // A note sounds for 96 of the 960 ticks up to the next, so nine tenths of each beat are
        // silent.
        for (std::int64_t i = 0; i < 10; ++i)
            notes.push_back (usedNote (i * beat, pitches[i], beat / 10));
        return notes;
    }

    std::vector<UsedNote> onDrumChannel (std::initializer_list<std::int32_t> pitches)
    {
        std::vector<UsedNote> notes;
        std::int64_t t = 0;
        // The time is advanced before it is used, so the first note starts at tick 960, not 0.
        // Notes of 100 ticks never overlap, and repeated pitches are allowed.
        for (auto p : pitches)
            notes.push_back (usedNote (t += beat, p, 100, 9));
        return notes;
    }
} // namespace

TEST (NoteLabels, WhatTheNotesSay)
{
    auto bassLine = melodyOf ({ 36, 38, 40, 41, 43, 45, 47, 45 }, beat / 2, equalVelocity);
    auto bassLineOneWithoutVelocity = bassLine;
    // A single missing velocity leaves the whole clip without velocities, and the table below
    // expects the bass label to go with them.
    bassLineOneWithoutVelocity[3].vel.reset();

    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        Labels labels;
    };

    // The drum channel decides by itself: one note on it is enough, and a scale that would
    // otherwise pass for a tune is labelled drums and nothing else. Silent notes are ignored even
    // there. Two labels can stand together, as pad and chords do.
    const Case cases[] = {
        { "no notes", {}, {} },
        { "only silent notes", { usedNote (0, 60, 0), usedNote (0, 64, 0, 9) }, {} },
        { "one note on the drum channel", { usedNote (0, 60, 100, 9) }, fromNotes ({ "drums" }) },
        { "one note elsewhere", { usedNote (0, 60, 100, 1) }, {} },
        { "drum channel stands alone", onDrumChannel ({ 60, 62, 64, 65, 67, 69, 71, 72 }), fromNotes ({ "drums" }) },
        { "a groove off the drum channel", grooveOnChannel0(), fromNotes ({ "drums" }) },
        { "the same pitches in turn", pitchesInTurn(), {} },
        { "low even line", bassLine, fromNotes ({ "bass" }) },
        { "low line, one velocity missing", bassLineOneWithoutVelocity, {} },
        { "stepwise tune", melodyOf ({ 60, 62, 64, 65, 67, 65, 64, 62 }, beat), fromNotes ({ "melody" }) },
        { "wide rising line", melodyOf ({ 48, 55, 62, 69, 76 }, beat), fromNotes ({ "melody" }) },
        { "held chords", heldChords(), fromNotes ({ "pad", "chords" }) },
        { "short varied notes", plucks(), fromNotes ({ "pluck", "melody" }) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (noteLabels (c.notes), c.labels) << c.what;
}

TEST (NoteLabels, TuneScoreOfAStepwiseMelody)
{
    // Density 1.0, pitch 1.0, one note per slot 1.0, four distinct steps 0.6.
    const auto m = noteJudge::measure (melodyOf ({ 60, 62, 64, 65, 67, 65, 64, 62 }, beat));
    EXPECT_DOUBLE_EQ (noteJudge::tuneScore (m), 3.6);
}

TEST (NoteLabels, MeasuresOverlapsAndGaps)
{
    // 0-2 beats one note, 1-3 a second, 3-4 silence, 4-5 a third; back-to-back ends never overlap.
    const auto m = noteJudge::measure ({ usedNote (4 * beat, 50, beat), usedNote (beat, 62, 2 * beat),
                                         usedNote (0, 60, 2 * beat), usedNote (0, 70, 0) });
    EXPECT_EQ (m.count, 3);
    EXPECT_EQ (m.pitches, (std::vector<std::int32_t> { 60, 62, 50 }));
    EXPECT_EQ (m.intervals, (std::vector<std::int32_t> { 2, -12 }));
    // Voice time adds up the lengths, 2 + 2 + 1 = 5, while sounding time counts the overlap from
    // beat 1 to 2 once, giving 4. Sounding and silent time together make the span, 4 + 1 = 5.
    EXPECT_DOUBLE_EQ (m.voiceBeats, 5.0);
    EXPECT_DOUBLE_EQ (m.soundingBeats, 4.0);
    EXPECT_DOUBLE_EQ (m.chordBeats, 1.0);
    EXPECT_DOUBLE_EQ (m.silentBeats, 1.0);
    EXPECT_DOUBLE_EQ (m.spanBeats, 5.0);
    EXPECT_FALSE (m.velocities.has_value());
    EXPECT_FALSE (m.allDrumChannel);

    const auto touching = noteJudge::measure (melodyOf ({ 60, 62 }, beat));
    EXPECT_DOUBLE_EQ (touching.chordBeats, 0.0);
    EXPECT_DOUBLE_EQ (touching.silentBeats, 0.0);
}

TEST (NoteLabels, VelocitiesReadAlikeInEveryFormAndOrder)
{
    // Notes one beat apart, so that measure keeps their order; each velocity is read on its own
    // as the expectation.
    const auto notesWith = [] (std::vector<std::optional<NoteValue>> velocities)
    {
        std::vector<UsedNote> notes;
        for (std::size_t i = 0; i < velocities.size(); ++i)
        {
            auto note = usedNote (static_cast<std::int64_t> (i) * beat, 60, beat / 2);
            note.vel = std::move (velocities[i]);
            notes.push_back (std::move (note));
        }
        return notes;
    };
    const auto eachAlone = [] (const std::vector<UsedNote>& notes)
    {
        // Starts as a present but empty list, since an absent one means that some velocity could
        // not be read. One such velocity discards the whole list.
        std::optional<std::vector<std::int32_t>> midi (std::in_place);
        for (const auto& note : notes)
        {
            const auto v = noteVelocityToMidi (note.vel);
            if (! v.known)
                return std::optional<std::vector<std::int32_t>>();
            midi->push_back (v.value);
        }
        return midi;
    };

    std::vector<std::optional<NoteValue>> manyTexts;
    // These are 2000 different texts, from 0e-4 to 1999e-4, gone through two and a half times, so
    // early texts come back after many others have been read.
    for (int i = 0; i < 5000; ++i)
        manyTexts.emplace_back (NoteValue (std::to_string (i % 2000) + "e-4"));

    // Longer than a value holds inside itself: its copies share one block.
    const NoteValue longText ("0.750000000000000000001");

    struct Case
    {
        const char* what;
        std::vector<std::optional<NoteValue>> velocities;
    };
    // The order of the cases matters: "loud" is first read between two good texts and then alone,
    // so a remembered failure has to stay a failure in the next clip. Numbers mixed in between
    // equal texts check that a velocity is not simply taken over from the note before.
    const Case cases[] = {
        { "one text throughout", { NoteValue ("0.5"), NoteValue ("0.5"), NoteValue ("0.5") } },
        { "texts and numbers of one value", { NoteValue ("0.5"), NoteValue::ofNumber (0.5), NoteValue ("0.50"),
                                              NoteValue::ofNumber (0.5, NoteValueForm::positional), NoteValue ("0.5") } },
        { "numbers in turn", { NoteValue::ofNumber (0.25), NoteValue::ofNumber (0.25), NoteValue::ofNumber (1),
                               NoteValue::ofWhole (1), NoteValue::ofWhole (0), NoteValue::ofNumber (-0.0) } },
        { "a text that reads as no number", { NoteValue ("0.5"), NoteValue ("loud"), NoteValue ("0.5") } },
        { "the same text again, in another clip", { NoteValue ("loud") } },
        { "a number out of range after a text", { NoteValue ("0.5"), NoteValue::ofNumber (1.5) } },
        { "one velocity missing", { NoteValue::ofNumber (0.5), std::nullopt, NoteValue::ofNumber (0.5) } },
        { "copies of a long text between numbers", { longText, longText, NoteValue::ofNumber (0.25), longText, NoteValue ("0.25") } },
        { "more texts than a thread keeps", manyTexts },
    };

    for (const auto& c : cases)
    {
        const auto notes = notesWith (c.velocities);
        const auto expected = eachAlone (notes);
        // Twice: the second time, every text has been seen before.
        EXPECT_EQ (noteJudge::measure (notes).velocities, expected) << c.what;
        EXPECT_EQ (noteJudge::measure (notes).velocities, expected) << c.what << ", again";
    }
}

TEST (NoteLabels, CountsHoldForAnyPitchesAndOnsetOrder)
{
    // Steps far beyond a MIDI range, as a note list from outside may hold them.
    const std::pair<std::vector<std::int32_t>, bool> varieties[] = {
        { { 1, 2, 3, 4 }, true },
        { { 1000, 2000, 3000, 7 }, true },
        { { 1000, -1000, 1000, -1000, 7, 12 }, false },
        { { 300, -300, 301, 302 }, false },
        { { -2000000000, 2000000001, 5, 6 }, true },
        { { -2000000000, 2000000000, 5, 6 }, false },
    };
    for (const auto& [intervals, varied] : varieties)
        EXPECT_EQ (noteJudge::intervalVariety (intervals), varied) << intervals.front() << ", " << intervals[1];

    // The tune score counts distinct steps and eighth-note slots the same whatever their size
    // and whatever order the onsets come in.
    auto small = noteJudge::measure (melodyOf ({ 60, 62, 64, 65, 67, 65, 64, 62 }, beat));
    auto large = small;
    // A common factor keeps distinct steps distinct, so the score must not move.
    for (auto& step : large.intervals)
        step *= 1000;
    EXPECT_DOUBLE_EQ (noteJudge::tuneScore (large), noteJudge::tuneScore (small));
    auto shuffled = small;
    std::reverse (shuffled.onsets.begin(), shuffled.onsets.end());
    EXPECT_DOUBLE_EQ (noteJudge::tuneScore (shuffled), noteJudge::tuneScore (small));

    // Onsets out of order inside one eighth-note slot, before and after tick 0: the span runs
    // from the earliest to the latest, which puts the density just under one a beat (0.5), with
    // one note a slot (1.0), pitch 60 (1.0) and one step size (0).
    const std::vector<std::pair<std::int64_t, std::int32_t>> onsetLists[] = {
        { { 0, 60 }, { 960, 60 }, { 3850, 60 }, { 3840, 60 } },
        { { -10, 60 }, { -20, 60 }, { 960, 60 }, { 3830, 60 } },
    };
    // Both spans are 3850 ticks, so the density is 4 / (3850 / 960) = 0.997. Taking the first and
    // last entries as listed would give 3840 in either list and a density of exactly 1, which
    // scores higher.
    for (const auto& onsets : onsetLists)
    {
        noteJudge::Metrics m;
        m.count = 4;
        m.pitchSum = 240;
        m.onsets = onsets;
        m.intervals = { 2, 2, 2 };
        EXPECT_DOUBLE_EQ (noteJudge::tuneScore (m), 2.5) << onsets.front().first;
    }

    // A wide rising line far above the MIDI range still has its five distinct pitches.
    EXPECT_EQ (noteLabels (melodyOf ({ 1000, 1300, 1600, 1900, 2200 }, beat)), fromNotes ({ "melody" }));
}

TEST (NoteLabels, ClipLabelsMergeNamesAndNotes)
{
    const auto drums = onDrumChannel ({ 38, 100, 36, 38, 42 });
    const auto bassLine = melodyOf ({ 36, 38, 40, 41, 43, 45, 47, 45 }, beat / 2, equalVelocity);
    const auto chords = heldChords();
    // Every part but the percussion many times over; the one percussion note is silent.
    auto kit = onDrumChannel ({ 49, 45, 42, 38, 36, 49, 45, 42, 38, 36, 54, 36 });
    // Entry 10 is pitch 54, the only percussion note; with no duration it must not bring in a
    // percussion label.
    kit[10].duration = 0;

    struct Case
    {
        const char* what;
        // A null pointer stands for a clip without a note list. The others point to the lists
        // above, which outlive the table.
        const std::vector<UsedNote>* notes;
        ClipNames names;
        Labels labels;
    };

    // Labels from two sources are not treated alike. Bass by name and by notes is listed twice,
    // but drums by name replaces drums by notes. Parts read from the key layout come once each in
    // a fixed order, not in the order played, and pitch 100 adds none. The merged order is
    // clipLabels' own: chords stands before pad here, while noteLabels gives pad first.
    const Case cases[] = {
        { "no note list: names alone", nullptr, { "Bass", "", {} }, { { "bass", "clip_name" } } },
        { "drums by notes, parts by layout", &drums, { "", "", {} },
          { { "drums", "notes" }, { "kick", "key_layout" }, { "snare", "key_layout" }, { "hihat", "key_layout" } } },
        { "drums named and played", &drums, { "", "Drums", {} },
          { { "drums", "track_name" }, { "kick", "key_layout" }, { "snare", "key_layout" }, { "hihat", "key_layout" } } },
        { "each part of the layout once, silent notes left out", &kit, { "", "", {} },
          { { "drums", "notes" }, { "kick", "key_layout" }, { "snare", "key_layout" }, { "hihat", "key_layout" },
            { "tom", "key_layout" }, { "cymbal", "key_layout" } } },
        { "a named part keeps the layout out", &drums, { "BD", "", {} },
          { { "drums", "clip_name" }, { "kick", "clip_name" } } },
        { "percussion named", &drums, { "Conga", "", {} },
          { { "percussion", "clip_name" }, { "perc", "clip_name" } } },
        { "bass twice", &bassLine, { "Bass", "", {} }, { { "bass", "clip_name" }, { "bass", "notes" } } },
        { "folder names count last", &chords, { "", "", { "Keys" } },
          { { "keys", "folder_name" }, { "chords", "notes" }, { "pad", "notes" } } },
        { "more names than fit on the stack", nullptr, { "", "", { "", "", "", "", "", "", "", "Keys" } },
          { { "keys", "folder_name" } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clipLabels (c.notes, c.names), c.labels) << c.what;
}
