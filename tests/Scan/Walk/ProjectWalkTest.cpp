/*
 * Builds small folder trees on disk, with links, odd names and closed folders among them, and
 * checks what ProjectWalk reports about them. Most walks go through walkBelow, which collects the
 * walk's three callbacks into sorted lists of relative paths that can be compared as a whole. The
 * last tests ask ProjectFileFilters about single candidates, where the answer depends on the file
 * and on the root it was found under.
 */
#include "Support/TestSupport.h"

#include "Scan/Road/ProjectFileFilters.h"
#include "Scan/Walk/ProjectWalk.h"

#include <gtest/gtest.h>

#include "Core/Bytes/Utf8Sequence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <vector>

using tonvik::test::freshFolder;

namespace
{
juce::File folder (const std::string& hint)
{
    return juce::File (freshFolder (hint).string());
}

// Creates missing parent folders first, so a test can name a nested path in one go, and hands the
// file back for further use. The default content is not empty, but it is no valid project either;
// the walk goes by names.
juce::File touch (const juce::File& file, const juce::String& content = "x")
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (content);
    return file;
}

// What one walk reported. An entry of passedOver is the path and the reason, joined by " | ".
struct Walked
{
    std::vector<juce::String> folders, projects, passedOver;
};

/** The walk below root, with paths relative to it, sorted. */
Walked walkBelow (const juce::File& root, std::function<bool()> stop = [] { return false; })
{
    Walked walked;
    // The root has no path relative to itself and is listed as ".". All lists are filled while
    // walk runs, so nothing refers to walked after it returns.
    ProjectWalk::walk (
        root, stop, [&] (const juce::File& f) { walked.folders.push_back (f == root ? juce::String (".") : f.getRelativePathFrom (root)); },
        [&] (const juce::File& f) { walked.projects.push_back (f.getRelativePathFrom (root)); },
        [&] (const juce::String& path, const juce::String& reason)
        {
            // The path arrives as text, not as a file, since it may hold escaped bytes. The prefix
            // includes the slash, so "/tmp/x/shut" below "/tmp/x" becomes "shut"; a path outside
            // the root stays whole.
            const auto prefix = root.getFullPathName() + "/";
            walked.passedOver.push_back ((path.startsWith (prefix) ? path.substring (prefix.length()) : path) + " | " + reason);
        });
    // A file system lists its entries in no fixed order, so the lists are sorted to be comparable.
    std::sort (walked.folders.begin(), walked.folders.end());
    std::sort (walked.projects.begin(), walked.projects.end());
    std::sort (walked.passedOver.begin(), walked.passedOver.end());
    return walked;
}

using Names = std::vector<juce::String>;
} // namespace

// Only the name is judged, so the files under /m need not exist.
TEST (ProjectWalk, ProjectExtensionsAreKnownInAnyCaseAndNamesWithoutOneAreNot)
{
    for (const auto* name : { "a.dawproject", "Set.ALS", "tune.sid", "song.Mus", "x.acd-zip", "p.luna", "m.mmd3" })
        EXPECT_TRUE (ProjectWalk::hasProjectExtension (juce::File ("/m").getChildFile (name))) << name;
    // The last extension decides: "song.als.bak" is a .bak file, "dawproject" has no dot, and "a."
    // has nothing after it.
    for (const auto* name : { "README", "a.wav", "song.als.bak", "dawproject", "a." })
        EXPECT_FALSE (ProjectWalk::hasProjectExtension (juce::File ("/m").getChildFile (name))) << name;
}

