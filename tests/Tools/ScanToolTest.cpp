/*
 * Runs the scan tool as a child process over generated projects and checks its exit code, its
 * output and the SQLite library it leaves behind. A case writes its files, starts the tool with
 * runTool, and reads the JSON on the last line of stdout through summaryOf and field;
 * storedProjects looks into the database itself. The child takes its data folder from the
 * environment, so a case that wants a library of its own must hold an OwnDataFolder before its
 * first run and until its last look. Cases with two scans at once start both with std::async and
 * give each its own stderr file.
 */
#include "Core/AudioFixtures.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Core/Bytes/Utf8Sequence.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/LibraryTestSupport.h"
#include "Scan/ScanFixtures.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"
#include "App/TonvikLocalisation.h"
#include "ViewModel/ImportErrorText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <chrono>
#include <iostream>
#include <map>
#include <future>
#include <thread>

namespace
{
using namespace tonvik::test;

/** The tool's last line, read as JSON; a null value when it is none. */
tonvik::JsonValue summaryOf (const std::string& output)
{
    // Trimming comes first: with the closing line break still there, the text after the last "\n"
    // would be empty. "note\n{...}\n" becomes "note\n{...}" and then "{...}"; a single line
    // without a break is kept whole.
    auto text = juce::String (output).trim();
    text = text.fromLastOccurrenceOf ("\n", false, false);
    auto read = tonvik::readJson (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. The
    // failure is recorded and the caller goes on with a null value.
    EXPECT_TRUE (read.value) << read.error << ": " << output;
    return read.value ? std::move (*read.value) : tonvik::JsonValue();
}

// Gives -1 when the member holds no integer. The counts expected by the tests are 0 or more, so a
// field without a value cannot pass for a count of 0.
std::int64_t field (const tonvik::JsonValue& summary, const char* name)
{
    return tonvik::jsonInteger (summary.member (name)).value_or (-1);
}

/** The data folder the tool uses: the test process's XDG_DATA_HOME, which the child inherits. */
juce::File libraryFile()
{
    return TonvikPaths().dataFolder.getChildFile ("tonvik.db");
}

// Four scans of one library, each building on what the one before stored: the first fills it, the
// second finds nothing new, the third reads again on demand, the fourth notices a deleted file.
// Their order cannot be changed without changing the counts.
TEST (ScanTool, ScansAFolderIntoTheLibraryAndReportsWhatItDid)
{
    const auto music = juce::File (freshFolder ("music").string());
    writeDawProject (music.getChildFile ("a.dawproject"));
    writeDawProject (music.getChildFile ("Album/b.dawproject"));
    const auto bad = music.getChildFile ("Album/bad.dawproject");
    // Has the extension of a project but is no zip archive, so it is found and then fails: 3 found
    // are 2 read and 1 failed.
    ASSERT_TRUE (bad.replaceWithText ("no archive"));
    const auto samples = juce::File (freshFolder ("samples").string());

    // The "--" ends the list of sample folders; what follows it is the folder to scan.
    auto [output, exitCode] = runTool (TONVIK_SCAN, { "--sample-folders", samples.getFullPathName(), "--", music.getFullPathName() });
    EXPECT_EQ (exitCode, 0) << "an unreadable file is a result";
    auto summary = summaryOf (output);
    EXPECT_EQ (field (summary, "found"), 3);
    EXPECT_EQ (field (summary, "read"), 2);
    EXPECT_EQ (field (summary, "failed"), 1);
    EXPECT_EQ (field (summary, "unchanged"), 0);
    EXPECT_EQ (field (summary, "missing"), 0);
    EXPECT_EQ (field (summary, "missingSamples"), 0);
    // The time differs from run to run, so only the presence of a number is checked.
    EXPECT_TRUE (tonvik::jsonNumber (summary.member ("seconds")).has_value());
    const auto* failures = summary.member ("failures");
    // The ASSERTs here and on the size end the test before the pointer is followed or items[0] is
    // taken from an empty list.
    ASSERT_NE (failures, nullptr);
    ASSERT_EQ (failures->items.size(), 1u);
    EXPECT_EQ (*tonvik::jsonString (failures->items[0].member ("file")), bad.getFullPathName().toStdString());
    EXPECT_FALSE (tonvik::jsonString (failures->items[0].member ("reason"))->empty());

    {
        // The block ends the reader's life before the next scan starts. The statement is declared
        // after the database it is prepared on, so it is destroyed before it.
        TonvikDatabase reader;
        ASSERT_TRUE (reader.open (libraryFile(), TonvikDatabase::Role::Reader)) << reader.lastError;
        TonvikDatabase::Statement setting (reader, "SELECT value FROM app_config WHERE key = 'sample_folders'");
        ASSERT_EQ (sqlite3_step (setting.stmt), SQLITE_ROW);
        // SQLite owns the returned text and keeps it only until the statement moves on or is
        // finalised; fromUTF8 copies it into a String.
        EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (sqlite3_column_text (setting.stmt, 0))),
                   samples.getFullPathName());
    }

