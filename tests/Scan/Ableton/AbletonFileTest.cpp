/*
 * Writes small Ableton sets to disk as packed XML, plain XML or old binary bytes, reads them
 * through the general project reader and checks the project or the error text that comes back. The
 * set builders give the main track a tempo whose automation target has Id 8, so a curve takes
 * effect only when its envelope points at that Id. Every read goes through one helper that passes
 * no sample folders and an empty table of choices, which keeps sample lookup out of these results.
 * The last two tests work on real sets from the ableton-als fixtures.
 */
#include "Core/Bytes/GzipReader.h"
#include "Core/MusicDna/CalcList.h"
#include "Core/Music/TempoMap.h"
#include "Scan/LiveSetFiles.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/LiveBinaryWriter.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;
using tonvik::test::freshFolder;

// A caller that passes a tree gets the converted project document in it besides the result. The
// choice table is empty and lives on the stack just for the length of the call.
ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {}, tree);
}

using tonvik::test::writeGzip;

// The body lands before the main track, so tracks and scale information become its siblings under
// LiveSet. The manual tempo of 120 holds unless an envelope with PointeeId 8 overrides it.
std::string liveSet (const std::string& body)
{
    // Creator and MinorVersion disagree on purpose: 11.3.2 against 11.0_433. The project takes its
    // version from Creator, and the disagreement itself turns up as the first import finding.
    return R"(<?xml version="1.0" encoding="UTF-8"?><Ableton MajorVersion="5" MinorVersion="11.0_433" Creator="Ableton Live 11.3.2">)"
           "<LiveSet>" + body + "<MasterTrack><DeviceChain><Mixer><Tempo><Manual Value=\"120\"/><AutomationTarget Id=\"8\"/></Tempo>"
           "<TimeSignature><Manual Value=\"201\"/></TimeSignature></Mixer></DeviceChain></MasterTrack></LiveSet></Ableton>";
}

// Each track names the one before it as its group. A depth of 3 gives the Ids 0, 1 and 2 with the
// groups -1, 0 and 1, where -1 means no group.
std::string groupChain (int depth)
{
    std::string tracks;
    for (int i = 0; i < depth; ++i)
        tracks += "<GroupTrack Id=\"" + std::to_string (i) + "\"><TrackGroupId Value=\"" + std::to_string (i - 1) + "\"/></GroupTrack>";
    return "<Tracks>" + tracks + "</Tracks>";
}

