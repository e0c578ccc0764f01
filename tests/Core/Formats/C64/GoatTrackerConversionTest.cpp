/*
 * Converts small hand-made GoatTracker documents and compares the resulting project tree and the
 * list of findings. The helpers build rows, order lists and documents, and clipNotes reduces a
 * voice's clip to short texts. The first subtune becomes the arrangement and later ones become
 * scenes. Four rows make one beat, and a voice with a shorter order list repeats until the longest
 * one ends. What cannot be turned into notes is expected as a counted finding.
 */
#include "Core/Formats/C64/GoatTrackerConversion.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/C64/GoatTrackerSongs.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// The second member is left at 0 in every row, so these tests cover notes and commands only.
GoatTrackerRow row (std::uint8_t note, std::uint8_t command = 0, std::uint8_t data = 0)
{
    return { note, 0, command, data };
}

GoatTrackerOrder order (Bytes entries, std::uint8_t restart)
{
    return { orderList (std::move (entries), restart) };
}

// The number of voices is taken from the first subtune, so the list of subtunes must not be empty.
// Pattern numbers in the order lists are not checked here, which lets a test refer to a missing
// pattern.
GoatTrackerDocument documentOf (std::vector<std::vector<GoatTrackerOrder>> subtunes, std::vector<std::vector<GoatTrackerRow>> patterns)
{
    GoatTrackerDocument doc;
    doc.identifier = "GTS5";
    for (auto& orders : subtunes)
        doc.subtunes.push_back ({ std::move (orders) });
    doc.voiceCount = static_cast<std::uint32_t> (doc.subtunes.front().orders.size());
    doc.patterns = std::move (patterns);
    return doc;
}

// Each finding carries its count twice, as text and as a number. The comparisons depend on order,
// so the codes must be given in the order the converter reports them.
std::vector<ImportFinding> counted (std::vector<std::pair<std::string, std::int64_t>> counts)
{
    std::vector<ImportFinding> findings;
    for (auto& [code, count] : counts)
        findings.push_back ({ code, std::to_string (count), count });
    return findings;
}

/** The notes of one voice's arrangement clip, as "time:duration:key" texts. */
std::vector<std::string> clipNotes (const XmlNode& project, std::string_view track)
{
    std::vector<std::string> notes;
    // Both elements are dereferenced without a check, so the caller must pass a project that has
    // an arrangement with lanes.
    const auto* lanes = firstChild (*firstChild (project, "Arrangement"), "Lanes");
    for (const auto& clips : lanes->children)
        if (*clips.findAttribute ("track") == track)
        {
            // Takes the first clip of the lane and that clip's first child as the notes; further
            // clips would be ignored.
            const auto& notesElement = clips.children[0].children[0];
            auto elements = notesElement.children;
            // Notes may be stored as compact records instead of child elements. They are expanded
            // to elements here, so both forms yield the same texts.
            if (! notesElement.noteRecords.empty())
                for (const auto& record : notesElement.noteRecords.list->notes)
                    elements.push_back (noteElement (*notesElement.noteRecords.list, record));
            for (const auto& note : elements)
                notes.push_back (*note.findAttribute ("time") + ":" + *note.findAttribute ("duration") + ":" + *note.findAttribute ("key"));
        }
    return notes;
}