TEST (ProjectWalk, AFileAtAPathIsTheOneJuceMakesOfIt)
{
    // Plain paths are taken as they are; every other form is parsed as juce parses it.
    const char* const paths[] = { "/a/b.dawproject", "/a.b/c d/\xc3\xa9.als", "/.hidden/x", "/a/b.", "/a/...b", "/",
                                  "/a//b", "//server/x", "/a/./b", "/a/../b", "/a/b/", "/a/b//", "/./a", "/a/..",
                                  "~/x", "" };
    // The expected value is made by juce::File itself, so the two cannot drift apart. Names such
    // as "...b" and ".hidden" contain dots without being a "." or ".." step.
    for (const auto* path : paths)
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (path));
        EXPECT_EQ (ProjectWalk::fileAt (text).getFullPathName(), juce::File (text).getFullPathName()) << path;
    }
}

// Two kinds of rules show here. Names such as node_modules or an .app ending count at any depth
// and in any case, while System, proc, run and the caches count only at their own place, so
// "/m/System" and another home's Library/Caches are entered.
TEST (ProjectWalk, SystemPackageAndApplicationFoldersAreSkipped)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (const auto& skipped : { juce::File ("/m/NODE_Modules"), juce::File ("/m/.git"), juce::File ("/m/$recycle.bin"),
                                 juce::File ("/m/Some.APP"), juce::File ("/System"), juce::File ("/proc"), juce::File ("/run"),
                                 home.getChildFile ("Library/Caches"), home.getChildFile (".cache") })
        EXPECT_TRUE (ProjectWalk::skipsFolder (skipped)) << skipped.getFullPathName();
    for (const auto& entered : { juce::File ("/m/modules"), juce::File ("/m/Set.als"), juce::File ("/m/System"),
                                 juce::File ("/other/home/Library/Caches"), juce::File ("/m/app") })
        EXPECT_FALSE (ProjectWalk::skipsFolder (entered)) << entered.getFullPathName();
}

// The ending alone does not make a bundle: Song.logicx is reported as a project and not entered,
// while the plain folder Old.als is entered and not reported itself. Hidden folders are entered
// like others, links are not followed.
TEST (ProjectWalk, ReportsProjectsAndBundlesEntersOrdinaryFoldersOnly)
{
    const auto root = folder ("walk");
    touch (root.getChildFile ("Set.ALS"));
    touch (root.getChildFile ("notes"));
    touch (root.getChildFile (".hidden/h.rpp"));
    touch (root.getChildFile ("Song.logicx/Alternatives/000/ProjectData"));
    touch (root.getChildFile ("Old.als/inner.flp"));
    touch (root.getChildFile ("node_modules/n.rpp"));
    touch (root.getChildFile ("Tool.APP/t.rpp"));
    const auto outside = folder ("outside");
    touch (outside.getChildFile ("o.rpp"));
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("link"), false));

    const auto walked = walkBelow (root);
    EXPECT_EQ (walked.projects, (Names { ".hidden/h.rpp", "Old.als/inner.flp", "Set.ALS", "Song.logicx" }));
    EXPECT_EQ (walked.folders, (Names { ".", ".hidden", "Old.als" }));
}

// On Linux a file name is a row of bytes and need not be text. Such a name cannot be passed on as
// it is, so the walk reports it with the bytes written out, as in \xE9.
TEST (ProjectWalk, NamesThatAreNotUtf8AreReportedWithTheirBytesEscaped)
{
    const auto root = folder ("bytes");
    const auto raw = root.getFullPathName().toStdString();
    // The literal is split after \xdf because the e that follows is a hex digit and would be read
    // as part of the escape.
    for (const auto* name : { "/Gr\xfc\xdf" "e.als", "/notes \xff.txt", "/ok.rpp" })
        tonvik::test::writeText (raw + name, "x");
    ASSERT_EQ (::mkdir ((raw + "/Alb\xe9").c_str(), 0755), 0);
    // Appears in neither list, since a folder whose name is not valid is reported once and not
    // entered.
    tonvik::test::writeText (raw + "/Alb\xe9/inner.rpp", "x");

    const auto walked = walkBelow (root);
    EXPECT_EQ (walked.projects, (Names { "ok.rpp" }));
    // Only what could have held projects is named: a folder and a project file, not the notes.
    EXPECT_EQ (walked.passedOver, (Names { "Alb\\xE9 | The name is not valid UTF-8", "Gr\\xFC\\xDFe.als | The name is not valid UTF-8" }));
    for (const auto& line : walked.passedOver)
        EXPECT_TRUE (tonvik::isValidUtf8 (line.toStdString()));
}

