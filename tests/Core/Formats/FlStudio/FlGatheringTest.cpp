/*
 * Checks how the flat event stream becomes channels, patterns, notes, clips and markers, and how
 * content that cannot be taken over is reported. The projects are built in memory and gathered,
 * and then the collected data or the findings are compared. Two outcomes are kept apart: a finding
 * lets the gathering go on, while an error stops it. Channel and pattern events set what later
 * events belong to, so the order in which a test chains its events is part of the case.
 */
#include "Core/Formats/FlStudio/FlGathering.h"
#include "FlGatheredFrom.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::ImportFinding;

struct Case
{
    const char* what;
    Flp file;
    // The complete list in its order, so a case also fails on a finding it does not name. Equal
    // problems share one entry: the same undecodable name in two patterns gives one finding with
    // count 2.
    std::vector<ImportFinding> findings;
};

Flp fl (const char* version)
{
    return std::move (Flp().version (version));
}

TEST (FlGathering, FindingsOfWhatCannotBeTakenOver)
{
    // Several values are coded. Event 156 holds the tempo times 1000, so 120000 is 120. The high
    // byte of event 148 is the kind of marker: 0x5000000 is kind 5, 0x8000010 kind 8. The playlist
    // of FL 21.0 has 64 bytes, which is no multiple of the 60 from the table, and its signature
    // shows records of 32. For channels 0, 1 and 5 only the third differs from its place, hence 1
    // of 3.
    const Case cases[] {
        { "a tempo outside 10 to 522", fl ("20.8.4").event (66, 9),
          { { "tempo_unplausibel", "Ereignis 66 traegt 9, das sind 9.000000 Schlaege je Minute; erlaubt sind 10 bis 522", 1 } } },
        { "a second tempo, even the same", fl ("20.8.4").event (156, 120000).event (156, 120000),
          { { "tempo_mehrfach", "schon 120, jetzt 120", 1 } } },
        { "an ambiguous denominator before FL 12", fl ("10.0.2").event (18, 2),
          { { "taktart_nenner_mehrdeutig", "Wert 2 in FL 10.0.2 heisst entweder Nenner 2 oder Nenner 8", 1 } } },
        { "a denominator that is no power of two", fl ("20.8.4").event (18, 3),
          { { "taktart_nenner_unplausibel", "Wert 3 ist keine Zweierpotenz von 1 bis 16", 1 } } },
        { "numerator 0", fl ("20.8.4").event (17, 0), { { "taktart_zaehler_unplausibel", "Wert 0", 1 } } },
        { "FL 3 keeps the pattern length in 17", fl ("3.0").event (17, 4).event (18, 4),
          { { "fl_taktart_unbekannt", "FL 3.0: 0x11 ist die Musterlaenge in Schritten", 1 } } },
        { "channel events 0, 1, 5", fl ("20.8.4").event (64, 0).event (64, 1).event (64, 5),
          { { "kanalnummern_nicht_fortlaufend",
              "1 von 3 Kanaelen tragen nicht ihre eigene Nummer; die Reihenfolge gilt, der Wert nicht", 1 } } },
        { "a note on channel 7 of 3",
          fl ("20.8.4").event (64, 0).event (64, 1).event (64, 2).event (65, 1)
              .data (224, flNote (0, 7, 96, 60, 100) + flNote (0, 2, 96, 60, 100)),
          { { "note_ohne_kanal",
              "1 Noten nennen einen Kanal, den die Datei nie anlegt; das Projekt hat 3 Kanaele. Ohne Instrument gibt es im "
              "Zielformat keinen Platz fuer sie.",
              1 } } },
        { "notes after a channel event select no pattern",
          fl ("20.8.4").event (65, 1).event (64, 0).data (224, flNote (0, 0, 96, 60, 100)),
          { { "noten_ohne_muster", "1 Notenlisten vor dem ersten Muster", 1 } } },
        { "points before the first pattern", fl ("20.8.4").data (223, flPoint (0, 4, 0, 0, 0)),
          { { "fl_kurvenliste_nicht_lesbar", "1 Kurvenlisten vor dem ersten Muster oder kein Vielfaches von 12 Byte", 1 } } },
        { "a note list of 50 bytes", fl ("20.8.4").event (65, 1).data (224, Bytes (50, 0)),
          { { "notenliste_krumm", "1 Listen sind kein Vielfaches von 24 Byte", 1 } } },
        { "a playlist of 33 bytes", fl ("20.8.4").data (233, flItem (0, 20480, 20481, 96) + Bytes (1, 0)),
          { { "playlist_krumm", "1 Listen sind kein Vielfaches von 32 Byte", 1 } } },
        { "names that do not decode, counted by their bytes",
          fl ("20.8.4").event (65, 1).raw ({ 193, 2, 0x01, 0x00 }).event (65, 2).raw ({ 193, 2, 0x01, 0x00 }),
          { { "name_kodierung_unbekannt", "Bytes 0100: 2 mal", 2 } } },
        { "notes with unknown flags", fl ("20.8.4").event (64, 0).event (65, 1).data (224, flNote (0, 0, 96, 60, 100, 64, 5)),
          { { "note_unbekannte_flags", "5: 1 Noten", 1 } } },
        { "a playlist whose records are smaller than the version says",
          fl ("21.0").data (233, flItem (0, 20480, 20481, 96) + flItem (96, 20480, 20481, 96)),
          { { "playlist_groesse_nach_signatur", "FL 21.0: Tabelle 60, Signatur 32 Byte: 1 Listen", 1 } } },
        { "an item of another base", fl ("20.8.4").data (233, flItem (0, 7, 3, 96)),
          { { "playlist_eintrag_nicht_uebernommen", "alte Form, Sockel 7: 1 Eintraege", 1 } } },
        { "a version without a playlist size", fl ("26.0").data (233, Bytes (10, 0)),
          { { "playlist_eintrag_nicht_uebernommen", "Satzgroesse 0 nicht belegt: 1 Eintraege", 1 } } },
        { "markers of another kind", fl ("20.8.4").event (148, 0x5000000).event (148, 0x8000010).event (148, 0x5000000),
          { { "marker_art_nicht_uebernommen", "Art 5: 2 Marker", 2 }, { "marker_art_nicht_uebernommen", "Art 8: 1 Marker", 1 } } },
    };
    for (const auto& c : cases)
    {
        const auto gathered = gatheredFrom (c.file.bytes());
        // None of these cases may end in an error: the odd value is reported and the gathering
        // runs to the end.
        EXPECT_EQ (gathered.error, "") << c.what;
        EXPECT_EQ (gathered.findings, c.findings) << c.what;
    }
}

