/*
 * Checks the diagnostic archive from its text up to the finished zip: facts are formatted line by
 * line, the data folder is classified, and report and log are written to a target folder. The
 * helpers hand out fresh folders and reopen archives from disk, so the checks see what was stored
 * and not what the writer believes it stored. Crash report selection and the downloads folder are
 * tested on their own, and the last test covers opening a document from disk or from the web.
 * Files that a test places outside its fresh folders are deleted at its end, because later tests
 * share those places.
 */
#include "App/AppTestSupport.h"
#include "Support/TestSupport.h"

#include "App/Settings/DiagnosticCrashReports.h"
#include "App/Settings/DiagnosticReport.h"
#include "App/ShippedDocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::File folderFor (const char* hint)
{
    return juce::File (tonvik::test::freshFolder (hint).string());
}

// Names come back in the order the archive holds them, so a comparison also pins which entry was
// added first. A file that cannot be read as a zip has no entries and gives an empty list.
juce::StringArray entryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    return names;
}

// An unknown name and an entry that cannot be opened both give empty text, so a test fails on its
// comparison and not on a null stream.
juce::String entryText (const juce::File& archive, const juce::String& name)
{
    juce::ZipFile zip (archive);
    const int index = zip.getIndexOfFileName (name);
    if (index < 0)
        return {};
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    return in != nullptr ? in->readEntireStreamAsString() : juce::String();
}

void writeBytes (const juce::File& file, juce::int64 size, juce::Time modified)
{
    file.getParentDirectory().createDirectory();
    juce::MemoryBlock block ((size_t) size, true);
    file.replaceWithData (block.getData(), block.getSize());
    // Set after the data, since writing stamps the file with the current time and the age checks
    // would then see a new file.
    file.setLastModificationTime (modified);
}
} // namespace

TEST (DiagnosticReport, SystemReportStatesTheFactsLineByLine)
{
    DiagnosticReport::Facts facts;
    facts.generated = "18 Dec 2026 9:14:30pm";
    facts.version = "1.4.2 (abcdef12, 2026-12-18)";
    facts.language = "de";
    facts.operatingSystem = "Linux";
    facts.is64Bit = true;
    facts.cpuModel = "Example CPU";
    facts.cpuCount = 8;
    // Megabytes become whole gigabytes with the remainder dropped: 16383 / 1024 is just under 16
    // and prints as 15, while 16384 further down prints as 16.
    facts.memoryMegabytes = 16383;
    facts.frameworkVersion = "JUCE v7.0.5";
    // Bounds and dpi are rounded to the nearest whole number, so 775.4 prints as 775, 1920.6 as
    // 1921 and 96.4 as 96. The scale keeps two decimals.
    facts.displays = { { true, { 0, 0, 1280, 800 }, { 0, 0, 1280, 775.4 }, 1.0, 96.4 },
                       { false, { 1280, 0, 1920.6, 1080 }, { 1280, 0, 1920, 1040 }, 1.5, 144 } };
    facts.dataFolder = "/home/u/.local/share/Tonvik";
    facts.dataFolderState = "folder, writable";
    facts.logPresent = false;

    EXPECT_EQ (DiagnosticReport::systemReport (facts),
               "Tonvik Diagnostic Report\n"
               "Generated: 18 Dec 2026 9:14:30pm\n"
               "\n"
               "Tonvik: 1.4.2 (abcdef12, 2026-12-18)\n"
               "Language: de\n"
               "OS: Linux (64 bit)\n"
               "CPU: Example CPU (8 cores)\n"
               "RAM: 15 GB\n"
               "JUCE: JUCE v7.0.5\n"
               "Screens (logical pixels):\n"
               "  main: total 0 0 1280 800 | usable 0 0 1280 775 | scale 1.00 | dpi 96\n"
               "  aux: total 1280 0 1921 1080 | usable 1280 0 1920 1040 | scale 1.50 | dpi 144\n"
               "Data folder: /home/u/.local/share/Tonvik (folder, writable)\n"
               "Log: missing\n");

    // The bit width appears only for 64 bit systems. The line breaks on both sides of the searched
    // text make sure that the whole line is matched.
    facts.is64Bit = false;
    facts.memoryMegabytes = 16384;
    const auto text = DiagnosticReport::systemReport (facts);
    EXPECT_TRUE (text.contains ("\nOS: Linux\n"));
    EXPECT_TRUE (text.contains ("\nRAM: 16 GB\n"));
}

