/*
 * Checks the search for the audio file that stands for a project's finished mix, first as a rule
 * on folder listings, then with real folders, then through the asynchronous probe. A folder is
 * read into a listing, its mix folders are picked out by name, and the rule weighs the files of
 * both against the project's name. The probe does this in the background for look-ups keyed by a
 * uid within a generation. A generation must be opened with reload before anything is submitted to
 * it, and its results are read once nothing is open any more.
 */
#include "ViewModel/PlayableProbe.h"

#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Only used to build paths: the listings are made by hand, so this folder need not exist.
const juce::File folder ("/music/Song");

// Builds the listing of a folder that could be read. A default-made listing stands for one that
// could not, which the last row of the table relies on.
PlayableProbe::FolderListing listing (juce::StringArray files, juce::StringArray folders = {})
{
    return { true, std::move (files), std::move (folders) };
}

// One row of the rule table. The keys of mixFolders are the folder names as they appear in
// projectFolder, and label is the expected file relative to the project's folder, empty when none
// is expected.
struct Case
{
    const char* what;
    PlayableProbe::FolderListing projectFolder;
    std::map<juce::String, PlayableProbe::FolderListing> mixFolders;
    const char* project;
    std::int32_t status;
    const char* label;
    // Says which rule matched and carries meaning only for a found file: rows without one expect
    // sameName as the resting value.
    std::int32_t match;
};

TEST (PlayableProbe, TheRuleLadderFindsOneMasterOrNone)
{
    using P = PlayableProbe;
    // Two candidates with different names cancel each other out, while the same name in two
    // formats is one candidate. "Song master.wav" with "Song final.mp3" gives none, but "Song
    // master.wav" with "Song master.mp3" gives the .wav. The same name in two mix folders also
    // gives none, because neither folder outranks the other.
    const Case cases[] = {
        { "same name, .wav before .mp3", listing ({ "Song.als", "Song.mp3", "Song.wav" }), {}, "Song.als", P::found, "Song.wav", P::sameName },
        { ".aiff before .aif", listing ({ "Song.als", "Song.aif", "Song.aiff" }), {}, "Song.als", P::found, "Song.aiff", P::sameName },
        { "beside the project before the mix folder", listing ({ "Song.als", "Song.wav" }, { "Bounces" }),
          { { "Bounces", listing ({ "Song.wav" }) } }, "Song.als", P::found, "Song.wav", P::sameName },
        { "in a mix folder", listing ({ "Song.als" }, { "bounces" }), { { "bounces", listing ({ "Song.flac" }) } }, "Song.als",
          P::found, "bounces/Song.flac", P::sameName },
        { "two mix folders disagree", listing ({ "Song.als" }, { "Bounces", "Exports" }),
          { { "Bounces", listing ({ "Song.wav" }) }, { "Exports", listing ({ "Song.wav" }) } }, "Song.als", P::none, "", P::sameName },
        { "two mix-word names", listing ({ "Song.als", "Song master.wav", "Song final.mp3" }), {}, "Song.als", P::none, "", P::sameName },
        { "one mix-word name", listing ({ "Song.als", "Song master.wav", "Song master.mp3" }), {}, "Song.als", P::found,
          "Song master.wav", P::startsWithName },
        { "claimed by a longer project", listing ({ "Song.als", "Song 2.als", "Song 2 mix.wav" }), {}, "Song.als", P::none, "", P::sameName },
        { "not claimed by it", listing ({ "Song.als", "Song 2.als", "Song mix.wav" }), {}, "Song.als", P::found, "Song mix.wav", P::startsWithName },
        { "a word that only starts like the project", listing ({ "Song.als", "Other.als", "Songbird mix.wav" }), {}, "Song.als", P::none, "",
          P::sameName },
        { "stems are no master", listing ({ "Song.als", "Song stem mix.wav" }), {}, "Song.als", P::none, "", P::sameName },
        { "a date in a mix folder", listing ({ "Song.als" }, { "Bounces" }), { { "Bounces", listing ({ "Song 2024-01-31.wav" }) } },
          "Song.als", P::found, "Bounces/Song 2024-01-31.wav", P::startsWithName },
        { "no mix word and not only digits", listing ({ "Song.als" }, { "Bounces" }), { { "Bounces", listing ({ "Song vocals.wav" }) } },
          "Song.als", P::none, "", P::sameName },
        { "stems mix in a mix folder", listing ({ "Song.als" }, { "Bounces" }), { { "Bounces", listing ({ "Song stems mix.wav" }) } },
          "Song.als", P::none, "", P::sameName },
        { "the only mix file of the only project", listing ({ "Track.als", "Final mix.wav", "notes.txt" }), {}, "Track.als",
          P::found, "Final mix.wav", P::onlyMixFile },
        { "the only mix file in a mix folder", listing ({ "Track.als" }, { "Output" }), { { "Output", listing ({ "render 1.wav" }) } },
          "Track.als", P::found, "Output/render 1.wav", P::onlyMixFile },
        // The mix word must follow the project's name: "Final Cut vocals" is no mix of "Final Cut".
        { "a mix word only in the project's name", listing ({ "Final Cut.als", "Final Cut vocals.wav" }), {}, "Final Cut.als",
          P::none, "", P::sameName },
        { "a mix word after the project's name", listing ({ "Final Cut.als", "Final Cut mix.wav" }), {}, "Final Cut.als",
          P::found, "Final Cut mix.wav", P::startsWithName },
        { "a second project", listing ({ "Track.als", "Other.flp", "Final mix.wav" }), {}, "Track.als", P::none, "", P::sameName },
        { "a hidden .wav has no extension", listing ({ "Song.als", ".wav" }), {}, "Song.als", P::none, "", P::sameName },
        { "an unreadable folder", {}, {}, "Song.als", P::unreadable, "", P::sameName },
    };
    for (const auto& c : cases)
    {
        const auto project = folder.getChildFile (c.project);
        const auto result = MasterSearch::findMaster (c.projectFolder, c.mixFolders, project);
        EXPECT_EQ (result.status, c.status) << c.what;
        EXPECT_EQ (result.label, c.label) << c.what;
        EXPECT_EQ (result.match, c.match) << c.what;
        // The full path must agree with the label: "bounces/Song.flac" becomes
        // "/music/Song/bounces/Song.flac". Without a match the path is empty too.
        EXPECT_EQ (result.file, *c.label != 0 ? folder.getChildFile (c.label).getFullPathName() : juce::String()) << c.what;
    }
}