TEST (FlGathering, RefusalsGatherNothing)
{
    // Without a version not even the channel is gathered, although event 64 itself needs no record
    // size.
    auto noVersion = gatheredFrom (Flp().event (64, 0).bytes());
    EXPECT_EQ (noVersion.error, "die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt");
    EXPECT_TRUE (noVersion.gathered.channels.empty());
    // "beta" is a version text but splits into no numbers, and that counts as no version.
    EXPECT_EQ (gatheredFrom (fl ("beta").event (64, 0).bytes()).error, noVersion.error);

    // Bytes shorter than the document they gave: the first event beyond them stops the walk.
    const auto bytes = fl ("20.8.4").event (64, 0).text (203, "long name").bytes();
    // The document is read from all bytes, but three fewer are handed on below. Its offsets still
    // point into the missing end, so the payload of event 203 must be checked against the size
    // that is passed.
    const auto document = tonvik::readFlStudio (bytes.data(), bytes.size());
    tonvik::flstudio::FlGathered gathered;
    std::vector<ImportFinding> findings;
    EXPECT_EQ (tonvik::flstudio::gatherFlStudio (*document.document, bytes.data(), bytes.size() - 3, gathered, findings),
               "Ereignis 0xcb zeigt hinter die uebergebenen Bytes");
    EXPECT_EQ (gathered.channels.size(), 1u) << "what came before stays";
}