    // Nothing changed on disk, so the two good projects count as unchanged, while the bad one is
    // reported as failed again instead of unchanged. std::tie can assign to output and exitCode
    // because the pair behind the bindings is not const.
    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { music.getFullPathName() });
    summary = summaryOf (output);
    EXPECT_EQ (field (summary, "read"), 0);
    EXPECT_EQ (field (summary, "unchanged"), 2);
    EXPECT_EQ (field (summary, "failed"), 1);

    // With --again the two good projects are read although their files are the same as before.
    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { "--again", music.getFullPathName() });
    EXPECT_EQ (field (summaryOf (output), "read"), 2);

    // The library still knows the deleted project from the earlier scans; that is what makes it
    // count as missing instead of just not being found.
    ASSERT_TRUE (music.getChildFile ("a.dawproject").deleteFile());
    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { music.getFullPathName() });
    EXPECT_EQ (field (summaryOf (output), "missing"), 1);
}

// Scans the same project twice, first without and then with the sample folder, so that the fall of
// missingSamples from 1 to 0 can only come from the folder given.
TEST (ScanTool, SampleFoldersFindTheSamplesAProjectLostTrackOf)
{
    // The project names a take where it no longer is; the take now lies in a sample folder.
    const auto music = juce::File (freshFolder ("music").string());
    const auto samples = juce::File (freshFolder ("samples").string());
    // Shares only its file name with the path in the project, and lies one level down, so the
    // search has to go into subfolders.
    const auto take = samples.getChildFile ("Moved/take.wav");
    ASSERT_TRUE (take.getParentDirectory().createDirectory());
    // The project below states 0.1 s at 44100 Hz, which is 4410 samples.
    const auto wav = pcmWav ({ .channels = 1 }, 4410);
    ASSERT_TRUE (take.replaceWithData (wav.data(), wav.size()));
    // One audio track with one clip, whose File element points outside the archive
    // (external="true") at an absolute path that is not there.
    const std::string xml =
        R"(<Project version="1.0"><Application name="Test" version="1"/>)"
        R"(<Transport><Tempo id="t0" unit="bpm" value="120"/><TimeSignature id="t1" numerator="4" denominator="4"/></Transport>)"
        R"(<Structure><Track id="tr1" name="Audio" contentType="audio"/></Structure>)"
        R"(<Arrangement id="a1"><Lanes timeUnit="beats" id="l0"><Lanes track="tr1" id="l1"><Clips id="c0">)"
        R"(<Clip time="0" duration="4"><Audio duration="0.1" channels="1" sampleRate="44100">)"
        R"(<File path="/Users/somebody/Old Place/take.wav" external="true"/></Audio></Clip>)"
        R"(</Clips></Lanes></Lanes></Arrangement></Project>)";
    const auto zip = buildZip ({ { { "project.xml", bytesOf (xml) } } });
    ASSERT_TRUE (music.getChildFile ("song.dawproject").replaceWithData (zip.data(), zip.size()));

    auto [output, exitCode] = runTool (TONVIK_SCAN, { music.getFullPathName() });
    EXPECT_EQ (exitCode, 0);
    EXPECT_EQ (field (summaryOf (output), "read"), 1);
    EXPECT_EQ (field (summaryOf (output), "missingSamples"), 1);

    // The project file itself is the same as in the first scan, so without --again it would count
    // as unchanged and "read" would not be 1.
    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { "--again", "--sample-folders", samples.getFullPathName(), "--",
                                                          music.getFullPathName() });
    EXPECT_EQ (exitCode, 0);
    EXPECT_EQ (field (summaryOf (output), "read"), 1);
    EXPECT_EQ (field (summaryOf (output), "missingSamples"), 0);
}

