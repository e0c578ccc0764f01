/*
 * Checks readMpc3 against project files put together in memory from small JSON pieces. The
 * builders write the header, the JSON text and the gzip stream; readOf hands the bytes to the
 * reader, and projectOf also expects an empty error and returns the project. Files that must fail
 * go through readOf directly. Damage inside a valid document does not fail the read: values stay
 * empty, entries are skipped, and some losses add to unreadParts, whose total several tests
 * compare.
 */
#include "Core/Formats/Mpc/Mpc3Reader.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Data/JsonReader.h"
#include "Mpc3Writer.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::mpc3;
using tonvik::test::bytesOf;

tonvik::Mpc3Read readOf (const Bytes& bytes)
{
    return tonvik::readMpc3 (bytes.data(), bytes.size());
}

// Wraps `members` in the data object under the default header. A failed read is reported but does
// not stop the test: the caller then gets a default project, so it must check a list's size with
// ASSERT before indexing into it.
tonvik::Mpc3Project projectOf (const std::string& members)
{
    auto read = readOf (file (members));
    EXPECT_EQ (read.error, "");
    return read.project.value_or (tonvik::Mpc3Project {});
}

Bytes gzipped (const std::string& text)
{
    return tonvik::test::buildGzip ({ .content = bytesOf (text) });
}

TEST (Mpc3Reader, Failures)
{
    // The expected messages come from unpackGzip and readJson themselves, run on the same input. A
    // change of their wording does not break the cases; only the prefix that readMpc3 adds is
    // fixed here.
    const Bytes notGzip = bytesOf ("{\"data\":{}}");
    const auto gzipText = tonvik::unpackGzip (notGzip.data(), notGzip.size()).error;
    const std::string broken = "{\"data\":";
    const auto jsonText = tonvik::readJson (broken.data(), broken.size()).error;
    // With an empty text the expected error would shrink to the bare prefix and no longer show
    // that the cause is passed on.
    ASSERT_FALSE (gzipText.empty());
    ASSERT_FALSE (jsonText.empty());

    // In the header cases the data object is sound, so the header alone causes the error: without
    // a fifth line the JSON ends up on line four, carriage returns stay at the line ends when
    // splitting at newlines, and xml stands where json must. The last two cases parse as JSON but
    // hold no object under data. The four gzip bytes are passed with their length because the
    // final zero would end a C string after three.
    const struct
    {
        const char* name;
        Bytes bytes;
        std::string error;
    } cases[] = {
        { "not gzip", notGzip, "gzip: " + gzipText },
        { "gzip mark only", { 0x1F, 0x8B, 0x08, 0x00 }, "gzip: " + tonvik::unpackGzip ("\x1F\x8B\x08\x00", 4).error },
        { "four lines", gzipped ("ACVS\n3.3.0.0\nSerialisableProjectData\njson{\"data\":{}}"), "unrecognized header" },
        { "carriage returns", gzipped ("ACVS\r\n3.3.0.0\r\nSerialisableProjectData\r\njson\r\nLinux\r\n{\"data\":{}}"), "unrecognized header" },
        { "other kind", gzipped ("ACVS\n3.3.0.0\nSerialisableProjectData\nxml\nLinux\n{\"data\":{}}"), "unrecognized header" },
        { "broken JSON", gzipped (header + broken), "JSON: " + jsonText },
        { "root array", gzipped (header + "[]"), "data object is missing" },
        { "data a string", gzipped (header + R"({"data":"x"})"), "data object is missing" },
    };
    for (const auto& c : cases)
    {
        const auto read = readOf (c.bytes);
        EXPECT_EQ (read.error, c.error) << c.name;
        EXPECT_FALSE (read.project) << c.name;
    }
}

TEST (Mpc3Reader, HeaderAndTopValues)
{
    // An empty fifth line is fine: the JSON starts right after it.
    const auto read = readOf (file (R"("version":12,"masterTempoEnabled":false,"masterTempo":95.5)", "ACVS\n3.2.1\nSerialisableProjectData\njson\n\n"));
    ASSERT_TRUE (read.project) << read.error;
    const auto& project = *read.project;
    EXPECT_EQ (project.headerVersion, "3.2.1");
    EXPECT_EQ (project.version, 12);
    EXPECT_EQ (project.masterTempoEnabled, false);
    EXPECT_EQ (project.masterTempo, 95.5);
    EXPECT_EQ (project.unreadParts, 1) << "no sequences";
    EXPECT_FALSE (project.samples) << "no sample list";

    // Values of the wrong type are left empty without adding to unreadParts, and an empty
    // sequences list is complete, so the total is 0.
    const auto other = projectOf (R"("version":12.5,"masterTempoEnabled":1,"sequences":[],"sharedClipMatrixData":[],"samples":[])");
    EXPECT_FALSE (other.version) << "a fraction is no integer";
    EXPECT_FALSE (other.masterTempoEnabled);
    EXPECT_EQ (other.unreadParts, 0);
    // An empty list is still a list: samples is set here, while above it was unset because the
    // member was absent.
    ASSERT_TRUE (other.samples);
    EXPECT_TRUE (other.samples->empty());
}