TEST (GoatTrackerConversion, TheWorkedExample)
{
    // $D1 plays the next pattern twice, so voice 1 fills 8 rows, or 2 beats. $F2 transposes by +2.
    // Voice 2 restarts at entry 1, behind the transpose, yet keeps it: its keys are 65 and 69 in
    // each pass. Voice 3 names a missing pattern and gets no track. Note code $90 is 144 - 84 =
    // key 60; $BD lets a note go on and $BE ends it, so the notes of voice 1 last two rows.
    const auto doc = documentOf ({ { order ({ 0xD1, 0x00 }, 0), order ({ 0xF2, 0x01 }, 1), order ({ 0x05 }, 0) } },
                                 { { row (0x90), row (0xBD), row (0xBE), row (0xBD) }, { row (0x93), row (0x97) } });
    const auto conversion = convertGoatTracker (doc);
    ASSERT_TRUE (conversion.project);

    std::string voice2;
    for (int r = 0; r < 8; ++r)
        voice2 += "<Note time=\"" + std::to_string (r * 0.25).substr (0, r % 4 == 0 ? 1 : 4) + "\" duration=\"0.25\" key=\""
                + (r % 2 == 0 ? "65" : "69") + "\" vel=\"1\"/>";
    // "0.50" and "1.50" have no trailing zeros in the tree.
    for (const auto* from : { "\"0.50\"", "\"1.50\"" })
        if (const auto at = voice2.find (from); at != std::string::npos)
            voice2.replace (at, 6, std::string ("\"") + from[1] + from[2] + from[3] + "\"");
    EXPECT_EQ (xml (*conversion.project),
               "<Project version=\"1.0\"><Application name=\"GoatTracker\" version=\"GTS5\"/><Transport/>"
               "<Structure><Track id=\"goattracker_voice_1\" name=\"SID 1\" contentType=\"notes\"/>"
               "<Track id=\"goattracker_voice_2\" name=\"SID 2\" contentType=\"notes\"/></Structure>"
               "<Arrangement><Lanes>"
               "<Clips track=\"goattracker_voice_1\"><Clip time=\"0\" duration=\"2\"><Notes>"
               "<Note time=\"0\" duration=\"0.5\" key=\"60\" vel=\"1\"/><Note time=\"1\" duration=\"0.5\" key=\"60\" vel=\"1\"/>"
               "</Notes></Clip></Clips>"
               "<Clips track=\"goattracker_voice_2\"><Clip time=\"0\" duration=\"2\"><Notes>"
                   + voice2 + "</Notes></Clip></Clips></Lanes></Arrangement></Project>");
    EXPECT_EQ (conversion.findings, counted ({ { "goattracker_keyoff_befehle", 2 },
                                               { "goattracker_orderliste_unlesbar", 1 },
                                               { "goattracker_taktart_unbekannt", 1 },
                                               { "goattracker_takte_unbekannt", 1 },
                                               { "goattracker_tempo_unbekannt", 1 } }));
}

TEST (GoatTrackerConversion, FurtherSubtunesBecomeScenes)
{
    // Pattern 0 has two rows, a note and a rest, which gives one note of 0.5 beats; pattern 1
    // holds only a rest.
    const auto plays = order ({ 0x00 }, 0);
    const auto silent = order ({ 0x01 }, 0);
    // Voice 3 plays only in the second subtune; nobody plays in the third.
    const auto doc = documentOf ({ { plays, plays, silent }, { plays, silent, plays }, { silent, silent, silent } },
                                 { { row (0x90), row (0xBD) }, { row (0xBD) } });
    const auto conversion = convertGoatTracker (doc);
    ASSERT_TRUE (conversion.project);
    const auto& project = *conversion.project;

    const auto* structure = firstChild (project, "Structure");
    // Voice 3 has a track although it is silent in the first subtune, because the scene for the
    // second subtune needs one.
    ASSERT_EQ (structure->children.size(), 3u);
    EXPECT_EQ (*structure->children[2].findAttribute ("id"), "goattracker_voice_3");
    EXPECT_TRUE (clipNotes (project, "goattracker_voice_3").empty()) << "no arrangement clip for a voice silent in the first subtune";

    const auto* scenes = firstChild (project, "Scenes");
    ASSERT_NE (scenes, nullptr);
    // The last number of a slot id is the voice counted from 0, while track ids count from 1. A
    // silent voice gets no slot, but a subtune without notes still gets its scene, so scenes stay
    // in step with the subtunes.
    EXPECT_EQ (xml (*scenes),
               "<Scenes><Scene id=\"goattracker_scene_1\" name=\"Subtune 2\"><Lanes>"
               "<ClipSlot id=\"goattracker_scene_1_0\" track=\"goattracker_voice_1\" name=\"Subtune 2\">"
               "<Clip time=\"0\" duration=\"0.5\"><Notes><Note time=\"0\" duration=\"0.5\" key=\"60\" vel=\"1\"/></Notes></Clip></ClipSlot>"
               "<ClipSlot id=\"goattracker_scene_1_2\" track=\"goattracker_voice_3\" name=\"Subtune 2\">"
               "<Clip time=\"0\" duration=\"0.5\"><Notes><Note time=\"0\" duration=\"0.5\" key=\"60\" vel=\"1\"/></Notes></Clip></ClipSlot>"
               "</Lanes></Scene>"
               "<Scene id=\"goattracker_scene_2\" name=\"Subtune 3\"><Lanes/></Scene></Scenes>");

    const auto single = convertGoatTracker (documentOf ({ { plays, plays, plays } }, { { row (0x90) } }));
    // A lone subtune leaves nothing for scenes, and the element is then absent, not empty.
    EXPECT_EQ (firstChild (*single.project, "Scenes"), nullptr);
}

