/*
 * Builds a project folder with real sound files, writes a set that refers to them, reads it and
 * checks what became of each reference. A reference ends as a row with a state and its evidence,
 * and only some states put audio into the converted tree; the others leave a candidate or an entry
 * among the missing samples. The fixture holds the folders and the tree of the latest read, so a
 * test may change the files and read again. Several tests also store the project in a fresh
 * database, to show that the writer accepts such rows.
 */
#include "Core/AudioFixtures.h"
#include "Core/Formats/Ableton/AudioFixtures.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"
#include "Scan/LiveSetFiles.h"
#include "Scan/Ableton/AbletonFile.h"
#include "Scan/Walk/FilesBelow.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Support/TestSupport.h"
#include "Support/WorkGrowth.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

/** One second of mono 16-bit sound at 44.1 kHz, as the references below expect. */
const Bytes kick = pcmWav ({ 1, 1, 44100, 16 }, 44100);
// The whole file's size, header included, as the text that goes into the XML. It has to stay below
// the sound it measures, since constants in one file are set up in order.
const auto kickSize = std::to_string (kick.size());

/** A reference with the given FileRef content and the frames and rate of `kick`. */
std::string reference (const std::string& fileRef)
{
    return "<SampleRef><FileRef>" + fileRef + "</FileRef><DefaultDuration Value=\"44100\"/><DefaultSampleRate Value=\"44100\"/></SampleRef>";
}

// A clip lasts four beats: position "8" gives a clip from 8 to 12. The position goes through
// std::stoi, so it has to be a whole number.
std::string clipPlaying (const std::string& sampleRefText, const std::string& position = "0")
{
    AudioText audio;
    audio.reference = sampleRefText;
    return audioClip (position, std::to_string (std::stoi (position) + 4), audio);
}

std::string audioSet (const std::vector<std::string>& clips, const std::string& moreTracks = {})
{
    return "<Tracks>" + audioTrack ("1", clips) + moreTracks + "</Tracks>";
}

// Keeps the set in its own project folder one level below the test's folder. Files can then lie
// inside the project or beside it, which decides how a reference reaches them.
class LiveSetSamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        top = freshFolder ("sets");
        root = top / "Song Project";
        fs::create_directories (root);
    }

    // Creates the folders on the way. By default the file holds the sound whose size, frames and
    // rate the references state, so a found file also passes the comparison with its header.
    void put (const fs::path& file, const Bytes& bytes = kick)
    {
        fs::create_directories (file.parent_path());
        writeBytes (file, bytes);
    }

    // Writes the set anew on each call and overwrites the tree of the call before. Without choices
    // an empty local table stands in, which lives until the read returns.
    ProjectScan::FileResult read (const std::string& body, SampleFolders* folders = nullptr, const SampleChoiceTable* choices = nullptr)
    {
        writeGzip (root / "Song.als", liveSetText (body));
        const SampleChoiceTable none;
        return ProjectScan::readAbletonFile (juce::File ((root / "Song.als").string()), folders, choices != nullptr ? choices : &none,
                                             "uid-1", &tree);
    }

    /** The clip reference of a relative path in Live 11's form, with `kick`'s size. */
    static std::string relative (const std::string& path, const std::string& size = kickSize)
    {
        // The stored path lies under /old, where the tests put no file. The relative path is
        // therefore what leads to the sample, while the stored one serves as the key for the
        // user's choices.
        return reference (R"(<RelativePathType Value="3"/><RelativePath Value=")" + path + "\"/><Path Value=\"/old/Song Project/" + path
                          + "\"/><OriginalFileSize Value=\"" + size + "\"/>");
    }

    fs::path top, root;
    tonvik::XmlNode tree;
};

// Writes the project in one transaction and commits only when the writer reports no error. An
// ASSERT here leaves just this helper, so the calling test goes on after it.
void expectStored (const tonvik::Project& project)
{
    TonvikDatabase db;
    ASSERT_TRUE (db.open (juce::File (freshFolder ("library").string()).getChildFile ("tonvik.db"), TonvikDatabase::Role::Writer)) << db.lastError;
    ASSERT_TRUE (db.execute ("BEGIN IMMEDIATE"));
    ProjectWriter::Result result;
    const auto error = ProjectWriter::write (db, project, result);
    EXPECT_EQ (error.toStdString(), "");
    db.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK");
}