TEST (Mpc3Reader, SequencesAndTheirShapes)
{
    const auto project = projectOf (R"("sequences":[)"
                                    + list ({ sequence (3, "Three", { clip ("Drums", { note (960, 36, 480, "0.5", R"(,"probability":50,"ratchet":2)") }) },
                                                        fourFour + R"(,"bpm":128,"tempoEnable":true,"lengthPulses":7680)"),
                                              "7",
                                              R"({"key":2,"value":{"name":"No maps","bpm":100}})",
                                              R"({"key":4,"value":5})" })
                                    + "]");
    // Entries that cannot be read keep their place, so the index is the position in the file: the
    // bare 7 is still sequences[1].
    ASSERT_EQ (project.sequences.size(), 4u);
    const auto& first = project.sequences[0];
    EXPECT_EQ (first.key, 3);
    EXPECT_EQ (first.name, "Three");
    EXPECT_EQ (first.tempo, 128.0);
    EXPECT_EQ (first.tempoEnable, true);
    EXPECT_EQ (first.lengthBars, 2);
    EXPECT_TRUE (first.hasLengthPulses);
    // The same length as the two bars above: 2 bars x 4 beats x 960 pulses = 7680.
    EXPECT_EQ (first.lengthPulses, 7680);
    ASSERT_EQ (first.timeSignatures.size(), 1u);
    EXPECT_EQ (first.timeSignatures[0].beatsPerBar, 4);
    EXPECT_EQ (first.timeSignatures[0].beatLength, 960);
    EXPECT_EQ (first.timeSignatures[0].barStart, 0);
    ASSERT_EQ (first.clipMaps.size(), 1u);
    ASSERT_EQ (first.clipMaps[0].size(), 1u);
    const auto& clip = first.clipMaps[0][0];
    EXPECT_EQ (clip.key, "Drums");
    ASSERT_EQ (clip.notes.size(), 1u);
    // The values stand in the order time, note, length, probability, ratchet, velocity, muted, and
    // no two of the numbers are equal, so swapped fields would show.
    EXPECT_EQ (clip.notes[0], (tonvik::Mpc3Note { 960, 36, 480, 50, 2, 0.5, false }));

    EXPECT_FALSE (project.sequences[1].key) << "a number is no sequence";
    EXPECT_EQ (project.sequences[2].name, "No maps");
    EXPECT_EQ (project.sequences[2].tempo, 100.0);
    EXPECT_FALSE (project.sequences[2].hasLengthPulses);
    EXPECT_EQ (project.sequences[3].key, 4);
    EXPECT_EQ (project.unreadParts, 3) << "the number, the sequence without maps and the value that is no object";
}

