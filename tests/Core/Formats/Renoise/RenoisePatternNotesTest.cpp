/*
 * Checks how the lines of a pattern track become notes timed in beats, and which findings are
 * counted on the way. The helper notesOf builds a song, derives its time map and passes both to
 * patternNotes, then turns the notes into attribute texts that are compared with those spelled out
 * by note. The time map turns line numbers into beats, so the expected times rest on 4 lines per
 * beat unless a test changes the song's globals. Two tests call patternNotes directly, one to keep
 * the column memory between calls and one to pass a slot that is no pattern track.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Renoise/RenoisePatternNotes.h"
#include "Core/Formats/Renoise/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace renoise = tonvik::renoise;

struct Read
{
    std::vector<std::string> notes;
    tonvik::FindingTally findings;
};

/** The notes of pattern 0, track 0 of a song of one 16-line pattern (4 beats at LPB 4). */
Read notesOf (SongSpec spec, const std::string& lines, bool sceneMode = false, std::optional<double> clipEnd = {},
              const std::string& numberOfLines = "16")
{
    // A spec that brings its own patterns wins, and lines is then ignored. The argument
    // numberOfLines still sets the length below, so it has to match that pattern, as the call with
    // 64 lines does.
    if (spec.patterns.empty())
        spec.patterns = pattern (numberOfLines, patternTrack (lines));
    const auto song = songOf (spec);
    const auto map = tonvik::makeRenoiseTimeMap (song);
    const auto length = map.lineBeat (0, std::stoi (numberOfLines));
    Read read;
    // The null pointer at the end means that no column instruments are carried in from an earlier
    // call or out to a later one.
    read.notes = attributesOf (renoise::patternNotes (song, map, 0, length, clipEnd.value_or (length), renoise::entryTrackLines (song, 0, 0),
                                                      read.findings, sceneMode, nullptr)
                                   .notes);
    return read;
}

// Whole texts are compared, so the attributes must stand in the order in which the notes carry
// them. An empty vel stands for a note without that attribute, which is not the same as vel=0.
std::string note (const std::string& time, const std::string& duration, int key, int row, const std::string& vel = "1", int column = 0)
{
    return "time=" + time + " duration=" + duration + " key=" + std::to_string (key) + " renoiseSourceColumn=" + std::to_string (column)
         + " renoiseSourceRow=" + std::to_string (row) + (vel.empty() ? "" : " vel=" + vel);
}