// The German start of each message tells which step gave up: opening the file, unpacking, reading
// the XML, converting, or checking the converted project. A change to one of these texts has to be
// made here too.
TEST (AbletonFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("failures");
    tonvik::test::writeText (folder / "junk.als", "JUNK\n-------------------------");
    // These two begin with AB 1E, and their messages come from the binary reader, not from the
    // unpacker as for junk.als. They differ in the next two bytes, yet both run out of data.
    tonvik::test::writeBytes (folder / "binary.als", { 0xAB, 0x1E, 0x56, 0x78, 0, 0, 0, 0 });
    tonvik::test::writeBytes (folder / "bigendian.als", { 0xAB, 0x1E, 0x12, 0x34 });
    using tonvik::test::livebinary::Writer;
    // The header names the root class but the list of plans is empty, so the reader knows what to
    // build and not how.
    tonvik::test::writeBytes (folder / "noplans.als", Writer().header().plans ({}).out);
    tonvik::test::writeBytes (folder / "songroot.als", Writer (true).header ({ 0, 0, 0, 0, 0 }, "Song").out);
    // A binary set that reads but whose track the converter refuses.
    tonvik::test::writeBytes (folder / "oldtracks.als", Writer()
                                                            .start ({ tonvik::test::livebinary::objectField ("Tracks", "List") },
                                                                    { { "List", tonvik::test::livebinary::entries }, { "MidiTrack" }, { "GroupTrack" } })
                                                            .u32 (1).classRef ("MidiTrack").u32 (0).classRef ("GroupTrack").u32 (1).classRef ("").out);
    // The packing itself is sound here, so unpacking succeeds and the failure moves on to the XML
    // step.
    writeGzip (folder / "text.als", "not xml at all");
    writeGzip (folder / "other.als", "<Bitwig/>");
    // A lone track without a TrackGroupId. The number in the expected message matches its Id, 1.
    writeGzip (folder / "tracks.als", liveSet ("<Tracks><MidiTrack Id=\"1\"/></Tracks>"));
    // Group nesting the conversion takes but the project check does not.
    writeGzip (folder / "deep.als", liveSet (groupChain (200)));

    // Only the start of each message is compared, since the rest may carry detail from a lower
    // layer. For the missing file the path is known, so it belongs to the expected text.
    const std::pair<std::string, std::string> cases[] {
        { "missing.als", "Datei nicht lesbar: " + (folder / "missing.als").string() },
        { "junk.als", "Nicht entpackbar: " },
        { "binary.als", "Ableton nicht umwandelbar: altes Binaerformat: value extends past end of file at byte 0" },
        { "bigendian.als", "Ableton nicht umwandelbar: altes Binaerformat: value extends past end of file at byte 0" },
        { "noplans.als", "Ableton nicht umwandelbar: altes Binaerformat: class has no build plan: LiveDocument" },
        { "songroot.als", "Ableton nicht umwandelbar: altes Binaerformat: root is Song, not LiveDocument" },
        { "oldtracks.als", "Ableton nicht umwandelbar: track 0: " },
        { "text.als", "Kein lesbares XML: " },
        { "other.als", "Ableton nicht umwandelbar: root does not contain a LiveSet" },
        { "tracks.als", "Ableton nicht umwandelbar: track 1: TrackGroupId is missing" },
        { "deep.als", "Umgewandeltes Projekt nicht lesbar: " },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_TRUE (result.error.starts_with (error)) << name << ": " << result.error;
        // A failed read has to leave a default project. Callers would otherwise see half-filled
        // data beside an error.
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
    // Two hundred nested groups give the check more to report than it prints, so its message
    // closes with a note that there are more.
    EXPECT_TRUE (readPath (folder / "deep.als").error.ends_with (" weitere)"));
}

TEST (AbletonFile, ASetBecomesAProjectWithItsDevicesKeyAndFindings)
{
    const auto folder = freshFolder ("set");
    const auto file = folder / "Song.als";
    // Root note 9 counts semitones up from C, which makes A, and together with the name Minor the
    // declared key becomes "A minor".
    writeGzip (file, liveSet ("<ScaleInformation><RootNote Value=\"9\"/><Name Value=\"Minor\"/></ScaleInformation><Tracks>"
                              "<MidiTrack Id=\"3\"><TrackGroupId Value=\"-1\"/><Name><EffectiveName Value=\"Lead\"/></Name><DeviceChain>"
                              "<DeviceChain><Devices><Operator/></Devices></DeviceChain></DeviceChain></MidiTrack></Tracks>"));
    tonvik::XmlNode tree;
    const auto result = readPath (file, &tree);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "ableton");
    EXPECT_EQ (project.path, file.string());
    EXPECT_EQ (project.sourceChecksum.size(), 64u);
    // Size means the packed file as it lies on disk, not the XML inside it.
    EXPECT_EQ (project.sourceSize, static_cast<std::int64_t> (fs::file_size (file)));
    EXPECT_EQ (project.applicationVersion, "11.3.2");
    EXPECT_EQ (project.tempo, "120");
    EXPECT_EQ (project.declaredKey, tonvik::Value<std::string>::of ("A minor"));
    ASSERT_EQ (project.devices.size(), 1u);
    EXPECT_EQ (project.devices[0].pluginId, "builtin:ableton:Operator");
    // The track's Id in the set is 3, yet its name in the project is als_track_0: the number is
    // the position among the tracks, from 0.
    EXPECT_EQ (project.devices[0].trackDawId, "als_track_0");
    // The tree holds the converted document, whose root is Project, not the Ableton document that
    // was read.
    EXPECT_EQ (tree.name, "Project");
    // The conversion's findings stand first, in their order.
    EXPECT_TRUE (project.importFindings.starts_with (R"([{"code":"anwendungsversion_zwei_angaben","detail":"Creator: Ableton Live 11.3.2; MinorVersion: 11.0_433"},)"
                                                     R"({"code":"take_clips_ausgeschlossen","detail":"Take-Clips: 0","count":0},)"))
        << project.importFindings;
}