// Tells two kinds of exit code 1 apart: a folder that is not there still yields a summary with 0
// found, while wrong arguments leave stdout empty.
TEST (ScanTool, AScanThatCannotRunOrWrongArgumentsExitWithOne)
{
    // freshFolder makes the parent and nothing makes the child, so the path cannot exist by
    // chance.
    const auto absent = juce::File (freshFolder ("gone").string()).getChildFile ("absent");
    auto [output, exitCode] = runTool (TONVIK_SCAN, { absent.getFullPathName() });
    EXPECT_EQ (exitCode, 1);
    EXPECT_EQ (field (summaryOf (output), "found"), 0);

    // No argument at all, an option without a folder to scan, and an option the tool does not
    // take. The last one names a folder too, so that only the option can be the reason for
    // refusing.
    for (const auto& arguments : { juce::StringArray(), juce::StringArray { "--again" }, juce::StringArray { "--fast", "/tmp" } })
    {
        std::tie (output, exitCode) = runTool (TONVIK_SCAN, arguments);
        EXPECT_EQ (exitCode, 1) << arguments.joinIntoString (" ");
        EXPECT_TRUE (output.empty());
    }
}
// Counts the rows of the projects table through a reader of its own. A library that cannot be
// opened or queried gives -1, which matches no expected count, so the caller's EXPECT_EQ fails in
// that case too.
std::int64_t storedProjects (const juce::File& library)
{
    TonvikDatabase reader;
    if (! reader.open (library, TonvikDatabase::Role::Reader))
        return -1;
    TonvikDatabase::Statement count (reader, "SELECT count(*) FROM projects");
    return sqlite3_step (count.stmt) == SQLITE_ROW ? sqlite3_column_int64 (count.stmt, 0) : -1;
}

// A library that fails its integrity check is not written to: the scan stops with the
// sentence of a damaged library, and the log has the details.
TEST (ScanTool, ALibraryThatFailsItsIntegrityCheckIsLeftAsItIs)
{
    const auto data = juce::File (freshFolder ("damaged-data").string());
    // Has to stand before the first runTool, since the child inherits the environment at its
    // start. From here on the library is Tonvik/tonvik.db below this folder.
    const OwnDataFolder own (data);
    const auto music = juce::File (freshFolder ("damaged-music").string());
    writeDawProject (music.getChildFile ("one.dawproject"));
    // Makes the library while it is still sound, with one project in it; the damage needs a file
    // to work on.
    ASSERT_EQ (runTool (TONVIK_SCAN, { music.getFullPathName() }).second, 0);

    const auto database = data.getChildFile ("Tonvik/tonvik.db");
    damageAnIndex (database);
    // Taken after the damage, which changes the file itself. An equal digest after the scan then
    // means that the scan wrote nothing.
    const auto before = fileDigest (database);
    // A second project gives the scan something to store: had it gone on, the count below would be
    // 2 instead of 1.
    writeDawProject (music.getChildFile ("two.dawproject"));
    const auto errors = data.getChildFile ("stderr");
    const auto [output, exitCode] = runTool (TONVIK_SCAN, { "--again", music.getFullPathName() }, errors);
    EXPECT_EQ (exitCode, 1);
    // No summary is printed at all here, unlike for a folder that is not there.
    EXPECT_TRUE (output.empty()) << output;
    EXPECT_EQ (errors.loadFileAsString(), "tonvik-scan: The library " + database.getFullPathName()
                                              + " is damaged: replace it with a backup, or move it elsewhere to start a new library.\n");
    EXPECT_EQ (fileDigest (database), before);
    EXPECT_EQ (storedProjects (database), 1);
    EXPECT_TRUE (data.getChildFile ("Tonvik/logs/tonvik.log").loadFileAsString().contains ("Database | integrity_check | damaged | ms "));
}