TEST (PlayableProbe, FoldersAreListedAsTheyAre)
{
    namespace fs = std::filesystem;
    const auto root = tonvik::test::freshFolder ("listing");
    fs::create_directories (root / "Bounces");
    fs::create_directories (root / "MIXDOWN");
    fs::create_directories (root / "Other");
    tonvik::test::writeText (root / "Song.als", "x");
    tonvik::test::writeText (root / ".hidden.wav", "x");
    // Links are listed by what they point to: link.als appears among the files and Exports among
    // the folders. The hidden file is listed as well.
    fs::create_symlink (root / "Song.als", root / "link.als");
    fs::create_directory_symlink (root / "Other", root / "Exports");

    auto read = MasterSearch::readFolder (juce::File (juce::String (root.string())));
    EXPECT_TRUE (read.readable);
    // The order in which a file system lists entries is not fixed, so both lists are sorted before
    // comparing. The sort respects case, which puts "Song.als" before "link.als".
    read.files.sort (false);
    read.folders.sort (false);
    EXPECT_EQ (read.files.joinIntoString ("|"), ".hidden.wav|Song.als|link.als");
    EXPECT_EQ (read.folders.joinIntoString ("|"), "Bounces|Exports|MIXDOWN|Other");

    // Mix folders are recognised by name whatever the case, so MIXDOWN stays and Other drops out.
    // Exports counts although it is a link.
    auto mix = MasterSearch::mixFolders (read);
    mix.sort (false);
    EXPECT_EQ (mix.joinIntoString ("|"), "Bounces|Exports|MIXDOWN");

    // A folder that does not exist reports itself as unreadable, which keeps it apart from an
    // empty one.
    EXPECT_FALSE (MasterSearch::readFolder (juce::File (juce::String ((root / "absent").string()))).readable);

    // A bundle beside the project is a second project, so its folder has no only mix file.
    const auto alone = tonvik::test::freshFolder ("alone");
    const juce::File project (juce::String ((alone / "Track.als").string()));
    tonvik::test::writeText (alone / "Track.als", "x");
    tonvik::test::writeText (alone / "Final mix.wav", "x");
    EXPECT_EQ (MasterSearch::findMaster (MasterSearch::readFolder (project.getParentDirectory()), {}, project).status, PlayableProbe::found);
    fs::create_directories (alone / "Other.logicx");
    EXPECT_EQ (MasterSearch::findMaster (MasterSearch::readFolder (project.getParentDirectory()), {}, project).status, PlayableProbe::none);
}
} // namespace

