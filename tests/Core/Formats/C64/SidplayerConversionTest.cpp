/*
 * Builds short songs from note and command lists, converts them and compares the resulting
 * project, mostly as XML text, together with the findings that say what was left out. The helpers
 * pick one part of the project, the transport, the tempo automation or the markers, so that a test
 * fails just for the part it is about. They need a conversion that gave a project. Most tests
 * compare the findings as a whole list, so an extra finding or another order fails as well as a
 * missing one.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/C64/SidplayerConversion.h"
#include "Core/Formats/C64/SidplayerSong.h"
#include "Core/Formats/C64/SidplayerSongs.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::sidplayer;


// Each pair becomes a finding whose text is the count in decimal: a count of 2 gives the text "2"
// and the number 2. The order of the pairs is kept, because the lists are compared element by
// element.
std::vector<ImportFinding> counted (std::vector<std::pair<std::string, std::int64_t>> counts)
{
    std::vector<ImportFinding> findings;
    for (auto& [code, count] : counts)
        findings.push_back ({ code, std::to_string (count), count });
    return findings;
}

std::string transportOf (const SidplayerConversion& conversion)
{
    return test::xml (*firstChild (*conversion.project, "Transport"));
}

// Tests just for the presence of the element, whatever points it holds.
bool hasTempoAutomation (const SidplayerConversion& conversion)
{
    return firstChild (*firstChild (*conversion.project, "Arrangement"), "TempoAutomation") != nullptr;
}

// Gives an empty string when there is no Markers element, so a test can compare with "" instead of
// looking for the element first.
std::string markersOf (const SidplayerConversion& conversion)
{
    const auto* markers = firstChild (*firstChild (*conversion.project, "Arrangement"), "Markers");
    return markers != nullptr ? test::xml (*markers) : "";
}

TEST (SidplayerConversion, OneTrackPerVoiceWithNotes)
{
    // A quarter is one beat, so voice 1 gives notes of 1 and 2 beats in a clip of 3. Voice 2 has
    // only a rest and gets neither track nor clips, yet voice 3 keeps its own number in id and
    // name.
    const auto conversion = convertSidplayer (voicesOf ({ { c4(), c4 (half), halt }, { rest(), halt }, { note (eighth, 5, 3), halt } }));
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (test::xml (*conversion.project),
               "<Project version=\"1.0\"><Application name=\"Compute! Sidplayer\" version=\"\"/>"
               "<Transport><Tempo unit=\"bpm\" value=\"100\"/></Transport>"
               "<Structure><Track id=\"sidplayer_voice_1\" name=\"SID 1\" contentType=\"notes\"/>"
               "<Track id=\"sidplayer_voice_3\" name=\"SID 3\" contentType=\"notes\"/></Structure>"
               "<Arrangement><Lanes>"
               "<Clips track=\"sidplayer_voice_1\"><Clip time=\"0\" duration=\"3\"><Notes>"
               "<Note time=\"0\" duration=\"1\" key=\"60\" vel=\"1\"/><Note time=\"1\" duration=\"2\" key=\"60\" vel=\"1\"/></Notes></Clip></Clips>"
               "<Clips track=\"sidplayer_voice_3\"><Clip time=\"0\" duration=\"0.5\"><Notes>"
               "<Note time=\"0\" duration=\"0.5\" key=\"67\" vel=\"1\"/></Notes></Clip></Clips>"
               "</Lanes></Arrangement></Project>");
    EXPECT_TRUE (conversion.findings.empty());

    // A song without a note gives no project, and that alone is not worth a finding.
    const auto silent = convertSidplayer (voicesOf ({ { rest(), halt }, { halt }, { halt } }));
    EXPECT_FALSE (silent.project);
    EXPECT_TRUE (silent.findings.empty());
    EXPECT_FALSE (convertSidplayer ({}).project);
}

TEST (SidplayerConversion, TheTempoAtTheStart)
{
    // The tempo value is the length of a whole note in jiffies: 96 makes a quarter 24 jiffies, and
    // at 60 jiffies a second that is 3600 / 24 = 150 bpm.
    const auto atStart = convertSidplayer (voicesOf ({ { tempo (96), c4(), tempo (96), c4(), halt }, { halt }, { halt } }));
    EXPECT_EQ (transportOf (atStart), "<Transport><Tempo unit=\"bpm\" value=\"150\"/></Transport>");
    EXPECT_TRUE (hasTempoAutomation (atStart)) << "a second tempo command, even of the same tempo";
    EXPECT_TRUE (atStart.findings.empty()) << "the same tempo again leaves nothing out";

    const auto only = convertSidplayer (voicesOf ({ { tempo (96), c4(), halt }, { halt }, { halt } }));
    EXPECT_FALSE (hasTempoAutomation (only));

    // Later tempi are not carried as points: the finding says they were left out.
    const auto later = convertSidplayer (voicesOf ({ { c4(), tempo (72), c4(), tempo (96), c4(), halt }, { halt }, { halt } }));
    // The first tempo command comes after a note, so the transport keeps the default of 144
    // jiffies per whole note: 3600 / 36 = 100 bpm.
    EXPECT_EQ (transportOf (later), "<Transport><Tempo unit=\"bpm\" value=\"100\"/></Transport>");
    EXPECT_TRUE (hasTempoAutomation (later));
    EXPECT_EQ (later.findings, counted ({ { "tempowechsel_nicht_uebernommen", 2 } }));

    // JIF in a readable voice leaves the tempo undetermined.
    const auto jiffy = convertSidplayer (voicesOf ({ { c4(), halt }, { jif, c4(), halt }, { halt } }));
    // One JIF in voice 2 is enough to take the tempo from the whole song; there is no fallback to
    // 100 bpm.
    EXPECT_EQ (transportOf (jiffy), "<Transport/>");
    EXPECT_FALSE (hasTempoAutomation (jiffy));
    EXPECT_EQ (jiffy.findings, counted ({ { "sidplayer_jif_tempo_unbekannt", 1 }, { "sidplayer_tempo_unbekannt", 1 } }));
}

TEST (SidplayerConversion, MeasureNumbersBecomeMarkers)
{
    // Four whole notes last 16 beats. The second voice plays one more quarter before its measure
    // number, so the same number 5 lands on beat 17.
    Voice sixteenBeats (4, c4 (whole));
    auto first = sixteenBeats;
    first.insert (first.end(), { measure (5), c4(), halt });
    auto second = sixteenBeats;
    second.insert (second.end(), { c4(), measure (5), halt });
    const auto apart = convertSidplayer (voicesOf ({ first, second, { halt } }));
    EXPECT_EQ (markersOf (apart), "<Markers><Marker time=\"16\" name=\"MS# 5\"/><Marker time=\"17\" name=\"MS# 5\"/></Markers>");
    EXPECT_EQ (apart.findings, counted ({ { "sidplayer_taktmarken_nicht_ausgerichtet", 1 } }));

    // A voice without notes still gives its measure numbers.
    const auto together = convertSidplayer (voicesOf ({ first, first, { rest (whole), rest (whole), rest (whole), rest (whole), measure (5), halt } }));
    // Voices that agree on number and beat share one marker.
    EXPECT_EQ (markersOf (together), "<Markers><Marker time=\"16\" name=\"MS# 5\"/></Markers>");
    EXPECT_TRUE (together.findings.empty());
}

TEST (SidplayerConversion, VoicesThatCouldNotBeReadOrEndedEarly)
{
    // The measure number stands before the unsupported command, so a marker in the result would
    // mean that a half-read voice had leaked into the project.
    const auto strict = convertSidplayer (voicesOf ({ { c4(), halt }, { measure (3), { 0x8E, 0 }, halt }, { volume, c4(), halt } }));
    ASSERT_TRUE (strict.project);
    EXPECT_EQ (markersOf (strict), "") << "an unreadable voice gives nothing";
    EXPECT_EQ (strict.findings, counted ({ { "sidplayer_befehl_nicht_unterstuetzt", 1 },
                                           { "sidplayer_klangbefehle_ignoriert", 1 },
                                           { "sidplayer_stimme_unlesbar", 1 } }));

    Voice ten (10, c4 (whole));
    // No voice has a halt here, so the song needs the lenient retry. Ten whole notes end at jiffy
    // 1440, voice 2 at 144 + 144 + 36 = 324.
    const auto lenient = voicesOf ({ ten, { c4 (whole), c4 (whole), rest (quarter) }, ten }, true);
    const auto early = convertSidplayer (lenient);
    ASSERT_TRUE (early.project);
    ASSERT_FALSE (early.findings.empty());
    EXPECT_EQ (early.findings.back(), (ImportFinding { "sidplayer_voices_end_early",
                                                       "Voice 1 at jiffy 1440, Voice 2 at jiffy 324, Voice 3 at jiffy 1440", 3 }));
}

TEST (SidplayerConversion, StereoVoicesTakeTheirBeatsFromTheFirstThree)
{
    auto voices = voicesOf ({ { c4(), tempo (72), c4(), halt }, { halt }, { halt } });
    // The second file's own tempo commands are not used: its jiffies are placed on those of voices 1 to 3.
    const auto stereo = voicesOf ({ { tempo (36), rest (whole), c4(), measure (2), halt }, { halt }, { halt } });
    // The position in the list gives the voice number, so the appended voices become 4 to 6.
    voices.insert (voices.end(), stereo.begin(), stereo.end());
    const auto conversion = convertSidplayer (voices);
    ASSERT_TRUE (conversion.project);
    const auto* lanes = firstChild (*firstChild (*conversion.project, "Arrangement"), "Lanes");
    ASSERT_EQ (lanes->children.size(), 2u);
    EXPECT_EQ (*lanes->children[1].findAttribute ("track"), "sidplayer_voice_4");
    // Jiffies 36 to 45 at 72 jiffies per whole note after jiffy 36.
    EXPECT_EQ (test::xml (lanes->children[1].children[0]),
               "<Clip time=\"0\" duration=\"1.5\"><Notes><Note time=\"1\" duration=\"0.5\" key=\"60\" vel=\"1\"/></Notes></Clip>");
    // The marker is converted like the note: jiffy 45 is 9 jiffies past beat 1, where a quarter
    // takes 18, so 1 + 9 / 18 = 1.5.
    EXPECT_EQ (markersOf (conversion), "<Markers><Marker time=\"1.5\" name=\"MS# 2\"/></Markers>");
}
} // namespace