TEST (ScanTool, TwoScansStartedAtOnceOnANewLibraryBothSucceed)
{
    const auto music = juce::File (freshFolder ("racing").string());
    // Two projects in a and one in b: scans of both folders store 3, two scans of a store 2.
    for (const auto* name : { "a/one.dawproject", "a/two.dawproject", "b/three.dawproject" })
        writeDawProject (music.getChildFile (name));

    // The schema of a new library takes long enough to make that the two meet in it; a few
    // rounds, on two folders and on one, make sure they did.
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        // Each round needs a new data folder, because the scans only meet in making the schema
        // when there is no library yet.
        const auto data = juce::File (freshFolder ("race-data").string());
        const OwnDataFolder own (data);
        // Rounds 0 and 2 scan a and b, rounds 1 and 3 scan a twice.
        const bool sameFolder = round % 2 == 1;
        const auto first = music.getChildFile ("a").getFullPathName();
        const auto second = sameFolder ? first : music.getChildFile ("b").getFullPathName();
        // The name has no dot, so withFileExtension ("1") appends one and gives "stderr-.1". Each
        // scan gets its own file and the texts do not mix.
        const auto errors = data.getChildFile ("stderr-");
        // std::launch::async starts each scan on its own thread at once. Without it the library
        // may defer the call until get(), and the scans would run one after the other. The lambdas
        // capture by reference, which holds because both get() calls come before the round ends.
        auto one = std::async (std::launch::async, [&] { return runTool (TONVIK_SCAN, { first }, errors.withFileExtension ("1")); });
        auto two = std::async (std::launch::async, [&] { return runTool (TONVIK_SCAN, { second }, errors.withFileExtension ("2")); });
        const auto runs = { one.get(), two.get() };
        int which = 0;
        for (const auto& [output, exitCode] : runs)
        {
            // The list is filled from left to right, so the first turn makes which 1 and reads the
            // file of the scan named one.
            const auto said = errors.withFileExtension (juce::String (++which)).loadFileAsString();
            EXPECT_FALSE (said.contains ("library not open")) << said;
            EXPECT_EQ (field (summaryOf (output), "failed"), 0);
            // A project the other scan stored meanwhile is unchanged for this one, no failure.
            EXPECT_EQ (exitCode, 0) << output << said;
        }
        // A project that both scans come across is stored once, so the rounds on one folder give 2
        // and not 4.
        EXPECT_EQ (storedProjects (data.getChildFile ("Tonvik/tonvik.db")), sameFolder ? 2 : 3);
    }
}

// Ten pairs, each below a new root: once a pair has made the folders, nothing would be left for a
// later pair to meet in.
TEST (ScanTool, TwoFirstScansAtOnceBothMakeTheDataFolderThatIsNotThereYet)
{
    const auto music = juce::File (freshFolder ("first-scans").string());
    writeDawProject (music.getChildFile ("one.dawproject"));

    // Neither the data folder nor its parents are there: both scans make each level, and
    // whichever comes second finds it made.
    for (int pair = 0; pair < 10; ++pair)
    {
        SCOPED_TRACE (pair);
        const auto root = juce::File (freshFolder ("first-scans-data").string());
        const auto data = root.getChildFile ("home/user/.local/share");
        const OwnDataFolder own (data, false);
        // Kept in the root, which exists, and not in the data folder: the tests must not make the
        // folder that the scans are to make.
        const auto errors = root.getChildFile ("stderr-");
        auto one = std::async (std::launch::async, [&] { return runTool (TONVIK_SCAN, { music.getFullPathName() }, errors.withFileExtension ("1")); });
        auto two = std::async (std::launch::async, [&] { return runTool (TONVIK_SCAN, { music.getFullPathName() }, errors.withFileExtension ("2")); });
        const std::pair<std::string, int> runs[] = { one.get(), two.get() };
        for (int which = 1; which <= 2; ++which)
        {
            const auto said = errors.withFileExtension (juce::String (which)).loadFileAsString();
            EXPECT_EQ (runs[which - 1].second, 0) << "scan " << which << ": " << runs[which - 1].first << said;
            // An exit code of 0 does not show that the tool kept quiet, so its text is checked as
            // well.
            EXPECT_FALSE (said.contains ("Datenordner nicht nutzbar")) << said;
        }
        // Both scans read the same single file, and it ends up in the library once.
        EXPECT_EQ (storedProjects (data.getChildFile ("Tonvik/tonvik.db")), 1);
        EXPECT_TRUE (data.getChildFile ("Tonvik/logs/tonvik.log").existsAsFile());
    }
}

