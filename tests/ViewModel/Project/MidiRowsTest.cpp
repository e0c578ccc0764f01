/*
 * Checks how a stored clip becomes the texts, tooltips, numbers and flags of its row in the clip
 * list. The tests start from pageRows, put clips built by libraryClip into clipLibrary, change the
 * fields they are about and send the rows through a new ProjectViewModel by way of rowsOf, so no
 * state passes from one test to the next. Lengths are in ticks, 960 to a beat and 3840 to a bar. A
 * tooltip often repeats the cell's text and gives its source, or the reason for a missing value,
 * on the next line.
 */
#include "ViewModel/PageRows.h"

#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Builds a clip with its length, key, fingerprint and notes all present, so a test only replaces
// what it is about. The track id is 100 + id, which puts clip 1 on track 101 and makes a mix-up of
// the two ids visible. Position 2 counts from zero and leads to the made-up name "Track 3".
TonvikQueries::ClipLibraryRow libraryClip (std::int64_t id, std::optional<std::string> name, std::optional<std::string> trackName,
                                           std::int64_t length, std::vector<tonvik::UsedNote> notes)
{
    TonvikQueries::ClipLibraryRow row;
    row.clipId = id;
    row.trackId = 100 + id;
    row.trackPosition = 2;
    row.name = std::move (name);
    row.trackName = std::move (trackName);
    row.time = "0";
    row.timeUnit = "beats";
    row.usedTicks = tonvik::Value<std::int64_t>::of (length, tonvik::Origin::computed);
    // The size has to be read before the notes are moved into usedNotes below; after the move the
    // vector may be empty.
    row.noteCount = tonvik::Value<std::int64_t>::of ((std::int64_t) notes.size(), tonvik::Origin::computed);
    row.key = tonvik::Value<std::string>::of ("A minor", tonvik::Origin::computed);
    row.fingerprint = tonvik::Value<std::string>::of ("abc", tonvik::Origin::computed);
    row.pictureReason = "";
    row.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (notes), tonvik::Origin::computed);
    return row;
}

// Returns the rows by value, as the model that made them ends with this call. Every call builds a
// new model, so a test can change its rows and call again without anything left over from the last
// result.
std::vector<ClipRowView> rowsOf (const TonvikQueries::ProjectViewRows& rows)
{
    ProjectViewModel model;
    model.setRows (rows);
    return model.clips();
}

// Pattern notes carry time and key as text, unlike the used notes, whose ticks and pitches are
// numbers.
tonvik::Note patternNote (std::string time, std::string key)
{
    return { std::move (time), "1", std::move (key), std::nullopt, std::nullopt, std::nullopt, {} };
}
} // namespace