TEST (AbletonFile, AnOldBinarySetKeepsItsFindingsAfterTheConvertersAndNoTempoCourse)
{
    const auto folder = freshFolder ("binary");
    using namespace tonvik::test::livebinary;
    // The first argument decides about the automation: with true the read below reports tempo and
    // time signature as automated.
    auto song = midiSong (true, 1, 1, 1);
    tonvik::test::writeBytes (folder / "Old.als", song);
    const auto read = readPath (folder / "Old.als");
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.project.sourceFormat, "ableton");
    EXPECT_EQ (read.project.tempo, "120");
    EXPECT_TRUE (read.project.tempoAutomated);
    EXPECT_TRUE (read.project.timeSigAutomated);
    // The set says that its tempo moves but gives no course for it. The flag, the list of changes
    // and the calculation must agree on that, or a reader of the project would take the tempo for
    // constant.
    EXPECT_FALSE (read.project.tempoCourseRead);
    EXPECT_TRUE (read.project.tempoChanges.empty());
    EXPECT_TRUE (std::none_of (read.project.calcs.begin(), read.project.calcs.end(),
                               [] (const auto& calc) { return calc.name == tonvik::tempoCourseCalcName; }));

    // Cue points give the reader's one finding, which follows the converter's.
    tonvik::test::writeBytes (folder / "Cues.als", midiSong (false, 1, 1, 1, 1));
    const auto cues = readPath (folder / "Cues.als");
    ASSERT_EQ (cues.error, "");
    const auto& findings = cues.project.importFindings;
    const auto at = findings.find (R"({"code":"marker_art_nicht_uebernommen","detail":"Ableton-Binaerformat: CuePoints: 1","count":1})");
    ASSERT_NE (at, std::string::npos) << findings;
    // Position 0 is the opening bracket of the JSON array and 1 would be its first entry. Anything
    // greater means that at least one other finding stands before this one.
    EXPECT_GT (at, 1u) << "the converter's findings come first: " << findings;
}

TEST (AbletonFile, TempoHistoryFollowsTheCheck)
{
    const auto folder = freshFolder ("tempo");
    // PointeeId 8 ties the events to the AutomationTarget that liveSet gives the tempo.
    const auto tempoCurve = [] (const std::string& events)
    {
        return "<AutomationEnvelopes><Envelopes><AutomationEnvelope><EnvelopeTarget><PointeeId Value=\"8\"/></EnvelopeTarget>"
               "<Automation><Events>" + events + "</Events></Automation></AutomationEnvelope></Envelopes></AutomationEnvelopes>";
    };
    const auto withCurve = [&] (const std::string& events)
    {
        auto text = liveSet ("");
        // The tag is 13 characters long, so the envelopes go in right behind it as the first
        // children of the main track. The tag has to be there: npos + 13 wraps round to 12 and
        // would split the XML declaration.
        text.insert (text.find ("<MasterTrack>") + 13, tempoCurve (events));
        return text;
    };
    // The event far before beat 0 holds the value the set starts with. That is why the tempo comes
    // out as 100 and not as the manual 120.
    writeGzip (folder / "curve.als", withCurve (R"(<FloatEvent Time="-63072000" Value="100"/><FloatEvent Time="8" Value="140"/>)"));
    // A tempo of 0 at beat 8 makes the curve unusable, since a beat would then last for ever.
    writeGzip (folder / "broken.als", withCurve (R"(<FloatEvent Time="-63072000" Value="100"/><FloatEvent Time="8" Value="0"/>)"));

    const auto curve = readPath (folder / "curve.als");
    ASSERT_EQ (curve.error, "");
    EXPECT_TRUE (curve.project.tempoCourseRead);
    EXPECT_EQ (curve.project.tempo, "100");

    // The start tempo survives an unusable curve; the course does not.
    const auto broken = readPath (folder / "broken.als");
    ASSERT_EQ (broken.error, "");
    EXPECT_EQ (broken.project.tempo, "100");
    EXPECT_FALSE (broken.project.tempoCourseRead);
    EXPECT_TRUE (broken.project.tempoChanges.empty());
    EXPECT_TRUE (std::none_of (broken.project.calcs.begin(), broken.project.calcs.end(),
                               [] (const auto& calc) { return calc.name == tonvik::tempoCourseCalcName; }));
}

/** A set whose main track has tempo (id 8) and time signature (id 10) curves, each event a
    (time, value) pair. */
