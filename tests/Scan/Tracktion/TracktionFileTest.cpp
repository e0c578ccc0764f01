/*
 * Writes Tracktion edits, catalogues and audio files into fresh folders and checks which file the
 * reader settles on for each clip. editPlaying builds an edit with one clip per source, readPath
 * reads it, and filesOfClips or audioOfClips turns the resulting tree into a list in clip order
 * that can be compared at once. What the reader could not take over is looked up as text in the
 * project's importFindings. One test also drives TracktionAudioSearch directly, to see the list of
 * missing files it builds up from call to call.
 */
#include "Core/Bytes/Sha256.h"
#include "Core/Formats/Tracktion/CatalogueBytes.h"
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Scan/Tracktion/TracktionAudioFiles.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
namespace edits = tonvik::test::tracktion;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::sineOgg;
using tonvik::test::sineWav;
using tonvik::test::writtenFile;

// The default table is a temporary that lives until the end of the full expression containing the
// call, so its address stays valid for the whole read. A null `folders` means that no sample
// folders are searched.
ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr, SampleFolders* folders = nullptr,
                                  const SampleChoiceTable& choices = SampleChoiceTable())
{
    return ProjectScan::readAnyProjectFile (fileOf (path), folders, &choices, {}, tree);
}

/** An edit at 120 bpm in 4/4 whose one track plays the given sources, one second each. */
std::string editPlaying (const std::vector<std::string>& sources)
{
    std::string clips;
    // Clip i starts at second i, so clips stand in the order of `sources` and results can be
    // compared by position. A source goes into the attribute unescaped and must hold no quote,
    // ampersand or angle bracket.
    for (std::size_t i = 0; i < sources.size(); ++i)
        clips += "<AUDIOCLIP start=\"" + std::to_string (i) + "\" length=\"1\" offset=\"0\" source=\"" + sources[i] + "\"/>";
    return edits::editText (edits::tempoSequence() + edits::track (clips));
}

std::vector<std::string> filesOfClips (const tonvik::XmlNode& tree)
{
    std::vector<std::string> paths;
    // A std::function, because the lambda has to call itself by name. It returns at a "Clip"
    // without looking for further clips inside, so an outermost clip gives exactly one entry; "-"
    // keeps the place of a clip without a file and the positions stay in step with the sources.
    std::function<void (const tonvik::XmlNode&)> walk = [&] (const tonvik::XmlNode& node)
    {
        if (node.name == "Clip")
        {
            const auto* file = tonvik::test::firstNamed (node, "File");
            paths.push_back (file != nullptr ? *file->findAttribute ("path") : "-");
            return;
        }
        for (const auto& child : node.children)
            walk (child);
    };
    walk (tree);
    return paths;
}

/** The head of each clip's "Audio" element, or "-". */
std::vector<std::string> audioOfClips (const tonvik::XmlNode& tree)
{
    std::vector<std::string> heads;
    std::function<void (const tonvik::XmlNode&)> walk = [&] (const tonvik::XmlNode& node)
    {
        if (node.name == "Clip")
        {
            const auto* audio = firstChild (node, "Audio");
            std::string head = "-";
            if (audio != nullptr)
            {
                head = "<Audio";
                // Attributes are joined in the order the element holds them, so a comparison with
                // this text also fixes their order.
                for (const auto& [name, value] : audio->attributes)
                    head += " " + name + "=\"" + value + "\"";
                head += ">";
            }
            heads.push_back (head);
            return;
        }
        for (const auto& child : node.children)
            walk (child);
    };
    walk (tree);
    return heads;
}

TEST (TracktionFile, FailuresSayWhichStepFailed)
{
    const auto folder = freshFolder ("failures");
    tonvik::test::writeText (folder / "other.tracktionedit", "<EDITX/>");
    tonvik::test::writeText (folder / "broken.trkedit", "<EDIT><TRACK></EDIT>");
    // The first file is well-formed XML with the wrong root element, the second has an unclosed
    // TRACK. The two get different texts after the same opening, while a file that cannot be
    // opened has an opening of its own.
    const std::pair<const char*, std::string> cases[] {
        { "other.tracktionedit", "Tracktion file not readable: The file is not a Tracktion edit" },
        { "broken.trkedit", "Tracktion file not readable: The Tracktion edit could not be read" },
        { "missing.tracktionedit", "File not readable: " + (folder / "missing.tracktionedit").string() },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, error) << name;
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
}