TEST (MidiRows, AClipWithEverythingKnown)
{
    auto rows = pageRows();
    // 8640 ticks are two bars of 3840 and one beat of 960, hence "2 bars + 1 beat" and the bar and
    // beat fractions 3840 / 8640 and 960 / 8640 further down.
    auto clip = libraryClip (1, "Riff", "Bass", 8640, quarterNotes ({ 45, 48, 52 }));
    clip.copies = 2;
    rows.clipLibrary = { clip };
    const auto clips = rowsOf (rows);
    // A wrong count ends the test here, so clips[0] is not read from an empty list.
    ASSERT_EQ (clips.size(), 1u);
    const auto& row = clips[0];

    EXPECT_EQ (row.name, "Riff");
    EXPECT_EQ (row.clipId, 1);
    EXPECT_EQ (row.trackId, 101);
    EXPECT_EQ (row.cells[ClipRowView::nameColumn].tooltip, "Riff\nfrom the project file");
    EXPECT_TRUE (row.cells[ClipRowView::nameColumn].known);
    EXPECT_EQ (row.cells[ClipRowView::trackColumn].tooltip, "Bass\nfrom the project file");
    EXPECT_EQ (row.cells[ClipRowView::keyColumn].text, "A minor");
    EXPECT_EQ (row.cells[ClipRowView::keyColumn].tooltip, "A minor\ncomputed from the notes");
    EXPECT_EQ (row.cells[ClipRowView::lengthColumn].text, "2 bars + 1 beat");
    EXPECT_EQ (row.cells[ClipRowView::lengthColumn].number, 8640.0);
    EXPECT_EQ (row.cells[ClipRowView::usesColumn].text, "2x");
    EXPECT_EQ (row.cells[ClipRowView::usesColumn].tooltip, "2x\nclips with the same fingerprint are counted together");
    EXPECT_EQ (row.cells[ClipRowView::usesColumn].number, 2.0);
    EXPECT_EQ (row.cells[ClipRowView::instrumentColumn].text, "");

    // The cell has no text of its own when there is a picture to draw from row.notes. Without a
    // picture it reads "unknown", as in UnknownLengthsAndPictures.
    EXPECT_EQ (row.cells[ClipRowView::pictureColumn].text, "");
    EXPECT_EQ (row.cells[ClipRowView::pictureColumn].tooltip, "as it sounds in the song, with loops");
    ASSERT_EQ (row.notes.notes.size(), 3u);
    ASSERT_TRUE (row.notes.notes[0].level.has_value());
    EXPECT_FLOAT_EQ (*row.notes.notes[0].level, 102.0f / 127.0f) << "velocity 0.8 is MIDI 102";
    // Pitches 45 to 52 span only 8 rows, yet the picture gets 12. A wider span is taken as it is:
    // 36 to 60 gives 25 rows in the pattern test.
    EXPECT_EQ (row.notes.pitchRows, 12);
    EXPECT_DOUBLE_EQ (*row.notes.barFraction, 3840.0 / 8640.0);
    EXPECT_DOUBLE_EQ (*row.notes.beatFraction, 960.0 / 8640.0);

    EXPECT_TRUE (row.canPlay);
    EXPECT_EQ (row.playTooltip, "Play this clip");
    EXPECT_TRUE (row.canDrag);
    EXPECT_EQ (row.dragTooltip, "Drag MIDI clip");
}

TEST (MidiRows, NamesMadeForClipsAndTracksWithoutOne)
{
    auto rows = pageRows();
    // An empty name counts as no name, just like the nullopt of the second clip. Starting at beat
    // 4, the first of bar 2, and running 7680 ticks, which is two bars, the clip is called "bars 2
    // to 3".
    auto unnamed = libraryClip (1, "", std::nullopt, 7680, quarterNotes ({ 60 }));
    unnamed.time = "4";
    unnamed.fingerprint = tonvik::Value<std::string>::none ("Rechenweg fingerabdruck@1 nicht vermerkt");
    auto inSeconds = libraryClip (2, std::nullopt, "Bass", 3840, quarterNotes ({ 60 }));
    // A start in seconds gives no bar numbers, so the made-up name is the track's name with
    // "unnamed clip".
    inSeconds.timeUnit = "seconds";
    rows.clipLibrary = { unnamed, inSeconds };
    const auto clips = rowsOf (rows);

    EXPECT_EQ (clips[0].name, "Track 3, bars 2 to 3");
    EXPECT_EQ (clips[0].cells[ClipRowView::nameColumn].tooltip, "Track 3, bars 2 to 3\nno clip name in the project file");
    // A made-up name has text to show but is not known; the flag tells it from a name read from
    // the project file.
    EXPECT_FALSE (clips[0].cells[ClipRowView::nameColumn].known);
    EXPECT_EQ (clips[0].cells[ClipRowView::trackColumn].tooltip, "Track 3\nno track name in the project file");
    EXPECT_FALSE (clips[0].cells[ClipRowView::trackColumn].known);
    EXPECT_EQ (clips[0].cells[ClipRowView::usesColumn].tooltip, "1x\nno fingerprint, this clip is not compared to others");
    EXPECT_EQ (clips[1].name, "Bass, unnamed clip");
}

