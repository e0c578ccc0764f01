/*
 * Checks the reading of Pro Tools sessions and the search for their audio files. Some tests write
 * sessions with the pt builders or take them from the fixtures and go through the general reader.
 * Others call readProToolsFile with a ProToolsImporter whose steps are replaced, which lets them
 * see exactly what the audio search hands on or make a single step fail. The steps run in the
 * order read, convert, apply audio, and then the converted tree is checked. Audio is expected in
 * the folder "Audio Files" beside the session, so the tests arrange that folder before they read.
 */
#include "Scan/ProTools/ProToolsFile.h"

#include "Core/AudioFixtures.h"
#include "Core/Model/ProjectCounts.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"
#include "Scan/AudioTreeFixtures.h"
#include "Core/Formats/ProTools/SessionWriter.h"
#include "Core/Formats/ProTools/StereoSession.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

juce::File fileAt (const fs::path& path)
{
    return juce::File (path.string());
}

namespace pt = tonvik::test::protools;

/** A session at 44.1 kHz of one audio track playing "kick.wav" (480 frames) twice, and one MIDI
    track of one note. */
pt::Bytes kickSession()
{
    // The parts refer to one another by position: the region plays file 0 and the playlist places
    // region 0, so a new entry has to go behind the existing ones. The placements at 0 and 44,100
    // are one second apart and the region is 480 frames long, so the two clips do not overlap.
    return pt::session ({ pt::sampleRate (44100), pt::audioFiles ({ { "kick.wav", 480 } }), pt::regions ({ { "Kick", 0, 0, 480 } }),
                          pt::playlists ({ { "Kick", { { 0, 0 }, { 0, 44100 } } } }), pt::midiEvents ({ { { 0, 36, 960000, 100 } } }),
                          pt::midiRegions ({ { "Beat", 0 } }), pt::playlists ({ { "Pads", { { 0, 0, 0x40 } } } }, true),
                          pt::tempo ({ { 0, 120.0 } }) });
}

TEST (ProToolsFile, SessionsAndTheirAudioFiles)
{
    const auto folder = tonvik::test::freshFolder ("protools");
    const SampleChoiceTable noChoices;
    // The file has the 480 frames that the session names for it.
    tonvik::test::writeBytes (folder / "Audio Files" / "kick.wav", tonvik::test::pcmWav ({ 1, 1, 44100, 16 }, 480));
    // The second ending is in capitals, so this also shows that the ending is matched without
    // regard to case.
    for (const auto* name : { "Song.ptx", "Song.PTXT" })
    {
        const auto bytes = kickSession();
        tonvik::test::writeBytes (folder / name, std::vector<unsigned char> (bytes.begin(), bytes.end()));
        tonvik::XmlNode tree;
        const auto result = ProjectScan::readAnyProjectFile (fileAt (folder / name), nullptr, &noChoices, {}, &tree);
        ASSERT_EQ (result.error, "") << name;
        EXPECT_EQ (result.project.sourceFormat, "protools");
        EXPECT_EQ (result.project.applicationName, "Pro Tools");
        ASSERT_EQ (result.project.tracks.size(), 2u);
        // Two placements of the kick and one of the MIDI region give three clips on two tracks.
        EXPECT_EQ (result.project.clips.size(), 3u);
        EXPECT_TRUE (result.project.missingSamples.empty()) << "the file lies in the session's Audio Files";
        const auto kick = (folder / "Audio Files" / "kick.wav").string();
        const auto* analysis = tonvik::test::analysisOf (result.project, kick);
        ASSERT_NE (analysis, nullptr);
        EXPECT_TRUE (analysis->headerDuration.known);
        // Nothing in the session may be reported as content that was not read.
        EXPECT_EQ (result.project.importFindings.find ("inhalt_nicht_gelesen"), std::string::npos);
    }

    // Cut in its MIDI playlists the session has lost its timeline; cut in its index, which comes
    // last, it still has it and says what happened.
    const auto whole = kickSession();
    // The first cut takes off 150 bytes and must end in an error; the second takes off 5 and must
    // still give a project. An empty error text marks the case that succeeds.
    for (const auto& [end, error] : { std::pair { whole.size() - 150, std::string ("Pro Tools file not readable: Pro Tools reader: file is cut off") },
                                      std::pair { whole.size() - 5, std::string() } })
    {
        tonvik::test::writeBytes (folder / "Cut.ptx", std::vector<unsigned char> (whole.begin(), whole.begin() + static_cast<std::ptrdiff_t> (end)));
        const auto cut = ProjectScan::readAnyProjectFile (fileAt (folder / "Cut.ptx"), nullptr, &noChoices, {});
        EXPECT_EQ (cut.error, error) << end;
        // Both sides are truth values: the finding about the damage has to be there exactly when
        // the read succeeded. A failed read says it in its error instead.
        EXPECT_EQ (cut.project.importFindings.find ("protools_datei_beschaedigt") != std::string::npos, error.empty()) << end;
    }

    // The text has 13 characters, the size named in the message. An empty file gets a message of
    // its own, and a file that does not exist fails at opening, before the Pro Tools reader has a
    // part in it.
    tonvik::test::writeText (folder / "Text.ptx", "session bytes");
    EXPECT_EQ (ProjectScan::readAnyProjectFile (fileAt (folder / "Text.ptx"), nullptr, &noChoices, {}).error,
               "Pro Tools file not readable: Pro Tools reader: session file too short (13 bytes)");
    tonvik::test::writeText (folder / "Empty.ptx", "");
    EXPECT_EQ (ProjectScan::readAnyProjectFile (fileAt (folder / "Empty.ptx"), nullptr, &noChoices, {}).error,
               "Pro Tools file not readable: Pro Tools reader: empty session file");
    EXPECT_EQ (ProjectScan::readAnyProjectFile (fileAt (folder / "Gone.ptx"), nullptr, &noChoices, {}).error,
               "File not readable: " + (folder / "Gone.ptx").string());
}