TEST (Mpc3Reader, ClipsAndEvents)
{
    // Events are sorted by which of note, audio and automation they hold; note together with audio
    // counts as neither. The seven events give 2 notes, 1 audio, 1 automation and 3 others, so
    // none is lost.
    const auto events = std::vector<std::string> { note (0),
                                                   R"({"time":10,"muted":true,"note":5})",
                                                   R"({"time":20,"note":{},"audio":{}})",
                                                   R"({"time":30,"audio":{}})",
                                                   R"({"time":40,"automation":{}})",
                                                   R"({"time":50})",
                                                   "3" };
    // A matrix row comes in two shapes, an object with name, tempo and clips or a bare list of
    // clips, and both must give a row. The last two entries fit neither and are dropped, unlike
    // unreadable sequences, which keep their place.
    const auto project = projectOf (
        R"("sequences":[)" + sequence (1, "One", { clip ("Bass", events, R"("startPulses":0,"endPulses":1920,"loopStartPulses":960,"loopEndPulses":1920,"loop":true)"), R"({"key":5,"value":{"eventList":{"events":[]}}})", R"({"key":"X","value":{"eventList":{}}})" }) + "]"
        + R"(,"sharedClipMatrixData":[{"name":"A","optionalTempo":100,"clips":[)" + clip ("Bass", { note (0) }) + R"(]},[)" + clip ("Keys", {}) + R"(],{"name":"no clips"},7])");
    ASSERT_EQ (project.sequences.size(), 1u);
    ASSERT_EQ (project.sequences[0].clipMaps.size(), 1u);
    ASSERT_EQ (project.sequences[0].clipMaps[0].size(), 1u) << "clips with a number key or without events are skipped";
    const auto& clip = project.sequences[0].clipMaps[0][0];
    EXPECT_EQ (clip.start, 0);
    EXPECT_EQ (clip.end, 1920);
    EXPECT_EQ (clip.loopStart, 960);
    EXPECT_EQ (clip.loopEnd, 1920);
    EXPECT_EQ (clip.loop, true);
    ASSERT_EQ (clip.notes.size(), 2u);
    // Time and muted belong to the event and survive; the rest would come from the note object.
    EXPECT_EQ (clip.notes[1], (tonvik::Mpc3Note { 10, {}, {}, {}, {}, {}, true })) << "a note member that is a number reads nothing";
    EXPECT_EQ (clip.audioEvents, 1);
    EXPECT_EQ (clip.automationEvents, 1);
    EXPECT_EQ (clip.otherEvents, 3) << "note with audio, neither, and a number";

    ASSERT_EQ (project.matrixRows.size(), 2u);
    EXPECT_EQ (project.matrixRows[0].name, "A");
    EXPECT_EQ (project.matrixRows[0].tempo, 100.0);
    EXPECT_EQ (project.matrixRows[0].clips.size(), 1u);
    EXPECT_EQ (project.matrixRows[1].name, "");
    EXPECT_FALSE (project.matrixRows[1].tempo);
    EXPECT_EQ (project.matrixRows[1].clips[0].key, "Keys");
    EXPECT_EQ (project.unreadParts, 4) << "two skipped clips, a row without clips and a number";

    EXPECT_EQ (projectOf (R"("sequences":[],"sharedClipMatrixData":{})").unreadParts, 1);
}

TEST (Mpc3Reader, TracksProgramsSongsAndSamples)
{
    // Layers come either as an object with keys value0, value1 and so on or as a list under
    // layersv. In the object value1 is missing, so Lost.wav under value2 must not be read; in the
    // list the empty name and the 3 give no sample.
    const auto drum = R"({"type":0,"padNoteMap":{"noteForPad":{"value0":37,"value1":200}},"drum":{"instruments":[)"
                      R"({"lowNote":0,"highNote":127,"layers":{"value0":{"sampleFile":"Kick.wav"},"value2":{"sampleFile":"Lost.wav"}}},)"
                      R"({"layersv":[{"sampleFile":"Snare.wav"},{"sampleFile":""},3]},4]}})";
    const auto project = projectOf (R"("sequences":[],"tracks":[)"
                                    + list ({ track ("Kit", drum), R"({"program":{"type":1,"drum":{"instruments":[]}}})",
                                              R"({"name":"Arranged","arrangementClipMap":[{}]})", R"({"name":"Shared","sharedClipMap":{"a":1}})",
                                              R"({"name":"Plain","arrangementClipMap":[],"sharedClipMap":{}})" })
                                    + R"(],"songs":[{"items":[1]},{"items":[]},{"items":{}},5],"samples":[{"path":"Kick.wav"},{"path":""},{"other":1},"x"])");
    // The track without a name is left out, so an index into trackNames is not a track's position
    // in the file.
    EXPECT_EQ (project.trackNames, (std::vector<std::string> { "Kit", "Arranged", "Shared", "Plain" }));
    EXPECT_EQ (project.arrangementTracks, 2);
    EXPECT_EQ (project.songsWithItems, 1);
    ASSERT_TRUE (project.samples);
    EXPECT_EQ (*project.samples, (std::vector<std::string> { "Kick.wav", "", "" }));

    ASSERT_EQ (project.programs.size(), 2u);
    const auto& kit = project.programs[0];
    // The program JSON has no name of its own, so it takes the track's.
    EXPECT_EQ (kit.name, "Kit");
    EXPECT_EQ (kit.type, 0);
    // There are as many entries as instruments: the map gives notes for two pads, and the third
    // stays empty. 200 is kept as written although MIDI notes end at 127.
    EXPECT_EQ (kit.padNotes, (std::vector<std::optional<std::int64_t>> { 37, 200, std::nullopt }));
    ASSERT_EQ (kit.instruments.size(), 3u);
    EXPECT_EQ (kit.instruments[0].lowNote, 0);
    EXPECT_EQ (kit.instruments[0].highNote, 127);
    EXPECT_EQ (kit.instruments[0].sampleFiles, (std::vector<std::string> { "Kick.wav" })) << "the layers stop at the first gap";
    EXPECT_EQ (kit.instruments[1].sampleFiles, (std::vector<std::string> { "Snare.wav" }));
    EXPECT_TRUE (kit.instruments[2].sampleFiles.empty());
    EXPECT_EQ (project.programs[1].name, "") << "a program of a track without a name";
    EXPECT_EQ (project.programs[1].type, 1);
}

