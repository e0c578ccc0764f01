/*
 * Writes whole project files with MIDI parts, reads them with `readCubase` and checks the parts;
 * the last two tests go on through `convertCubase` to the project tree. `projectWith` wraps the
 * parts of one instrument track into a file and `documentOf` turns the bytes into a document. The
 * cases show what a part keeps when its records are shared, cut short, mixed with objects or of a
 * kind that is not taken over, and which findings come of it.
 */
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Data/XmlNode.h"
#include "Core/DawTree/DawProjectCheck.h"

#include "ArrangementWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace tonvik::test::cubase;
using tonvik::CubaseDocument;
using tonvik::CubaseMidiEvent;
using tonvik::CubaseNote;
using tonvik::CubasePart;

// The parameter is the archive's width. The plain `TEST` cases below share the name but not the
// parameter and use width 4 throughout.
class CubaseParts : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P (Widths, CubaseParts, ::testing::Values (4, 8));

/** A project of one instrument track whose event list `write` fills with `events` events. */
Bytes projectWith (int w, std::uint32_t events, const std::function<void (ArrangementWriter&)>& write)
{
    ArrangementWriter arrangement (w);
    // The number of events is given before `write` runs, so the caller has to pass exactly as many
    // as `write` adds; a shared copy counts as one.
    arrangement.openList ("", 1).openTrack ("MInstrumentTrackEvent", "Keys", events);
    write (arrangement);
    arrangement.closeTrack ("MInstrumentTrack");
    return projectFile (w, { { "Version", "PAppVersion", versionArchive (w, "Cubase", "13.0.10") },
                             { "Arrangement1", "PArrangement", arrangement.finish() } });
}

