/*
 * Checks the reading of MorningDAW projects from JSON text on disk to the finished project, and
 * the message given by each step that can fail. The small helpers build that text in layers:
 * audioSong makes a song that plays one asset, project wraps a song in the outer format, and
 * readPath sends the written file through the general reader. Tests that need a samples folder
 * call readMorningDawFile directly, because readPath has no way to pass one. Audio is looked up on
 * disk during the read, so a WAV file has to be written, replaced or removed before it.
 */
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Music/ProjectTree.h"
#include "Scan/SampleFixtures.h"
#include "Scan/MorningDaw/MorningDawFile.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    // The table is empty and no sample folders are passed, so these reads depend on the project
    // and the files around it alone.
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (fileOf (path), nullptr, &noChoices, {}, tree);
}

std::string project (const std::string& song)
{
    return R"({"format":"mdproject","version":4,"songs":[)" + song + "]}";
}

/** A song of one track that plays the asset in `count` audio clips. */
std::string audioSong (const std::string& asset, int count = 1)
{
    std::string clips;
    // The clips follow one another without overlap: with a count of 2 they start at 0 and 4 and
    // are each 4 long. The comma goes before every clip but the first, which keeps the array valid
    // JSON.
    for (int i = 0; i < count; ++i)
        clips += std::string (i > 0 ? "," : "") + R"({"t":0,"a":0,"start":)" + std::to_string (4 * i)
               + R"(,"len":4,"off":0,"rate":1,"semis":0,"gain":1,"mute":false,"rev":false,"inv":false})";
    return R"({"bpm":120,"lpb":4,"track_ids":[1],"audio_assets":[)" + asset + R"(],"audio_clips":[)" + clips + "]}";
}

// Gives "(none)" for a missing node as well as for a missing attribute, so a failed lookup shows
// up as a failed comparison and not as a null access.
std::string attribute (const tonvik::XmlNode* node, std::string_view name)
{
    const auto* value = node != nullptr ? node->findAttribute (name) : nullptr;
    return value != nullptr ? *value : "(none)";
}

TEST (MorningDawFile, AudioFoundBesideTheProject)
{
    const auto folder = freshFolder ("found");
    // 88,200 frames at 44,100 per second last 2 seconds, which is the duration expected below.
    writtenFile (folder / "kick.wav", sineWav (2, 88200, 44100));
    writeText (folder / "Song.mdproject", project (audioSong (R"({"path":"kick.wav"})")));
    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Song.mdproject", &tree);
    ASSERT_EQ (result.error, "");
    const auto* audio = firstNamed (tree, "Audio");
    EXPECT_EQ (attribute (audio, "duration"), "2");
    EXPECT_EQ (attribute (audio, "sampleRate"), "44100");
    EXPECT_EQ (attribute (audio, "channels"), "2");
    const auto* file = audio != nullptr ? firstNamed (*audio, "File") : nullptr;
    EXPECT_EQ (attribute (file, "path"), (folder / "kick.wav").string());
    EXPECT_EQ (attribute (file, "external"), "true");
    EXPECT_EQ (result.project.sourceFormat, "morningdaw");
    EXPECT_EQ (result.project.path, (folder / "Song.mdproject").string());
    // The whole list is compared: a song that gives no time signature has this one finding even
    // when its audio is found, and no other.
    EXPECT_EQ (result.project.importFindings, R"([{"code":"md_taktart_unbekannt","detail":"1","count":1}])");

    fs::remove (folder / "kick.wav");
    // The project file is unchanged and the same tree is passed again. That no Audio node is left
    // shows that the second read replaced the first one's content.
    const auto missing = readPath (folder / "Song.mdproject", &tree);
    ASSERT_EQ (missing.error, "");
    EXPECT_EQ (countNamed (tree, "Audio"), 0);
    EXPECT_EQ (missing.project.importFindings,
               R"([{"code":"md_taktart_unbekannt","detail":"1","count":1},{"code":"md_audio_ohne_datei","detail":"1","count":1}])");
    EXPECT_TRUE (missing.project.missingSamples.empty()) << "a file not found is a finding, not a missing sample";
}

TEST (MorningDawFile, TheFirstCandidateWithAReadableHeaderIsTaken)
{
    const auto folder = freshFolder ("candidates");
    const auto samples = freshFolder ("samples");
    // The stored path begins with /elsewhere, and the file is still found because its last two
    // parts, Drums/kick.wav, exist under the project's folder.
    writtenFile (folder / "Drums" / "kick.wav", sineWav (1, 4410, 44100));
    // A hundred letters are a file that exists but has no WAV header. It stands at the candidate
    // that is tried first, where it must not end the search.
    writtenFile (samples / "drums" / "kick.wav", Bytes (100, 'x'));
    writeText (folder / "Song.mdproject", project (audioSong (R"({"path":"/elsewhere/Drums/kick.wav","factory":"drums/kick.wav"})")));
    tonvik::XmlNode tree;
    ASSERT_EQ (ProjectScan::readMorningDawFile (fileOf (folder / "Song.mdproject"), &tree, samples.string()).error, "");
    EXPECT_EQ (attribute (firstNamed (tree, "File"), "path"), (folder / "Drums" / "kick.wav").string()) << "a broken header is passed over";

    // Now both candidates are readable. Their rates differ, 48,000 against 44,100, so the
    // sampleRate below tells which header was used as well as which path.
    writtenFile (samples / "drums" / "kick.wav", sineWav (2, 4410, 48000));
    ASSERT_EQ (ProjectScan::readMorningDawFile (fileOf (folder / "Song.mdproject"), &tree, samples.string()).error, "");
    EXPECT_EQ (attribute (firstNamed (tree, "File"), "path"), (samples / "drums" / "kick.wav").string()) << "the samples folder comes first";
    EXPECT_EQ (attribute (firstNamed (tree, "Audio"), "sampleRate"), "48000");
}