TEST (FlGathering, ChannelsPatternsMarkersAndTransport)
{
    // Some events come twice on purpose, and the first one counts: the second event 21 would make
    // the type 0, the second 201 would name the plugin "Later", and the second 205 would rename
    // the marker. Event 203 gives the name of the channel, which is kept apart from the plugin
    // name in 201.
    const auto result = gatheredFrom (fl ("20.8.4")
                                          .event (156, 120500)
                                          .event (17, 3)
                                          .event (18, 8)
                                          .event (64, 0)
                                          .event (21, 2)
                                          .event (21, 0)
                                          .utf16 (201, "Sytrus")
                                          .utf16 (203, "Lead")
                                          .utf16 (201, "Later")
                                          .utf16 (196, "C:\\a.wav")
                                          .utf16 (196, "C:\\b.wav")
                                          .event (65, 3)
                                          .utf16 (193, "Verse")
                                          .utf16 (193, "Ignored")
                                          .data (224, flNote (0, 0, 96, 60, 100, 64) + flNote (96, 0, 48, 64, 128, 0))
                                          .data (223, flPoint (48, 4, 0, 0, 100))
                                          .event (148, 384)
                                          .utf16 (205, "Drop")
                                          .utf16 (205, "Not a marker name")
                                          .bytes());
    ASSERT_EQ (result.error, "");
    const auto& g = result.gathered;
    // 120500 / 1000, kept as text.
    EXPECT_EQ (g.tempoText, "120.5");
    EXPECT_EQ (g.numerator, 3);
    EXPECT_EQ (g.denominator, 2) << "from FL 12 on, 8 stands for 16 / 8";
    ASSERT_EQ (g.channels.size(), 1u);
    EXPECT_EQ (g.channels[0].name, "Lead");
    EXPECT_EQ (g.channels[0].pluginName, "Sytrus");
    EXPECT_EQ (g.channels[0].samplePath, "C:\\a.wav");
    EXPECT_EQ (g.channels[0].type, 2u);
    ASSERT_EQ (g.patterns.size(), 1u);
    // The number is the value of event 65, not the place in the list, so the only pattern is
    // number 3.
    EXPECT_EQ (g.patterns[0].number, 3);
    EXPECT_EQ (g.patterns[0].name, "Verse");
    ASSERT_EQ (g.patterns[0].notes.size(), 2u);
    // The arguments of the second flNote come back as position 96, length 48, key 64, velocity 128
    // and release 0. That release is a stored value, unlike the missing one of notes made from
    // steps.
    const auto& second = g.patterns[0].notes[1];
    EXPECT_EQ (second.position, 96u);
    EXPECT_EQ (second.length, 48u);
    EXPECT_EQ (second.key, 64u);
    EXPECT_EQ (second.velocity, 128u);
    EXPECT_EQ (second.release, 0u);
    ASSERT_EQ (g.patterns[0].controllers.size(), 1u);
    EXPECT_EQ (g.patterns[0].controllers[0].value, 100);
    ASSERT_EQ (g.markers.size(), 1u);
    EXPECT_EQ (g.markers[0].position, 384u);
    EXPECT_EQ (g.markers[0].name, "Drop");
}

