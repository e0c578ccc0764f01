/*
 * Checks that an export report is turned into a web page next to its text file and that paths
 * reach the program that opens them. A fake xdg-open placed first on PATH records its arguments,
 * so no browser starts. The opener runs as a process of its own, so the tests pump messages until
 * its record or a log line appears.
 */
#include "App/ReportOpening.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tonvik::test
{
namespace
{
/** An "xdg-open" first on PATH that writes its argument count and arguments, one a line, into
    a record file and ends with the given exit code. */
struct FakeOpener
{
    explicit FakeOpener (int exitCode)
    {
        const juce::File bin (freshFolder ("bin").string());
        record = bin.getChildFile ("record.txt");
        const auto script = bin.getChildFile ("xdg-open");
        // The last argument keeps plain line feeds. JUCE would otherwise write CRLF, and the
        // carriage return after /bin/sh would keep the script from starting.
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() + "'\nexit "
                                + juce::String (exitCode) + "\n", false, false, "\n");
        // Without this permission the search along PATH would pass over the script and could find
        // the real xdg-open.
        script.setExecutePermission (true);
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }
    // PATH belongs to the whole process, so later tests would still find the fake opener if it
    // were not put back.
    ~FakeOpener() { ::setenv ("PATH", oldPath.toRawUTF8(), 1); }

    juce::File record;
    juce::String oldPath;
};

juce::File reportIn (const juce::String& folderName)
{
    const auto folder = juce::File (freshFolder ("reports").string()).getChildFile (folderName);
    folder.createDirectory();
    const auto report = folder.getChildFile ("Export report.txt");
    report.replaceWithText ("Tonvik export report\r\nWritten items: 2\r\n");
    return report;
}

TEST (ReportOpening, ThePagePathIsTheOpenersOneArgument)
{
    FakeOpener opener (0);
    // The name is full of characters that a shell would split or expand. Passed through one
    // unquoted, the path would not arrive as one unchanged argument.
    const auto report = reportIn ("Mix; $(touch ran) 'q\" `x`");
    openReportAsWebPage (report, true);
    const auto page = report.withFileExtension ("html");
    // The shell creates the record before printf fills it, so existence alone could mean an empty
    // file.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return opener.record.existsAsFile() && opener.record.getSize() > 0; }));
    EXPECT_EQ (opener.record.loadFileAsString(), "1\n" + page.getFullPathName() + "\n");
    EXPECT_TRUE (page.loadFileAsString().contains ("<div class=\"label\">Written items</div>"));
    EXPECT_FALSE (report.getParentDirectory().getChildFile ("ran").exists());
}

TEST (ReportOpening, AFailingOpenerIsLogged)
{
    FakeOpener opener (1);
    LogCapture log;
    const auto report = reportIn ("Songs");
    openReportAsWebPage (report, true);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return log.contains ("Export report | browser could not open | "
                                                           + report.withFileExtension ("html").getFullPathName()); }));
}

TEST (ReportOpening, NothingOpensWithoutAWrittenPageOrTheOpenFlag)
{
    FakeOpener opener (0);
    const auto blocked = reportIn ("Blocked");
    // A folder that holds a file cannot be replaced by the page.
    blocked.withFileExtension ("html").getChildFile ("keep").create();
    openReportAsWebPage (blocked, true);

    const auto quiet = reportIn ("Quiet");
    openReportAsWebPage (quiet, false);
    EXPECT_TRUE (quiet.withFileExtension ("html").existsAsFile()) << "the page is written all the same";

    // Something that must not happen cannot be waited for, so both calls get a fixed 500 ms in
    // which a started opener would leave its record.
    pumpMessagesFor (500);
    EXPECT_FALSE (opener.record.exists());
}

TEST (ReportOpening, APluginListGoesToTheGivenOpener)
{
    const juce::File file ("/somewhere/Song plugins.txt");
    juce::File given;
    // With an opener passed in, the file goes straight to it; the call further down leaves it out
    // and ends at the xdg-open on PATH.
    openPluginListReport (file, [&] (const juce::File& f) { given = f; });
    EXPECT_EQ (given, file);

    FakeOpener opener (0);
    openPluginListReport (file);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return opener.record.existsAsFile() && opener.record.getSize() > 0; }));
    EXPECT_EQ (opener.record.loadFileAsString(), "1\n/somewhere/Song plugins.txt\n");
}
} // namespace
} // namespace tonvik::test