TEST (MidiRows, UnknownLengthsAndPictures)
{
    auto rows = pageRows();
    // The clip below still holds a length of 3840 and a note. Once the record of the calculation
    // is gone the row uses neither: the length loses its text and number, and there is no picture
    // and no drag.
    dropCalc (rows, "wie-benutzt");
    auto clip = libraryClip (1, "Riff", "Bass", 3840, quarterNotes ({ 60 }));
    rows.clipLibrary = { clip };
    auto row = rowsOf (rows)[0];
    const auto notRecorded = juce::String ("unknown, calculation wie-benutzt@1 is not recorded");
    EXPECT_EQ (row.cells[ClipRowView::lengthColumn].text, "unknown");
    EXPECT_EQ (row.cells[ClipRowView::lengthColumn].tooltip, "unknown\n" + notRecorded);
    EXPECT_FALSE (row.cells[ClipRowView::lengthColumn].known);
    EXPECT_FALSE (row.cells[ClipRowView::lengthColumn].number.has_value());
    EXPECT_EQ (row.cells[ClipRowView::pictureColumn].text, "unknown");
    EXPECT_EQ (row.cells[ClipRowView::pictureColumn].tooltip, "unknown\nNo sounding notes are stored for this clip");
    // The flag stays true although the text reads "unknown", unlike in the length cell above, so
    // it does not tell whether there is a picture.
    EXPECT_TRUE (row.cells[ClipRowView::pictureColumn].known);
    EXPECT_FALSE (row.canDrag);
    EXPECT_EQ (row.dragTooltip, "No sounding notes are stored for this clip");

    // New rows bring the calculation's record back, so now the reason stored with the clip decides
    // the tooltip, worded in English.
    rows = pageRows();
    clip.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("zu viele Noten fuer ein Bild dieser Groesse");
    clip.pictureReason = "zu viele Noten fuer ein Bild dieser Groesse";
    rows.clipLibrary = { clip };
    EXPECT_EQ (rowsOf (rows)[0].cells[ClipRowView::pictureColumn].tooltip, "unknown\ntoo many notes for a picture this size");

    // A negative length is shown as unknown, but the tooltip still names its origin, because a
    // value was computed.
    clip = libraryClip (1, "Riff", "Bass", -960, quarterNotes ({ 60 }));
    rows.clipLibrary = { clip };
    row = rowsOf (rows)[0];
    EXPECT_EQ (row.cells[ClipRowView::lengthColumn].text, "unknown, negative length");
    EXPECT_EQ (row.cells[ClipRowView::lengthColumn].tooltip, "unknown, negative length\ncomputed from the notes");
    EXPECT_FALSE (row.cells[ClipRowView::lengthColumn].known);

    // Only notes of length zero: the thumbnail's own reason.
    clip = libraryClip (1, "Riff", "Bass", 3840, { { 0, 60, 0, 0, "100", std::nullopt, {} } });
    rows.clipLibrary = { clip };
    EXPECT_EQ (rowsOf (rows)[0].cells[ClipRowView::pictureColumn].tooltip, "unknown\nno note in this clip sounds");
}

TEST (MidiRows, ThePictureTooltipCountsNotesItCouldNotDraw)
{
    // Eighteen notes for a clip of 18 * 960 ticks, then two of length zero at ticks 0 and 960.
    // Those two do not cost the clip its picture; the tooltip only counts them.
    auto notes = quarterNotes (std::vector<std::int32_t> (18, 60));
    notes.push_back ({ 0, 62, 0, 0, "90", std::nullopt, {} });
    notes.push_back ({ 960, 64, 0, 0, "90", std::nullopt, {} });
    auto rows = pageRows();
    rows.clipLibrary = { libraryClip (1, "Riff", "Bass", 18 * 960, notes) };
    EXPECT_EQ (rowsOf (rows)[0].cells[ClipRowView::pictureColumn].tooltip,
               "as it sounds in the song, with loops\n2 notes have no length and do not sound");

    // This note has a length but starts at -960, before the clip. It is counted apart from the
    // silent ones, on a line that comes first and uses the singular.
    notes.push_back ({ -960, 60, 960, 0, "0.7", std::nullopt, {} });
    rows.clipLibrary = { libraryClip (1, "Riff", "Bass", 18 * 960, notes) };
    EXPECT_EQ (rowsOf (rows)[0].cells[ClipRowView::pictureColumn].tooltip,
               "as it sounds in the song, with loops\n1 note is not readable\n2 notes have no length and do not sound");
}

