/*
 * Builds small folder trees on disk and checks two steps in finding projects: a walk that reports
 * entered folders and projects through callbacks, and a filter that judges one candidate against
 * the root of the search. The walk tests gather both kinds of report as sorted relative paths and
 * compare them whole, so an extra entry fails as surely as a missing one. The filter tests call
 * the filter directly, without a walk. The trees use symbolic links and a named pipe, so a POSIX
 * system is needed.
 */
#include "Support/TestSupport.h"

#include "Scan/ProjectFileFilters.h"
#include "Scan/ProjectWalk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

using tonvik::test::freshFolder;

namespace
{
juce::File folder (const std::string& hint)
{
    return juce::File (freshFolder (hint).string());
}

// Creates the parent folders first, so a test can lay out a deep tree from its files alone. The
// default content is one character because an empty file can be judged differently, as the filter
// cases show.
juce::File touch (const juce::File& file, const juce::String& content = "x")
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (content);
    return file;
}

struct Walked
{
    std::vector<juce::String> folders, projects;
};

/** The walk below root, with paths relative to it, sorted. */
Walked walkBelow (const juce::File& root, std::function<bool()> stop = [] { return false; })
{
    Walked walked;
    // The root is written as "." so that its own report can be told from those of the folders
    // below it.
    ProjectWalk::walk (
        root, stop, [&] (const juce::File& f) { walked.folders.push_back (f == root ? juce::String (".") : f.getRelativePathFrom (root)); },
        [&] (const juce::File& f) { walked.projects.push_back (f.getRelativePathFrom (root)); });
    // Sorting keeps the expectations free of the order in which the file system lists entries.
    std::sort (walked.folders.begin(), walked.folders.end());
    std::sort (walked.projects.begin(), walked.projects.end());
    return walked;
}

using Names = std::vector<juce::String>;
} // namespace

TEST (ProjectWalk, ProjectExtensionsAreKnownInAnyCaseAndNamesWithoutOneAreNot)
{
    for (const auto* name : { "a.dawproject", "Set.ALS", "tune.sid", "song.Mus", "x.acd-zip", "p.luna", "m.mmd3" })
        EXPECT_TRUE (ProjectWalk::hasProjectExtension (juce::File ("/m").getChildFile (name))) << name;
    // Only what follows the last dot counts: "song.als.bak" ends in bak, "dawproject" has no dot,
    // and "a." has nothing after it.
    for (const auto* name : { "README", "a.wav", "song.als.bak", "dawproject", "a." })
        EXPECT_FALSE (ProjectWalk::hasProjectExtension (juce::File ("/m").getChildFile (name))) << name;
}

TEST (ProjectWalk, SystemPackageAndApplicationFoldersAreSkipped)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Some names are skipped wherever they lie and in any case, such as NODE_Modules. Others count
    // only at one place: /System is skipped but /m/System is entered, and Library/Caches is
    // skipped only below this user's home.
    for (const auto& skipped : { juce::File ("/m/NODE_Modules"), juce::File ("/m/.git"), juce::File ("/m/$recycle.bin"),
                                 juce::File ("/m/Some.APP"), juce::File ("/System"), juce::File ("/proc"), juce::File ("/run"),
                                 home.getChildFile ("Library/Caches"), home.getChildFile (".cache") })
        EXPECT_TRUE (ProjectWalk::skipsFolder (skipped)) << skipped.getFullPathName();
    for (const auto& entered : { juce::File ("/m/modules"), juce::File ("/m/Set.als"), juce::File ("/m/System"),
                                 juce::File ("/other/home/Library/Caches"), juce::File ("/m/app") })
        EXPECT_FALSE (ProjectWalk::skipsFolder (entered)) << entered.getFullPathName();
}

// The tree mixes folders that are entered, skipped, or reported as a project in their own right.
TEST (ProjectWalk, ReportsProjectsAndBundlesEntersOrdinaryFoldersOnly)
{
    const auto root = folder ("walk");
    touch (root.getChildFile ("Set.ALS"));
    touch (root.getChildFile ("notes"));
    touch (root.getChildFile (".hidden/h.rpp"));
    // The folder Song.logicx is itself reported as the project and not entered, so it is missing
    // from the expected folders.
    touch (root.getChildFile ("Song.logicx/Alternatives/000/ProjectData"));
    // Here .als is the name of a folder, which does not make it a project: it is entered like any
    // other and the file inside is found.
    touch (root.getChildFile ("Old.als/inner.flp"));
    touch (root.getChildFile ("node_modules/n.rpp"));
    touch (root.getChildFile ("Tool.APP/t.rpp"));
    // This folder lies outside the root, so o.rpp could be reported only if the walk followed the
    // link.
    const auto outside = folder ("outside");
    touch (outside.getChildFile ("o.rpp"));
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("link"), false));

    const auto walked = walkBelow (root);
    EXPECT_EQ (walked.projects, (Names { ".hidden/h.rpp", "Old.als/inner.flp", "Set.ALS", "Song.logicx" }));
    EXPECT_EQ (walked.folders, (Names { ".", ".hidden", "Old.als" }));
}

// The skipping rules apply to what is found below the root, not to the root the caller chose. The
// same node_modules name is passed over as a child in the test above.
TEST (ProjectWalk, TheRootIsEnteredEvenAsALinkOrUnderASkippedName)
{
    const auto real = folder ("real");
    touch (real.getChildFile ("a.rpp"));
    const auto link = real.getSiblingFile ("linked-root");
    ASSERT_TRUE (real.createSymbolicLink (link, false));
    EXPECT_EQ (walkBelow (link).projects, (Names { "a.rpp" }));

    const auto skippedName = folder ("skipped").getChildFile ("node_modules");
    touch (skippedName.getChildFile ("b.rpp"));
    EXPECT_EQ (walkBelow (skippedName).projects, (Names { "b.rpp" }));
}