TEST (ScanTool, TwoScansOfOneFolderAtOnceBothExitZeroEveryTime)
{
    // The scan that writes second finds each project stored by the other, or stored but not
    // yet probed: it then stores the project again, under a new id, while the other still
    // probes its takes. Neither is a failure of either scan. The second scan starts up to
    // 90 ms after the first, so that its look at the library falls into each stage of the
    // other's work over the tries.
    const auto music = juce::File (freshFolder ("race-one").string());
    // Twelve projects, "Take 0" to "Take 11", each with a take of its own, so that every one gives
    // the scans something to probe.
    for (int i = 0; i < 12; ++i)
    {
        const auto name = "Take " + juce::String (i);
        writeProjectWithTakes (music.getChildFile (name + ".dawproject"), writeTake (music.getChildFile ("Takes/" + name + ".wav")),
                               name.toStdString());
    }

    for (int attempt = 0; attempt < 50; ++attempt)
    {
        SCOPED_TRACE (attempt);
        const auto data = juce::File (freshFolder ("race-one-data").string());
        const OwnDataFolder own (data);
        const auto errors = data.getChildFile ("stderr-");
        // The wait happens on the scan's own thread, so starting the second scan does not hold up
        // the first. The captured folder and files outlive both threads, because get() is called
        // on both futures within the same turn.
        const auto scan = [&] (int which, int afterMs)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (afterMs));
            return runTool (TONVIK_SCAN, { music.getFullPathName() }, errors.withFileExtension (juce::String (which)));
        };
        auto one = std::async (std::launch::async, scan, 1, 0);
        // Evaluated as (attempt % 10) * 10: attempt 37 waits 70 ms. Over 50 attempts each delay
        // from 0 to 90 ms comes up five times.
        auto two = std::async (std::launch::async, scan, 2, attempt % 10 * 10);
        const std::pair<std::string, int> runs[] = { one.get(), two.get() };
        for (int which = 1; which <= 2; ++which)
        {
            const auto& [output, exitCode] = runs[which - 1];
            EXPECT_EQ (exitCode, 0) << "scan " << which << ": " << output << errors.withFileExtension (juce::String (which)).loadFileAsString()
                                    << data.getChildFile ("Tonvik/logs/tonvik.log").loadFileAsString();
            EXPECT_EQ (field (summaryOf (output), "failed"), 0) << output;
        }
        // Storing a project again under a new id must replace the earlier row; otherwise the count
        // would go above 12.
        EXPECT_EQ (storedProjects (data.getChildFile ("Tonvik/tonvik.db")), 12);
    }
}