// Searches the plain JSON text, so order of keys, spacing and numbers in the snippet must match
// exactly.
bool hasFinding (const tonvik::Project& project, const std::string& json)
{
    return project.importFindings.find (json) != std::string::npos;
}

TEST_F (LiveSetSamples, TheExpectedFileIsConfirmedByItsHeader)
{
    const auto file = root / "Samples" / "Imported" / "Kick.wav";
    put (file);
    // Unwarped an octave up, its loop of 4 seconds fills 4 beats at 120.
    AudioText octave;
    octave.warped = "false";
    octave.coarse = "12";
    octave.reference = relative ("Samples/Imported/Kick.wav");
    const auto repitched = ClipText().span ("16", "20").loop (loopOf ("false", "0", "4")).inner (octave.text()).text ("AudioClip");
    const auto result = read (audioSet ({ clipPlaying (relative ("Samples/Imported/Kick.wav")),
                                          clipPlaying (relative ("Samples/Imported/Kick.wav"), "8"), repitched }));
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;

    // Three clips on one file: each gets its audio, the file one row.
    EXPECT_EQ (countNamed (tree, "Audio"), 3);
    const auto& clips = firstNamed (tree, "Clips")->children;
    ASSERT_EQ (clips.size(), 3u);
    // An octave up plays twice as fast: after 1 second of clip time 2 seconds of the sound are
    // used up, which is the second warp point. The loop of 4 seconds thus ends at playStop 2.
    EXPECT_EQ (xml (clips[2]), "<Clip time=\"16\" duration=\"4\" enable=\"true\" playStart=\"0\" playStop=\"2\" contentTimeUnit=\"seconds\">"
                               "<Warps contentTimeUnit=\"seconds\" timeUnit=\"seconds\"><Audio duration=\"1\" channels=\"1\" "
                               "sampleRate=\"44100\" algorithm=\"repitch\"><File path=\"" + file.string() + "\" external=\"true\"/></Audio>"
                               "<Warp time=\"0\" contentTime=\"0\"/><Warp time=\"1\" contentTime=\"2\"/></Warps></Clip>");
    // Rows are kept per referenced file, not per clip.
    ASSERT_EQ (project.sampleRefs.size(), 1u);
    const auto& row = project.sampleRefs[0];
    EXPECT_EQ (row.state, "gefunden_bestaetigt");
    EXPECT_EQ (row.evidence, "Frames 44100; Rate 44100; Dauer 1");
    EXPECT_EQ (row.resolvedPath, file.string());
    EXPECT_EQ (row.originalPath, "/old/Song Project/Samples/Imported/Kick.wav");
    EXPECT_EQ (row.originalSize, kickSize);
    EXPECT_EQ (row.projectRoot, root.string());
    EXPECT_TRUE (project.missingSamples.empty());
    // The states are counted per reference, so the one row shows up as three confirmed.
    EXPECT_TRUE (hasFinding (project, R"({"code":"sampleaufloesung","detail":"Verweise: 3; Zeilen: 1; Zustaende: gefunden_bestaetigt: 3","count":0})"))
        << project.importFindings;
    // Each of the three clips brings one Warps node with two points, hence six.
    EXPECT_TRUE (hasFinding (project, R"({"code":"audio_warp_zeit_uebernommen","detail":"Warps-Knoten: 3; Warp-Punkte: 6"})"));

    ASSERT_EQ (project.sampleAnalyses.size(), 1u);
    // The duration carries the origin "file", as it was read from the sound's header and not from
    // the set.
    EXPECT_EQ (project.sampleAnalyses[0].second.headerDuration, tonvik::Value<double>::of (1.0, tonvik::Origin::file));
    EXPECT_EQ (project.sampleAnalyses[0].second.headerChannels.value, 1);
    expectStored (project);
}

