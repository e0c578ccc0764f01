// What the command-line tools write for the user, in English and in German: the reasons of
// --tree on the error stream, a uid the library does not hold, a data folder that may not be
// written. The language follows the system's, as no library sets one.
#include "Core/ArchiveFixtures.h"
#include "Core/Bytes/Utf8Sequence.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/LibraryTestSupport.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <functional>

namespace tonvik::test
{
namespace
{
// The two streams of one tool run. The exit code is not kept, so the tests in this namespace judge
// a run by its words alone.
struct Said
{
    std::string output, errors;
};

// Runs the tool with its error stream sent to a file in a fresh folder and reads that file back
// after the run. A missing file reads as empty text, the same as a tool that reported nothing.
Said run (const char* program, const juce::StringArray& arguments)
{
    const auto errors = juce::File (freshFolder ("tool-errors").string()).getChildFile ("stderr");
    const auto [output, code] = runTool (program, arguments, errors);
    // A structured binding has to name both parts of the pair; this keeps the compiler from
    // warning about the one not used.
    juce::ignoreUnused (code);
    return { output, errors.loadFileAsString().toStdString() };
}

TEST (ToolLanguage, TheToolsTellTheUserInTheSystemsLanguage)
{
    const auto folder = juce::File (freshFolder ("tool-language").string());
    const OwnDataFolder ownData (folder.getChildFile ("data"));
    const auto flp = folder.getChildFile ("bad.flp");
    ASSERT_TRUE (flp.replaceWithText ("not a FL Studio project"));
    const auto library = folder.getChildFile ("tonvik.db");
    {
        // The block ends the life of db before a tool opens the same file, which by then is a
        // library without projects.
        TonvikDatabase db;
        ASSERT_TRUE (db.open (library, TonvikDatabase::Role::Writer)) << db.lastError;
    }

    // Only root can mount; elsewhere the row of the read-only data folder is left out.
    const auto readOnly = folder.getChildFile ("read-only");
    readOnly.createDirectory();
    // The data folder is there, as a user's is, on a disk that takes nothing more.
    const auto mountPoint = readOnly.getFullPathName().toStdString();
    // The disk is mounted writable first, since the old library and the data folder must be put on
    // it before it is locked. Without the right to mount, the call fails and the result is false,
    // which is no test failure.
    const bool mounted = ::mount ("tonvik-read-only", mountPoint.c_str(), "tmpfs", 0, "size=4m") == 0;
    // An older library there, which no program can update in place.
    const auto older = readOnly.getChildFile ("old/tonvik.db");
    if (mounted)
        makeLibraryAt (older, 24);
    // The steps depend on each other and stop at the first that fails: no mount, no folder, no
    // remount. If just the remount fails, readOnlyNow is false and the rows are left out, while
    // mounted stays true so that the disk is still taken away.
    const bool readOnlyNow = mounted && readOnly.getChildFile ("Tonvik").createDirectory()
                             && ::mount ("tonvik-read-only", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
    // Takes the disk away when the test's scope ends, however it ends. It holds a reference to
    // readOnly, which is declared earlier and therefore outlives it. MNT_DETACH detaches the mount
    // at once, even while something still has a file open there.
    struct Unmount
    {
        const juce::File& folder;
        bool mounted;
        ~Unmount()
        {
            if (mounted)
                ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
        }
    } const unmount { readOnly, mounted };
    const auto dataFolder = readOnly.getChildFile ("Tonvik").getFullPathName();

    // One row per message. The lambdas capture by reference and run inside the loop below, so each
    // call sees the language set there. A row runs twice, once per language, and must give the
    // same reason both times.
    const struct
    {
        const char* what;
        std::function<Said()> run;
        juce::String english, german;
    } cases[] = {
        { "a reason of --tree", [&] { return run (TONVIK_INSPECT, { "--tree", flp.getFullPathName() }); },
          flp.getFullPathName() + ": FL Studio file not readable: no FLhd at the start\n",
          flp.getFullPathName() + ": FL-Studio-Datei nicht lesbar: kein FLhd am Anfang\n" },
        { "a uid the library does not hold", [&] { return run (TONVIK_INSPECT, { "--library", library.getFullPathName(), "nope" }); },
          "The library holds no project with the uid nope\n",
          juce::String::fromUTF8 ("Die Bibliothek enth\xc3\xa4lt kein Projekt mit der Kennung nope\n") },
        { "a data folder on a read-only disk",
          [&]
          {
              // Replaces the outer data folder for this one run, so that the tool meets the locked
              // disk; the text expected below names the Tonvik folder on it.
              const OwnDataFolder own (readOnly, false);
              return run (TONVIK_SCAN, { folder.getFullPathName() });
          },
          "tonvik-scan: The disk that holds Tonvik's data folder " + dataFolder + " is read-only: make it writable and try again.\n",
          juce::String::fromUTF8 ("tonvik-scan: Das Laufwerk mit dem Datenordner ") + dataFolder
              + juce::String::fromUTF8 (" von Tonvik ist schreibgesch\xc3\xbctzt: Mache es beschreibbar und versuche es erneut.\n") },
        { "an older library on a read-only disk",
          [&] { return run (TONVIK_INSPECT, { "--library", older.getFullPathName(), "some-uid" }); },
          "The library " + older.getFullPathName() + " is from an older version of Tonvik and lies on a read-only disk, where it cannot "
              "be updated: make the disk writable, then start Tonvik with it once to update it.\n",
          "Die Bibliothek " + older.getFullPathName()
              + juce::String::fromUTF8 (" stammt aus einer \xc3\xa4lteren Version von Tonvik und liegt auf einem schreibgesch\xc3\xbctzten "
                                        "Laufwerk, wo sie nicht aktualisiert werden kann: Mache das Laufwerk beschreibbar und starte "
                                        "Tonvik dann einmal mit ihr, um sie zu aktualisieren.\n") },
        // The export says it in its JSON line.
        { "an older library on a read-only disk, exported",
          [&]
          {
              // The reason is taken out of the JSON on the output stream and handed on as if it
              // were error text, with a line break added. That way the loop compares this row like
              // the others. Without a JSON line, the raw output takes its place and shows up in
              // the failure.
              const auto said = run (TONVIK_EXPORT, { older.getFullPathName(), "some-uid", "reaper", folder.getFullPathName() });
              const auto line = tonvik::readJson (said.output.data(), said.output.size());
              const auto* error = line.value ? tonvik::jsonString (line.value->member ("error")) : nullptr;
              return Said { said.output, (error != nullptr ? *error : "(no JSON line: " + said.output + ")") + "\n" };
          },
          "The library " + older.getFullPathName() + " is from an older version of Tonvik and lies on a read-only disk, where it cannot "
              "be updated: make the disk writable, then start Tonvik with it once to update it.\n",
          "Die Bibliothek " + older.getFullPathName()
              + juce::String::fromUTF8 (" stammt aus einer \xc3\xa4lteren Version von Tonvik und liegt auf einem schreibgesch\xc3\xbctzten "
                                        "Laufwerk, wo sie nicht aktualisiert werden kann: Mache das Laufwerk beschreibbar und starte "
                                        "Tonvik dann einmal mit ihr, um sie zu aktualisieren.\n") },
    };
    for (const auto& c : cases)
    {
        // The choice goes by the wording of the row's name: a new row that needs the mount must
        // have "read-only disk" in it, or it runs on machines where nothing was mounted.
        if (! readOnlyNow && juce::String (c.what).contains ("read-only disk"))
        {
            std::cout << "a read-only tmpfs cannot be mounted here (the test needs to run as root): " << c.what << " is left out\n";
            continue;
        }
        for (const char* lang : { "en_US.UTF-8", "de_DE.UTF-8" })
        {
            SCOPED_TRACE (std::string (c.what) + " in " + lang);
            // Lives for one pass of the loop, so it must be made before c.run() starts the tool.
            const OwnSystemLanguage language (lang);
            // The first letter picks the text: "en_US.UTF-8" begins with e and takes the English
            // one, anything else the German one. A third language would need another way to
            // choose.
            EXPECT_EQ (juce::String::fromUTF8 (c.run().errors.c_str()), lang[0] == 'e' ? c.english : c.german);
        }
    }
}

// What the readers log goes to the log; a file read without a failure leaves the error stream empty.
TEST (ToolLanguage, NoLogLineReachesTheErrorStream)
{
    const auto project = juce::File (TONVIK_FIXTURES_DIR).getChildFile ("mixcraft/cymatic-soul-rhodes-project.mx8");
    if (! project.existsAsFile())
        GTEST_SKIP() << "the shared Mixcraft files are not here: " << project.getFullPathName();
    const auto data = juce::File (freshFolder ("tool-log").string());
    const OwnDataFolder ownData (data);
    // The empty string stands for a run without a mode. It is not added to the arguments below, as
    // the tool would then get an empty argument instead of none.
    for (const char* mode : { "", "--devices", "--tree" })
    {
        SCOPED_TRACE (mode);
        juce::StringArray arguments;
        if (*mode != 0)
            arguments.add (mode);
        arguments.add (project.getFullPathName());
        const auto said = run (TONVIK_INSPECT, arguments);
        EXPECT_FALSE (said.output.empty());
        EXPECT_EQ (said.errors, "");
    }
    // Proves that there was something to log: without this line, the empty error stream above
    // would also fit a run that logged nothing at all.
    EXPECT_TRUE (data.getChildFile ("Tonvik/logs/tonvik.log").loadFileAsString().contains ("Sample folders | index | "));
}

// The error stream of --tree gives the reason the JSON line gives, escaped as it escapes it: a
// reason that quotes raw bytes of the file stays valid UTF-8.
TEST (ToolLanguage, TreeReasonsAreThoseOfTheProjectLineAndValidUtf8)
{
    const auto folder = juce::File (freshFolder ("tree-reasons").string());
    const OwnDataFolder ownData (folder.getChildFile ("data"));
    const auto archive = folder.getChildFile ("bad.dawproject");
    // The byte 0xFF occurs nowhere in valid UTF-8, so an entry name holding it cannot be quoted
    // unchanged in a valid reason.
    const auto bytes = buildZip ({ { { "project\xFF.xml", bytesOf ("<x/>") } } });
    ASSERT_TRUE (archive.replaceWithData (bytes.data(), bytes.size()));
    for (const char* lang : { "en_US.UTF-8", "de_DE.UTF-8" })
    {
        SCOPED_TRACE (lang);
        const OwnSystemLanguage language (lang);
        const auto line = run (TONVIK_INSPECT, { archive.getFullPathName() });
        const auto read = tonvik::readJson (line.output.data(), line.output.size());
        ASSERT_TRUE (read.value) << line.output;
        const auto* error = tonvik::jsonString (read.value->member ("error"));
        ASSERT_NE (error, nullptr) << line.output;
        // Writes the decoded reason as a JSON literal again, which brings back the escapes and
        // adds a quote at both ends.
        const auto literal = tonvik::jsonString (*error);

        const auto tree = run (TONVIK_INSPECT, { "--tree", archive.getFullPathName() });
        EXPECT_TRUE (tonvik::isValidUtf8 (tree.errors)) << tree.errors;
        // Cuts off the two quotes: a literal of 10 characters gives the 8 from index 1 on. What is
        // left must follow the path and a colon on the error stream.
        EXPECT_EQ (tree.errors, archive.getFullPathName().toStdString() + ": " + literal.substr (1, literal.size() - 2) + "\n");
    }
}
} // namespace
} // namespace tonvik::test