std::string setWithCurves (const std::vector<std::pair<const char*, const char*>>& tempo,
                           const std::vector<std::pair<const char*, const char*>>& signature)
{
    // The target picks the parameter by its Id and the kind names the event element: FloatEvent
    // for the tempo, EnumEvent for the signature. Events are written in the order given, which
    // matters when two share a beat.
    const auto envelope = [] (const char* target, const char* kind, const std::vector<std::pair<const char*, const char*>>& events)
    {
        std::string out = std::string ("<AutomationEnvelope><EnvelopeTarget><PointeeId Value=\"") + target
                          + "\"/></EnvelopeTarget><Automation><Events>";
        for (const auto& [time, value] : events)
            out += std::string ("<") + kind + " Time=\"" + time + "\" Value=\"" + value + "\"/>";
        return out + "</Events></Automation></AutomationEnvelope>";
    };
    // The manual values, 120 and 201, are what the set would have without curves. Tests that
    // expect 130.68 or 3/4 therefore show that the curve has won.
    return R"(<?xml version="1.0" encoding="UTF-8"?><Ableton MajorVersion="5" MinorVersion="9.7_178" Creator="Ableton Live 9.7.7">)"
           "<LiveSet><MasterTrack><AutomationEnvelopes><Envelopes>" + envelope ("8", "FloatEvent", tempo)
           + envelope ("10", "EnumEvent", signature) + "</Envelopes></AutomationEnvelopes><DeviceChain><Mixer>"
           "<Tempo><Manual Value=\"120\"/><AutomationTarget Id=\"8\"/></Tempo>"
           "<TimeSignature><Manual Value=\"201\"/><AutomationTarget Id=\"10\"/></TimeSignature></Mixer></DeviceChain></MasterTrack></LiveSet></Ableton>";
}

// Puts each change into one short line so that a whole course compares as a list, for example "541
// 186 jump" for a tempo and "244 3/4" for a signature. An absent time, tempo or form shows as "-".
std::vector<std::string> changesOf (const tonvik::Project& project)
{
    std::vector<std::string> changes;
    for (const auto& change : project.tempoChanges)
        changes.push_back (change.time.value_or ("-") + " " + (change.kind == "tempo" ? change.tempo.value_or ("-") + " " + change.form.value_or ("-")
                                                                                      : std::to_string (change.numerator) + "/" + std::to_string (change.denominator)));
    return changes;
}

TEST (AbletonFile, ASignatureStepKeepsTheTempoCourse)
{
    // Live writes a signature step as two events at one beat, as it does a tempo step.
    const auto folder = freshFolder ("signature-step");
    // Signature 201 reads as 4/4 and 200 as 3/4. At beat 8 the value 304 is followed at once by
    // 201, so the course keeps "8 4/4". At beat 541 both tempos stay in the list, because the map
    // needs the old one up to the step and the new one after it.
    writeGzip (folder / "Step.als", setWithCurves ({ { "-63072000", "130.68" }, { "541", "130.68" }, { "541", "186" } },
                                                   { { "-63072000", "201" }, { "8", "304" }, { "8", "201" }, { "244", "200" } }));
    const auto read = readPath (folder / "Step.als");
    ASSERT_EQ (read.error, "");
    const auto& project = read.project;
    EXPECT_TRUE (project.tempoCourseRead);
    EXPECT_EQ (project.tempo, "130.68");
    // Of the signatures at one beat the last holds; the first holds for no beat at all.
    EXPECT_EQ (changesOf (project), (std::vector<std::string> { "0 130.68 jump", "541 130.68 jump", "541 186 jump", "0 4/4", "8 4/4", "244 3/4" }));
    // The first 541 beats take 541 * 60 / 130.68, about 248.39 seconds. The four beats after the
    // step run at 186 and add about 1.29.
    const tonvik::TempoMap map (130.68, project.tempoChanges);
    EXPECT_DOUBLE_EQ (map.secondsAtBeat (541), 541 * 60 / 130.68);
    EXPECT_DOUBLE_EQ (map.secondsAtBeat (545), 541 * 60 / 130.68 + 4 * 60 / 186.0);
    // Dropping the signature that holds for no beat must not be reported as a part left out.
    EXPECT_EQ (project.importFindings.find ("dawproject_teil_ausgelassen"), std::string::npos) << project.importFindings;
}

