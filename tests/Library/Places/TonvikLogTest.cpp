/*
 * Writes through TonvikLog into a fresh data folder and checks the text that ends up in the file.
 * A session is a header, a start line, the messages and a closing line, and the closing line is
 * written when the log object is destroyed. Tests that count it therefore keep the log in a block
 * of its own, while the others read the file with the log still alive and find no closing line.
 */
#include "Support/TestSupport.h"

#include "Library/Places/TonvikLog.h"
#include "Library/Database/TonvikVersion.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace
{
// Gives each test its own data folder. The order of the members matters, because logFile is built
// from paths.
struct LogFolder : ::testing::Test
{
    TonvikPaths paths { juce::File (tonvik::test::freshFolder ("data").string()).getChildFile ("Tonvik") };
    juce::File logFile = paths.dataFolder.getChildFile ("logs/tonvik.log");

    std::string raw() const { return logFile.loadFileAsString().toStdString(); }

    /** The lines of the file; fails the test when a line does not end in CR LF. */
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        const auto text = raw();
        size_t start = 0;
        while (start < text.size())
        {
            const auto end = text.find ("\r\n", start);
            // A remainder without CR LF is reported and dropped, and the loop has to stop because
            // there is no next start to go on from.
            if (end == std::string::npos)
            {
                ADD_FAILURE() << "last line without CR LF: " << text.substr (start);
                break;
            }
            result.push_back (text.substr (start, end - start));
            EXPECT_EQ (result.back().find_first_of ("\r\n"), std::string::npos) << "a bare line break inside a line";
            start = end + 2;
        }
        return result;
    }
};

// The header ends with a date and a 12-hour time such as 3:04:05pm, while message lines begin with
// a 24-hour time such as 17:45:00. The revision is eight hex digits or the word unknown.
const std::regex headerForm (R"(---- Tonvik \d+\.\d+\.\d+ \(([0-9a-f]{8}|unknown), \d{4}-\d\d-\d\d\) \| .+ \| )"
                             R"(\d{1,2} [A-Z][a-z]{2} \d{4} \d{1,2}:\d\d:\d\d(am|pm))");
const std::regex messageForm (R"(\d{1,2}:\d\d:\d\d .*)");
} // namespace

TEST (TonvikVersion, FullTextNamesVersionRevisionAndBuildDate)
{
    EXPECT_TRUE (std::regex_match (TonvikVersion::full(), std::regex (R"(\d+\.\d+\.\d+ \(([0-9a-f]{8}|unknown), \d{4}-\d\d-\d\d\))")))
        << TonvikVersion::full();
}

TEST_F (LogFolder, ASessionBeginsWithItsHeaderAndEndsWithItsClosingLine)
{
    {
        TonvikLog log (paths);
        log.logMessage ("Database | open | x");
    }
    const auto all = lines();
    // Header, start line, one message and the closing line make four.
    ASSERT_EQ (all.size(), 4u) << raw();
    EXPECT_TRUE (std::regex_match (all[0], headerForm)) << all[0];
    EXPECT_TRUE (std::regex_match (all[1], messageForm));
    EXPECT_TRUE (all[1].ends_with (" Start | log open")) << all[1];
    EXPECT_TRUE (all[2].ends_with (" Database | open | x"));
    EXPECT_TRUE (all[3].ends_with (" ---- end of session"));
    EXPECT_NE (raw().substr (0, 3), "\xef\xbb\xbf") << "no byte-order mark";

    // The next session appends to the same file with a header of its own.
    {
        TonvikLog again (paths);
    }
    const auto both = lines();
    // The second session adds three lines to the first four, as it logs no message: header, start
    // line and closing line. Its header is therefore at index 4.
    ASSERT_EQ (both.size(), 7u);
    EXPECT_TRUE (std::regex_match (both[4], headerForm));
}

TEST_F (LogFolder, LineBreaksInsideAMessageCannotForgeALine)
{
    TonvikLog log (paths);
    // The message holds a line feed, a CR LF and the Unicode line separator U+2028. Written as
    // they are, they would let the text after evil.als pass for an entry of its own.
    log.logMessage (juce::String::fromUTF8 ("Scan | failed | evil.als\n12:00:00 Database | backup written | x\r\nend\xe2\x80\xa8"));
    const auto all = lines();
    ASSERT_EQ (all.size(), 3u);
    // Inside the raw string the escapes are plain characters: the file shows a backslash and a
    // letter where the break was, and the message stays one line after the header and the start
    // line.
    EXPECT_TRUE (all[2].ends_with (R"( Scan | failed | evil.als\n12:00:00 Database | backup written | x\r\nend\u2028)")) << all[2];
}