TEST (GoatTrackerConversion, RowsThatMakeNoNoteAreCounted)
{
    const auto other = order ({ 0x01 }, 0);
    // Transpose -16 puts 0x60 at key -4; a tone portamento row goes on with the note before.
    const auto doc = documentOf ({ { order ({ 0xE0, 0x00 }, 0), other, other } },
                                 { { row (0x90, 0x0F, 3), row (0x60), row (0x93, 0x03), row (0x20, 0x0E, 2), row (0xBF, 0x0E, 0), row (0xBD, 0x01) },
                                   { row (0x90) } });
    const auto conversion = convertGoatTracker (doc);
    ASSERT_TRUE (conversion.project);
    // Key 60 - 16 is 44, and the six rows last 1.5 beats. The unreadable pitch, the tone
    // portamento, the unknown code and the key-on all leave the first note sounding.
    EXPECT_EQ (clipNotes (*conversion.project, "goattracker_voice_1"), (std::vector<std::string> { "0:1.5:44" }))
        << "the transposed 0x90 is key 44 and no other row ends it";
    EXPECT_EQ (clipNotes (*conversion.project, "goattracker_voice_2").size(), 6u) << "a shorter voice repeats up to the longest";
    // The portamento count of 2 comes from the commands 0x03 and 0x01. Of the two rows with
    // command 0x0E, one is counted.
    EXPECT_EQ (conversion.findings, counted ({ { "goattracker_funktempo_befehle", 1 },
                                               { "goattracker_keyon_befehle", 1 },
                                               { "goattracker_portamento_befehle", 2 },
                                               { "goattracker_taktart_unbekannt", 1 },
                                               { "goattracker_takte_unbekannt", 1 },
                                               { "goattracker_tempo_befehle", 1 },
                                               { "goattracker_tempo_unbekannt", 1 },
                                               { "goattracker_toncode_unbekannt", 1 },
                                               { "goattracker_tonhoehe_unlesbar", 1 } }));
}

TEST (GoatTrackerConversion, RepeatsAndMissingPatterns)
{
    const auto once = order ({ 0x00 }, 0);
    const auto sixteen = convertGoatTracker (documentOf ({ { order ({ 0xDF, 0x00 }, 0), once, once } }, { { row (0x90) } }));
    ASSERT_TRUE (sixteen.project);
    // $DF stands for 16 plays, one more than its low digit. With one row per pattern that is 16
    // notes over 4 beats.
    EXPECT_EQ (clipNotes (*sixteen.project, "goattracker_voice_1").size(), 16u);
    EXPECT_EQ (*firstChild (*firstChild (*firstChild (*sixteen.project, "Arrangement"), "Lanes"), "Clips")->children[0].findAttribute ("duration"), "4");

    // The single pass of voice 1 stops at the missing pattern 7, so voice 2 sets the length;
    // in the walk the repeat before pattern 7 carries over to pattern 0.
    const auto carried = convertGoatTracker (documentOf ({ { order ({ 0xD3, 0x07, 0x00, 0x01 }, 0), order ({ 0x01, 0x01 }, 0), order ({ 0x07, 0x07 }, 0) } },
                                                         { { row (0x90) }, { row (0x93), row (0x93), row (0x93), row (0x93) } }));
    ASSERT_TRUE (carried.project);
    // Joins the keys of a track in playing order by taking what follows the last colon of each
    // note text.
    const auto keys = [&] (std::string_view track) {
        std::string text;
        for (const auto& note : clipNotes (*carried.project, track))
            text += note.substr (note.rfind (':') + 1) + " ";
        return text;
    };
    // The repeat $D3 gives four plays of the one-row pattern 0, then pattern 1 adds four rows.
    // Together they fill the 8 rows set by voice 2.
    EXPECT_EQ (keys ("goattracker_voice_1"), "60 60 60 60 63 63 63 63 ");
    EXPECT_EQ (keys ("goattracker_voice_2"), "63 63 63 63 63 63 63 63 ");
    EXPECT_EQ (keys ("goattracker_voice_3"), "") << "only missing patterns";
    EXPECT_EQ (carried.findings.at (0), (ImportFinding { "goattracker_orderliste_unlesbar", "1", 1 })) << "counted once however often";
}