TEST (RenoisePatternNotes, NoteTextsBecomePitchesAndOthersNoEvent)
{
    // The key is twelve times the octave plus the step within it: C-4 is 4 * 12 = 48 and B-9 is 9
    // * 12 + 11 = 119. The refused texts fail on a lower-case letter, on H, on an octave that is
    // no digit, on a blank in second place and on a fourth character.
    const struct
    {
        const char* text;
        std::optional<int> key;
    } cases[] = {
        { "C-4", 48 }, { "C#4", 49 }, { "B-9", 119 }, { "A-0", 9 }, { "c-4", std::nullopt }, { "H-4", std::nullopt },
        { "C-X", std::nullopt }, { "C 4", std::nullopt }, { "---", std::nullopt }, { "C-44", std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto read = notesOf ({}, line ("0", noteColumn (c.text)));
        if (c.key)
        {
            EXPECT_EQ (read.notes, (std::vector<std::string> { note ("0", "4", *c.key, 0) })) << c.text;
        }
        else
        {
            EXPECT_TRUE (read.notes.empty()) << c.text;
        }
    }
}

TEST (RenoisePatternNotes, NotesLastUntilTheNextEventOfTheirColumn)
{
    EXPECT_EQ (notesOf ({}, line ("0", noteColumn ("C-4")) + line ("4", noteColumn ("OFF"))).notes, (std::vector<std::string> { note ("0", "1", 48, 0) }));
    SongSpec long16;
    long16.patterns = pattern ("64", patternTrack (line ("0", noteColumn ("C-4")) + line ("8", noteColumn ("D-4"))));
    EXPECT_EQ (notesOf (long16, "", false, {}, "64").notes, (std::vector<std::string> { note ("0", "2", 48, 0), note ("2", "14", 50, 8) }));

    // Columns come out one after the other, each in the order of its positions.
    const auto columns = notesOf ({}, line ("4", noteColumn ("E-4") + noteColumn ("G-4")) + line ("0", noteColumn ("C-4")));
    EXPECT_EQ (columns.notes, (std::vector<std::string> { note ("0", "1", 48, 0), note ("1", "3", 52, 4), note ("1", "3", 55, 4, "1", 1) }));

    // The delay cell is hexadecimal and counts 256ths of a line: 80 is 128 / 256, half a line. The
    // note starts at (2 + 0.5) / 4 = 0.625 and keeps 4 - 0.625 = 3.375 beats.
    const auto delayed = notesOf ({}, line ("2", noteColumn ("C-4", "", "", "80")));
    EXPECT_EQ (delayed.notes, (std::vector<std::string> { note ("0.625", "3.375", 48, 2) }));

    const auto scene = notesOf ({}, line ("0", noteColumn ("C-4") + noteColumn ("E-4")) + line ("4", noteColumn ("OFF")), true);
    EXPECT_EQ (scene.findings, (tonvik::FindingTally { { "renoise_szene_notenende", 1 } })) << "only the column that ends on a note";

    const auto cut = notesOf ({}, line ("0", noteColumn ("C-4")) + line ("8", noteColumn ("D-4")) + line ("12", noteColumn ("E-4")), false, 3.0);
    EXPECT_EQ (cut.notes, (std::vector<std::string> { note ("0", "2", 48, 0), note ("2", "1", 50, 8) })) << "nothing sounds past the clip's end";
}

TEST (RenoisePatternNotes, WithoutLinesPerBeatEverythingLiesAtZeroAndNothingSounds)
{
    SongSpec spec;
    spec.globals = globalSongData ("");
    // The delayed note matters as well: a delay is a part of a line, so it too must come to
    // nothing when lines have no length in beats.
    EXPECT_TRUE (notesOf (spec, line ("0", noteColumn ("C-4")) + line ("4", noteColumn ("D-4", "", "", "80"))).notes.empty());
}

TEST (RenoisePatternNotes, VolumeCellsGiveTheVelocity)
{
    // The cell is hexadecimal with 80, that is 128, as full volume, so 40 gives 64 / 128 = 0.5. A
    // missing or dotted cell means full volume. With 81, A0 and G1 the note stays but has no vel
    // attribute.
    const struct
    {
        const char* volume;
        const char* vel;
    } cases[] = { { "", "1" }, { "..", "1" }, { "40", "0.5" }, { "00", "0" }, { "80", "1" }, { "81", "" }, { "A0", "" }, { "G1", "" } };
    for (const auto& c : cases)
    {
        // An empty text leaves the Volume element out altogether, which is a different case from
        // an element that holds dots.
        const auto text = std::string ("<NoteColumn><Note>C-4</Note>") + (*c.volume != 0 ? "<Volume>" + std::string (c.volume) + "</Volume>" : "")
                        + "</NoteColumn>";
        EXPECT_EQ (notesOf ({}, line ("0", text)).notes, (std::vector<std::string> { note ("0", "4", 48, 0, c.vel) })) << '"' << c.volume << '"';
    }
}

std::string instrument (const std::string& inner) { return element ("Instrument", inner); }
std::string globalTranspose (const char* shift) { return element ("GlobalProperties", element ("Transpose", shift)); }

TEST (RenoisePatternNotes, InstrumentsTransposeAndSomeKeepTheirNotesOut)
{
    // The shift is added to the key, 48 + 12 = 60, and a result below 0, such as 48 - 60 = -12,
    // drops the note with a finding. If two places give a shift, 2 with 0 makes 50, but 2 with 3
    // is unclear and keeps the note out. Number 05 lies beyond the three instruments, which
    // matters once one of them transposes.
    const struct
    {
        const char* what;
        int docVersion;
        std::string instruments;
        std::string cell;
        std::vector<std::string> notes;
        tonvik::FindingTally findings;
    } cases[] = {
        { "global transpose", 63, instrument (globalTranspose ("12")), noteColumn ("C-4", "00"), { note ("0", "4", 60, 0) }, {} },
        { "below the lowest key", 63, instrument (globalTranspose ("-60")), noteColumn ("C-4", "00"), {}, { { "renoise_tonhoehe_ausserhalb", 1 } } },
        { "two sources", 60, instrument (globalTranspose ("2") + element ("MidiGenerator", element ("DeviceName", "Out") + element ("Transpose", "3"))),
          noteColumn ("C-4", "00"), {}, { { "renoise_transposition_unklar", 1 } } },
        { "one of two sources", 60, instrument (globalTranspose ("2") + element ("MidiGenerator", element ("DeviceName", "Out") + element ("Transpose", "0"))),
          noteColumn ("C-4", "00"), { note ("0", "4", 50, 0) }, {} },
        { "phrases", 60, instrument (element ("PhraseGenerator", element ("PlaybackMode", "Keymap") + element ("Phrases", element ("Phrase", element ("Lines", line ("0", "")))))),
          noteColumn ("C-4", "00"), {}, { { "renoise_phrasen_ausloeser", 1 } } },
        { "phrases off", 60, instrument (element ("PhraseGenerator", element ("PlaybackMode", "Off") + element ("Phrases", element ("Phrase", element ("Lines", line ("0", "")))))),
          noteColumn ("C-4", "00"), { note ("0", "4", 48, 0) }, {} },
        { "phrases in an older song", 52, instrument (element ("PhraseGenerator", element ("PlaybackMode", "Keymap") + element ("Phrases", element ("Phrase", element ("Lines", line ("0", "")))))),
          noteColumn ("C-4", "00"), { note ("0", "4", 48, 0) }, {} },
        { "unknown instrument, none transposes", 63, instrument ("") + instrument ("") + instrument (""), noteColumn ("C-4", "05"), { note ("0", "4", 48, 0) }, {} },
        { "unknown instrument, one transposes", 63, instrument ("") + instrument (globalTranspose ("1")) + instrument (""), noteColumn ("C-4", "05"), {},
          { { "renoise_instrument_unbekannt", 1 } } },
        { "older plugin transpose", 40, instrument (element ("PluginProperties", element ("PluginDevice", "") + element ("Transpose", "-2"))),
          noteColumn ("C-4", "00"), { note ("0", "4", 46, 0) }, {} },
    };
    // In the phrase cases the note is held back with Keymap playback in version 60, but not with
    // playback Off and not in version 52. Notes and findings are both compared, so a note that
    // vanishes without its finding fails too.
    for (const auto& c : cases)
    {
        SongSpec spec;
        spec.docVersion = c.docVersion;
        spec.instruments = element ("Instruments", c.instruments);
        const auto read = notesOf (spec, line ("0", c.cell));
        EXPECT_EQ (read.notes, c.notes) << c.what;
        EXPECT_EQ (read.findings, c.findings) << c.what;
    }
}

TEST (RenoisePatternNotes, AColumnRemembersItsInstrumentAcrossCalls)
{
    SongSpec spec;
    spec.instruments = element ("Instruments", instrument ("") + instrument (globalTranspose ("12")));
    spec.patterns = pattern ("16", patternTrack (line ("0", noteColumn ("C-4", "01")) + line ("8", noteColumn ("D-4"))));
    const auto song = songOf (spec);
    const auto map = tonvik::makeRenoiseTimeMap (song);
    const auto slot = renoise::entryTrackLines (song, 0, 0);
    tonvik::FindingTally findings;
    renoise::ColumnInstruments memory;
    const auto first = renoise::patternNotes (song, map, 0, 4, 4, slot, findings, false, &memory);
    EXPECT_EQ (attributesOf (first.notes), (std::vector<std::string> { note ("0", "2", 60, 0), note ("2", "2", 62, 8) }));
    EXPECT_EQ (memory, (renoise::ColumnInstruments { { 0, 1 } }));

    // The copy keeps the instruments, so number 1 still means the one that transposes by 12. The
    // new cell names none, so the shift in 52 + 12 = 64 has to come from the memory passed in.
    SongSpec later = spec;
    later.patterns = pattern ("16", patternTrack (line ("0", noteColumn ("E-4"))));
    const auto laterSong = songOf (later);
    const auto carried = renoise::patternNotes (laterSong, tonvik::makeRenoiseTimeMap (laterSong), 0, 4, 4, renoise::entryTrackLines (laterSong, 0, 0),
                                                findings, false, &memory);
    EXPECT_EQ (attributesOf (carried.notes), (std::vector<std::string> { note ("0", "4", 64, 0) })) << "the memory carries on";
}

TEST (RenoisePatternNotes, SlotsThatAreNoPatternTrackGiveNothing)
{
    SongSpec spec;
    spec.docVersion = 63;
    // The master track holds a valid note, so an empty result shows that the kind of element
    // decides, not its content. Scene mode is on in both calls, and still no open note end is
    // counted.
    spec.patterns = pattern ("16", element ("PatternMasterTrack", element ("Lines", line ("0", noteColumn ("C-4")))) + patternTrack ("", "0"));
    const auto song = songOf (spec);
    const auto map = tonvik::makeRenoiseTimeMap (song);
    tonvik::FindingTally findings;
    EXPECT_TRUE (renoise::patternNotes (song, map, 0, 4, 4, renoise::entryTrackLines (song, 0, 0), findings, true, nullptr).notes.empty());
    // The pattern number 5 lies beyond the song's single pattern.
    EXPECT_TRUE (renoise::patternNotes (song, map, 5, 4, 4, renoise::entryTrackLines (song, 0, 0), findings, true, nullptr).notes.empty());
    EXPECT_TRUE (findings.empty());
}
} // namespace