TEST (ProToolsFile, RealSessionsAndOlderEndings)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    const SampleChoiceTable noChoices;
    const auto session = ProjectScan::readAnyProjectFile (fileAt (fixtures / "RegionTest.ptx"), nullptr, &noChoices, {});
    ASSERT_EQ (session.error, "");
    const auto& project = session.project;
    // The stereo tracks "Audio 2" and "Audio 3" place their region on both channels: one clip each.
    const std::vector<std::string> names { "Track_Name", "Audio 1", "Audio 2", "Audio 3" };
    ASSERT_EQ (project.tracks.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ (project.tracks[i].name, names[i]);

    // Starts and lengths are the placements and region lengths in frames over 44,100, in beats at
    // the session's 120 BPM.
    ASSERT_EQ (project.clips.size(), 4u);
    // Each pair is start and length in frames. At 120 BPM there are two beats to a second, so a
    // length of 2,650,000 frames is 2,650,000 / 44,100 * 2, about 120.18 beats, and the start at
    // 950,000 is about 43.08.
    const std::pair<double, double> frames[] { { 0, 2650000 }, { 0, 2650000 }, { 0, 2650000 }, { 950000, 1290000 } };
    const std::size_t tracks[] { 0, 1, 2, 3 };
    for (std::size_t i = 0; i < 4; ++i)
    {
        const auto& clip = project.clips[i];
        // Each track has one clip, in the order of the tracks; the id ties them together.
        EXPECT_EQ (clip.trackDawId, project.tracks[tracks[i]].dawId);
        EXPECT_EQ (clip.timeUnit, "beats");
        // A missing value becomes -1, which no expected start or length comes near, so it fails
        // the comparison and does not throw.
        EXPECT_NEAR (std::stod (clip.time.value_or ("-1")), frames[i].first / 44100 * 2, 1e-9) << i;
        EXPECT_NEAR (std::stod (clip.duration.value_or ("-1")), frames[i].second / 44100 * 2, 1e-9) << i;
    }
    // Four clips lead to a single entry: a missing file is listed once and not once for each clip.
    ASSERT_EQ (project.missingSamples.size(), 1u);
    EXPECT_EQ (project.missingSamples[0].fileName, "region_name_WAV.wav");
    EXPECT_NE (project.importFindings.find ("protools_audio_ohne_tonquelle"), std::string::npos);

    // Sessions with the two older endings are turned down with a message of their own, not
    // reported as damaged.
    for (const auto* older : { "Fa_16_48.pts", "goodplaylists2.ptf" })
        EXPECT_EQ (ProjectScan::readAnyProjectFile (fileAt (fixtures / older), nullptr, &noChoices, {}).error,
                   "Pro Tools sessions before version 10 are not read");
}

