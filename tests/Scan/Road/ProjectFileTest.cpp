/*
 * Feeds files and folders with made-up names and contents to readAnyProjectFile and checks which
 * reader answers. The error text is the evidence: a reader words its refusal in its own way, so a
 * matching text proves the choice without a real project. Most cases go through readPath, which
 * uses the program's own format table, while the last test passes a table of its own. The later
 * tests cover .sng signatures, the size limits kept in the table, and a reader that runs out of
 * memory.
 */
#include "Scan/Road/ProjectFile.h"

#include "Scan/Road/FormatTable.h"

#include "Scan/SampleFixtures.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>

namespace
{
namespace fs = std::filesystem;

// Reads with the least a caller can pass: no sample folders, an empty choice table and a default
// last argument. Results then depend on the path alone.
ProjectScan::FileResult readPath (const fs::path& path)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {});
}

TEST (ProjectFileDispatch, ExtensionsChooseTheirReader)
{
    // Names in mixed case (Song.ALS, a.PTF) must find the same reader as lower case, and only the
    // last extension counts, so song.als.bak is unknown although it contains .als. The seven bytes
    // of "content" are valid for none of the readers listed, which makes a known extension fail
    // inside its reader instead of at the dispatch.
    const auto root = tonvik::test::freshFolder ("dispatch");
    const struct
    {
        const char* name;
        const char* error;
    } cases[] = {
        { "Song.ALS", "Nicht entpackbar: zu kurz fuer Gzip" },
        { "song.als.bak", "Unbekannte Endung: song.als.bak" },
        { "Song.xyz", "Unbekannte Endung: Song.xyz" },
        { "README", "Unbekannte Endung: README" },
        { "tune.sid", "SID file could not be read: SID format is neither PSID nor RSID" },
        { "tune.mus", "The Sidplayer file could not be read because its header or voice lengths are invalid" },
        { "a.BWPROJECT", "Bitwig-Datei nicht lesbar: keine BtWg-Datei bei 0x0" },
        { "a.flp", "FL-Studio-Datei nicht lesbar: zu kurz fuer den Kopf: 7 Byte" },
        { "a.dpdoc", "Digital Performer file not readable: Not a Digital Performer project" },
        { "a.mdproject", "MorningDAW file not readable: Not a MorningDAW project" },
        { "a.cub", "KCS-Datei nicht lesbar: keine KCS-Datei" },
        { "a.all", "Cubase-Songdatei nicht lesbar: Leser fuer Cubase-Songs fehlt noch" },
        { "a.arr", "Cubase-Songdatei nicht lesbar: Leser fuer Cubase-Songs fehlt noch" },
        { "a.pts", "Pro Tools sessions before version 10 are not read" },
        { "a.PTF", "Pro Tools sessions before version 10 are not read" },
        { "a.song", "Studio One file not readable: not a Studio One song" },
        { "a.acd-zip", "ACID file not readable: Archiv nicht lesbar (no end of central directory found)" },
        { "a.cwp", "Sonar file not readable: not a Cakewalk Sonar project" },
        { "a.wrk", "Cakewalk-.wrk-Datei nicht lesbar: kein Cakewalk-Kopf" },
        { "a.mmd3", "Tracker-Datei nicht lesbar: Kein Tracker-Stück" },
        { "a.pat", "Notator-Datei nicht lesbar: kein Notator-Kopf" },
        { "a.son", "Notator-Datei nicht lesbar: kein Notator-Kopf" },
        { "a.mx10", "Mixcraft file not readable: not a Mixcraft project" },
        { "a.mx7", "Mixcraft 7 projects are not read" },
        { "a.trkedit", "Tracktion file not readable: The Tracktion edit could not be read" },
        { "a.ses", "not an Audition session" },
        { "a.sesx", "Audition session not readable" },
        { "a.xrns", "Renoise file not readable: not a Renoise song file" },
        { "a.mxprj", "Maschine-Datei nicht lesbar: not a Maschine project" },
        { "a.xpa", "MPC file not readable: the MPC archive is unreadable" },
        { "a.rpp", "REAPER-Datei nicht lesbar: Zeile 1: REAPER_PROJECT fehlt" },
        { "a.reedemo", "Reason file not readable: not a Reason song" },
        { "a.luna", "LUNA package not readable: expected a folder" },
        { "x.logicx", "Unbekannte Endung: x.logicx" }, // a file, not a bundle
    };
    for (const auto& c : cases)
    {
        tonvik::test::writeText (root / c.name, "content");
        const auto result = readPath (root / c.name);
        // The whole text is compared, not just its beginning, because several families share
        // wording and differ only in the reason after the colon.
        EXPECT_EQ (result.error, c.error) << c.name;
        EXPECT_EQ (result.diagnosis, "") << c.name;
        // A failed read must hand back a default Project, so a caller never sees one that is half
        // filled.
        EXPECT_EQ (result.project, tonvik::Project()) << c.name;
    }

    // The Cubase reader is the one that says what the bytes looked like.
    for (const auto* name : { "a.cpr", "a.NPR" })
    {
        tonvik::test::writeText (root / name, "content");
        const auto result = readPath (root / name);
        EXPECT_EQ (result.error, "Cubase file not readable: not a Cubase project container") << name;
        // The hex digits are the seven bytes of "content" (63 is c, 6f is o), so the diagnosis
        // describes this file's own bytes.
        EXPECT_TRUE (result.diagnosis.starts_with ("size 7 | head 636f6e74656e74")) << result.diagnosis;
    }
}