TEST (Mpc3Reader, EffectsOfProgramsPadsAndTheInput)
{
    // The first two pads hold 2 and 3 effects; the third has an object where the list belongs and
    // adds 0, which makes the 5 below.
    const auto pads = R"("drum":{"instruments":[{)" + inserts ({ effect (0), effect (1) }) + "},{" + inserts ({ effect (0), effect (1), effect (2) })
                      + R"(},{"mixable":{"inserts":{"effects":{}}}}]})";
    // The second form of a description, with numbered keys: value0 is the name, value2 the format,
    // value4 the maker, value5 the file and value6 the uid, a number here that is returned as
    // text.
    const auto numbered = R"({"index":4,"enable":false,"plugin":{"description":{"value0":"Comp","value2":"VST","value4":"Vendor","value5":"/p/Comp.so","value6":1234}}})";
    const auto project = projectOf (
        R"("sequences":[],"tracks":[)"
        + list ({ track ("Kit", R"({"name":"Kit program","type":0,)" + pads + "," + inserts ({ "5", effect (0), numbered, R"({"index":2,"plugin":{}})" }) + "}"),
                  track ("Bus", R"({"name":"Bus program","type":8,)" + inserts ({ effect (9, "Delay") }, R"("insertsEnabled":false)") + "}"),
                  track ("Empty", R"({"type":0,)" + inserts ({}) + "}") })
        + R"(],"mixer":{"input":{"name":"Input 1",)" + inserts ({ effect (3, "Gate", R"(,"uid":-1)") }) + "}}");

    EXPECT_EQ (project.padEffects, 5);
    // The order is that of the tracks, then the mixer input. Pad effects appear only in the total
    // above, not among the effects of Kit.
    ASSERT_EQ (project.effectPrograms.size(), 3u) << "a program without effects is not kept";
    const auto& kit = project.effectPrograms[0];
    EXPECT_EQ (kit.trackName, "Kit");
    EXPECT_EQ (kit.programName, "Kit program");
    EXPECT_EQ (kit.type, 0);
    EXPECT_FALSE (kit.onChannel);
    ASSERT_EQ (kit.effects.size(), 2u) << "a number and an effect without description are passed over";
    EXPECT_EQ (kit.effects[0].slot, 0);
    EXPECT_EQ (kit.effects[0].enabled, true);
    EXPECT_EQ (kit.effects[0].plugin, (tonvik::MpcPlugin { "Reverb", "MPC", "Maker", "MPC:Reverb", std::nullopt }));
    // Index 3 is accepted further down, 4 and 9 are not; the effect itself is kept without a slot.
    EXPECT_FALSE (kit.effects[1].slot) << "index 4";
    EXPECT_EQ (kit.effects[1].enabled, false);
    EXPECT_EQ (kit.effects[1].plugin, (tonvik::MpcPlugin { "Comp", "VST", "Vendor", "/p/Comp.so", "1234" }));

    const auto& bus = project.effectPrograms[1];
    EXPECT_TRUE (bus.onChannel);
    ASSERT_EQ (bus.effects.size(), 1u);
    EXPECT_FALSE (bus.effects[0].enabled) << "inserts switched off leave the flag unread";
    EXPECT_FALSE (bus.effects[0].slot);

    const auto& input = project.effectPrograms[2];
    EXPECT_EQ (input.trackName, "");
    EXPECT_EQ (input.programName, "Input 1");
    EXPECT_FALSE (input.type);
    EXPECT_TRUE (input.onChannel);
    ASSERT_EQ (input.effects.size(), 1u);
    EXPECT_EQ (input.effects[0].slot, 3);
    EXPECT_FALSE (input.effects[0].plugin.uid) << "a negative number";
}
} // namespace