// A stereo clip on disk: of an interleaved file, one clip that plays it; kept in two mono files,
// one clip that plays its left file and keeps its right one among the project's samples, found
// or missing, as the clip's; the shared stereo session, whose clips find their files in its
// Audio Files.
TEST (ProToolsFile, AStereoClipPlaysOneFileAndKeepsBothOfTwo)
{
    struct Case
    {
        const char* what;
        // The halves of the split clip that are written to disk; those left out have to appear in
        // `missing`.
        std::vector<const char*> split;
        /** The split clip's contents: what it plays (or "-"), then what it keeps. */
        std::vector<std::string> contents;
        std::vector<std::string> missing;
    };
    // The cases run through each combination of the two halves. When the left one is missing, the
    // right one is still only kept: it does not step in as the file that is played.
    const Case cases[] {
        { "both files", { "Split.L.wav", "Split.R.wav" }, { "Split.L.wav", "kept Split.R.wav" }, {} },
        { "the right file missing", { "Split.L.wav" }, { "Split.L.wav" }, { "Split.R.wav" } },
        { "the left file missing", { "Split.R.wav" }, { "kept Split.R.wav" }, { "Split.L.wav" } },
        { "neither", {}, {}, { "Split.L.wav", "Split.R.wav" } },
    };
    const SampleChoiceTable noChoices;
    for (const auto& c : cases)
    {
        // Adds the case's description to each failure inside the loop, since the same checks run
        // for all four.
        SCOPED_TRACE (c.what);
        const auto folder = tonvik::test::freshFolder ("ptstereo");
        // The interleaved file is there in every case. It is the 1 in the counts at the end, and
        // it keeps the first clip's expectation the same throughout.
        tonvik::test::writeBytes (folder / "Audio Files" / "Take.wav", tonvik::test::pcmWav ({ 1, 2, 44100, 16 }, 4410));
        for (const auto* name : c.split)
            tonvik::test::writeBytes (folder / "Audio Files" / name, tonvik::test::pcmWav ({ 1, 1, 44100, 16 }, 4410));
        const auto bytes = pt::stereoSession();
        tonvik::test::writeBytes (folder / "Song.ptx", std::vector<unsigned char> (bytes.begin(), bytes.end()));
        const auto result = ProjectScan::readAnyProjectFile (fileAt (folder / "Song.ptx"), nullptr, &noChoices, {});
        ASSERT_EQ (result.error, "");
        const auto& project = result.project;
        ASSERT_EQ (project.clips.size(), 2u);
        ASSERT_EQ (project.clips[0].contents.size(), 1u);
        // Name, file and channel count are joined into one text, so a failure shows all three at
        // once. The "2" says that one file supplies both channels.
        EXPECT_EQ (project.clips[0].name.value_or ("") + ": " + fs::path (project.clips[0].contents[0].audioPath).filename().string() + ", "
                       + project.clips[0].contents[0].audioChannels.value_or ("?"),
                   "Take: Take.wav, 2");
        EXPECT_EQ (project.clips[1].name, "Split");
        std::vector<std::string> contents;
        // Content that is kept without being played gets the word "kept" in front, so the
        // comparison covers the role of each file and their order as well as their names.
        for (const auto& content : project.clips[1].contents)
            contents.push_back ((tonvik::playsContent (content) ? "" : "kept ") + fs::path (content.audioPath).filename().string());
        EXPECT_EQ (contents, c.contents);
        std::vector<std::string> missing;
        for (const auto& sample : project.missingSamples)
        {
            missing.push_back (sample.fileName);
            // Clips are counted from 0, so 1 is the split clip. A missing half must point to it
            // and not to the clip of Take.wav.
            EXPECT_EQ (sample.clipIndexes, std::vector<std::uint64_t> { 1 }) << sample.fileName << " is the split clip's";
        }
        EXPECT_EQ (missing, c.missing);
        // Every file a clip uses counts, whether it plays it or keeps it.
        EXPECT_EQ (tonvik::countProject (project).audioFiles, static_cast<std::int32_t> (1 + c.split.size()));
        // Each file that was found is analysed, the kept one included: with both halves there are
        // three analyses, with neither there is one.
        EXPECT_EQ (project.sampleAnalyses.size(), 1 + c.split.size());
        // The finding depends on the session alone, so it is there even when neither half is on
        // disk.
        EXPECT_NE (project.importFindings.find ("protools_stereo_zwei_dateien"), std::string::npos);
    }

    TONVIK_REQUIRE_FIXTURES (layouts, "protools-layouts");
    const auto shared = ProjectScan::readAnyProjectFile (fileAt (layouts / "3 stereo 3 different clips.ptx"), nullptr, &noChoices, {});
    ASSERT_EQ (shared.error, "");
    ASSERT_EQ (shared.project.clips.size(), 3u);
    // Each clip has a single content of two channels, so these files are interleaved and nothing
    // is kept beside them.
    for (const auto& clip : shared.project.clips)
    {
        ASSERT_EQ (clip.contents.size(), 1u);
        EXPECT_EQ (fs::path (clip.contents[0].audioPath).parent_path(), layouts / "Audio Files") << *clip.name;
        EXPECT_EQ (clip.contents[0].audioChannels, "2") << *clip.name;
    }
    EXPECT_TRUE (shared.project.missingSamples.empty());
}