TEST (ProjectWalk, AStopEndsTheWalkAtOnce)
{
    const auto root = folder ("stop");
    for (int i = 0; i < 5; ++i)
        touch (root.getChildFile ("p" + juce::String (i) + ".rpp"));

    // A yes to the first question comes before the root is reported, so even the folder list stays
    // empty.
    const auto none = walkBelow (root, [] { return true; });
    EXPECT_TRUE (none.folders.empty());
    EXPECT_TRUE (none.projects.empty());

    // Asked once before the root and once before each entry: a yes at the third question
    // leaves one project reported.
    int asked = 0;
    const auto some = walkBelow (root, [&asked] { return ++asked > 2; });
    EXPECT_EQ (some.folders.size(), 1u);
    EXPECT_EQ (some.projects.size(), 1u);
}

TEST (ProjectFileFilters, TheWalkKeepsOrDropsEachCandidate)
{
    const auto root = folder ("candidates");
    const auto fifo = root.getChildFile ("pipe.mod");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a filter
    // that did so would hang this test.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* path;
        juce::String content;
        bool kept;
    };
    // Near pairs show where the rules end: "History" drops an autosaved song but "history" keeps
    // it, and "Tune (3).song" stays even in "History". A folder called "Backup" drops its project
    // while "backups" does not. The .mdproject files are judged by content, so a wrong format name
    // or broken JSON drops them.
    const std::vector<Case> cases {
        { "Edit.tracktionedit", "<EDIT/>", true },
        { "Empty.tracktionedit", "", false },
        { "imported/Edit.trkedit", "<EDIT/>", false },
        { "._Set.als", "x", false },
        { "text.xm", "just some words, no module", false },
        { "Album/History/Tune 20240131-235959 (Autosaved).song", "x", false },
        { "Album/history/Tune 20240131-235959 (Autosaved).song", "x", true },
        { "Album/History/Tune (3).song", "x", true },
        { "Backup/a.als", "x", false },
        { "Album/Session File Backups/b.ptx", "x", false },
        { "Album/AUTO-BACKUPS/deep/c.als", "x", false },
        { "Album/backups/d.als", "x", true },
        { "project.mdproject", R"({"format":"mdproject","version":3})", true },
        { "other.mdproject", R"({"format":"something","version":3})", false },
        { "broken.mdproject", R"({"format":"mdproject")", false },
    };
    // The files stay on disk after their case, and the Album folder checked further down exists
    // because of them.
    for (const auto& c : cases)
    {
        const auto file = touch (root.getChildFile (c.path), c.content);
        EXPECT_EQ (ProjectFileFilters::keepsCandidate (file, root), c.kept) << c.path;
    }

    // Its reader says why it cannot be read; the walk cannot tell.
    EXPECT_TRUE (ProjectFileFilters::keepsCandidate (fifo, root));
    // A plain folder is no candidate; a bundle is, unless it lies in another bundle.
    EXPECT_FALSE (ProjectFileFilters::keepsCandidate (root.getChildFile ("Album"), root));
    const auto bundle = root.getChildFile ("Song.band");
    // Writing a file inside creates Song.band as a real folder, so it is judged as a bundle on
    // disk and not just by its name.
    touch (bundle.getChildFile ("projectData"));
    touch (bundle.getChildFile ("Media/inner.als"));
    EXPECT_TRUE (ProjectFileFilters::keepsCandidate (bundle, root));
    EXPECT_FALSE (ProjectFileFilters::keepsCandidate (bundle.getChildFile ("Media/inner.als"), root));
}

// One file is judged against two roots. From Backup its relative path is "a.als" and it stays;
// from the parent it is "Backup/a.als" and it goes.
TEST (ProjectFileFilters, ABackupFolderThatIsTheRootItselfKeepsItsProjects)
{
    const auto root = folder ("outer").getChildFile ("Backup");
    const auto file = touch (root.getChildFile ("a.als"));
    EXPECT_TRUE (ProjectFileFilters::keepsCandidate (file, root));
    EXPECT_FALSE (ProjectFileFilters::keepsCandidate (file, root.getParentDirectory()));
}

TEST (ProjectFileFilters, ATrackerModuleWhoseHeaderTheProbeTakesStays)
{
    // A four-channel module: a 20-byte title, 31 empty sample headers, one order, "M.K.".
    juce::MemoryBlock module (1084 + 1024, true);
    auto* bytes = static_cast<char*> (module.getData());
    std::memcpy (bytes, "probe", 5);
    // The order count follows the title and the sample headers: 20 + 31 * 30 = 950.
    bytes[950] = 1;
    // After the order count come one more byte and 128 order entries, so the tag sits at 950 + 2 +
    // 128 = 1080. The header ends at 1084, and the remaining 1024 bytes are one pattern of 64
    // rows, 4 channels and 4 bytes a note.
    std::memcpy (bytes + 1080, "M.K.", 4);
    const auto file = folder ("module").getChildFile ("song.mod");
    ASSERT_TRUE (file.replaceWithData (module.getData(), module.getSize()));
    // The question is a negative one, so false means the probe took the file as a tracker song.
    // The words in text.xm above are the opposite case.
    EXPECT_FALSE (ProjectFileFilters::notTrackerSong (file));
    EXPECT_TRUE (ProjectFileFilters::keepsCandidate (file, file.getParentDirectory()));
}