TEST (AbletonFile, AStepAtBeatZeroIsTheSetsTempo)
{
    const auto folder = freshFolder ("start-step");
    // Two events stand at beat 0 and the later one, 180, is the set's tempo.
    writeGzip (folder / "Start.als", setWithCurves ({ { "-63072000", "139.18" }, { "0", "139.18" }, { "0", "180" }, { "64", "180" }, { "64", "90" } },
                                                    { { "-63072000", "201" } }));
    const auto read = readPath (folder / "Start.als");
    ASSERT_EQ (read.error, "");
    // The list, the search and the exports take this tempo; 139.18 never plays.
    EXPECT_EQ (read.project.tempo, "180");
    // The map starts from the project's own tempo, as text turned into a number. At 180 the 64
    // beats last about 21.33 seconds; the step to 90 at beat 64 only counts from there on.
    const tonvik::TempoMap map (std::stod (*read.project.tempo), read.project.tempoChanges);
    EXPECT_DOUBLE_EQ (map.secondsAtBeat (64), 64 * 60 / 180.0);
}

TEST (AbletonFile, AStepAtBeatZeroIsTheSetsTimeSignature)
{
    const auto folder = freshFolder ("start-signature");
    writeGzip (folder / "Start.als", setWithCurves ({ { "-63072000", "120" } }, { { "-63072000", "201" }, { "0", "200" } }));
    const auto read = readPath (folder / "Start.als");
    ASSERT_EQ (read.error, "");
    // 4/4 never plays: the set is in 3/4 throughout, and no change was left out.
    EXPECT_EQ (read.project.timeSigNum, "3");
    EXPECT_EQ (read.project.timeSigDen, "4");
    // The values from before the start are moved to beat 0, so each list begins there.
    EXPECT_EQ (changesOf (read.project), (std::vector<std::string> { "0 120 jump", "0 3/4" }));
    EXPECT_EQ (read.project.importFindings.find ("taktart_wechsel_nicht_uebernommen"), std::string::npos) << read.project.importFindings;
}

TEST (AbletonFile, RealSets)
{
    // The macro declares the folder that the loops below use.
    TONVIK_REQUIRE_FIXTURES (folder, "ableton-als");
    for (const auto* name : { "dawtool-example-120.als", "dawtool-automation.als", "dawtool-automation-pathological.als",
                              "dawtool-L12-automation.als", "dawtool-live8-patch-markers-auto.als" })
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, "") << name;
        EXPECT_EQ (result.project.sourceFormat, "ableton") << name;
    }
    // An empty file and one of junk fail in the same step, unpacking, and give no project.
    for (const auto* name : { "dawtool-empty.als", "dawtool-junk.als" })
        EXPECT_TRUE (readPath (folder / name).error.starts_with ("Nicht entpackbar: ")) << name;
}

TEST (AbletonFile, ARealSetKeptUnpackedReadsAsThePackedOne)
{
    // Sets kept in git are often stored as their XML document, which Live opens as well.
    TONVIK_REQUIRE_FIXTURES (folder, "ableton-als");
    for (const auto* name : { "dawtool-example-120.als", "dawtool-automation.als", "dawtool-L12-automation.als" })
    {
        SCOPED_TRACE (name);
        const auto packed = tonvik::test::readBytes (folder / name);
        const auto unpacked = tonvik::unpackGzip (packed.data(), packed.size());
        ASSERT_TRUE (unpacked.bytes) << unpacked.error;
        // One path for both, since the sample rows name the set's folder.
        const auto file = freshFolder ("unpacked") / name;
        // The packed bytes are read first, then the same file is overwritten with the XML and read
        // again.
        tonvik::test::writeBytes (file, packed);
        const auto original = readPath (file);
        tonvik::test::writeBytes (file, *unpacked.bytes);
        const auto plain = readPath (file);
        ASSERT_EQ (original.error, "");
        ASSERT_EQ (plain.error, "");
        EXPECT_NE (plain.project.sourceChecksum, original.project.sourceChecksum);
        // Checksum, size and time of change describe the file on disk and may differ between the
        // two forms. They are copied over so that the comparison covers all the other fields.
        auto same = plain.project;
        same.sourceChecksum = original.project.sourceChecksum;
        same.sourceSize = original.project.sourceSize;
        same.sourceModified = original.project.sourceModified;
        EXPECT_EQ (same, original.project);
        // Two empty projects would be equal as well, so the set must have brought tracks.
        EXPECT_GT (original.project.tracks.size(), 0u);
    }
}
} // namespace