// Needs its steps in this order: mount a small disk, make the library on it, fill the disk, give a
// little room back, then scan. The projects and the stderr file go into fresh folders of their own
// rather than below the mounted one.
TEST (ScanTool, AScanWithProjectsNotStoredOnAFullDiskExitsWithOne)
{
    const auto data = juce::File (freshFolder ("full-disk").string());
    // Gives the data folder a disk of 4 MiB that can be filled without touching the machine's own.
    // Mounting needs privileges, so a refusal skips the test instead of failing it.
    if (::mount ("tonvik-full", data.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (the test needs to run as root)";
    // Unmounted however the test ends, so that no later test writes into the full disk.
    struct Unmount
    {
        // A reference is enough: data is declared first and so is destroyed after this object.
        const juce::File& folder;
        // MNT_DETACH takes the folder out of the tree at once even while a file in it is still
        // open, where a plain unmount would fail as busy.
        ~Unmount() { ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH); }
    } const mounted { data };
    const OwnDataFolder own (data);
    const auto music = juce::File (freshFolder ("full-music").string());

    // The library is made first; then the disk is filled to the last few blocks, which the
    // opening still finds but no project's write does.
    auto [output, exitCode] = runTool (TONVIK_SCAN, { music.getFullPathName() });
    // A scan of a folder without projects succeeds and leaves a library with its schema, which the
    // full disk could not take later.
    ASSERT_EQ (exitCode, 0) << output;
    // Each project carries a text of over 20000 characters that ends in its number, so no two are
    // alike and the 40 need over 800000 characters together.
    for (int i = 0; i < 40; ++i)
        writeDawProject (music.getChildFile ("p" + juce::String (i) + ".dawproject"), std::string (20000, 'k') + std::to_string (i));
    {
        // The inner block closes the stream before the file is measured and cut below.
        juce::FileOutputStream filler (data.getChildFile ("filler"));
        const std::vector<char> block (4096, 'f');
        // 64 << 20 is 67108864 bytes, 16 times the size of the mounted disk, so the position ends
        // the loop in any case.
        while (filler.write (block.data(), block.size()) && filler.getPosition() < (64 << 20))
            filler.flush();
    }
    const auto filler = data.getChildFile ("filler");
    ASSERT_TRUE (filler.existsAsFile());
    // Gives back 160 * 1024 = 163840 bytes, which is 40 blocks of 4096.
    ASSERT_EQ (::truncate (filler.getFullPathName().toRawUTF8(), filler.getSize() - 160 * 1024), 0);

    // On the full disk the tool's messages could not be written either, so they go elsewhere.
    const auto errors = juce::File (freshFolder ("full-errors").string()).getChildFile ("stderr");
    const auto library = data.getChildFile ("Tonvik/tonvik.db").getFullPathName();
    // Each project's reason and the closing lines say that the library's disk is full and what
    // to do, in the user's language.
    const struct
    {
        const char* lang;
        const char* noneWritten;
        // FILE stands for the library's path, which is known only at run time and is put in when
        // the text is compared.
        const char* diskFull;
        const char* reason;
    } languages[] = {
        { "en_US.UTF-8", "tonvik-scan: No project could be written to the library (40 not written; the failures name the reasons).\n",
          "tonvik-scan: The disk that holds the library FILE is full: 40 projects could not be stored. Free up space on it and scan again.\n",
          "the disk that holds the library is full, so the project could not be stored: free up space and read it again" },
        { "de_DE.UTF-8",
          "tonvik-scan: Kein Projekt konnte in die Bibliothek geschrieben werden (40 nicht geschrieben; die Fehler nennen die Gr\xc3\xbc" "nde).\n",
          "tonvik-scan: Das Laufwerk mit der Bibliothek FILE ist voll: 40 Projekte konnten nicht gespeichert werden. Schaffe dort Platz und scanne erneut.\n",
          "das Laufwerk mit der Bibliothek ist voll, daher konnte das Projekt nicht gespeichert werden: Schaffe Platz und lies es erneut ein" },
    };
    // The first language stores nothing, so the second meets the same full disk with the same 40
    // projects to write.
    for (const auto& language : languages)
    {
        SCOPED_TRACE (language.lang);
        // Must live across runTool, as the tool is to start under this language.
        const OwnSystemLanguage system (language.lang);
        std::tie (output, exitCode) = runTool (TONVIK_SCAN, { music.getFullPathName() }, errors);
        EXPECT_EQ (exitCode, 1) << output;
        auto summary = summaryOf (output);
        EXPECT_EQ (field (summary, "read"), 0);
        EXPECT_EQ (field (summary, "failed"), 40);
        const auto said = errors.loadFileAsString();
        EXPECT_TRUE (said.contains (juce::String::fromUTF8 (language.noneWritten))) << said;
        // The expected sentences hold UTF-8 bytes such as \xc3\xbc, hence fromUTF8 before they are
        // compared.
        EXPECT_TRUE (said.contains (juce::String::fromUTF8 (language.diskFull).replace ("FILE", library))) << said;
        for (const auto& failure : summary.member ("failures")->items)
            EXPECT_EQ (*tonvik::jsonString (failure.member ("reason")), language.reason);
    }

    // Room for some of them: those stored are no excuse for the others.
    ASSERT_EQ (::truncate (filler.getFullPathName().toRawUTF8(), filler.getSize() - 512 * 1024), 0);
    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { music.getFullPathName() }, errors);
    EXPECT_EQ (exitCode, 1) << output;
    const auto summary = summaryOf (output);
    // How many fit is not fixed, so only the sum is: 15 stored would go with 25 not stored. The
    // sentences on stderr are then checked with the number from this run.
    const auto stored = field (summary, "read"), notStored = field (summary, "failed");
    EXPECT_GT (stored, 0) << output;
    EXPECT_GT (notStored, 0) << output;
    EXPECT_EQ (stored + notStored, 40);
    EXPECT_TRUE (errors.loadFileAsString().contains ("tonvik-scan: The disk that holds the library " + library + " is full: "
                                                     + juce::String (notStored) + " projects could not be stored."))
        << errors.loadFileAsString();
    // With some projects stored, the tool says "N of 40" here instead of the sentence that none
    // could be written.
    EXPECT_TRUE (errors.loadFileAsString().contains ("tonvik-scan: " + juce::String (notStored) + " of 40 projects read could not be written"))
        << errors.loadFileAsString();
}