TEST (TracktionFile, AChangingTempoOrSignatureLeavesNothingOut)
{
    const auto folder = freshFolder ("changing");
    const auto sequence = std::string ("<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"120\" curve=\"1\"/><TEMPO startBeat=\"16\" bpm=\"90\" curve=\"1\"/>"
                                       "<TIMESIG startBeat=\"0\" numerator=\"4\" denominator=\"4\"/>"
                                       "<TIMESIG startBeat=\"8\" numerator=\"7\" denominator=\"8\"/></TEMPOSEQUENCE>");
    // Edits before version 11 may hold other denominators than they show: there the tree only
    // says that tempo and signature change, a finding of its own says why, and the changes are
    // named as left out.
    const std::pair<const char*, std::vector<std::string>> cases[] {
        { "11.2.4", {} },
        { "10.0.0", { "tracktion_nenner_ungeprueft", R"({"code":"tempowechsel_nicht_uebernommen","detail":"1","count":1})",
                      R"({"code":"taktart_wechsel_nicht_uebernommen","detail":"1","count":1})" } },
    };
    // Both rounds write the same path with the same sequence and differ in the version alone. The
    // sequence holds one tempo change at beat 16 and one signature change at beat 8, which is why
    // both findings of the older version say 1.
    for (const auto& [version, expected] : cases)
    {
        const auto path = folder / "Changing.tracktionedit";
        tonvik::test::writeText (path, edits::editText (sequence + edits::track(), version));
        const auto result = readPath (path);
        ASSERT_EQ (result.error, "") << version;
        const auto& project = result.project;
        EXPECT_TRUE (project.tempoAutomated) << version;
        EXPECT_TRUE (project.timeSigAutomated) << version;
        EXPECT_EQ (project.importFindings.find ("dawproject_teil_ausgelassen"), std::string::npos) << version << ": " << project.importFindings;
        for (const auto& finding : expected)
            EXPECT_NE (project.importFindings.find (finding), std::string::npos) << version << ": " << project.importFindings;
        if (expected.empty())
        {
            // The shared ending of the tempo code and the signature code, so one search rules out
            // both.
            EXPECT_EQ (project.importFindings.find ("wechsel_nicht_uebernommen"), std::string::npos) << version << ": " << project.importFindings;
        }
    }
}

TEST (TracktionFile, TheChecksumIsOfTheWholeFileSmallOrLarge)
{
    // Large edits have their checksum taken beside the reading; both sides of that size, and a
    // large edit that fails to read, which must still give the read's failure.
    const auto folder = freshFolder ("checksums");
    std::string notes;
    // 3 << 19 is 1572864 bytes, 1.5 MiB. The first argument of a note runs from 36 to 83, since
    // the remainder by 48 is at most 47.
    while (notes.size() < (std::size_t (3) << 19))
        notes += edits::note (std::to_string (36 + notes.size() % 48), "0.25", "0.5");
    const auto large = edits::editText (edits::tempoSequence() + edits::track (edits::midiClip ("start=\"0\" length=\"4\" offset=\"0\"", notes)));
    // The broken text lacks its last 20 characters and with them the end of the closing tags, so
    // it is nearly as long as the large one but cannot be parsed.
    const std::pair<const char*, std::string> cases[] {
        { "small.tracktionedit", edits::editText (edits::tempoSequence() + edits::track (edits::midiClip ("start=\"0\" length=\"4\" offset=\"0\"", edits::note ("60", "0", "1")))) },
        { "large.tracktionedit", large },
        { "broken.tracktionedit", large.substr (0, large.size() - 20) },
    };
    for (const auto& [name, text] : cases)
    {
        tonvik::test::writeText (folder / name, text);
        const auto result = readPath (folder / name);
        if (std::string_view (name) == "broken.tracktionedit")
        {
            EXPECT_EQ (result.error, "Tracktion file not readable: The Tracktion edit could not be read");
            continue;
        }
        EXPECT_EQ (result.error, "") << name;
        // The expected sum is taken from the text in memory and not from the file, so writeText
        // has to put these bytes on the disk unchanged.
        EXPECT_EQ (result.project.sourceChecksum, tonvik::sha256Hex (text.data(), text.size())) << name;
    }
}