/** An importer whose session names `files` and whose clips play `played` (indexes into them,
    one clip each). Its audio step gives each clip with a found file its audio, and
    `extraPath` to the last clip when that has none, keeping the resolutions it was handed. */
struct FakeProTools
{
    // An entry without a value is an audio file that the session lists but does not name.
    std::vector<std::optional<std::string>> files;
    // The indexes are not checked against `files`; a test may put one past the end to see how the
    // search deals with it.
    std::vector<std::uint32_t> played;
    std::string extraPath;
    // Filled when the audio step runs, so it is empty until the read has been called and stays
    // empty if an earlier step fails.
    std::vector<tonvik::ProToolsAudioResolution> seen;

    // The three steps capture this object, so it has to outlive the importer and any read made
    // with it. They look up its fields when they run, not when the importer is made.
    tonvik::ProToolsImporter importer()
    {
        tonvik::ProToolsImporter fake;
        fake.read = [this] (const std::uint8_t*, std::size_t)
        {
            // The session's bytes are ignored. The file on disk only has to exist and be readable,
            // which is why the tests write the word "session" into it.
            tonvik::ProToolsReadResult read;
            read.document.emplace();
            for (const auto& name : files)
                read.document->audioFiles.push_back ({ name, std::nullopt, true });
            return read;
        };
        fake.convert = [this] (const tonvik::ProToolsDocument&)
        {
            tonvik::ProToolsConversion conversion;
            // The tree gets one clip for each entry of `played`, and each reference below ties
            // clip i to its file's index. The two counts have to agree, since a reference without
            // its clip is an error.
            conversion.project = tonvik::test::audioTree ("Pro Tools", played.size());
            for (std::size_t i = 0; i < played.size(); ++i)
                conversion.audio.push_back ({ 0, i, played[i] });
            return conversion;
        };
        fake.applyAudio = [this] (const std::vector<tonvik::ProToolsAudioReference>&,
                                  const std::vector<tonvik::ProToolsAudioResolution>& resolutions, const std::vector<tonvik::ProToolsAudioFile>&,
                                  std::optional<double>, tonvik::XmlNode& tree, std::vector<tonvik::ImportFinding>&) -> std::string
        {
            // Copied before the tree is changed, so a test sees what the search found and not what
            // became of it.
            seen = resolutions;
            tonvik::test::attachFoundAudio (tree, resolutions, extraPath);
            // An empty text means that the step succeeded.
            return {};
        };
        return fake;
    }
};