TEST (MorningDawFile, FailuresSayWhichStepFailed)
{
    const auto folder = freshFolder ("failures");
    // The conversion's trees pass the check; one with three problems shows that only the first is said.
    tonvik::MdConversion broken;
    std::vector<tonvik::XmlNode> tracks;
    for (const auto* id : { "1a", "2b", "3c" })
        tracks.push_back (tonvik::xmlElement ("Track", { { "id", id } }));
    broken.project = tonvik::projectTree ("MorningDAW", "", {}, std::move (tracks), {}, {});
    const auto problems = tonvik::readDawProject (*broken.project).errors;
    // The count is asserted first, since a message with one problem shows nothing about leaving
    // out the others unless there really are three.
    ASSERT_EQ (problems.size(), 3u);
    const auto checked = ProjectScan::morningDawProject (fileOf (folder / "Song.mdproject"), "00", broken, nullptr, {});
    EXPECT_EQ (checked.error, "Converted project not readable: <Track>: id=\"1a\" is not an id made of ASCII letters, digits, dot, hyphen, underscore");

    // The text is a valid project with a named track, so it passes the reader and fails only in
    // the conversion, which finds nothing to play.
    writeText (folder / "Empty.mdproject", project (R"({"lpb":4,"track_mix":[{"name":"Lead"}]})"));
    EXPECT_EQ (readPath (folder / "Empty.mdproject").error,
               "MorningDAW cannot be converted: the project has no readable notes or audio clips");
    EXPECT_EQ (readPath (folder / "Gone.mdproject").error, "File not readable: " + (folder / "Gone.mdproject").string());

    // Each text is one step away from a valid project: the format given twice, the format in
    // capitals, the version written 4.0 instead of 4. All three are refused as not being
    // MorningDAW.
    for (const auto* text : { R"({"format":"mdproject","format":"mdproject","version":4,"songs":[]})",
                              R"({"format":"MDPROJECT","version":4,"songs":[]})", R"({"format":"mdproject","version":4.0,"songs":[]})" })
    {
        writeText (folder / "Odd.mdproject", text);
        const auto result = readPath (folder / "Odd.mdproject");
        EXPECT_EQ (result.error, "MorningDAW file not readable: Not a MorningDAW project") << text;
        // A refused file leaves the project as a default one, so a caller sees no half-filled
        // fields beside the error.
        EXPECT_EQ (result.project, tonvik::Project()) << text;
    }
}

TEST (MorningDawFile, TheSongsTextsAndDevicesReachTheProject)
{
    const auto folder = freshFolder ("texts");
    // Both songs share this content so that they convert without error and differ only in their
    // texts. It begins without a comma; the callers put one after their own fields.
    const std::string notes = R"("lpb":4,"patterns":[{"rows":4,"cells":[{"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],"order":[0],)"
                              R"("instruments":[{"name":"Synth","kind":2,"clap_id":"com.maker.synth"}],"track_inst":[1])";
    // In a raw string \n stays a backslash and a letter, which JSON then reads as a line break;
    // the comment expected below has the real one.
    writeText (folder / "Named.mdproject", project (R"({"title":"Song","author":"Me","description":"Made\nlate",)" + notes + "}"));
    writeText (folder / "Plain.mdproject", project (R"({"title":"Untitled",)" + notes + "}"));
    const auto named = readPath (folder / "Named.mdproject");
    ASSERT_EQ (named.error, "");
    EXPECT_EQ (named.project.title, "Song");
    EXPECT_EQ (named.project.artist, "Me");
    EXPECT_EQ (named.project.comment, "Made\nlate");
    ASSERT_EQ (named.project.devices.size(), 1u);
    // The plugin's id is the clap_id behind the prefix "clap:", and the device is tied to its
    // track by the track's zero-based id.
    EXPECT_EQ (named.project.devices[0].pluginId, "clap:com.maker.synth");
    EXPECT_EQ (named.project.devices[0].trackDawId, "md_track_0");

    const auto plain = readPath (folder / "Plain.mdproject");
    ASSERT_EQ (plain.error, "");
    // The title "Untitled" counts as no title. The field is then unset, which is different from an
    // empty text.
    EXPECT_EQ (plain.project.title, std::nullopt) << "an empty title leaves the model's";
    EXPECT_EQ (plain.project.artist, std::nullopt);
    EXPECT_EQ (plain.project.comment, std::nullopt);
}
} // namespace