TEST_F (LiveSetSamples, NumberedCopiesStandInForAMissingFile)
{
    const auto readKick = [&] { return read (audioSet ({ clipPlaying (relative ("Samples/Imported/Kick.wav")) })); };
    // The copy lies in another folder, has "-2" after its name and an extension in capitals. It
    // still matches, because the size agrees as well.
    put (root / "Samples" / "Processed" / "Kick-2.WAV");
    auto result = readKick();
    ASSERT_EQ (result.error, "");
    ASSERT_EQ (result.project.sampleRefs.size(), 1u);
    EXPECT_EQ (result.project.sampleRefs[0].state, "kandidat");
    EXPECT_EQ (result.project.sampleRefs[0].evidence, "Name mit -Ziffern und Groesse " + kickSize);
    EXPECT_EQ (result.project.sampleRefs[0].resolvedPath, (root / "Samples" / "Processed" / "Kick-2.WAV").string());
    EXPECT_TRUE (result.project.missingSamples.empty());
    // A candidate is a guess, so the clip gets no audio from it. The sample does not count as
    // missing either.
    EXPECT_EQ (countNamed (tree, "Audio"), 0);

    // A second copy that fits equally well makes the case ambiguous, and none of the two is
    // preferred.
    put (root / "Kick-10.wav");
    result = readKick();
    EXPECT_EQ (result.project.sampleRefs[0].state, "mehrdeutig");
    EXPECT_EQ (result.project.sampleRefs[0].evidence, "2 Kandidaten mit Name und Groesse");
    EXPECT_TRUE (result.project.missingSamples.empty());

    fs::remove (root / "Kick-10.wav");
    fs::remove (root / "Samples" / "Processed" / "Kick-2.WAV");
    result = readKick();
    EXPECT_EQ (result.project.sampleRefs[0].state, "nicht_gefunden");
    ASSERT_EQ (result.project.missingSamples.size(), 1u);
    const auto& missing = result.project.missingSamples[0];
    // The expected path is built from the project folder and the relative path. The lookup path
    // and size further down are the set's own words, the pair by which a choice of the user is
    // found again.
    EXPECT_EQ (missing.expectedPath, (root / "Samples" / "Imported" / "Kick.wav").string());
    EXPECT_EQ (missing.fileName, "Kick.wav");
    EXPECT_EQ (missing.clipIndexes, (std::vector<std::uint64_t> { 0 }));
    EXPECT_EQ (missing.lookupPath, "/old/Song Project/Samples/Imported/Kick.wav");
    EXPECT_EQ (missing.lookupSize, kickSize);
    expectStored (result.project);
}

TEST_F (LiveSetSamples, FilesOutsideTheRootAreFoundByTheirRelativeOrStoredPath)
{
    const auto shared = top / "Shared" / "Kick.wav";
    put (shared);
    const auto elsewhere = freshFolder ("elsewhere") / "Snare.wav";
    put (elsewhere);
    // No file lies at the relative path, so the stored path has to answer. The size is written
    // with leading zeros and must still count as the same number.
    const auto stored = reference (R"(<RelativePathType Value="3"/><RelativePath Value="Samples/Snare.wav"/><Path Value=")"
                                   + elsewhere.string() + "\"/><OriginalFileSize Value=\"000" + kickSize + "\"/>");
    const auto result = read (audioSet ({
        clipPlaying (reference (R"(<RelativePathType Value="1"/><RelativePath><RelativePathElement Dir=""/>)"
                                R"(<RelativePathElement Dir="Shared"/></RelativePath><Name Value="Kick.wav"/>)")),
        clipPlaying (stored, "4"),
        clipPlaying (stored, "8"),
    }));
    ASSERT_EQ (result.error, "");
    const auto& rows = result.project.sampleRefs;
    // The last two clips share a reference and so a row, yet each of the three gets its audio.
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].resolvedPath, shared.string());
    EXPECT_EQ (rows[0].state, "gefunden_bestaetigt");
    EXPECT_EQ (rows[1].resolvedPath, elsewhere.string());
    EXPECT_EQ (rows[1].state, "gefunden_bestaetigt");
    EXPECT_EQ (countNamed (tree, "Audio"), 3);
}