TEST (FlGathering, PlaylistItems)
{
    // The third number tells what an item plays. Above the base 20480 it is a pattern, 20485 -
    // 20480 = 5, and below it a channel, here 3. The items therefore split into two lists, and the
    // pattern clips keep their file order.
    const auto items = flItem (0, 20480, 20485, 96) + flItem (96, 20480, 3, 192, true, 500.0f, 2500.0f) + flItem (192, 20480, 20481, 48, true);
    const auto result = gatheredFrom (fl ("20.8.4").data (233, items).bytes());
    const auto& g = result.gathered;
    ASSERT_EQ (g.patternClips.size(), 2u);
    EXPECT_EQ (g.patternClips[0].pattern, 5);
    EXPECT_FALSE (g.patternClips[0].muted);
    EXPECT_EQ (g.patternClips[1].pattern, 1);
    EXPECT_TRUE (g.patternClips[1].muted);
    ASSERT_EQ (g.channelClips.size(), 1u);
    const auto& clip = g.channelClips[0];
    EXPECT_EQ (clip.channel, 3);
    EXPECT_EQ (clip.position, 96u);
    EXPECT_EQ (clip.length, 192u);
    EXPECT_TRUE (clip.muted);
    EXPECT_EQ (clip.startOffset, 500.0f);
    EXPECT_EQ (clip.endOffset, 2500.0f);

    // The oldest form: 28-byte records of base 0 keep 999 minus the pattern.
    Bytes old;
    // Position at byte 0, base at 4, 0x5000 at 6 and length at 8, so the record is filled up to
    // byte 12 before the pattern number is set.
    put32 (old, 384);
    put16 (old, 0);
    put16 (old, 0x5000);
    put32 (old, 96);
    old.resize (28, 0);
    // The number is spread over bytes 12 and 14, with byte 13 left out: 0xE6 + 256 * 3 = 998, and
    // 999 - 998 gives pattern 1.
    old[12] = 0xE6;
    old[14] = 0x03;
    const auto oldResult = gatheredFrom (fl ("4.0").data (233, old).bytes());
    ASSERT_EQ (oldResult.gathered.patternClips.size(), 1u);
    EXPECT_EQ (oldResult.gathered.patternClips[0].pattern, 999 - (0xE6 + 256 * 3));
    EXPECT_EQ (oldResult.gathered.patternClips[0].position, 384u);
}

TEST (FlGathering, StepsOfOldFilesBecomeNotes)
{
    // Steps 0, 4 and 8 of channel 0; step 4 has pitch 64 and velocity 90.
    const auto steps = [] (std::uint16_t ppq)
    {
        // Channel and pattern come first, as steps belong to the pair that is current when they
        // are read.
        auto file = Flp (ppq).version ("3.0").event (64, 0).event (65, 1);
        // The low byte is the step and the byte above it the setting: event 77 sets the pitch,
        // event 72 the velocity. Pitch 64 on step 4 is 64 * 256 + 4 = 16388. Both come before the
        // event 91 that switches the step on.
        file.event (77, 4 | (64 << 8)).event (72, 4 | (90 << 8));
        for (const std::uint32_t step : { 0u, 4u, 8u })
            file.event (91, step | (1 << 8));
        return gatheredFrom (file.bytes());
    };
    const auto result = steps (96);
    ASSERT_EQ (result.gathered.patterns.size(), 1u);
    const auto& notes = result.gathered.patterns[0].notes;
    ASSERT_EQ (notes.size(), 3u);
    // A step is a quarter of a beat, 96 / 4 = 24 ticks, so step 4 starts at 96 and step 8 at 192.
    // A note lasts until the next one starts, and the last gets a single step of 24. Steps without
    // settings take key 60 and velocity 100.
    const std::uint32_t positions[] { 0, 96, 192 }, lengths[] { 96, 96, 24 }, keys[] { 60, 64, 60 }, velocities[] { 100, 90, 100 };
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (notes[i].position, positions[i]) << i;
        EXPECT_EQ (notes[i].length, lengths[i]) << i;
        EXPECT_EQ (notes[i].key, keys[i]) << i;
        EXPECT_EQ (notes[i].velocity, velocities[i]) << i;
        EXPECT_FALSE (notes[i].release) << i;
    }
    EXPECT_TRUE (result.findings.empty());

    // 90 / 4 is no whole number of ticks. No position is rounded: all three steps are left out and
    // counted in one finding.
    const auto uneven = steps (90);
    EXPECT_TRUE (uneven.gathered.patterns[0].notes.empty());
    EXPECT_EQ (uneven.findings, (std::vector<ImportFinding> { { "fl_schritte_nicht_gelesen", "PPQ nicht durch 4 teilbar: 3 Schritte", 3 } }));
}