TEST (DiagnosticReport, DataFolderStates)
{
    const auto base = folderFor ("states");
    base.getChildFile ("plain").replaceWithText ("x");
    EXPECT_EQ (DiagnosticReport::dataFolderState (base), "folder, writable");
    // A plain file at the path is told apart from nothing at all, so the report shows which of the
    // two is in the way.
    EXPECT_EQ (DiagnosticReport::dataFolderState (base.getChildFile ("plain")), "not a folder");
    EXPECT_EQ (DiagnosticReport::dataFolderState (base.getChildFile ("absent")), "missing");
}

TEST (DiagnosticReport, ArchiveHoldsTheReportThenTheLogAndASecondOneInTheSameSecondGetsANewName)
{
    const auto data = folderFor ("data");
    tonvik::test::put (data.getChildFile ("logs/tonvik.log"), "21:14:30 Start | log open\r\n");
    const auto downloads = folderFor ("downloads");

    juce::String error;
    juce::File first, second;
    // Two archives in one second; a pair that straddles a second is simply made again, in a folder
    // of its own so that the earlier pair's names do not push the new ones further along.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // The target does not exist yet, so the writer has to create it as well.
        const auto target = downloads.getChildFile ("not yet there " + juce::String (attempt));
        first = DiagnosticReport::write (data, target, error);
        second = DiagnosticReport::write (data, target, error);
        ASSERT_TRUE (error.isEmpty()) << error;
        // The suffix proves that both archives fell into the same second and that the second one
        // did not overwrite the first.
        if (second.getFileName().endsWith ("_2.zip"))
            break;
    }
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_TRUE (first.getFileName().startsWith ("Tonvik_Diagnostic_"));
    // The time in the name is the current one, so only its length can be compared. This works
    // because each part of the date and time has a fixed number of digits.
    EXPECT_EQ (first.getFileName().length(), juce::String ("Tonvik_Diagnostic_2026-12-18_21-14-30.zip").length());
    EXPECT_EQ (second.getFileName(), first.getFileNameWithoutExtension() + "_2.zip");

    EXPECT_EQ (entryNames (first), juce::StringArray ({ "Tonvik_Diagnostic.txt", "tonvik.log" }));
    const auto report = entryText (first, "Tonvik_Diagnostic.txt");
    EXPECT_TRUE (report.startsWith ("Tonvik Diagnostic Report\nGenerated: "));
    EXPECT_TRUE (report.contains ("\nData folder: " + data.getFullPathName() + " (folder, writable)\n"));
    EXPECT_TRUE (report.endsWith ("\nLog: present\n"));
    // The log is stored unchanged, its CRLF line end included, and under its bare name although it
    // lies in the logs subfolder.
    EXPECT_EQ (entryText (first, "tonvik.log"), data.getChildFile ("logs/tonvik.log").loadFileAsString());
}

// An absent log is no error: the archive is still made, and the report inside it says that the log
// is missing.
TEST (DiagnosticReport, WithoutALogTheArchiveHoldsOnlyTheReport)
{
    juce::String error;
    const auto archive = DiagnosticReport::write (folderFor ("empty-data"), folderFor ("out"), error);
    ASSERT_TRUE (archive.existsAsFile()) << error;
    EXPECT_EQ (entryNames (archive), juce::StringArray ({ "Tonvik_Diagnostic.txt" }));
    EXPECT_TRUE (entryText (archive, "Tonvik_Diagnostic.txt").endsWith ("\nLog: missing\n"));
}

TEST (DiagnosticReport, ATargetThatCannotBeWrittenLeavesNoFile)
{
    const auto blocker = folderFor ("blocked").getChildFile ("plain-file");
    blocker.replaceWithText ("x");
    // No folder can be made below a plain file, whatever rights the user has, so the write fails
    // on every machine. The caller gets an empty File and an error that names the full path.
    const auto target = blocker.getChildFile ("Downloads");

    juce::String error;
    const auto archive = DiagnosticReport::write (folderFor ("data"), target, error);
    EXPECT_EQ (archive, juce::File());
    EXPECT_TRUE (error.startsWith ("could not write " + target.getFullPathName() + "/Tonvik_Diagnostic_")) << error;
    EXPECT_FALSE (target.exists());
}