TEST_F (LiveSetSamples, PathsClimbingPastTheRootStopThereWhereverTheScanStarts)
{
    // One empty step more than the root is deep: the framework's own path parsing eats the root
    // for it and leaves a path relative to the working directory.
    std::string climb = R"(<RelativePathElement Dir=""/>)";
    // Adds one step up for each folder of the path, on top of the one already there. A project
    // four folders deep gets five steps, one more than leads to the root.
    for (const auto& part : root.relative_path())
        climb += part.empty() ? "" : R"(<RelativePathElement Dir=""/>)";
    // After the climb the steps go down again from the root by name, so the result ought to be the
    // absolute path of the folder, however far the climb overshot.
    const auto climbing = [&] (const fs::path& folder, const std::string& name)
    {
        std::string steps;
        for (const auto& part : folder.relative_path())
            steps += "<RelativePathElement Dir=\"" + part.string() + "\"/>";
        return reference (R"(<RelativePathType Value="1"/><RelativePath>)" + climb + steps + "</RelativePath><Name Value=\"" + name
                          + "\"/><OriginalFileSize Value=\"" + kickSize + "\"/>");
    };
    const auto shared = top / "Shared" / "Kick.wav";
    put (shared);
    const auto elsewhere = freshFolder ("elsewhere") / "Snare.wav";
    put (elsewhere);
    // An old set's path hint turns each empty step into "/../".
    const auto hinted = reference (R"(<RelativePathType Value="1"/><RelativePath><RelativePathElement Dir="Gone"/></RelativePath>)"
                                   R"(<Name Value="Snare.wav"/><SearchHint><PathHint><RelativePathElement Dir=""/>)"
                                   + [&]
                                     {
                                         std::string steps;
                                         for (const auto& part : elsewhere.parent_path().relative_path())
                                             steps += "<RelativePathElement Dir=\"" + part.string() + "\"/>";
                                         return steps;
                                     }()
                                   + "</PathHint><FileSize Value=\"" + kickSize + "\"/></SearchHint>");
    const auto body = audioSet ({ clipPlaying (climbing ("/Music/tonvik-nowhere", "Gone.wav")), clipPlaying (climbing (top / "Shared", "Kick.wav"), "4"),
                                  clipPlaying (hinted, "8") });

    // A path that came out relative would be resolved against the working directory. Reading the
    // same set from three places shows that the results do not depend on it.
    for (const auto& folder : { top, root / "Samples", fs::path ("/") })
    {
        fs::create_directories (folder);
        const WorkingDirectory here (folder);
        const auto result = read (body);
        ASSERT_EQ (result.error, "") << folder;
        const auto& project = result.project;
        ASSERT_EQ (project.sampleRefs.size(), 3u) << folder;
        EXPECT_EQ (project.sampleRefs[0].state, "nicht_gefunden") << folder;
        ASSERT_EQ (project.missingSamples.size(), 1u) << folder;
        // Even for a file that does not exist the expected path has to be absolute, as it is shown
        // to the user.
        EXPECT_EQ (project.missingSamples[0].expectedPath, "/Music/tonvik-nowhere/Gone.wav") << folder;
        EXPECT_EQ (project.sampleRefs[1].state, "gefunden_bestaetigt") << folder;
        EXPECT_EQ (project.sampleRefs[1].resolvedPath, shared.string()) << folder;
        EXPECT_EQ (project.sampleRefs[2].state, "gefunden_bestaetigt") << folder;
    }
}

TEST_F (LiveSetSamples, LibraryReferencesCountFromTheUserLibraryAndNeverLeaveIt)
{
    // The set counts from a library, so the read needs preferences that name one. They go into the
    // home folder, where the search looks when it is given no folders.
    const auto preferences = homeFolder() / "Library" / "Preferences" / "Ableton" / "Live 11.3";
    fs::create_directories (preferences);
    writeText (preferences / "Library.cfg", "<Ableton><ContentLibrary><UserLibrary><LibraryProject><ProjectPath Value=\""
                                                + (homeFolder() / "Music").string()
                                                + "\"/><ProjectName Value=\"User Library\"/></LibraryProject></UserLibrary></ContentLibrary></Ableton>");
    const auto library = homeFolder() / "Music" / "User Library";
    // Both files exist. The second reference is thus refused for its ".." and not for want of a
    // file.
    put (library / "Samples" / "Lib.wav");
    put (library / "Lib.wav");
    const auto inLibrary = [] (const std::string& path)
    {
        return reference (R"(<RelativePathType Value="6"/><RelativePath Value=")" + path + "\"/><OriginalFileSize Value=\"" + kickSize + "\"/>");
    };
    const auto result = read (audioSet ({ clipPlaying (inLibrary ("Samples/Lib.wav")), clipPlaying (inLibrary ("Samples/../Lib.wav"), "4") }));
    ASSERT_EQ (result.error, "");
    ASSERT_EQ (result.project.sampleRefs.size(), 2u);
    EXPECT_EQ (result.project.sampleRefs[0].state, "gefunden_bestaetigt");
    EXPECT_EQ (result.project.sampleRefs[0].resolvedPath, (library / "Samples" / "Lib.wav").string());
    // The path would still end inside the library, but a step up is enough to refuse it. The state
    // says "not accessible", which differs from a file that was looked for and not found.
    EXPECT_EQ (result.project.sampleRefs[1].state, "nicht_zugaenglich");
    EXPECT_EQ (result.project.sampleRefs[1].evidence, "relativer Pfad zaehlt ab einer Ableton-Bibliothek (Typ 6)");
    EXPECT_EQ (countNamed (tree, "Audio"), 1);
}