TEST (FlGathering, StepsThatCannotBeNotes)
{
    // The step at the end of this line comes before any pattern and is the one reported as "ohne
    // Muster oder Kanal".
    auto file = Flp (96).version ("9.0").event (64, 0).event (64, 1).event (91, 1 << 8);
    // This note belongs to channel 1 and must not keep the steps of channel 2 out of the same
    // pattern.
    file.event (65, 1).data (224, flNote (0, 1, 96, 60, 100));
    file.event (64, 2);
    // Channel 2 is current for steps again; channel 1 has notes of its own in pattern 1.
    file.event (65, 1);
    file.event (91, 2 | (0x40 << 8));             // off: no trace
    file.event (91, 3 | (0x02 << 8));             // another flag
    file.event (91, 5 | (0x41 << 8));             // on
    file.event (91, 5 | (0x01 << 8));             // on again
    // 200 is above the highest key 127. The step is refused and not clamped, and the same goes for
    // velocity 129 on step 7.
    file.event (77, 6 | (200 << 8)).event (91, 6 | (1 << 8));
    file.event (72, 7 | (129 << 8)).event (91, 7 | (1 << 8));
    file.event (72, 9 | (128 << 8)).event (91, 9 | (1 << 8));
    const auto result = gatheredFrom (file.bytes());
    // The findings are sorted by the bytes of their text and not by file order: "ohne" comes from
    // the first step in the file but stands last, since small letters sort behind capitals.
    EXPECT_EQ (result.findings, (std::vector<ImportFinding> {
                                    { "fl_schritte_nicht_gelesen", "Anschlag ueber 128: 1 Schritte", 1 },
                                    { "fl_schritte_nicht_gelesen", "Kennzeichen 2: 1 Schritte", 1 },
                                    { "fl_schritte_nicht_gelesen", "Schritt doppelt: 1 Schritte", 1 },
                                    { "fl_schritte_nicht_gelesen", "Tonhoehe ueber 127: 1 Schritte", 1 },
                                    { "fl_schritte_nicht_gelesen", "ohne Muster oder Kanal: 1 Schritte", 1 },
                                }));
    // Steps 5 and 9 of channel 2 sound; velocity 128 itself passes.
    const auto& notes = result.gathered.patterns[0].notes;
    // The first note is the stored one of channel 1, and the notes made from steps are added
    // behind it.
    ASSERT_EQ (notes.size(), 3u);
    // Step 5 starts at 5 * 24 = 120 and lasts four steps, until step 9. The refused steps 6 and 7
    // in between do not cut it short.
    EXPECT_EQ (notes[1].position, 5u * 24);
    EXPECT_EQ (notes[1].length, 4u * 24);
    EXPECT_EQ (notes[2].velocity, 128u);

    // A channel that has notes of its own gets no steps in that pattern.
    auto own = Flp (96).version ("9.0").event (64, 0).event (65, 1).data (224, flNote (0, 0, 96, 60, 100)).event (91, 1 << 8);
    // Here the stored note and the step share channel 0, so the step is dropped, although step 0
    // is exactly where that note already starts.
    EXPECT_EQ (gatheredFrom (own.bytes()).findings,
               (std::vector<ImportFinding> { { "fl_schritte_nicht_gelesen", "Kanal hat im Muster schon Noten: 1 Schritte", 1 } }));
}

TEST (FlGathering, ChannelTypesAndSamplers)
{
    // The third channel says 5 where its place is 2, and this one mismatch affects the whole file.
    const auto numbered = gatheredFrom (fl ("20.8.4").event (64, 0).event (21, 0).event (64, 1).event (21, 2).event (64, 5).bytes());
    ASSERT_EQ (numbered.gathered.channels.size(), 3u);
    // The places 0, 1 and 2 replace the stored 0, 1 and 5. The first two channels lose their types
    // as well, although their own numbers were right.
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (numbered.gathered.channels[i].number, i);
        EXPECT_FALSE (numbered.gathered.channels[i].type) << "a numbering mismatch clears every type";
    }
    // Without any event 21, the channels of FL 2.1 count as samplers and those of 2.5 do not. The
    // file of 1.0 is older still, but it has an event 21, and that is enough to turn the rule off.
    EXPECT_TRUE (gatheredFrom (fl ("2.1").event (64, 0).bytes()).gathered.untypedAreSamplers);
    EXPECT_FALSE (gatheredFrom (fl ("2.5").event (64, 0).bytes()).gathered.untypedAreSamplers);
    EXPECT_FALSE (gatheredFrom (fl ("1.0").event (64, 0).event (21, 0).bytes()).gathered.untypedAreSamplers);
}
} // namespace
