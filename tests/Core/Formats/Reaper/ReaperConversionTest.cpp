/*
 * Runs whole REAPER project texts through the conversion and checks the resulting tree, the
 * findings and the error text. Two kinds of trouble are kept apart: what can be left out becomes a
 * finding beside a finished project, while an unreadable number or folders nested too deep leave
 * no project and an error that names the line. The texts are put together from nested fixture
 * builders, so the line numbers in expected errors depend on how many lines those builders write.
 * The last two tests hold damaged or extreme input to bounded work and depth.
 */
#include "ReaperFixtures.h"
#include "Support/WorkGrowth.h"

#include <gtest/gtest.h>


namespace
{
using namespace tonvik::test;
using tonvik::XmlNode;

// A null node gives an empty list, just as a node without children does, so comparing with an
// empty list does not tell whether the node exists.
std::vector<std::string> childNames (const XmlNode* node)
{
    std::vector<std::string> names;
    if (node != nullptr)
        for (const auto& child : node->children)
            names.push_back (child.name);
    return names;
}

TEST (ReaperConversion, AnEmptyProjectHasItsFourPartsAndSaysTheTempoIsMissing)
{
    const auto conversion = reaperConversion (reaperProject (""));
    ASSERT_TRUE (conversion.project) << conversion.error;
    const auto& project = *conversion.project;
    EXPECT_EQ (attr (project, "version"), "1.0");
    // The four parts are there, in this order, even when nothing goes into the last three.
    EXPECT_EQ (childNames (&project), (std::vector<std::string> { "Application", "Transport", "Structure", "Arrangement" }));
    const auto& application = project.children.front();
    EXPECT_EQ (application.attributes, (tonvik::AttributeList { { "name", "REAPER" }, { "version", "7.0" } }));
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE (project.children[i].children.empty()) << project.children[i].name;
    // The last field, the count, stays empty: a missing tempo is one fact about the project and
    // not a number of things left out.
    EXPECT_EQ (conversion.findings, (std::vector<tonvik::ImportFinding> { { "tempo_nicht_lesbar", "the tempo line is missing", {} } }));
}

TEST (ReaperConversion, TransportAndArrangementMarksFollowTheTempoMap)
{
    // Transport holds the values at the start; Arrangement gets an automation just for what
    // changes later. Going from 120 to 240 gives TempoAutomation, a new signature at an unchanged
    // 120 gives TimeSignatureAutomation alone, and a point that repeats both gives neither. A
    // TEMPO line without a signature gives no TimeSignature instead of an assumed one.
    const struct
    {
        const char* label;
        std::string body;
        std::vector<std::string> transport;
        std::vector<std::string> arrangement;
    } cases[] = {
        { "tempo and signature", "TEMPO 120 4 4\n", { "Tempo bpm 120", "TimeSignature 4/4" }, {} },
        { "tempo alone", "TEMPO 97.5\n", { "Tempo bpm 97.5" }, {} },
        { "a changing tempo", "TEMPO 120 4 4\n<TEMPOENVEX\nPT 0 120 0\nPT 2 240 1\n>\n", { "Tempo bpm 120", "TimeSignature 4/4" },
          { "TempoAutomation" } },
        { "a changing signature", "TEMPO 120 4 4\n<TEMPOENVEX\nPT 4 120 1 524294\n>\nMARKER 1 1 a 0\n" + reaperTrack (reaperItem (reaperMidiSource (reaperOneNote))),
          { "Tempo bpm 120", "TimeSignature 4/4" }, { "Lanes", "Markers", "TimeSignatureAutomation" } },
        { "points that repeat the first", "TEMPO 120 4 4\n<TEMPOENVEX\nPT 4 120 1 262148\n>\n", { "Tempo bpm 120", "TimeSignature 4/4" },
          {} },
    };
    for (const auto& c : cases)
    {
        const auto conversion = reaperConversion (reaperProject (c.body));
        ASSERT_TRUE (conversion.project) << c.label;
        std::vector<std::string> transport;
        // Flattens each child to one text, such as "Tempo bpm 120" or "TimeSignature 4/4", so that
        // a case can list names and values together and a failure shows both.
        for (const auto& child : reaperNode (*conversion.project, { "Transport" })->children)
            transport.push_back (child.name == "Tempo" ? "Tempo " + attr (child, "unit") + " " + attr (child, "value")
                                                       : child.name + " " + attr (child, "numerator") + "/" + attr (child, "denominator"));
        EXPECT_EQ (transport, c.transport) << c.label;
        EXPECT_EQ (childNames (reaperNode (*conversion.project, { "Arrangement" })), c.arrangement) << c.label;
        EXPECT_TRUE (conversion.findings.empty()) << c.label;
    }
}

TEST (ReaperConversion, AnUnreadableTempoLeavesEverythingInSeconds)
{
    // A bad point makes the whole tempo unusable, the readable TEMPO line included. The audio clip
    // can stay, because its times also hold in seconds: 1 and 2 as written, where 120 bpm would
    // give 2 and 4. The marker and the MIDI item are left out and counted.
    const auto text = reaperProject ("TEMPO 120 4 4\n<TEMPOENVEX\nPT 4.5 120 1\nPT 5 130 2\n>\n"
                                     + reaperTrack (reaperItem ("POSITION 1\nLENGTH 2\n" + reaperMidiSource (reaperOneNote))
                                                    + reaperItem ("POSITION 1\nLENGTH 2\n" + reaperWave ("a.wav")))
                                     + "MARKER 1 2 \"\" 0\n");
    const auto conversion = reaperConversion (text);
    ASSERT_TRUE (conversion.project);
    const auto* lanes = reaperNode (*conversion.project, { "Arrangement", "Lanes" });
    ASSERT_NE (lanes, nullptr);
    EXPECT_EQ (attr (*lanes, "timeUnit"), "seconds");
    EXPECT_TRUE (reaperNode (*conversion.project, { "Transport" })->children.empty());
    const auto clips = laneClips (conversion);
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (attr (clips[0], "time"), "1");
    EXPECT_EQ (attr (clips[0], "duration"), "2");
    // The tempo finding stands ahead of the counted ones and is not sorted among them; by the byte
    // order of its code it would come last.
    EXPECT_EQ (findingSummary (conversion.findings),
               (std::vector<std::string> { "tempo_nicht_lesbar", "reaper_marker_ohne_tempo=1", "reaper_midi_ohne_tempo=1" }));
    EXPECT_EQ (conversion.findings.front().detail, "a tempo point is invalid");
}

TEST (ReaperConversion, CountedFindingsComeInTheByteOrderOfTheirCodes)
{
    // The items stand in another order than the findings expected from them. Two VIDEO sources and
    // one MIDI source that names a file make 3 sources not read; the TAKE lines of the last two
    // items, 2 and 1, make 3 takes.
    const auto text = reaperAt120 (reaperTrack (reaperItem ("POSITION -1\n" + reaperWave ("a.wav"))
                                                + reaperItem ("<SOURCE EMPTY\n>\n")
                                                + reaperItem (reaperMidiSource ("Em 0 b0 07 10\nE 0 90 3c 60\nE 10 80 3c 0\n"))
                                                + reaperItem ("<SOURCE VIDEO\n>\n") + reaperItem ("<SOURCE VIDEO\n>\n")
                                                + reaperItem ("<SOURCE MIDI\nFILE a.mid\n>\n")
                                                + reaperItem (reaperWave ("a.wav") + "TAKE\nTAKE\n")
                                                + reaperItem (reaperWave ("b.wav") + "TAKE\n")));
    const auto conversion = reaperConversion (text);
    ASSERT_TRUE (conversion.project);
    // reaper_clip_zeit comes before reaper_clips because the underscore (0x5F) is below the s
    // (0x73). A comparison that follows a language's rules could turn the two round.
    EXPECT_EQ (findingSummary (conversion.findings),
               (std::vector<std::string> { "reaper_clip_zeit_nicht_belegt=1", "reaper_clips_ohne_inhalt=1", "reaper_ereignisse_stumm=1",
                                           "reaper_quelle_nicht_gelesen=3", "reaper_takes_nicht_aktiv=3" }));
    // The detail starts with the total, followed by the count of each kind where there are kinds
    // to tell apart; takes have none, so theirs is the bare 3.
    EXPECT_EQ (conversion.findings[3].detail, "3 MIDI-Datei: 1 VIDEO: 2");
    EXPECT_EQ (conversion.findings[4].detail, "3");

    // Effects of kinds not read are counted per kind as well.
    const auto effects = reaperConversion (reaperAt120 (reaperTrack ("<FXCHAIN\n<LV2 \"LV2: Calf Reverb\"\n>\n<LV2 \"LV2i: Synth\"\n>\n"
                                                                      "<DX \"DX: Old Delay\"\n>\n>\n")));
    ASSERT_TRUE (effects.project);
    EXPECT_EQ (findingSummary (effects.findings), (std::vector<std::string> { "reaper_plugins_nicht_gelesen=3" }));
    // DX stands last in the chain but first here: the kinds are sorted, not listed as they were
    // met.
    EXPECT_EQ (effects.findings.front().detail, "3 DX: 1 LV2: 2");
}

TEST (ReaperConversion, AnUnreadableNumberEndsTheConversionWithItsLine)
{
    const struct
    {
        const char* label;
        std::string body;
        std::string error;
    } cases[] = {
        { "position", reaperTrack (reaperItem ("POSITION 1,5\n" + reaperWave ("a.wav"))), "Zeile 5: keine Zahl: 1,5" },
        { "length without value", reaperTrack (reaperItem ("LENGTH\n")), "Zeile 5: Zahl fehlt" },
        { "offset", reaperTrack (reaperItem ("SOFFS x\n")), "Zeile 5: keine Zahl: x" },
        { "rate", reaperTrack (reaperItem ("PLAYRATE 1 1 y\n")), "Zeile 5: keine Zahl: y" },
        { "folder depth", reaperTrack ("ISBUS 1 q\n"), "Zeile 4: keine Zahl: q" },
        { "track colour", reaperTrack ("PEAKCOL red\n"), "Zeile 4: keine Zahl: red" },
        { "solo", reaperTrack ("MUTESOLO 0 s\n"), "Zeile 4: keine Zahl: s" },
        { "item colour", reaperTrack (reaperItem ("COLOR c B\n" + reaperWave ("a.wav"))), "Zeile 5: keine Zahl: c" },
        { "lane position", reaperTrack ("FREEMODE 2\nLANESOLO 1\n" + reaperItem ("YPOS a 1\n")), "Zeile 7: keine Zahl: a" },
        { "lane mask", reaperTrack ("FREEMODE 2\nLANESOLO m\n" + reaperItem ("YPOS 0 1\n")), "Zeile 5: keine Zahl: m" },
        { "source tempo of 0", reaperTrack (reaperItem ("LENGTH 1\n" + reaperMidiSource (reaperOneNote + "IGNTEMPO 1 0\n"))),
          "Zeile 10: IGNTEMPO ungueltig" },
        { "source tempo", reaperTrack (reaperItem ("LENGTH 1\n" + reaperMidiSource (reaperOneNote + "IGNTEMPO 1 x\n"))),
          "Zeile 10: keine Zahl: x" },
    };
    // A decimal comma is not accepted, and a colour that cannot be read ends the conversion just
    // as a position does. A source tempo of 0 is a number but no usable tempo, so it has a message
    // of its own.
    for (const auto& c : cases)
    {
        const auto conversion = reaperConversion (reaperAt120 (c.body));
        EXPECT_FALSE (conversion.project) << c.label;
        EXPECT_EQ (conversion.error, c.error) << c.label;
        EXPECT_TRUE (conversion.findings.empty()) << c.label;
    }

    // The missing tempo is noted before the item's number is reached. The cases above have a
    // tempo, hence their empty findings.
    const auto withoutTempo = reaperConversion (reaperProject (reaperTrack (reaperItem ("POSITION z\n"))));
    EXPECT_EQ (findingSummary (withoutTempo.findings), (std::vector<std::string> { "tempo_nicht_lesbar" }))
        << "what came before the failure stays";
}

TEST (ReaperConversion, DamagedInputEndsQuickly)
{
    const auto deepOf = [] (long long depth)
    {
        // Opens depth blocks and closes none, so the text ends with all of them open.
        std::string deep = "<REAPER_PROJECT\n";
        for (long long i = 0; i < depth; ++i)
            deep += "<A\n";
        return deep;
    };
    // A single line claims depth levels at once. 2000000000 still fits a signed 32-bit integer, so
    // it is read as a number and the conversion has to cope with it.
    const auto folderOf = [] (long long depth)
    { return reaperAt120 (reaperTrack ("ISBUS 1 " + std::to_string (depth) + "\n") + reaperTrack ("NAME b\n")); };

    EXPECT_FALSE (tonvik::reaper::read (deepOf (100000)).document);
    const auto huge = reaperConversion (folderOf (2000000000));
    ASSERT_TRUE (huge.project);
    EXPECT_EQ (findingSummary (huge.findings), (std::vector<std::string> { "reaper_ordner_unklar" })) << "the folder never closes";

    // Nesting costs its length, never its square; a folder's depth costs nothing.
    const std::string deep[] = { deepOf (12500), deepOf (100000) };
    // Eight times the blocks (100000 / 12500) may cost about eight times the work; quadratic cost
    // would be 64 times, and 24 lies between the two. The texts are built beforehand so that
    // building them is not measured, and the comparison gives index 0 or 1.
    EXPECT_LT (workGrowth ([&] (long long depth) { EXPECT_FALSE (tonvik::reaper::read (deep[depth == 100000]).document); }, 12500, 100000),
               24.0);
    const std::string folders[] = { folderOf (2), folderOf (2000000000) };
    // The depth grows a billionfold while the text gains nine digits, so a limit of 8 catches work
    // done per level.
    EXPECT_LT (workGrowth ([&] (long long depth) { EXPECT_TRUE (reaperConversion (folders[depth == 2000000000]).project); }, 2, 2000000000, 5),
               8.0);
}

TEST (ReaperConversion, FoldersDeeperThanTheCheckTakesEndTheConversion)
{
    // 300 tracks open one folder each and the last track closes 300, so the folders balance and
    // their depth alone is at fault.
    std::string tracks;
    for (int i = 0; i < 300; ++i)
        tracks += reaperTrack ("ISBUS 1 1\n");
    tracks += reaperTrack ("ISBUS 2 -300\n");
    const auto conversion = reaperConversion (reaperAt120 (tracks));
    EXPECT_FALSE (conversion.project);
    EXPECT_EQ (conversion.error, "Zeile " + std::to_string (3 + 3 * 201) + ": Ordner zu tief verschachtelt");
}
} // namespace