// A folder reaches a reader only through its name. The bundle kinds complain about what is missing
// inside, while Demo.dawproject gets as far as the load step, which takes regular files only and
// names the full path.
TEST (ProjectFileDispatch, FoldersGoByNameExceptBundles)
{
    const auto root = tonvik::test::freshFolder ("folders");
    const struct
    {
        const char* name;
        // A std::string here, unlike the table above, because one expected text is built from the
        // folder path at run time.
        std::string error;
    } cases[] = {
        { "Demo.logicx", "Logic-Datei nicht lesbar: ProjectData is missing" },
        { "Demo.band", "GarageBand-Datei nicht lesbar: ProjectData is missing" },
        { "Demo.luna", "LUNA database is missing" },
        { "Demo.xyz", "Unbekannte Endung: Demo.xyz" },
        { "Demo.dawproject", "Datei nicht lesbar: " + (root / "Demo.dawproject").string() },
    };
    for (const auto& c : cases)
    {
        fs::create_directories (root / c.name);
        EXPECT_EQ (readPath (root / c.name).error, c.error) << c.name;
    }
}

// The extension .sng is shared by two programs, so the first bytes decide. GTS!, GTS2 and GTS5 go
// to the GoatTracker reader, even when the signature is the entire file. An unlisted fourth
// character as in GTS6, a head of three bytes and an empty file fall through to the Pro-24 reader.
TEST (ProjectFileDispatch, SngFilesByTheirSignature)
{
    const auto root = tonvik::test::freshFolder ("sng");
    const struct
    {
        const char* content;
        const char* error;
    } cases[] = {
        { "GTS!song", "GoatTracker file could not be read: The GTS! file does not end exactly after its legacy layout" },
        { "GTS5song", "GoatTracker file could not be read: The GoatTracker file has an incomplete or inconsistent three-voice layout" },
        { "GTS2", "GoatTracker file could not be read: The GTS2 file does not end exactly after its legacy layout" },
        { "GTS6song", "Pro-24-.sng-Datei nicht lesbar: kein Pro-24-Kopf" },
        { "GTS", "Pro-24-.sng-Datei nicht lesbar: kein Pro-24-Kopf" },
        { "", "Pro-24-.sng-Datei nicht lesbar: kein Pro-24-Kopf" },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The counter gives each case a file of its own, 0.sng to 5.sng, since the contents,
        // unlike file names, cannot tell them apart on disk.
        const auto file = root / (std::to_string (n++) + ".sng");
        tonvik::test::writeText (file, c.content);
        EXPECT_EQ (readPath (file).error, c.error) << '"' << c.content << '"';
    }
    EXPECT_EQ (readPath (root / "missing.sng").error, "Pro-24-.sng-Datei nicht lesbar: kein Pro-24-Kopf")
        << "a file that does not open goes to the Pro-24 reader";
}
} // namespace

namespace
{
// Has the parameter list of a table reader and fails as an exhausted heap would, without
// allocating anything.
ProjectScan::FileResult throwsAtOnce (const juce::File&, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode*)
{
    throw std::bad_alloc();
}
} // namespace

// Each read with the shared road refuses a file one byte above its limit unread: the file is
// a hole, so a read of it would take the whole limit's memory and time.
TEST (ProjectFileDispatch, EveryReadRefusesAFileAboveItsLimitBeforeReadingIt)
{
    const auto root = tonvik::test::freshFolder ("limits");
    // Walks the program's real table, so a family added later is covered without touching this
    // test.
    for (const auto* family : ProjectScan::FormatTable::program().entries())
        for (const auto& read : family->reads)
        {
            // Skips reads without a reader function, reads with an accepts condition, which a
            // made-up file might not meet, and reads without a load text.
            if (read.reader == nullptr || read.accepts != nullptr || read.texts.notLoaded.empty())
                continue;
            // The extensions are one text separated by semicolons, and the first stands for all.
            // Without a semicolon find gives npos, and substr then takes the whole text.
            const auto extension = std::string (read.extensions.substr (0, read.extensions.find (';')));
            const auto path = root / ("huge." + extension);
            tonvik::test::sparseFile (path, tonvik::test::bytesOf ("x"), static_cast<std::uint64_t> (read.texts.largestFile + 1));
            // A family whose read step words its failures whole gets the reason alone.
            const auto error = readPath (path).error;
            const auto reason = "Datei zu gross: " + std::to_string (read.texts.largestFile + 1) + " Bytes, hoechstens "
                              + std::to_string (read.texts.largestFile);
            EXPECT_TRUE (error == reason || error == std::string (read.texts.notRead) + reason) << extension << ": " << error;
            // Removed at once so that files of such nominal size do not pile up while the loop
            // runs.
            fs::remove (path);
        }
}

TEST (ProjectFileDispatch, AReaderThatRunsOutOfMemoryFailsThatFileWithItsSize)
{
    // Declared before the table that takes its address, so it outlives the table.
    ProjectScan::FormatEntry family;
    family.key = "made-up";
    family.reads = { ProjectScan::FormatRead { .extensions = "made", .reader = throwsAtOnce } };
    const ProjectScan::FormatTable formats ({ &family });
    const auto path = tonvik::test::freshFolder ("memory") / "song.made";
    // The temporary stream is closed at the end of this statement. The five bytes are therefore on
    // disk before the read asks for the size that its error names.
    std::ofstream (path) << "12345";
    const SampleChoiceTable noChoices;
    // The exception must not leave readAnyProjectFile: it becomes this file's error, so a caller
    // working through many files can go on with the next.
    EXPECT_EQ (ProjectScan::readAnyProjectFile (formats, juce::File (path.string()), nullptr, &noChoices, {}).error,
               "Zu wenig Speicher fuer die Datei von 5 Bytes");
}