// Two sources of bytes that are not UTF-8, a file name and an entry name within an archive, must
// both reach the JSON in a form that keeps it valid.
TEST (ScanTool, NamesAndReasonsWithRawBytesStayValidUtf8)
{
    const auto music = juce::File (freshFolder ("raw-names").string());
    const auto raw = music.getFullPathName().toStdString();
    // The bytes FC and DF do not form valid UTF-8. The path is put together as a std::string,
    // since a juce::String holds Unicode text and would not carry them unchanged.
    writeText (raw + "/Gr\xFC\xDF.dawproject", "x");
    // An archive whose entry name is raw bytes: the reader's reason quotes it.
    const auto archive = buildZip ({ { { "project\xFF.xml", bytesOf ("<x/>") } } });
    writeBytes (raw + "/bad.dawproject", archive);
    writeDawProject (music.getChildFile ("good.dawproject"));

    const auto [output, exitCode] = runTool (TONVIK_SCAN, { music.getFullPathName() });
    EXPECT_EQ (exitCode, 0);
    EXPECT_TRUE (tonvik::isValidUtf8 (output)) << output;
    const auto summary = summaryOf (output);
    EXPECT_EQ (field (summary, "read"), 1);
    const auto* failures = summary.member ("failures");
    ASSERT_NE (failures, nullptr);
    std::vector<std::string> shown;
    for (const auto& failure : failures->items)
        shown.push_back (*tonvik::jsonString (failure.member ("file")) + " | " + *tonvik::jsonString (failure.member ("reason")));
    // The order of the failures is not part of the check. After sorting, "Gr" comes before "bad",
    // because capitals have lower byte values than small letters.
    std::sort (shown.begin(), shown.end());
    ASSERT_EQ (shown.size(), 2u);
    // Each raw byte is shown as four characters, a backslash, an x and two hex digits; the double
    // backslash here is one in the text.
    EXPECT_EQ (shown[0], raw + "/Gr\\xFC\\xDF.dawproject | The name is not valid UTF-8");
    EXPECT_TRUE (shown[1].starts_with (raw + "/bad.dawproject | ")) << shown[1];
}
/** Each failed file with its reason, from a scan run under the system language `lang` into a
    library of its own. */