TEST (ProToolsFile, AudioFilesFolderAndHeaders)
{
    const auto folder = tonvik::test::freshFolder ("ptaudio");
    const auto session = folder / "Song.ptx";
    tonvik::test::writeText (session, "session");
    const auto kick = folder / "Audio Files" / "kick.wav";
    tonvik::test::writeBytes (kick, tonvik::test::pcmWav ({ 1, 1, 48000, 16 }, 480));
    const auto outside = tonvik::test::freshFolder ("ptelsewhere") / "snare.wav";
    tonvik::test::writeBytes (outside, tonvik::test::pcmWav ({ 1, 1, 48000, 16 }, 480));
    // The link lies in the right folder under the right name and leads to a readable WAV file
    // elsewhere, so only its target can be the reason for passing it over.
    fs::create_symlink (outside, folder / "Audio Files" / "snare.wav");

    FakeProTools fake;
    fake.files = { "kick.wav", "snare.wav", std::nullopt, "hat.wav" };
    // Read against the four files: kick.wav twice, the linked snare.wav, the entry without a name,
    // index 7 past the end of the list, and hat.wav, which is not on disk.
    fake.played = { 0, 0, 1, 2, 7, 3 };
    // The last clip is the one for hat.wav, which gets no audio of its own, so this path goes into
    // the tree without the search having read its header.
    fake.extraPath = "/nowhere/never-read.wav";
    const SampleChoiceTable noChoices;
    // Called directly and not through the general reader, because only this way can the fake
    // importer be passed.
    const auto result = ProjectScan::readProToolsFile (fileAt (session), nullptr, &noChoices, "p1", nullptr, fake.importer());
    ASSERT_EQ (result.error, "");
    // There is one resolution for each clip in the clips' order, also for those without a file, so
    // positions in `seen` match positions in `played`.
    ASSERT_EQ (fake.seen.size(), 6u);
    EXPECT_EQ (fake.seen[0].path, kick.string());
    ASSERT_TRUE (fake.seen[0].header);
    EXPECT_EQ (fake.seen[1].header, fake.seen[0].header) << "the second clip of the file shares its header";
    EXPECT_EQ (fake.seen[2].path, "") << "a link out of the folder is passed over";
    EXPECT_EQ (fake.seen[3].path, "");
    EXPECT_EQ (fake.seen[4].path, "");

    EXPECT_EQ (fake.seen[5].path, "");

    // Only the named file that is not there is a missing sample (the linked one is there, if
    // not to be used); a nameless file and an index past the list are not asked for.
    ASSERT_EQ (result.project.missingSamples.size(), 1u);
    EXPECT_EQ (result.project.missingSamples[0].expectedPath, (folder / "Audio Files" / "hat.wav").string());
    EXPECT_EQ (result.project.missingSamples[0].lookupPath, "hat.wav");
    // The lookup path is the bare name from the session and the scope is the id passed to the
    // read; together they are what a later choice for this file has to carry.
    EXPECT_EQ (result.project.missingSamples[0].lookupScope, "p1");

    const auto* read = tonvik::test::analysisOf (result.project, kick.string());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->headerDuration.known);
    const auto* unread = tonvik::test::analysisOf (result.project, fake.extraPath);
    ASSERT_NE (unread, nullptr);
    // A path in the tree whose header was not read still gets an analysis, with the reason why its
    // length is unknown.
    EXPECT_EQ (unread->headerDuration.reason, "kein gelesener Pro-Tools-Audiokopf");
}