TEST (TracktionFile, AnEditWhoseAudioIsOnAnotherComputer)
{
    const auto folder = freshFolder ("elsewhere");
    // The edit holds three plugins: volume and reverb on the track, and a volume on the master.
    // Only the reverb is expected as a device, and the master does not show up as a second track.
    tonvik::test::writeText (folder / "Song.tracktionedit",
                             edits::editText (edits::tempoSequence()
                                                  + edits::track ("<PLUGIN type=\"volume\"/><PLUGIN type=\"reverb\"/><AUDIOCLIP start=\"0\" length=\"60\" "
                                                                  "offset=\"0\" source=\"C:\\Audio\\take.wav\"/>")
                                                  + "<MASTERVOLUME><PLUGIN type=\"volume\" volume=\"0.5\"/></MASTERVOLUME>",
                                              "Unknown"));
    const auto result = readPath (folder / "Song.tracktionedit");
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "tracktion");
    EXPECT_EQ (project.applicationName, "Tracktion");
    EXPECT_EQ (project.applicationVersion, "Unknown");
    EXPECT_EQ (project.tempo, "120");
    EXPECT_EQ (project.tracks.size(), 1u);
    ASSERT_EQ (project.devices.size(), 1u);
    EXPECT_EQ (project.devices[0].pluginId, "builtin:tracktion:reverb");
    EXPECT_NE (project.importFindings.find ("\"tracktion_audio_ohne_tonquelle\""), std::string::npos);
    // The folders of the Windows path are dropped and the last part is set beside the edit:
    // C:\Audio\take.wav is expected as take.wav in the edit's own folder.
    ASSERT_EQ (project.missingSamples.size(), 1u) << "a drive path is no path here: the name is looked for beside the edit";
    EXPECT_EQ (project.missingSamples[0].expectedPath, (folder / "take.wav").string());
}

TEST (TracktionFile, CatalogueItemsOfTheRightLength)
{
    const auto folder = freshFolder ("catalogue");
    using edits::CatalogueObject;
    // Item numbers with a path and a length in seconds. The first length is checked against the
    // file further down; the second is 0.0, and its file of 2 seconds is taken all the same.
    const auto catalogue = edits::catalogue (0x4b1a, { CatalogueObject { 0x3f, "wave", "Audio\\Drums\\kick.wav", 1.5 },
                                                       CatalogueObject { 0x40, "wave", "Audio\\snare.wav", 0.0 } });
    writtenFile (folder / "Song.tracktion", catalogue);
    writtenFile (folder / "Broken.tracktion", { 'T', 'P', '0', '1' });
    writtenFile (folder / "Other.tracktion", edits::catalogue (0x99, {}));
    // 66150 frames / 44100 Hz = 1.5 seconds, the length in the catalogue. The backslashes of the
    // catalogue's paths have to be read as folder separators for these two files to be found.
    writtenFile (folder / "Audio" / "Drums" / "kick.wav", sineWav (1, 66150, 44100));
    writtenFile (folder / "Audio" / "snare.wav", sineWav (2, 96000, 48000));
    // A source is the project number and the item number, both in hexadecimal. Leading zeros do
    // not matter: 0003f is item 0x3f. Number 41 is in no catalogue.
    tonvik::test::writeText (folder / "Song.tracktionedit", editPlaying ({ "4b1a/0003f", "4b1a/40", "4b1a/41" }));

    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Song.tracktionedit", &tree);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (filesOfClips (tree), (std::vector<std::string> { (folder / "Audio" / "Drums" / "kick.wav").string(),
                                                                (folder / "Audio" / "snare.wav").string(), "-" }))
        << "an unreadable catalogue and one of another project are passed over";
    EXPECT_EQ (audioOfClips (tree)[1], "<Audio duration=\"2\" sampleRate=\"48000\" channels=\"2\">");
    ASSERT_EQ (result.project.sampleAnalyses.size(), 2u);
    for (const auto& [path, sample] : result.project.sampleAnalyses)
        EXPECT_TRUE (sample.headerDuration.known) << path << ": " << sample.headerDuration.reason;
    EXPECT_NE (result.project.importFindings.find ("{\"code\":\"tracktion_projektdatei_fehlt\",\"detail\":\"1\",\"count\":1}"),
               std::string::npos)
        << "item 41 is not listed";
    // The unlisted item already has its finding above and must not be reported a second time under
    // the general code.
    EXPECT_EQ (result.project.importFindings.find ("tracktion_audio_ohne_tonquelle"), std::string::npos);

    // 2 ms too long: refused at the catalogue's path, and the other kick.wav is taken instead.
    writtenFile (folder / "Audio" / "Drums" / "kick.wav", sineWav (1, 66240, 44100));
    writtenFile (folder / "Old" / "kick.wav", sineWav (1, 66150, 44100));
    const auto refused = readPath (folder / "Song.tracktionedit", &tree);
    ASSERT_EQ (refused.error, "");
    EXPECT_EQ (filesOfClips (tree).front(), (folder / "Old" / "kick.wav").string());
}