namespace
{
// Polls every 5 ms for about 10 seconds until the generation has no open look-ups. The limit turns
// a stuck worker into a failed assertion instead of a test that hangs.
bool waitUntilDone (const PlayableProbe& probe, int generation)
{
    for (int waited = 0; waited < 10000; waited += 5)
    {
        if (! probe.hasOpen (generation))
            return true;
        juce::Thread::sleep (5);
    }
    return false;
}
} // namespace

// The worker over real folders: every look-up of a generation answered once, each folder
// listed once however many projects lie in it, stale and repeated requests refused.
TEST (PlayableProbe, TheWorkerLooksUpProjectsOfOneGeneration)
{
    namespace fs = std::filesystem;
    const auto root = tonvik::test::freshFolder ("masters");
    // Creates the parent folders as needed. The one-letter content is enough because names alone
    // decide the search, so these need not be real audio files.
    const auto make = [&] (const std::string& file)
    {
        fs::create_directories ((root / file).parent_path());
        tonvik::test::writeText (root / file, "x");
    };
    for (const auto* file : { "a/Song.als", "a/Song.wav", "a/Song.mp3", "b/Song.als", "b/Song.wav", "b/Bounces/Song.wav",
                              "c/Song.als", "c/Bounces/Song.wav", "c/Exports/Song.wav", "d/Song.als", "d/Song master.wav",
                              "d/Song final.mp3", "e/Song.als", "e/Song 2.als", "e/Song 2 mix.wav", "f/Song.als",
                              "f/Bounces/Song 2024-01-05.wav", "f/Bounces/Song vocals.wav", "f/Bounces/Song stems mix.wav",
                              "g/Track.als", "g/Final mix.wav", "h/Track.als", "h/Other.als", "h/Final mix.wav", "i/Song.als",
                              "i/Song.aif", "i/Song.aiff" })
        make (file);
    const auto path = [&] (const std::string& file) { return juce::String ((root / file).string()); };

    using P = PlayableProbe;
    // Here both project and chosen are relative to the root, while label is relative to the
    // project's folder or, for a chosen file, just its name.
    struct Case
    {
        const char* uid;
        const char* project;
        const char* chosen;
        std::int32_t status;
        const char* label;
        std::int32_t match;
    };
    // The first three rows share one project under different uids, so results belong to the uid
    // and not to the project file. A chosen file wins over the rule even from another folder, but
    // one that no longer exists is passed over and the rule decides: "g/Gone.wav" leads back to
    // "Song.wav".
    const Case cases[] = {
        { "a", "a/Song.als", "", P::found, "Song.wav", P::sameName },
        { "a chosen", "a/Song.als", "g/Final mix.wav", P::found, "Final mix.wav", P::chosen },
        { "a chosen gone", "a/Song.als", "g/Gone.wav", P::found, "Song.wav", P::sameName },
        { "b", "b/Song.als", "", P::found, "Song.wav", P::sameName },
        { "c", "c/Song.als", "", P::none, "", P::sameName },
        { "d", "d/Song.als", "", P::none, "", P::sameName },
        { "e", "e/Song.als", "", P::none, "", P::sameName },
        { "e 2", "e/Song 2.als", "", P::found, "Song 2 mix.wav", P::startsWithName },
        { "f", "f/Song.als", "", P::found, "Bounces/Song 2024-01-05.wav", P::startsWithName },
        { "g", "g/Track.als", "", P::found, "Final mix.wav", P::onlyMixFile },
        { "h", "h/Track.als", "", P::none, "", P::sameName },
        { "i", "i/Song.als", "", P::found, "Song.aiff", P::sameName },
        { "missing", "missing/Song.als", "", P::unreadable, "", P::sameName },
    };

    PlayableProbe probe;
    // Opens generation 1, without which the submits below would not be accepted.
    probe.reload (1);
    for (const auto& c : cases)
        EXPECT_TRUE (probe.submit (1, c.uid, juce::File (path (c.project)), *c.chosen != 0 ? path (c.chosen) : juce::String()))
            << c.uid;
    // A uid is accepted once per generation, whether its first look-up is still open or, as
    // checked again further down, already answered.
    EXPECT_FALSE (probe.submit (1, "a", juce::File (path ("a/Song.als")), {}));
    // Generation 0 is not the current one, so even an unused uid is refused.
    EXPECT_FALSE (probe.submit (0, "new", juce::File (path ("a/Song.als")), {}));
    ASSERT_TRUE (waitUntilDone (probe, 1));

    const auto check = [&] (int generation)
    {
        for (const auto& c : cases)
        {
            const auto result = probe.resultFor (generation, c.uid);
            // A failed assertion leaves only this lambda: the remaining rows are skipped, but the
            // test goes on after the call.
            ASSERT_TRUE (result.has_value()) << c.uid;
            EXPECT_EQ (result->status, c.status) << c.uid;
            EXPECT_EQ (result->label, c.label) << c.uid;
            EXPECT_EQ (result->match, c.match) << c.uid;
            const auto folder = juce::File (path (c.project)).getParentDirectory();
            // A chosen file may lie outside the project's folder, so its path cannot be built from
            // the label as for the other matches.
            const auto file = c.match == P::chosen ? path (c.chosen) : folder.getChildFile (c.label).getFullPathName();
            EXPECT_EQ (result->file, *c.label != 0 ? file : juce::String()) << c.uid;
        }
    };
    check (1);
    // a b b/Bounces c c/Bounces c/Exports d e f f/Bounces g h i missing
    EXPECT_EQ (probe.folderReadCount(), 14);
    EXPECT_FALSE (probe.submit (1, "a", juce::File (path ("a/Song.als")), {}));

    // A new generation forgets the results and the listings: a changed folder is seen.
    make ("c/Song.flac");
    probe.reload (2);
    EXPECT_FALSE (probe.resultFor (1, "a").has_value());
    EXPECT_FALSE (probe.submit (1, "a", juce::File (path ("a/Song.als")), {}));
    // The uid was already answered in generation 1, but uids start afresh with each generation.
    EXPECT_TRUE (probe.submit (2, "c", juce::File (path ("c/Song.als")), {}));
    ASSERT_TRUE (waitUntilDone (probe, 2));
    const auto again = probe.resultFor (2, "c");
    ASSERT_TRUE (again.has_value());
    // In generation 1 this project had no match, because Bounces and Exports each held a Song.wav.
    // The new file lies beside the project and so comes before both.
    EXPECT_EQ (again->label, "Song.flac");
    // The counter runs on across reloads: 14 reads before, plus c, c/Bounces and c/Exports read
    // again, makes 17.
    EXPECT_EQ (probe.folderReadCount(), 17);
    // The direct look-up, without a worker or generation, must give the same result as the probe.
    EXPECT_EQ (MasterSearch::lookUp (juce::File (path ("c/Song.als")), {}), *again);
}