std::map<std::string, std::string> failuresIn (const char* lang, const juce::StringArray& folders)
{
    // With a new library for every call, no result of the other language's run can be reused.
    const OwnDataFolder data (juce::File (freshFolder ("language-data").string()));
    const OwnSystemLanguage language (lang);
    const auto [output, exitCode] = runTool (TONVIK_SCAN, folders);
    EXPECT_EQ (exitCode, 0) << output;
    std::map<std::string, std::string> reasons;
    // Kept in a variable because failures points into it; a temporary would be gone before the
    // loop.
    const auto summary = summaryOf (output);
    if (const auto* failures = summary.member ("failures"))
        for (const auto& failure : failures->items)
            reasons[*tonvik::jsonString (failure.member ("file"))] = *tonvik::jsonString (failure.member ("reason"));
    return reasons;
}

// The readers' reasons are stored as they give them, many in German; the tool words them as the
// add-projects dialog does, in the system's language when the library sets none.
TEST (ScanTool, EveryFailureReasonIsInTheSystemsLanguage)
{
    const auto music = juce::File (freshFolder ("language").string());
    // One byte is less than a gzip header needs. The next two fail in other ways: a sound zip
    // without project.xml, and a text without the FL Studio header.
    writeText (music.getChildFile ("empty.als").getFullPathName().toStdString(), "x");
    writeBytes (music.getChildFile ("nothing.dawproject").getFullPathName().toStdString(),
                buildZip ({ { { "notes.txt", bytesOf ("hello") } } }));
    writeText (music.getChildFile ("bad.flp").getFullPathName().toStdString(), "not a FL Studio project");
    juce::StringArray folders { music.getFullPathName() };
    const auto shared = sharedFixtures();
    if (shared.empty())
        std::cout << "shared fixtures are not on this machine: only the small files are scanned\n";
    else
        folders.add (juce::String (shared.string()));

    const auto english = failuresIn ("en_US.UTF-8", folders);
    const auto german = failuresIn ("de_DE.UTF-8", folders);
    // Both maps must cover the same files, as german.at (file) below throws for a path it does not
    // have.
    ASSERT_EQ (english.size(), german.size());
    ASSERT_GE (english.size(), 3u);
    const auto at = [&] (const std::map<std::string, std::string>& reasons, const char* name)
    { return reasons.at (music.getChildFile (name).getFullPathName().toStdString()); };
    EXPECT_EQ (at (english, "empty.als"), "the file could not be unpacked: too short for gzip data");
    EXPECT_EQ (at (german, "empty.als"), "die Datei konnte nicht entpackt werden: zu kurz f\xc3\xbcr Gzip-Daten");
    EXPECT_EQ (at (english, "nothing.dawproject"), "the archive does not contain project.xml");
    EXPECT_EQ (at (german, "nothing.dawproject"), "das Archiv enth\xc3\xa4lt keine project.xml");
    EXPECT_EQ (at (english, "bad.flp"), "FL Studio file not readable: no FLhd at the start");
    EXPECT_EQ (at (german, "bad.flp"), "FL-Studio-Datei nicht lesbar: kein FLhd am Anfang");

    // Every reason, of the shared files too, is the stored one in the dialog's words of that language.
    for (const auto& [file, shownInEnglish] : english)
    {
        SCOPED_TRACE (file);
        // The inspect tool gives the reason as it is stored, before any wording, which is what
        // importErrorText takes.
        const auto [output, exitCode] = runTool (TONVIK_INSPECT, { juce::String (file) });
        const auto line = summaryOf (output);
        const auto stored = juce::String::fromUTF8 (tonvik::jsonString (line.member ("errorCode"))->c_str());
        // Has to come before the German language is installed. importErrorText is called twice on
        // the same stored reason and words it in the language installed at that moment; inGerman
        // ends with each turn, so the next file starts in English again.
        EXPECT_EQ (shownInEnglish, importErrorText (stored).toStdString());
        const InstalledLanguage inGerman ("de");
        EXPECT_EQ (german.at (file), importErrorText (stored).toStdString());
        // Catches a reason that has no translation and would show the same words in both
        // languages.
        EXPECT_NE (german.at (file), shownInEnglish);
    }
}
} // namespace