TEST_F (LiveSetSamples, TheUsersChoicesAndSampleFoldersAnswerWhatIsStillMissing)
{
    const auto folder = freshFolder ("sample folder");
    put (folder / "Drums" / "Kick.wav");
    const auto chosen = freshFolder ("chosen") / "Mine.wav";
    put (chosen);
    // A choice is matched by the stored path and the size, not by the clip. Number 7 points to a
    // file that exists, number 8 to one that does not.
    const SampleChoiceTable choices ({ { 7, "", "/old/Song Project/Samples/Snare.wav", kickSize, chosen.string(), SampleChoice::byHand, 1 },
                                       { 8, "", "/old/Song Project/Samples/Gone.wav", kickSize, "/nowhere/Gone.wav", SampleChoice::byHand, 2 } });
    SampleFolders folders ({ juce::File (folder.string()) });
    const auto result = read (audioSet ({ clipPlaying (relative ("Samples/Kick.wav")), clipPlaying (relative ("Samples/Snare.wav"), "4"),
                                          clipPlaying (relative ("Samples/Gone.wav"), "8") }),
                              &folders, &choices);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    ASSERT_EQ (project.sampleRefs.size(), 3u);

    // A file from a sample folder stays a candidate although its header agrees, for it was found
    // by a rule and not at its own path.
    EXPECT_EQ (project.sampleRefs[0].state, "kandidat");
    EXPECT_EQ (project.sampleRefs[0].resolvedPath, (folder / "Drums" / "Kick.wav").string());
    EXPECT_TRUE (project.sampleRefs[0].evidence.starts_with ("Sample-Ordner " + folder.string() + ", Regel "));
    EXPECT_TRUE (project.sampleRefs[0].evidence.ends_with ("; Frames 44100; Rate 44100; Dauer 1")) << project.sampleRefs[0].evidence;
    ASSERT_EQ (project.sampleFolderFinds.size(), 1u);
    EXPECT_EQ (project.sampleFolderFinds[0].path, (folder / "Drums" / "Kick.wav").string());

    EXPECT_EQ (project.sampleRefs[1].state, "gefunden_bestaetigt");
    EXPECT_EQ (project.sampleRefs[1].resolvedPath, chosen.string());
    EXPECT_EQ (project.sampleRefs[1].evidence, "von Hand gewaehlt; Frames 44100; Rate 44100; Dauer 1");
    // The project notes which choice was used, by the file and the number 7.
    EXPECT_EQ (project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { chosen.string(), 7 } }));

    // A choice whose file is gone leaves the sample missing, and says which choice it was.
    EXPECT_EQ (project.sampleRefs[2].state, "nicht_gefunden");
    ASSERT_EQ (project.missingSamples.size(), 1u);
    EXPECT_EQ (project.missingSamples[0].expectedPath, (root / "Samples" / "Gone.wav").string());
    EXPECT_EQ (project.missingSamples[0].choiceId, 8);
    // Besides the chosen file the find from the sample folder is placed too, unlike a numbered
    // copy within the project. Only the third clip stays without audio.
    EXPECT_EQ (countNamed (tree, "Audio"), 2);
    expectStored (project);
}