TEST (ProjectWalk, APathLongerThanTheSystemAllowsIsReported)
{
    const auto root = folder ("deep");
    // Built one level at a time from an open folder, since the whole path cannot be named.
    const std::string level (200, 'd');
    int handle = ::open (root.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE (handle, 0);
    std::size_t length = root.getFullPathName().toStdString().size();
    int depth = 0;
    // Each level adds 201 bytes with its slash. With a root of 60 bytes and a PATH_MAX of 4096 the
    // loop makes 20 levels, 4080 bytes in all, and the folder made after it crosses the limit at
    // 4281.
    for (; length + level.size() + 1 < PATH_MAX; ++depth, length += level.size() + 1)
    {
        ASSERT_EQ (::mkdirat (handle, level.c_str(), 0755), 0);
        // The next folder is opened relative to the current one before that is closed, so just one
        // handle stays open however deep the tree gets.
        const int next = ::openat (handle, level.c_str(), O_RDONLY | O_DIRECTORY);
        ::close (handle);
        handle = next;
        ASSERT_GE (handle, 0);
    }
    ASSERT_EQ (::mkdirat (handle, level.c_str(), 0755), 0);
    ::close (handle);

    const auto walked = walkBelow (root);
    ASSERT_EQ (walked.passedOver.size(), 1u);
    EXPECT_TRUE (walked.passedOver[0].endsWith (level + " | The path is longer than the system allows")) << walked.passedOver[0];
    // The levels made in the loop and the root; the last folder is passed over, not entered.
    EXPECT_EQ (walked.folders.size(), (std::size_t) depth + 1);
    std::system (("rm -rf '" + root.getFullPathName().toStdString() + "'").c_str());
}

// The walk runs in a child process, so giving up root rights there does not touch the other tests.
// Its exit code tells the cases apart: 0 for the expected lists, 1 for others, 2 if the user could
// not be changed.
TEST (ProjectWalk, AFolderThatCannotBeOpenedIsReportedWithTheSystemsReason)
{
    const auto root = folder ("locked");
    touch (root.getChildFile ("open/a.rpp"));
    touch (root.getChildFile ("shut/b.rpp"));
    ASSERT_EQ (::chmod (root.getChildFile ("shut").getFullPathName().toRawUTF8(), 0), 0);
    // Another user must be able to pass through the folders above, or the walk would fail at the
    // root. Outside /tmp only the root's own mode is changed.
    for (auto up = root; up != juce::File ("/"); up = up.getParentDirectory())
        if (up.getFullPathName().startsWith ("/tmp/") || up == root)
            ::chmod (up.getFullPathName().toRawUTF8(), 0755);

    // The administrator opens every folder: the walk runs as nobody when the tests run as root.
    EXPECT_EXIT (
        {
            if (::geteuid() == 0 && ::setuid (65534) != 0)
                std::exit (2);
            const auto walked = walkBelow (root);
            const bool ok = walked.projects == Names { "open/a.rpp" }
                            && walked.passedOver == Names { "shut | The folder cannot be opened: Permission denied" };
            std::exit (ok ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
    ::chmod (root.getChildFile ("shut").getFullPathName().toRawUTF8(), 0755);
}

// The rules against links and skipped names hold for what the walk meets on its way, not for the
// folder it was asked to walk.
TEST (ProjectWalk, TheRootIsEnteredEvenAsALinkOrUnderASkippedName)
{
    const auto real = folder ("real");
    touch (real.getChildFile ("a.rpp"));
    const auto link = real.getSiblingFile ("linked-root");
    ASSERT_TRUE (real.createSymbolicLink (link, false));
    // The path comes out relative to the link, so the walk reports files under the name it was
    // given and not under the link's target.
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

    // A stop from the outset comes before the root is reported, so even the list of folders is
    // empty.
    const auto none = walkBelow (root, [] { return true; });
    EXPECT_TRUE (none.folders.empty());
    EXPECT_TRUE (none.projects.empty());

    // Asked once before the root and once before each entry: a yes at the third question
    // leaves one project reported.
    int asked = 0;
    // Which of the five files is reported depends on the file system's order, so only the number
    // is checked.
    const auto some = walkBelow (root, [&asked] { return ++asked > 2; });
    EXPECT_EQ (some.folders.size(), 1u);
    EXPECT_EQ (some.projects.size(), 1u);
}

TEST (ProjectFileFilters, TheWalkKeepsOrDropsEachCandidate)
{
    const auto root = folder ("candidates");
    // Opening a pipe for reading waits until someone writes to it, so a filter that looked into
    // the content of this one would hang the test.
    const auto fifo = root.getChildFile ("pipe.mod");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* path;
        juce::String content;
        bool kept;
    };
    // Several cases come in pairs that differ in one point: an autosaved name is dropped in
    // "History" but kept in "history", and an ordinary name is kept even in "History". Likewise
    // "Backup" is dropped and "backups" kept, while a folder such as AUTO-BACKUPS counts at any
    // depth above the file.
    const std::vector<Case> cases {
        { "Edit.tracktionedit", "<EDIT/>", true },
        { "imported/Edit.trkedit", "<EDIT/>", false },
        { "._Set.als", "x", false },
        { "Album/History/Tune 20240131-235959 (Autosaved).song", "x", false },
        { "Album/history/Tune 20240131-235959 (Autosaved).song", "x", true },
        { "Album/History/Tune (3).song", "x", true },
        { "Backup/a.als", "x", false },
        { "Album/Session File Backups/b.ptx", "x", false },
        { "Album/AUTO-BACKUPS/deep/c.als", "x", false },
        { "Album/backups/d.als", "x", true },
        // Bytes that are no project of their format are kept, so that their reader says why.
        { "Empty.tracktionedit", "", true },
        { "text.xm", "just some words, no module", true },
        { "other.mdproject", R"({"format":"something","version":3})", true },
        { "Song.dp", "", true },
    };
    for (const auto& c : cases)
    {
        // Touch creates the file first, since the filter is asked about a file that is really
        // there.
        const auto file = touch (root.getChildFile (c.path), c.content);
        EXPECT_EQ (ProjectFileFilters::keepsCandidate (file, root), c.kept) << c.path;
    }

    // Its reader says why it cannot be read; the walk cannot tell.
    EXPECT_TRUE (ProjectFileFilters::keepsCandidate (fifo, root));
    // A plain folder is no candidate; a bundle is, unless it lies in another bundle.
    EXPECT_FALSE (ProjectFileFilters::keepsCandidate (root.getChildFile ("Album"), root));
    const auto bundle = root.getChildFile ("Song.band");
    touch (bundle.getChildFile ("projectData"));
    touch (bundle.getChildFile ("Media/inner.als"));
    EXPECT_TRUE (ProjectFileFilters::keepsCandidate (bundle, root));
    EXPECT_FALSE (ProjectFileFilters::keepsCandidate (bundle.getChildFile ("Media/inner.als"), root));
}

// Only folders below the root count as backup folders. The same file is kept when Backup itself is
// scanned and dropped when the scan starts one level higher.
TEST (ProjectFileFilters, ABackupFolderThatIsTheRootItselfKeepsItsProjects)
{
    const auto root = folder ("outer").getChildFile ("Backup");
    const auto file = touch (root.getChildFile ("a.als"));
    EXPECT_TRUE (ProjectFileFilters::keepsCandidate (file, root));
    EXPECT_FALSE (ProjectFileFilters::keepsCandidate (file, root.getParentDirectory()));
}