TEST (GoatTrackerConversion, PatternsLongerThanAFileCanHoldPlayEveryRow)
{
    // A document made by hand may hold more rows than the walk buffers at once; the longest
    // voice ends 100 rows into the second pass of voice 1.
    std::vector<GoatTrackerRow> longRows, tail (400, row (0xBD));
    // The remainder by 90 keeps the note codes between $60 and $B9, below the special codes from
    // $BD on. Each seventh row carries the tempo command.
    for (int r = 0; r < 300; ++r)
        longRows.push_back (row (static_cast<std::uint8_t> (0x60 + r % 90), r % 7 == 0 ? 0x0F : 0));
    tail.back() = row (0xBE);
    // Voice 3 has no notes, but its 400 rows are still the longest pass and set the length for the
    // other two.
    const auto doc = documentOf ({ { order ({ 0x00 }, 0), order ({ 0x01 }, 0), order ({ 0x02 }, 0) } },
                                 { longRows, { row (0x90), row (0xBE) }, tail });
    const auto conversion = convertGoatTracker (doc);
    ASSERT_TRUE (conversion.project);

    // Writes a row as beats without trailing zeros, to match the tree: row 6 gives "1.5".
    const auto beats = [] (int row) {
        static constexpr const char* quarters[] { "", ".25", ".5", ".75" };
        return std::to_string (row / 4) + quarters[row % 4];
    };
    std::vector<std::string> expected;
    for (int r = 0; r < 400; ++r)
        expected.push_back (beats (r) + ":0.25:" + std::to_string (0x60 + (r % 300) % 90 - 84));
    EXPECT_EQ (clipNotes (*conversion.project, "goattracker_voice_1"), expected);
    // Its two rows are a note and a key-off, so 400 rows hold 200 notes.
    EXPECT_EQ (clipNotes (*conversion.project, "goattracker_voice_2").size(), 200u);
    const auto tempo = std::find_if (conversion.findings.begin(), conversion.findings.end(),
                                     [] (const ImportFinding& f) { return f.code == "goattracker_tempo_befehle"; });
    ASSERT_NE (tempo, conversion.findings.end());
    EXPECT_EQ (tempo->count, 58) << "43 rows of the first pass, 15 of the second";
}

TEST (GoatTrackerConversion, AFirstSubtuneWithoutNotesGivesNothing)
{
    const auto silent = order ({ 0x00 }, 0);
    const auto plays = order ({ 0x01 }, 0);
    // The first subtune has a rest, a key-off, an unknown note code and a missing pattern, but no
    // note.
    const auto doc = documentOf ({ { silent, silent, order ({ 0x05 }, 0) }, { plays, plays, plays } },
                                 { { row (0xBD), row (0xBE), row (0x10) }, { row (0x90) } });
    const auto conversion = convertGoatTracker (doc);
    // The notes of the second subtune do not save the conversion: without a note in the first
    // there is no project, and the oddities of that subtune are not reported either.
    EXPECT_FALSE (conversion.project);
    EXPECT_TRUE (conversion.findings.empty());
}
} // namespace
