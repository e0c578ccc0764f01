/*
 * Checks how a sample is judged a loop, a one-shot or neither. Evidence is tried in turn, and what
 * decides is named beside the form: a clear word in the file name comes before tempo and length,
 * and a short playing time before the folder names. formWord reads a single name, and fromWord
 * turns its finding into a form.
 */
#include "Core/Analysis/Sound/SampleForm.h"

#include <gtest/gtest.h>

using namespace tonvik;

TEST (SampleForm, EvidenceInItsOrder)
{
    struct Case
    {
        const char* path;
        std::optional<double> tempo, fileSeconds;
        bool analysed;
        // Once the sound is analysed, this replaces the file length; left empty, it gives no
        // length evidence even for a 0.5 s file.
        std::optional<double> audibleSeconds;
        SampleForm form;
    };

    const SampleForm none;
    // Beats are tempo * seconds / 60, four to a bar. 3.9 beats pass for 4 and 3.8 do not, yet 32.4
    // pass for 32, so the allowed error grows with the length. A loop word followed by a note with
    // its octave, as in "Loop C3", means a looped note: it ends the search, so neither the Loops
    // folder nor a length of 0.2 s counts any more.
    const Case cases[] = {
        { "Kick One Shot.wav", {}, {}, false, {}, { "oneshot", "file_name" } },
        { "Kick OneShot.wav", {}, {}, false, {}, { "oneshot", "file_name" } },
        { "Kick Shot.wav", {}, {}, false, {}, { "oneshot", "file_name" } },
        { "Snare Hit 120.wav", 120.0, 2.0, false, {}, { "loop", "tempo_length" } },
        { "Snare One Shot 120.wav", 120.0, 2.0, false, {}, { "oneshot", "file_name" } },
        { "Drum Loop One Shot.wav", {}, {}, false, {}, { "loop", "file_name" } },
        { "One Shot Drum Loop.wav", {}, {}, false, {}, { "loop", "file_name" } },
        { "Pad Loop C3.wav", {}, {}, false, {}, none },
        { "Loops/Pad Loop C3.wav", {}, 0.2, false, {}, none },
        { "Pad Loop C.wav", {}, {}, false, {}, { "loop", "file_name" } },
        { "Bell Loop Bb2.wav", {}, {}, false, {}, none },
        { "Groove.wav", 117.0, 2.0, false, {}, { "loop", "tempo_length" } },    // 3.9 beats
        { "Groove.wav", 114.0, 2.0, false, {}, none },                          // 3.8 beats
        { "Groove.wav", 57.0, 2.0, false, {}, none },                           // 1.9 beats: no whole bar
        { "Groove.wav", 120.0, 16.2, false, {}, { "loop", "tempo_length" } },   // 8.1 bars: 32.4 beats
        { "Groove.wav", {}, 0.5, false, {}, { "oneshot", "file_length" } },
        { "Groove.wav", {}, 0.5, true, 2.0, none },                             // the audible part decides
        { "Groove.wav", {}, 3.0, true, 0.4, { "oneshot", "audible_length" } },
        { "Groove.wav", {}, 0.5, true, {}, none },
        { "One Shots/Kick.wav", {}, 0.4, false, {}, { "oneshot", "file_length" } },
        { "One Shots/Kick.wav", {}, 3.0, false, {}, { "oneshot", "folder_path" } },
        { "Loops/Bass/Groove.wav", {}, 3.0, false, {}, { "loop", "folder_path" } },
        { "Loops/Loop A3/Groove.wav", {}, 3.0, false, {}, none },               // a looped-note folder ends the search
        { "Hits//Groove.wav", {}, 3.0, false, {}, { "oneshot", "folder_path" } },
        { ".wav", {}, {}, false, {}, none },
        { "", {}, {}, false, {}, none },
    };

    for (const auto& c : cases)
    {
        SampleFormInput input;
        input.path = c.path;
        input.nameTempo = c.tempo;
        input.fileSeconds = c.fileSeconds;
        input.soundAnalysed = c.analysed;
        input.audibleSeconds = c.audibleSeconds;
        EXPECT_EQ (sampleForm (input), c.form)
            << c.path << " tempo " << c.tempo.value_or (0) << " seconds " << c.fileSeconds.value_or (0);
    }
}

TEST (SampleForm, WordsOfOneName)
{
    using Word = SampleForm::Word;
    // A single "hit" is weak evidence: in the table above, a fitting tempo and length turn "Snare
    // Hit 120" into a loop.
    EXPECT_EQ (formWord ("hit"), Word::maybeOneShot);
    EXPECT_EQ (formWord ("Hit Hits"), Word::oneShot);
    EXPECT_EQ (formWord ("Shots Loop"), Word::loop);
    // The word may end a longer one, as here, but "Looped" below does not count.
    EXPECT_EQ (formWord ("drumloops"), Word::loop);
    EXPECT_EQ (formWord ("Loop Cs4"), Word::loopedNote);
    EXPECT_EQ (formWord ("Loop C 4"), Word::loopedNote);
    EXPECT_EQ (formWord ("Loop C12"), Word::loop); // "12" is no octave digit
    EXPECT_EQ (formWord ("Looped"), Word::none);
    // A looped note gives the empty form without a source, the same as no evidence.
    EXPECT_EQ (fromWord (Word::loopedNote, "file_name"), SampleForm {});
    EXPECT_EQ (fromWord (Word::maybeOneShot, "folder_path"), (SampleForm { "oneshot", "folder_path" }));
}