TEST_F (LiveSetSamples, DrumPadSamplesJoinTheProjectWhenTheirFileOpens)
{
    put (root / "Samples" / "Kick.wav");
    // The lambda captures nothing, which works because the fixture's method is static.
    const auto part = [] (const std::string& file)
    { return "<MultiSamplePart>" + LiveSetSamples::relative ("Samples/" + file) + "</MultiSamplePart>"; };
    // Wraps one sample in the whole chain from the pad down to the sampler's part. The pad's name
    // later becomes the part's name.
    const auto pad = [&] (const std::string& note, const std::string& name, const std::string& file)
    {
        return "<DrumBranch><Name><EffectiveName Value=\"" + name + "\"/></Name><BranchInfo><ReceivingNote Value=\"" + note
             + "\"/></BranchInfo><DeviceChain><MidiToAudioDeviceChain><Devices><OriginalSimpler><Player><MultiSampleMap><SampleParts>"
             + part (file) + "</SampleParts></MultiSampleMap></Player></OriginalSimpler></Devices></MidiToAudioDeviceChain></DeviceChain></DrumBranch>";
    };
    const auto drums = midiTrack ("2", {}, {}, {}, {},
                                  "<DeviceChain><Devices><DrumGroupDevice><Branches>" + pad ("92", "Kick", "Kick.wav") + pad ("90", "Clap", "Clap.wav")
                                      + "</Branches></DrumGroupDevice></Devices></DeviceChain>");
    const auto result = read ("<Tracks>" + drums + "</Tracks>");
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    // Only the kick's file exists. The clap still gets a row and an entry among the missing
    // samples, but no instrument sample.
    ASSERT_EQ (project.instrumentSamples.size(), 1u);
    const auto& sample = project.instrumentSamples[0];
    EXPECT_EQ (sample.path, (root / "Samples" / "Kick.wav").string());
    EXPECT_EQ (sample.device, "ableton_drum_rack");
    EXPECT_EQ (sample.part, "Kick");
    // The set says 92 and the project 36, which fits a count downwards from 128. Low and high key
    // are equal because a pad answers to one note.
    EXPECT_EQ (sample.keyLow, 36);
    EXPECT_EQ (sample.keyHigh, 36);
    EXPECT_EQ (sample.trackDawId, "als_track_0");

    ASSERT_EQ (project.sampleRefs.size(), 2u);
    EXPECT_EQ (project.sampleRefs[0].state, "gefunden_bestaetigt");
    EXPECT_EQ (project.sampleRefs[1].state, "nicht_gefunden");
    ASSERT_EQ (project.missingSamples.size(), 1u);
    EXPECT_EQ (project.missingSamples[0].expectedPath, (root / "Samples" / "Clap.wav").string());
    // No clip plays the pad's sample, so there is no clip to name. The finding below counts clip
    // references only and stays at 0.
    EXPECT_TRUE (project.missingSamples[0].clipIndexes.empty());
    EXPECT_TRUE (hasFinding (project, R"({"code":"sampleaufloesung","detail":"Verweise: 0; Zeilen: 0; Zustaende: keine","count":0})"));
    expectStored (project);
}