TEST (DiagnosticCrashReports, OnlyRecentProgramReportsOfAUsableSizeQualify)
{
    const auto folder = folderFor ("crash");
    const auto now = juce::Time::getCurrentTime();
    const auto recent = now - juce::RelativeTime::hours (1);

    // The upper size limit is inclusive: exactly maxReportBytes passes and one byte more does not.
    writeBytes (folder.getChildFile ("_usr_bin_Tonvik.0.crash"), DiagnosticCrashReports::maxReportBytes, recent);
    writeBytes (folder.getChildFile ("Tonvik-empty.crash"), 0, recent);
    writeBytes (folder.getChildFile ("Tonvik-too-big.crash"), DiagnosticCrashReports::maxReportBytes + 1, recent);
    // The age limit lies somewhere between these two files: six days qualifies and eight days does
    // not.
    writeBytes (folder.getChildFile ("Tonvik-six-days.crash"), 10, now - juce::RelativeTime::days (6));
    writeBytes (folder.getChildFile ("Tonvik-eight-days.crash"), 10, now - juce::RelativeTime::days (8));
    writeBytes (folder.getChildFile ("_usr_bin_other.0.crash"), 10, recent);
    // A folder with a fitting name and a report in a subfolder must both be passed over, so the
    // search covers just the files directly in the folder.
    folder.getChildFile ("Tonvik-folder.crash").createDirectory();
    writeBytes (folder.getChildFile ("nested/Tonvik-nested.crash"), 10, recent);

    juce::StringArray names;
    for (const auto& file : DiagnosticCrashReports::qualifying (folder, now))
        names.add (file.getFileName());
    // The order counts too: the file that is six days old stands before the one that is an hour
    // old.
    EXPECT_EQ (names, juce::StringArray ({ "Tonvik-six-days.crash", "_usr_bin_Tonvik.0.crash" }));

    juce::ZipFile::Builder builder;
    DiagnosticCrashReports::addTo (builder, folder, now);
    const auto archive = folder.getChildFile ("out.zip");
    {
        // The inner block closes the stream, so the archive is complete on disk before it is
        // opened for reading.
        juce::FileOutputStream out (archive);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    // Each entry gets the prefix Crash_ in front of the full file name, hence the two underscores
    // in the second one.
    EXPECT_EQ (entryNames (archive), juce::StringArray ({ "Crash_Tonvik-six-days.crash", "Crash__usr_bin_Tonvik.0.crash" }));
    EXPECT_TRUE (DiagnosticCrashReports::qualifying (folder.getChildFile ("absent"), now).isEmpty());
}

TEST (DiagnosticCrashReports, AnUnreadableFileIsLeftOut)
{
    juce::ZipFile::Builder builder;
    // The false result tells the caller that nothing was added, so one vanished file need not
    // spoil the whole archive.
    EXPECT_FALSE (DiagnosticCrashReports::addFileContents (builder, folderFor ("none").getChildFile ("gone.log"), "x"));
}

TEST (DiagnosticReport, DownloadsFolderFollowsTheDesktopsUserFolders)
{
    const auto home = juce::File (tonvik::test::homeFolder().string());
    EXPECT_EQ (DiagnosticReport::downloadsFolder(), home.getChildFile ("Downloads"));

    // The desktop's file is read again on each call, since the same process sees the new folder at
    // once. $HOME inside the value is replaced by the home folder.
    const auto userDirs = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {})).getChildFile ("user-dirs.dirs");
    userDirs.replaceWithText ("XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    EXPECT_EQ (DiagnosticReport::downloadsFolder(), home.getChildFile ("Fetched"));
    userDirs.deleteFile();
}

TEST (ShippedDocument, OpensTheShippedFileOrElseItsWebAddress)
{
    juce::Array<juce::StringArray> launched;
    bool launcherWorks = true;
    // Stands in for the real launcher: it records each argument list and reports success or
    // failure as launcherWorks says at that moment.
    const auto launch = [&] (const juce::StringArray& args)
    {
        launched.add (args);
        return launcherWorks;
    };

    // The random name makes sure that no such document exists yet, so the first call has to fall
    // back to the web address.
    const juce::String name = "Test_Manual_" + juce::String (juce::Random::getSystemRandom().nextInt64()) + ".pdf";
    ShippedDocument::open (name, "https://example.org/manual", launch);
    ASSERT_EQ (launched.size(), 1);
    EXPECT_EQ (launched[0], juce::StringArray ({ "xdg-open", "https://example.org/manual" }));

    // The path is given even while no file is there, which lets the test put one in exactly the
    // place that open will look.
    const auto shipped = ShippedDocument::find (name);
    ASSERT_TRUE (tonvik::test::put (shipped, "%PDF-1.4\n"));
    launched.clear();
    ShippedDocument::open (name, "https://example.org/manual", launch);
    ASSERT_EQ (launched.size(), 1);
    EXPECT_EQ (launched[0], juce::StringArray ("xdg-open", shipped.getFullPathName()));

    // When the local file cannot be launched, the web address is tried as the second and last
    // attempt, even though that fails here too.
    launcherWorks = false;
    launched.clear();
    ShippedDocument::open (name, "https://example.org/manual", launch);
    EXPECT_EQ (launched.size(), 2);
    EXPECT_EQ (launched.getLast(), juce::StringArray ({ "xdg-open", "https://example.org/manual" }));
    shipped.deleteFile();
}