TEST (MidiRows, PatternClipsShowTheirStoredNotes)
{
    auto rows = pageRows();
    auto clip = libraryClip (1, "Pattern 1", "Drums", 3840, {});
    // Without used notes the row turns to the pattern's stored notes. They are enough for a
    // picture, but the clip still cannot be dragged.
    clip.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("nicht gerechnet");
    clip.pictureReason = "nicht gerechnet";
    clip.patternNotes = tonvik::Value<std::vector<tonvik::Note>>::of ({ patternNote ("0", "36"), patternNote ("1", "60") });
    rows.clipLibrary = { clip };
    const auto row = rowsOf (rows)[0];
    EXPECT_EQ (row.notes.notes.size(), 2u);
    EXPECT_EQ (row.notes.pitchRows, 25);
    EXPECT_EQ (row.cells[ClipRowView::pictureColumn].tooltip,
               "Notes as stored in the pattern. The pattern length is unknown, so the picture ends at the last note");
    EXPECT_FALSE (row.canDrag);

    // A list that is present but empty gives no picture, and its reason replaces the one in
    // pictureReason.
    clip.patternNotes = tonvik::Value<std::vector<tonvik::Note>>::of ({});
    rows.clipLibrary = { clip };
    EXPECT_EQ (rowsOf (rows)[0].cells[ClipRowView::pictureColumn].tooltip,
               "unknown\nno sounding notes stored yet, read this project again");
}

TEST (MidiRows, AClipWithoutKeyThatFitsTheSongKey)
{
    auto rows = pageRows();
    rows.meta.songKey = tonvik::Value<std::string>::of ("C major", tonvik::Origin::computed);
    // 60 and 64 are C and E, both in C major, so the song's key is offered in place of the missing
    // one, though marked as not known. 61 and 63 lie outside the scale, so the second clip stays
    // at "unknown".
    auto fits = libraryClip (1, "Riff", "Bass", 3840, quarterNotes ({ 60, 64 }));
    fits.key = tonvik::Value<std::string>::none ("mehrdeutig");
    auto clashes = libraryClip (2, "Riff", "Bass", 3840, quarterNotes ({ 61, 63 }));
    clashes.key = tonvik::Value<std::string>::none ("mehrdeutig");
    rows.clipLibrary = { fits, clashes };
    const auto clips = rowsOf (rows);

    const auto& key = clips[0].cells[ClipRowView::keyColumn];
    EXPECT_EQ (key.text, "Song: C major");
    EXPECT_EQ (key.tooltip, "The song is in C major, and this clip's notes fit its scale.\n"
                            "The clip itself has no key: all notes share a single pitch class");
    EXPECT_FALSE (key.known);
    EXPECT_EQ (clips[1].cells[ClipRowView::keyColumn].text, "unknown");
    EXPECT_EQ (clips[1].cells[ClipRowView::keyColumn].tooltip, "unknown\nall notes share a single pitch class");

    // The clip has the key "A minor" from libraryClip, but without the record of its calculation
    // that key is not shown. Its note 61 is outside C major, so the song's key is not offered
    // either.
    dropCalc (rows, "tonart-c");
    rows.clipLibrary = { libraryClip (1, "Riff", "Bass", 3840, quarterNotes ({ 61 })) };
    EXPECT_EQ (rowsOf (rows)[0].cells[ClipRowView::keyColumn].tooltip, "unknown\nunknown, calculation tonart-c@2 is not recorded");
}

TEST (MidiRows, PlayTooltipsSayWhichTempoIsUsed)
{
    struct Case
    {
        std::optional<std::string> tempo;
        bool automated;
        const char* tooltip;
    };
    // A tempo of "0" or "abc" is as unusable as a missing one and leads to 120 beats per minute.
    // Automation changes the wording, and in no case does the tempo keep the clip from playing.
    const Case cases[] = {
        { "120", false, "Play this clip" },
        { "120", true, "The project tempo varies. Playing at the starting tempo" },
        { "0", true, "The project tempo varies and the starting tempo is unknown. Playing at 120 beats per minute" },
        { std::nullopt, false, "The project tempo is unknown. Playing at 120 beats per minute" },
        { "abc", false, "The project tempo is unknown. Playing at 120 beats per minute" },
    };
    for (const auto& c : cases)
    {
        auto rows = pageRows();
        rows.meta.tempo = c.tempo;
        rows.meta.tempoAutomated = c.automated;
        rows.clipLibrary = { libraryClip (1, "Riff", "Bass", 3840, quarterNotes ({ 60 })) };
        const auto row = rowsOf (rows)[0];
        EXPECT_TRUE (row.canPlay);
        EXPECT_EQ (row.playTooltip, c.tooltip) << c.tempo.value_or ("(none)");
    }
}