TEST_F (LiveSetSamples, LinkLoopsPipesAndManyClipsDoNotStopTheRead)
{
    // The link points back to the folder it lies in, so a walk that followed it would never come
    // to an end.
    fs::create_directory_symlink (root, root / "loop");
    // Opening a pipe for reading blocks until someone writes to it. The read must notice that this
    // is no regular file before it opens it.
    ASSERT_EQ (::mkfifo ((root / "Pipe.wav").c_str(), 0600), 0);
    put (root / "Samples" / "Kick.wav");

    // Live 8's form: empty directory steps climbing out, Mac alias data instead of a path.
    const auto old = reference (R"(<RelativePathType Value="1"/><RelativePath><RelativePathElement Dir=""/><RelativePathElement Dir=""/>)"
                                R"(<RelativePathElement Dir="Music"/></RelativePath><Name Value="gone.aif"/><Type Value="2"/>)"
                                "<Data>000000000170000200000C4D6163696E746F73682048440000000000000000</Data>"
                                R"(<SearchHint><PathHint><RelativePathElement Dir="Users"/><RelativePathElement Dir="mark"/></PathHint>)"
                                R"(<FileSize Value="19121410"/></SearchHint>)");
    // Adds two special clips and then the given number, half on the kick and half on files that do
    // not exist. Each of these has its own name, so no answer can be reused for the next.
    const auto setOf = [&] (long long count)
    {
        std::vector<std::string> clips { clipPlaying (relative ("Pipe.wav")), clipPlaying (old, "4") };
        for (int i = 0; i < count; ++i)
            clips.push_back (clipPlaying (relative (i % 2 == 0 ? "Samples/Kick.wav" : "Samples/Missing " + std::to_string (i) + ".wav"),
                                          std::to_string (8 + 4 * i)));
        return audioSet (clips);
    };

    // Each missing sample is looked for without walking the folders again for it.
    const decltype (setOf (0)) sets[] = { setOf (375), setOf (3000) };
    // Eight times the clips should cost about eight times the work. A fresh walk for each missing
    // sample would come near 64 times, and the limit of 24 lies between the two.
    const auto growth = workGrowth ([&] (long long count) { EXPECT_EQ (read (sets[count == 3000]).error, ""); }, 375, 3000, 2);
    EXPECT_LT (growth, 24.0) << "eight times the clips";

    const auto result = read (sets[1]);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (countNamed (tree, "Audio"), 1500);
    EXPECT_EQ (result.project.sampleRefs.front().state, "nicht_gefunden");
    EXPECT_EQ (result.project.sampleRefs[1].state, "nicht_gefunden");
    // Something stands at the pipe's place, so only the old form's file and the 1500 count as missing.
    EXPECT_EQ (result.project.missingSamples.size(), 1u + 1500u);
    // The 3000 clips and the two special ones make 3002 references. The rows are the pipe, the old
    // form, the kick and 1500 missing files, 1503 in all.
    EXPECT_TRUE (hasFinding (result.project, "\"detail\":\"Verweise: 3002; Zeilen: 1503;"));
}

TEST_F (LiveSetSamples, ALinkToTheWholeMachineBesideTheSetIsNotWalked)
{
    put (root / "Samples" / "Kick.wav");
    fs::create_directories (root / "loops");
    // The link does not lead back into the project but out of it, to the root of the file system.
    fs::create_directory_symlink ("/", root / "loops" / "everything");

    const auto result = read (audioSet ({ clipPlaying (relative ("Samples/Kick.wav")) }));
    ASSERT_EQ (result.error, "");
    // Through the link the walk would meet every other test's kick in this home folder.
    ASSERT_EQ (result.project.sampleRefs.size(), 1u);
    EXPECT_EQ (result.project.sampleRefs[0].state, "gefunden_bestaetigt");
    EXPECT_EQ (result.project.sampleRefs[0].resolvedPath, (root / "Samples" / "Kick.wav").string());
    // The walk of the read lists the set and its sample, not the machine's files behind the link.
    EXPECT_EQ (ProjectScan::filesBelow (root.string()).size(), 2u);
}

TEST (LiveSetSamplesOfRealSets, TheLiveEightSetKeepsItsAudioClips)
{
    TONVIK_REQUIRE_FIXTURES (folder, "ableton-als");
    const SampleChoiceTable none;
    tonvik::XmlNode tree;
    const auto result = ProjectScan::readAbletonFile (juce::File ((folder / "dawtool-live8-patch-markers-auto.als").string()), nullptr,
                                                      &none, {}, &tree);
    ASSERT_EQ (result.error, "");
    // Audio clips are the clips without notes; every one that was recorded is placed.
    std::function<int (const tonvik::XmlNode&)> audioClips = [&] (const tonvik::XmlNode& node)
    {
        int n = node.name == "Clip" && firstNamed (node, "Notes") == nullptr ? 1 : 0;
        for (const auto& child : node.children)
            n += audioClips (child);
        return n;
    };
    EXPECT_EQ (audioClips (tree), 16);
    std::size_t references = 0;
    // Counts how often the code occurs in the findings. The search goes on one character behind
    // each hit, or it would find the same one for ever.
    for (auto at = result.project.importFindings.find ("\"sampleverweis\""); at != std::string::npos;
         at = result.project.importFindings.find ("\"sampleverweis\"", at + 1))
        ++references;
    // As many sample references as audio clips: each of the 16 clips kept the mention of its file.
    EXPECT_EQ (references, 16u);
    EXPECT_FALSE (result.project.sampleRefs.empty());
}
} // namespace