TEST (ProToolsFile, LinkedAudioFolderOrNoneAsksTheSearch)
{
    const auto folder = tonvik::test::freshFolder ("ptlinked");
    const auto elsewhere = tonvik::test::freshFolder ("ptother");
    tonvik::test::writeBytes (elsewhere / "kick.wav", tonvik::test::pcmWav ({ 1, 1, 48000, 16 }, 480));
    const auto chosen = elsewhere / "chosen.wav";
    tonvik::test::writeBytes (chosen, tonvik::test::pcmWav ({ 1, 2, 44100, 16 }, 441));
    // The choice is stored under the bare file name, since that is what the session gives, and
    // under the same "p1" that the reads below pass.
    const SampleChoiceTable choices ({ tonvik::test::choiceFor (5, "snare.wav", chosen.string(), "p1") });

    const auto linked = folder / "Linked" / "Song.ptx";
    tonvik::test::writeText (linked, "session");
    // Here the folder itself is the link. The kick.wav behind it could be opened through it, and
    // still it must not be used.
    fs::create_directory_symlink (elsewhere, linked.parent_path() / "Audio Files");
    // This session has no "Audio Files" at all, so both sessions are left with the choices as the
    // only source.
    const auto plain = folder / "Plain" / "Song.ptx";
    tonvik::test::writeText (plain, "session");

    for (const auto& session : { linked, plain })
    {
        FakeProTools fake;
        fake.files = { "kick.wav", "snare.wav" };
        fake.played = { 0, 1 };
        const auto result = ProjectScan::readProToolsFile (fileAt (session), nullptr, &choices, "p1", nullptr, fake.importer());
        ASSERT_EQ (result.error, "") << session;
        ASSERT_EQ (fake.seen.size(), 2u);
        EXPECT_EQ (fake.seen[0].path, "") << session << ": a linked folder gives no files";
        EXPECT_EQ (fake.seen[1].path, chosen.string()) << "asked by its name";
        ASSERT_TRUE (fake.seen[1].header);
        // The chosen file has two channels and the kick one, so this shows that the header was
        // read from the chosen file.
        EXPECT_EQ (fake.seen[1].header->channels, 2);
        if (session == plain)
        {
            ASSERT_EQ (result.project.missingSamples.size(), 1u);
            // The expected path names "Audio Files" beside the session although that folder does
            // not exist: it says where the file would belong.
            EXPECT_EQ (result.project.missingSamples[0].expectedPath, (session.parent_path() / "Audio Files" / "kick.wav").string());
        }
    }
}

TEST (ProToolsFile, ImporterFailures)
{
    const auto session = tonvik::test::freshFolder ("ptsteps") / "Song.ptx";
    // A session without any content still passes the real reader, so in the cases below that
    // replace only a later step, the replaced step is the one that fails.
    const auto bytes = pt::session ({});
    tonvik::test::writeBytes (session, std::vector<unsigned char> (bytes.begin(), bytes.end()));
    // Keeps only the error, as each case differs in nothing but the importer it passes.
    const auto readAs = [&] (const tonvik::ProToolsImporter& importer)
    { return ProjectScan::readProToolsFile (fileAt (session), nullptr, nullptr, "", nullptr, importer).error; };

    tonvik::ProToolsImporter failing;
    // Only the reading is replaced here. Its text is put behind the words for an unreadable file,
    // while a failed conversion below gets different opening words.
    failing.read = [] (const std::uint8_t*, std::size_t) { return tonvik::ProToolsReadResult { std::nullopt, "Pro Tools reader: bad block" }; };
    EXPECT_EQ (readAs (failing), "Pro Tools file not readable: Pro Tools reader: bad block");

    // Starts again from the real steps; otherwise the failing reader above would still be in place
    // and the conversion would not be reached.
    failing = {};
    failing.convert = [] (const tonvik::ProToolsDocument&) { return tonvik::ProToolsConversion { std::nullopt, {}, {}, {}, "no tracks" }; };
    EXPECT_EQ (readAs (failing), "Pro Tools cannot be converted: no tracks");

    failing = {};
    // The conversion reports no error of its own, but it gives two references for a tree with one
    // clip. The second finds no clip to attach its audio to, and that is noticed only in the audio
    // step.
    failing.convert = [] (const tonvik::ProToolsDocument&)
    { return tonvik::ProToolsConversion { tonvik::test::audioTree ("Pro Tools", 1), {}, { { 0, 0, 0 }, { 1, 0, 0 } }, {}, "" }; };
    EXPECT_EQ (readAs (failing), "Pro Tools audio: audio clip is missing");

    // One problem of the check still says how many more there are.
    failing = {};
    // The conversion succeeds with a bare Project node that has a version and nothing in it, so
    // the fault shows only when the finished tree is checked.
    failing.convert = [] (const tonvik::ProToolsDocument&)
    { return tonvik::ProToolsConversion { tonvik::xmlElement ("Project", { { "version", "1.0" } }), {}, {}, {}, "" }; };
    tonvik::XmlNode checked;
    const auto error = ProjectScan::readProToolsFile (fileAt (session), nullptr, nullptr, "", &checked, failing).error;
    // Finding the text at position 0 means that the message begins with it. The problem itself, in
    // the middle, is left open so that the check may word it as it likes.
    EXPECT_EQ (error.rfind ("Converted project not readable: ", 0), 0u) << error;
    EXPECT_TRUE (error.ends_with (" (und 0 weitere)")) << error;
}
} // namespace