TEST_F (LogFolder, MessageLinesBeginWithTheTimeOfDay)
{
    // juce::Time counts months from 0, so 0 is January here and 11 is December below. The hour has
    // no leading zero.
    EXPECT_EQ (TonvikLog::messageLine (juce::Time (2024, 0, 1, 7, 5, 9), "x"), "7:05:09 x");
    EXPECT_EQ (TonvikLog::messageLine (juce::Time (2024, 0, 1, 17, 45, 0), "a | b"), "17:45:00 a | b");
    EXPECT_TRUE (TonvikLog::sessionHeader (juce::Time (2026, 11, 11, 15, 4, 5)).endsWith (" | 11 Dec 2026 3:04:05pm"));
}

TEST_F (LogFolder, AFileAboveTheLimitIsBegunAnew)
{
    TonvikLog log (paths);
    // Pads the file with x up to the given size. FileOutputStream appends to an existing file, so
    // just the difference is written; the file must not already be larger, or the unsigned count
    // would wrap round. The stream closes on return, before the next message is logged.
    const auto fillTo = [this] (juce::int64 size)
    {
        juce::FileOutputStream out (logFile);
        const std::string filler (size_t (size - logFile.getSize()), 'x');
        out.write (filler.data(), filler.size());
    };

    fillTo (TonvikLog::maxFileBytes);
    log.logMessage ("at the limit");
    // The size is tested before the message is added: a file of exactly maxFileBytes still takes
    // the line and ends up above the limit.
    EXPECT_GT (logFile.getSize(), TonvikLog::maxFileBytes) << "a file at the limit is kept";

    logFile.deleteFile();
    log.logMessage ("first");
    fillTo (TonvikLog::maxFileBytes + 1);
    log.logMessage ("past the limit");
    const auto all = lines();
    // The filler and the message before it are gone. A file begun anew within a session gets a
    // header but no start line, so the new message comes second.
    ASSERT_EQ (all.size(), 2u);
    EXPECT_TRUE (std::regex_match (all[0], headerForm));
    EXPECT_TRUE (all[1].ends_with (" past the limit"));
}

TEST_F (LogFolder, AFileRemovedByOthersGetsItsHeaderAgain)
{
    TonvikLog log (paths);
    // Deleted while the log is alive, after its header and start line were written. The next
    // message has to notice that the file is missing.
    ASSERT_TRUE (logFile.deleteFile());
    log.logMessage ("after");
    const auto all = lines();
    ASSERT_EQ (all.size(), 2u);
    EXPECT_TRUE (std::regex_match (all[0], headerForm));
}

TEST_F (LogFolder, ThreadsNeverMixTheirLines)
{
    {
        TonvikLog log (paths);
        const auto writer = [&log] (char tag)
        {
            for (int i = 0; i < 300; ++i)
                log.logMessage (juce::String::repeatedString (juce::String::charToString (tag), 200) + "|" + juce::String (i));
        };
        std::thread a (writer, 'a');
        std::thread b (writer, 'b');
        a.join();
        b.join();
    }
    const auto all = lines();
    // Two threads with 300 messages each give 600 lines; the header, the start line and the
    // closing line make it 603.
    ASSERT_EQ (all.size(), 603u);
    const std::regex whole (R"(\d{1,2}:\d\d:\d\d (a{200}|b{200})\|\d+)");
    // Indexes 2 to 601 are the messages. A line passes with 200 equal letters, a bar and a number;
    // the order between the threads is left open.
    for (size_t i = 2; i < 602; ++i)
        ASSERT_TRUE (std::regex_match (all[i], whole)) << all[i];
}

TEST_F (LogFolder, AnUnwritableFolderLosesLinesQuietly)
{
    // With a plain file in place of the data folder, the logs folder below it cannot be made.
    // Neither the constructor nor logMessage may throw.
    const auto blocker = paths.dataFolder;
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory());
    ASSERT_TRUE (blocker.replaceWithText ("a file where the data folder should be"));
    TonvikLog log (paths);
    log.logMessage ("lost");
    EXPECT_FALSE (logFile.exists());
}