TEST (TracktionFile, TwoCataloguesOfOneProjectCannotSay)
{
    const auto folder = freshFolder ("twice");
    writtenFile (folder / "A.tracktion", edits::catalogue (7, { { 1, "wave", "kick.wav" } }));
    // Both files claim project number 7. The leading dot makes this one hidden, and it still
    // counts as a second catalogue.
    writtenFile (folder / ".B.tracktion", edits::catalogue (7, { { 1, "wave", "kick.wav" } }));
    writtenFile (folder / "Takes" / "kick.wav", sineWav (1, 100));
    tonvik::test::writeText (folder / "Song.tracktionedit", editPlaying ({ "7/1" }));
    const auto result = readPath (folder / "Song.tracktionedit");
    ASSERT_EQ (result.error, "");
    // Item 1 counts as not found although both catalogues give the same name for it: with two
    // claims to one project neither is believed.
    EXPECT_NE (result.project.importFindings.find ("{\"code\":\"tracktion_projektdatei_fehlt\",\"detail\":\"1\",\"count\":1}"),
               std::string::npos)
        << result.project.importFindings;
    EXPECT_EQ (result.project.importFindings.find ("tracktion_audio_ohne_tonquelle"), std::string::npos) << "reported once";
}

TEST (TracktionFile, TwinsImportedFilesAndAmbiguousNames)
{
    const auto folder = freshFolder ("passes");
    // The edit asks for Loop.wav, which does not exist; the file of the same name with another
    // extension in the same folder takes its place.
    writtenFile (folder / "Loops" / "Loop.ogg", sineOgg (1, 4410));
    writtenFile (folder / "a" / "Take.wav", sineWav (1, 100));
    // Differs from the one in folder a by letter case alone. The two count as one name, which
    // leaves the clip without a file and gives the finding for an ambiguous name.
    writtenFile (folder / "b" / "take.WAV", sineWav (1, 100));
    // Two files named Vox.wav exist here as well, but the one in Imported wins before the rest of
    // the folders is looked at, so this name is not ambiguous.
    writtenFile (folder / "Imported" / "Vox.wav", sineWav (1, 100));
    writtenFile (folder / "Old" / "Vox.wav", sineWav (1, 100));
    // Lies right beside the edit and is still not taken, because a bare name is not one of the
    // known forms of a source.
    writtenFile (folder / "Bare.wav", sineWav (1, 100));
    tonvik::test::writeText (folder / "Song.tracktionedit",
                             editPlaying ({ (folder / "Loops" / "Loop.wav").string(), "C:\\Old\\Take.wav", "D:\\Vox.wav", "Bare.wav" }));

    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Song.tracktionedit", &tree);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (filesOfClips (tree), (std::vector<std::string> { (folder / "Loops" / "Loop.ogg").string(), "-",
                                                                (folder / "Imported" / "Vox.wav").string(), "-" }))
        << "the twin of a missing file; two files of one name; the import folder before the rest";
    EXPECT_NE (result.project.importFindings.find ("{\"code\":\"tracktion_audio_mehrdeutig\",\"detail\":\"1\",\"count\":1}"),
               std::string::npos);
    EXPECT_NE (result.project.importFindings.find ("\"tracktion_audioquelle_unbekannt\""), std::string::npos);

    // A search of its own, without sample folders or choices. It gathers missing files in the
    // order of the resolve calls, so the positions checked below depend on asking for `bare`
    // before `twice`.
    ProjectScan::TracktionAudioSearch search (fileOf (folder / "Song.tracktionedit"), nullptr, nullptr, {});
    tonvik::TracktionAudioReference bare;
    bare.source = bare.fileName = "Bare.wav";
    bare.unrecognisedSource = true;
    EXPECT_EQ (search.resolve (bare).path, "") << "a source of no known form is not looked for";
    tonvik::TracktionAudioReference twice;
    twice.source = "C:\\Old\\Take.wav";
    twice.fileName = "Take.wav";
    twice.path = twice.source;
    EXPECT_TRUE (search.resolve (twice).ambiguous);
    ASSERT_EQ (search.missing().size(), 2u);
    EXPECT_EQ (search.missing()[0].file, fileOf (folder / "Bare.wav"));
    // Bare.wav does exist at the very path listed as missing, so the entry carries a mark that it
    // is to be reported even so. Nothing lies at the path expected for Take.wav, and its entry
    // goes without the mark.
    EXPECT_TRUE (search.missing()[0].reportWhenPresent);
    EXPECT_EQ (search.missing()[1].file, fileOf (folder / "Take.wav"));
    EXPECT_FALSE (search.missing()[1].reportWhenPresent);
}