// If the file cannot be read, the error is noted and an empty document returned. Callers therefore
// assert the number of tracks before they index into them.
CubaseDocument documentOf (const Bytes& bytes)
{
    auto read = tonvik::readCubase (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    return read.document ? std::move (*read.document) : CubaseDocument {};
}

// Notes and other channel messages end up in two lists, each in the order written. Positions stay
// relative to the part: the first note remains at 3801.1 although the part starts at 960.
TEST_P (CubaseParts, NotesAndControllerEventsReadAsWritten)
{
    const int w = GetParam();
    const std::vector<WrittenRecord> records {
        { 0x90, 3801.1, 9, 36, 90, 96.8, 64 },
        { 0xB0, 4511.34, 9, 4, 4 },
        { 0xC0, 4600, 2, 5, 0 },
        { 0x90, 4754, 15, 127, 1, 24.96, 0 },
        { 0xE0, 4800, 0, 0, 64 },
        { 0xA0, 4900, 1, 60, 30 },
        { 0xD0, 5000, 1, 90, 0 },
    };
    // The head gives flags, start, length and play start offset in this order.
    const auto document = documentOf (projectWith (w, 1, [&] (ArrangementWriter& a)
                                                   { a.midiPart ("Drum Midi", records, { 2, 960, 17280, 240 }); }));
    ASSERT_EQ (document.tracks.size(), 1u);
    const auto& track = document.tracks[0];
    EXPECT_EQ (track.kind, "MInstrumentTrackEvent");
    ASSERT_EQ (track.parts.size(), 1u);

    const auto& part = track.parts[0];
    EXPECT_EQ (part.name, "Drum Midi");
    EXPECT_EQ (part.flags, 2);
    EXPECT_EQ (part.start, 960);
    EXPECT_EQ (part.length, 17280);
    EXPECT_EQ (part.playStartOffset, 240);
    EXPECT_EQ (part.notes, (std::vector<CubaseNote> { { 3801.1, 96.8, 36, 90, 9, 64 }, { 4754, 24.96, 127, 1, 15, 0 } }));
    EXPECT_EQ (part.events, (std::vector<CubaseMidiEvent> { { 4511.34, 0xB0, 9, 4, 4 }, { 4800, 0xE0, 0, 0, 64 },
                                                            { 4900, 0xA0, 1, 60, 30 }, { 5000, 0xD0, 1, 90, 0 } }));
    // This is the program change, status 0xC0, which goes into neither list.
    EXPECT_EQ (part.skippedEvents, 1);
    EXPECT_EQ (part.skippedObjects, 0);
    EXPECT_FALSE (part.incomplete);
    EXPECT_FALSE (part.linear);
    // The message is evaluated just when the check fails, so there is a first entry to take the
    // name from.
    EXPECT_TRUE (document.counts.empty()) << document.counts.begin()->first;
}

TEST_P (CubaseParts, ASharedCopyPlaysTheEarlierPartFromItsOwnPlace)
{
    const int w = GetParam();
    const auto document = documentOf (projectWith (w, 2, [&] (ArrangementWriter& a)
    {
        const auto key = a.midiPart ("Verse", { { 0x90, 0, 0, 60, 100, 480, 64 } });
        // The copy holds the key and a head of its own. Its name and notes come from the part read
        // before, so that part has to be written first.
        a.sharedPart (key, { 0, 3840, 1920, 0 });
    }));
    ASSERT_EQ (document.tracks.size(), 1u);
    const auto& parts = document.tracks[0].parts;
    ASSERT_EQ (parts.size(), 2u);
    EXPECT_EQ (parts[1].name, "Verse");
    EXPECT_EQ (parts[1].start, 3840);
    EXPECT_EQ (parts[1].notes, parts[0].notes);
    EXPECT_FALSE (parts[1].incomplete);
}

/** Records the reader cannot carry on after end the part there; the part keeps what came
    before and the next event of the track is still read. */
TEST_P (CubaseParts, APartThatDoesNotReadToItsEndKeepsItsFirstNotes)
{
    const int w = GetParam();
    const WrittenRecord note { 0x90, 0, 0, 60, 100, 480, 64 };
    struct Case
    {
        const char* what;
        WrittenRecord record;
    };
    // The bad record stands between two good notes. One note in the result shows that reading
    // stopped at it instead of looking for the next usable record. Channel 16 is the first value
    // past the MIDI range of 0 to 15.
    const Case cases[] {
        { "system exclusive data of its own length", { 0xF0, 480, 0, 1, 2 } },
        { "a status below the note", { 0x40, 480, 0, 1, 2 } },
        { "a channel above 15", { 0x90, 480, 16, 61, 100, 480, 64 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto document = documentOf (projectWith (w, 2, [&] (ArrangementWriter& a)
        {
            a.midiPart ("Cut", { note, c.record, note });
            a.midiPart ("Next", { note });
        }));
        ASSERT_EQ (document.tracks.size(), 1u);
        const auto& parts = document.tracks[0].parts;
        ASSERT_EQ (parts.size(), 2u);
        EXPECT_TRUE (parts[0].incomplete);
        EXPECT_EQ (parts[0].notes.size(), 1u);
        // The broken part must not shift the reading of the track: the next event begins at its
        // proper place.
        EXPECT_FALSE (parts[1].incomplete);
        EXPECT_EQ (parts[1].name, "Next");
        EXPECT_EQ (parts[1].notes.size(), 1u);
    }

    // A record count that the part's bytes cannot hold is not believed.
    const auto document = documentOf (projectWith (w, 1, [&] (ArrangementWriter& a)
    {
        a.a.open ("MMidiPartEvent");
        a.a.eventHead (0, 0, 1920, 0);
        a.a.open ("MMidiPart");
        // The count claims 2147483647 records and none follows. The tempo and signature keys are
        // dereferenced, so this has to run inside `projectWith`, after the list and track were
        // opened.
        a.a.string ("Big\0").u32 (0).integer (*a.tempoKey).integer (*a.signatureKey).u32 (0x7FFFFFFF).u8 (0);
        a.a.close();
        a.a.u32 (0);
        a.a.close();
    }));
    ASSERT_EQ (document.tracks.size(), 1u);
    ASSERT_EQ (document.tracks[0].parts.size(), 1u);
    EXPECT_TRUE (document.tracks[0].parts[0].incomplete);
    EXPECT_TRUE (document.tracks[0].parts[0].notes.empty());
}

// The record count of 2 takes in the object as well as the note. The note is found intact behind
// the object's 40 bytes, and the object leaves the part complete.
TEST_P (CubaseParts, ObjectsAmongTheRecordsAreCountedAndPassedOver)
{
    const int w = GetParam();
    const auto document = documentOf (projectWith (w, 1, [&] (ArrangementWriter& a)
    {
        a.a.open ("MMidiPartEvent");
        a.a.eventHead (0, 0, 1920, 0);
        a.a.open ("MMidiPart");
        a.a.string ("").u32 (0).integer (*a.tempoKey).integer (*a.signatureKey).u32 (2).u8 (0);
        a.a.u8 (0);
        a.a.object ("MScoreEvent", Bytes (40, 0));
        a.partRecord ({ 0x90, 0, 0, 67, 72, 936, 64 });
        a.a.close();
        a.a.u32 (0);
        a.a.close();
    }));
    ASSERT_EQ (document.tracks.size(), 1u);
    ASSERT_EQ (document.tracks[0].parts.size(), 1u);
    const auto& part = document.tracks[0].parts[0];
    EXPECT_EQ (part.skippedObjects, 1);
    EXPECT_EQ (part.notes, (std::vector<CubaseNote> { { 0, 936, 67, 72, 0, 64 } }));
    EXPECT_FALSE (part.incomplete);
}

/** A written part goes through the conversion and the shared check as a clip of its track. */
TEST (CubaseParts, AReadPartBecomesAClipWithItsNotesAndCurves)
{
    // The records are not in order of time: the second note, at 240, follows the controller at
    // 480. In the tree 480 units make one beat, so start 960 becomes 2 and length 1920 becomes 4.
    // Velocities are divided by 127, so 64 becomes 0.5039370078740157.
    const auto bytes = projectWith (4, 1, [&] (ArrangementWriter& a)
    {
        a.midiPart ("Keys", { { 0x90, 0, 0, 60, 127, 480, 0 }, { 0xB0, 480, 2, 7, 64 }, { 0x90, 240, 0, 64, 64, 120, 64 } },
                    { 0, 960, 1920, 0 });
    });
    const auto document = documentOf (bytes);
    auto conversion = tonvik::convertCubase (document);
    ASSERT_TRUE (conversion.project) << conversion.error;
    EXPECT_TRUE (conversion.findings.empty()) << conversion.findings.front().code;
    // The clip has a `Lanes` of its own, as it holds both notes and points; the outer one is met
    // first, and the comparison covers everything inside it.
    const auto* lanes = tonvik::firstInTree (*conversion.project, "Lanes");
    ASSERT_NE (lanes, nullptr);
    EXPECT_EQ (tonvik::test::xml (*lanes),
               "<Lanes><Clips track=\"cubase_track_0\"><Clip time=\"2\" duration=\"4\" name=\"Keys\"><Lanes><Notes>"
               "<Note time=\"0\" duration=\"1\" channel=\"0\" key=\"60\" vel=\"1\" rel=\"0\"/>"
               "<Note time=\"0.5\" duration=\"0.25\" channel=\"0\" key=\"64\" vel=\"0.5039370078740157\" rel=\"0.5039370078740157\"/>"
               "</Notes><Points><Target channel=\"2\" controller=\"7\" expression=\"channelController\"/>"
               "<RealPoint time=\"1\" value=\"0.5039370078740157\" interpolation=\"hold\"/></Points></Lanes></Clip></Clips></Lanes>");
    const auto checked = tonvik::readDawProject (*conversion.project);
    EXPECT_TRUE (checked.project);
    EXPECT_TRUE (checked.errors.empty()) << checked.errors.front();
}
} // namespace

namespace
{
/** What a read part's edge cases become on the way into the tree: the clips' heads and the
    findings, through the reader and the conversion together. */
TEST (CubaseParts, EdgeCasesOfReadPartsReachTheTree)
{
    const WrittenRecord note { 0x90, 0, 0, 60, 64, 480, 0 };
    struct Case
    {
        // An empty `clip` means that the part gives no clip at all. `findings` lists the expected
        // codes in order.
        const char* what;
        std::vector<WrittenRecord> records;
        WrittenPartHead head;
        std::string clip;
        std::vector<std::string> findings;
    };
    // A part with nothing but notes has its `Notes` directly in the clip, without `Lanes`. Flags
    // of 2 give a disabled clip, and the offset 240 becomes a play start of 0.5. A part cut short
    // still gives a clip with the notes before the cut, but one without notes or without length
    // gives just findings.
    const Case cases[] {
        { "muted with a play start", { note }, { 2, 960, 1920, 240 },
          "<Clip time=\"2\" duration=\"4\" playStart=\"0.5\" name=\"P\" enable=\"false\"><Notes>"
          "<Note time=\"0\" duration=\"1\" channel=\"0\" key=\"60\" vel=\"0.5039370078740157\" rel=\"0\"/></Notes></Clip>",
          {} },
        { "controllers only", { { 0xB0, 0, 0, 7, 100 }, { 0xC0, 0, 0, 3, 0 } }, {}, "", { "cubase_teile_ohne_noten", "cubase_ereignisse_nicht_uebernommen" } },
        { "cut off at system exclusive data", { note, { 0xF0, 480, 0, 1, 2 }, note }, {},
          "<Clip time=\"0\" duration=\"4\" name=\"P\"><Notes>"
          "<Note time=\"0\" duration=\"1\" channel=\"0\" key=\"60\" vel=\"0.5039370078740157\" rel=\"0\"/></Notes></Clip>",
          { "cubase_teil_unvollstaendig" } },
        { "zero length", { note }, { 0, 0, 0, 0 }, "", { "cubase_midi_kopf_ungueltig" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto document = documentOf (projectWith (4, 1, [&] (ArrangementWriter& a) { a.midiPart ("P", c.records, c.head); }));
        auto conversion = tonvik::convertCubase (document);
        ASSERT_TRUE (conversion.project) << conversion.error;
        auto* clip = tonvik::firstInTree (*conversion.project, "Clip");
        EXPECT_EQ (clip != nullptr ? tonvik::test::xml (*clip) : "", c.clip);
        std::vector<std::string> codes;
        for (const auto& finding : conversion.findings)
            codes.push_back (finding.code);
        // The whole list is compared, so an additional finding or a changed order fails as well.
        EXPECT_EQ (codes, c.findings);
    }
}
} // namespace