TEST (TracktionFile, TheUsersChoiceAndTheSampleFolders)
{
    const auto folder = freshFolder ("edit");
    const auto library = freshFolder ("library");
    const auto chosen = freshFolder ("chosen") / "picked.wav";
    writtenFile (chosen, sineWav (1, 100));
    writtenFile (library / "Drums" / "kick.ogg", sineOgg (1, 4410));
    SampleChoice choice;
    choice.id = 3;
    // The choice is found by the source text as the edit writes it. The chosen file has quite
    // another name, so a search by name could not lead to it.
    choice.lookupPath = "C:\\Old\\snare.wav";
    choice.chosenPath = chosen.string();
    choice.rule = SampleChoice::byHand;
    const SampleChoiceTable choices ({ choice });
    SampleFolders folders ({ fileOf (library) });
    // One clip for each outcome: snare has a choice by hand, kick exists in the library as an
    // .ogg, and hat is found nowhere.
    tonvik::test::writeText (folder / "Song.tracktionedit", editPlaying ({ "C:\\Old\\snare.wav", "C:\\Old\\kick.wav", "C:\\Old\\hat.wav" }));

    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Song.tracktionedit", &tree, &folders, choices);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (filesOfClips (tree), (std::vector<std::string> { chosen.string(), (library / "Drums" / "kick.ogg").string(), "-" }));
    // The find carries the id of the choice, 3, next to the path. The kick is listed among the
    // folder finds instead, so the two ways of finding a file stay apart.
    EXPECT_EQ (result.project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { chosen.string(), 3 } }));
    ASSERT_EQ (result.project.sampleFolderFinds.size(), 1u);
    EXPECT_EQ (result.project.sampleFolderFinds[0].path, (library / "Drums" / "kick.ogg").string());
    ASSERT_EQ (result.project.missingSamples.size(), 1u);
    EXPECT_EQ (result.project.missingSamples[0].folderMatches, 0) << "a complete index was asked and had none";

    // A folder that does not exist leaves the index incomplete. No choices are passed in this
    // call, so the snare stays without a file here too.
    SampleFolders unreachable ({ fileOf (library / "nowhere") });
    const auto incomplete = readPath (folder / "Song.tracktionedit", &tree, &unreachable);
    ASSERT_EQ (incomplete.error, "");
    EXPECT_EQ (filesOfClips (tree), (std::vector<std::string> { "-", "-", "-" })) << "an incomplete index takes nothing";
}
} // namespace
