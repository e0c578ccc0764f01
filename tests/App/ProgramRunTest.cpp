// The built program started as a user starts it, on an X display of its own.

#include "AppTestSupport.h"
#include "Support/TestSupport.h"
#include "UI/Library/LibraryWidths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <sqlite3.h>

namespace
{
// Upper bound in milliseconds for each wait on a started program's window line in the log.
constexpr int startTimeoutMs = 30000;

// One user of the program, with a home folder of its own. Starts from the same ProgramHome share
// data folder, log and run marker; a second ProgramHome is a separate user.
struct ProgramHome
{
    ProgramHome()
        : home (juce::File (tonvik::test::freshFolder ("user").string())),
          dataHome (home.getChildFile (".local/share")),
          data (dataHome.getChildFile ("Tonvik"))
    {
        // Only the parent is made here. The data folder itself is left to the program, so a test
        // that places a file in it before the first start has to create it.
        dataHome.createDirectory();
    }

    // Points the home, data and config folders into this user's folder, so that the log and
    // database turn up under `data`, where the tests look for them.
    tonvik::test::SpawnedProgram::Environment environment (const tonvik::test::PrivateDisplay& display) const
    {
        return { { "HOME", home.getFullPathName().toStdString() },
                 { "XDG_DATA_HOME", dataHome.getFullPathName().toStdString() },
                 { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toStdString() },
                 { "DISPLAY", display.displayName().toStdString() },
                 { "LANG", "C.UTF-8" },
                 { "LC_ALL", "" } };
    }

    // Puts the executable first in the argument list, then the given arguments. It changes nothing
    // in this object, so it can be called again for a second run on the same folders, even while
    // the first still runs. The caller owns the returned process.
    std::unique_ptr<tonvik::test::SpawnedProgram> start (const tonvik::test::PrivateDisplay& display,
                                                         const std::vector<std::string>& arguments = {}) const
    {
        std::vector<std::string> argv { tonvik::test::tonvikExecutable().getFullPathName().toStdString() };
        argv.insert (argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<tonvik::test::SpawnedProgram> (argv, environment (display));
    }

    // The order matters: members are initialised as declared, and each of the later two is built
    // from the one before it.
    juce::File home, dataHome, data;
};

// Asks the program to quit the way the system does and expects a clean end.
void quitNormally (tonvik::test::SpawnedProgram& program)
{
    program.sendSignal (SIGTERM);
    ASSERT_TRUE (program.waitForExit (20000)) << "the program did not quit";
    // A program that leaves SIGTERM unhandled is ended by the signal itself. Signal 0 together
    // with exit code 0 shows that it went through its own shutdown instead.
    EXPECT_EQ (program.signalNumber(), 0);
    EXPECT_EQ (program.exitCode(), 0);
}

// What xwininfo says about the top-level window with that title (the window names itself
// through _NET_WM_NAME, which only the tree listing shows).
juce::StringPairArray windowFacts (const tonvik::test::PrivateDisplay& display, const juce::String& title)
{
    // Gives the tool's output, or an empty string if it timed out or failed. An empty string has
    // no lines, so a failure ends as empty facts rather than as an error here.
    const auto run = [&display] (std::vector<std::string> args)
    {
        args.insert (args.begin(), { "xwininfo", "-display", display.displayName().toStdString() });
        tonvik::test::SpawnedProgram info (args);
        return info.waitForExit (20000) && info.exitCode() == 0 ? juce::String (info.standardOutput()) : juce::String();
    };

    juce::String id;
    // The quotes keep a longer title that merely contains this one from matching. A line such as
    // `0x200001 "Tonvik": ...` yields the id 0x200001; if several lines match, the last one wins.
    for (const auto& line : juce::StringArray::fromLines (run ({ "-root", "-children" })))
        if (line.contains ("\"" + title + "\""))
            id = line.trim().upToFirstOccurrenceOf (" ", false, false);

    juce::StringPairArray facts;
    // Without a window every later lookup by key gives an empty string, so the caller's
    // comparisons fail on the missing value.
    if (id.isEmpty())
        return facts;
    // Splits at the first colon only, so "Width: 1280" becomes the key "Width" with the value
    // "1280", and a value may hold colons of its own.
    for (const auto& line : juce::StringArray::fromLines (run ({ "-id", id.toStdString() })))
        if (line.containsChar (':'))
            facts.set (line.upToFirstOccurrenceOf (":", false, false).trim(), line.fromFirstOccurrenceOf (":", false, false).trim());
    return facts;
}

// Forces the alpha to opaque, so that comparisons with the opaque colours in the tests depend on
// red, green and blue alone.
juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).withAlpha ((juce::uint8) 255);
}

// Counts the columns from x0 up to but not including x1 that have at least one bright pixel in
// rows y0 to y1 - 1. The bar colour 1A1D21 has a brightness of 33/255, about 0.13, so plain
// background stays well below the 0.5 limit while light text passes it.
int columnsWithText (const juce::Image& image, int y0, int y1, int x0, int x1)
{
    int columns = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (pixel (image, x, y).getBrightness() > 0.5f)
            {
                ++columns;
                // One bright pixel is enough; going on would count the same column several times.
                break;
            }
    return columns;
}
} // namespace

TEST (Program, StartsIntoItsWindowWithDataFolderAndLogAndQuitsCleanly)
{
    tonvik::test::PrivateDisplay display;
    ASSERT_TRUE (display.ok()) << "Xvfb did not start";
    ProgramHome user;
    {
        // The guided tour of a first start would cover the window this test looks at.
        TonvikPaths paths (user.data);
        // Lives only in this block, so the test's own library object is gone before the program
        // opens the same database.
        TonvikLibrary library (paths);
        ASSERT_EQ (library.open(), "");
        AppConfig (library).writeText ("tour_seen", "1");
        ASSERT_TRUE (tonvik::test::waitUntilWritten (library));
    }
    auto program = user.start (display);
    ASSERT_TRUE (program->started());
    // The window line is the last of the start lines checked below, so once it is there the log
    // can be read in one go.
    ASSERT_TRUE (tonvik::test::waitForLog (user.data, "Start | window | ms ", startTimeoutMs)) << tonvik::test::logText (user.data);

    EXPECT_TRUE (user.data.getChildFile ("tonvik.db").existsAsFile());
    EXPECT_TRUE (user.data.getChildFile ("logs/tonvik.log").existsAsFile());
    EXPECT_TRUE (user.data.getChildFile ("running").existsAsFile());

    // The start's lines in their order, each after the one before.
    const auto log = tonvik::test::logText (user.data).toStdString();
    // Puts a backslash before each character with a meaning in a regular expression: "tonvik.db"
    // becomes "tonvik\.db", whose dot no longer matches just any character.
    const auto escaped = [] (const juce::String& text) { return std::regex_replace (text.toStdString(), std::regex (R"([.^$|()\[\]{}*+?\\/])"), R"(\$&)"); };
    // `[\s\S]*` also crosses line breaks, which a plain dot does not. Other lines may therefore
    // stand between the expected ones, but the order is fixed. The line end right after the data
    // folder keeps a longer path from matching.
    const std::string expectedOrder = "Start \\| log open[\\s\\S]*"
                                      "Start \\| data folder " + escaped (user.data.getFullPathName()) + "\r\n[\\s\\S]*"
                                      "Database \\| open \\| " + escaped (user.data.getChildFile ("tonvik.db").getFullPathName()) + " \\| ms [0-9]+\r\n[\\s\\S]*"
                                      "Language \\| en\r\n[\\s\\S]*"
                                      "Start \\| window \\| ms [0-9]+\r\n";
    EXPECT_TRUE (std::regex_search (log, std::regex (expectedOrder))) << log;

    const auto facts = windowFacts (display, "Tonvik");
    // As wide as the library's columns want, which is more than the 1280 by 800 screen has.
    const int width = std::min (LibraryWidths::full(), 1280);
    EXPECT_EQ (facts["Width"], juce::String (width));
    EXPECT_EQ (facts["Height"], "700");
    EXPECT_EQ (facts["Absolute upper-left X"], juce::String ((1280 - width) / 2)) << "centred on the 1280 by 800 screen";
    // Centred in height too: (800 - 700) / 2 = 50.
    EXPECT_EQ (facts["Absolute upper-left Y"], "50");
    EXPECT_EQ (facts["Map State"], "IsViewable");

    const auto shotFile = juce::File (tonvik::test::freshFolder ("shot").string()).getChildFile ("window.png");
    // The log line does not prove that anything is painted yet, so the shot is tied to the top bar
    // showing its colour at a known point.
    const auto shot = display.screenshotWhen (shotFile, [] (const juce::Image& image) { return pixel (image, 700, 60) == juce::Colour (0xFF1A1D21); });
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (pixel (shot, 640, 500), juce::Colour (0xFF212429)) << "the add-projects dialog, offered for the empty library";
    EXPECT_EQ (pixel (shot, 700, 60), juce::Colour (0xFF1A1D21)) << "the top bar between the tabs and the sound controls";
    // Row 40 lies above the window's top edge at 50, so this holds even when the window is as wide
    // as the screen.
    EXPECT_EQ (pixel (shot, 40, 40), juce::Colour (0xFF000000)) << "outside the window";
    // The four tab names in the bar's left part; sound, instrument and scale on its right.
    EXPECT_GT (columnsWithText (shot, 52, 92, 90, 600), 120) << "saved as " << shotFile.getFullPathName();
    EXPECT_GT (columnsWithText (shot, 52, 92, 700, 1180), 60);

    quitNormally (*program);
    EXPECT_FALSE (user.data.getChildFile ("running").exists()) << "a normal close removes the run marker";
}

#if defined(TONVIK_SCAN) && defined(TONVIK_VIEW_LIBRARY_SCRIPT)
TEST (Program, StartsOnTheProjectLibraryOverAStoredLibrary)
{
    tonvik::test::PrivateDisplay display;
    ASSERT_TRUE (display.ok());
    ProgramHome user;
    const auto made = juce::File (tonvik::test::freshFolder ("view-library").string());
    {
        // Builds the library in a folder apart from the user's; only the finished database is
        // copied over, before the program starts.
        tonvik::test::SpawnedProgram script ({ "/usr/bin/python3", TONVIK_VIEW_LIBRARY_SCRIPT, "--scan", TONVIK_SCAN,
                                               made.getFullPathName().toStdString() });
        ASSERT_TRUE (script.waitForExit (120000));
        ASSERT_EQ (script.exitCode(), 0) << script.standardOutput();
    }
    ASSERT_TRUE (user.data.createDirectory());
    ASSERT_TRUE (made.getChildFile ("data/Tonvik/tonvik.db").copyFileTo (user.data.getChildFile ("tonvik.db")));

    auto program = user.start (display);
    ASSERT_TRUE (tonvik::test::waitForLog (user.data, "Start | window | ms ", startTimeoutMs)) << tonvik::test::logText (user.data);
    const auto log = tonvik::test::logText (user.data).toStdString();
    std::smatch listed;
    // The captured group is the number of projects: "ms 12 | 5 projects" gives 5. The match refers
    // into `log`, which therefore has to stay alive while `listed` is read.
    ASSERT_TRUE (std::regex_search (log, listed, std::regex (R"(Start \| project list \| ms \d+ \| (\d+) projects)"))) << log;
    EXPECT_GT (std::stoi (listed[1]), 0);
    EXPECT_TRUE (std::regex_search (log, std::regex (R"(Start \| last project \| ms \d+)"))) << log;

    const auto shotFile = juce::File (tonvik::test::freshFolder ("shot").string()).getChildFile ("library.png");
    // Waits for bright text in the table's area, since the window can be up before its rows are
    // painted.
    const auto shot = display.screenshotWhen (shotFile, [] (const juce::Image& image) { return columnsWithText (image, 190, 400, 450, 1150) > 100; });
    ASSERT_TRUE (shot.isValid());
    EXPECT_GT (columnsWithText (shot, 190, 400, 450, 1150), 100) << "the table's rows; saved as " << shotFile.getFullPathName();
    quitNormally (*program);
}
#endif

TEST (Program, AKilledRunIsReportedAtTheNextStart)
{
    tonvik::test::PrivateDisplay display;
    ASSERT_TRUE (display.ok());
    ProgramHome user;
    {
        auto first = user.start (display);
        ASSERT_TRUE (tonvik::test::waitForLog (user.data, "Start | window", startTimeoutMs));
        // SIGKILL cannot be caught, so the program gets no chance to remove its run marker.
        first->sendSignal (SIGKILL);
        ASSERT_TRUE (first->waitForExit (10000));
    }
    EXPECT_TRUE (user.data.getChildFile ("running").existsAsFile());
    // The first run must not have made the report, or finding it later would say nothing about the
    // second start.
    EXPECT_FALSE (tonvik::test::logText (user.data).contains ("last run did not end cleanly"));

    auto second = user.start (display);
    // Both runs write to the same log, so the wait is for the second window line; the first is
    // already there.
    ASSERT_TRUE (tonvik::test::waitForLog (user.data, "Start | window", startTimeoutMs, 2));
    const auto log = tonvik::test::logText (user.data);
    const auto secondStart = log.lastIndexOf ("Start | log open");
    // Searches only from the second start onwards. A missing line gives -1, which fails the
    // comparison.
    EXPECT_GT (log.indexOf (secondStart, "Start | last run did not end cleanly"), secondStart);
    quitNormally (*second);
}

TEST (Program, APendingFactoryResetRunsBeforeTheLibraryOpens)
{
    tonvik::test::PrivateDisplay display;
    ASSERT_TRUE (display.ok());
    ProgramHome user;
    {
        auto first = user.start (display);
        ASSERT_TRUE (tonvik::test::waitForLog (user.data, "Start | window", startTimeoutMs));
        // The first run creates the database with its tables, and must have ended before the test
        // writes to the file directly.
        quitNormally (*first);
    }

    // Something of the user's in the library, and the request for a reset.
    sqlite3* db = nullptr;
    ASSERT_EQ (sqlite3_open (user.data.getChildFile ("tonvik.db").getFullPathName().toRawUTF8(), &db), SQLITE_OK);
    // A language other than the default makes the reset visible: if the row survived, the second
    // start would not log "en".
    EXPECT_EQ (sqlite3_exec (db, "INSERT INTO app_config (key, value) VALUES ('language', 'de')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close (db);
    tonvik::test::put (user.data.getChildFile ("reset-pending"), "RESET\n");

    auto second = user.start (display);
    ASSERT_TRUE (tonvik::test::waitForLog (user.data, "Start | window", startTimeoutMs, 2));
    const auto log = tonvik::test::logText (user.data);
    const auto secondStart = log.lastIndexOf ("Start | log open");
    const auto started = log.indexOf (secondStart, "Factory reset | started");
    // The count is part of the searched text, so a reset that removes another number of entries
    // gives -1 here and fails the order check below.
    const auto done = log.indexOf (secondStart, "Factory reset | done | 11 removed");
    const auto opened = log.indexOf (secondStart, "Database | open | ");
    EXPECT_GT (started, secondStart);
    EXPECT_GT (done, started);
    EXPECT_GT (opened, done) << "the reset comes before the library opens";
    // Cut to the second start, so that a language line from the first run cannot satisfy the
    // check.
    EXPECT_TRUE (log.substring (secondStart).contains ("Language | en")) << "the stored German went with the library";
    EXPECT_FALSE (user.data.getChildFile ("reset-pending").exists());
    quitNormally (*second);
}

TEST (Program, ASecondStartOnTheSameDataFolderGivesWay)
{
    tonvik::test::PrivateDisplay display;
    ASSERT_TRUE (display.ok());
    ProgramHome user;
    auto first = user.start (display);
    ASSERT_TRUE (tonvik::test::waitForLog (user.data, "Start | window", startTimeoutMs));

    auto second = user.start (display);
    // No signal is sent: the second process has to notice the running one and end on its own.
    ASSERT_TRUE (second->waitForExit (20000)) << "the second start must end by itself";
    EXPECT_EQ (second->exitCode(), 0);
    // The first and the last occurrence are at the same place only if the log was opened once.
    EXPECT_EQ (tonvik::test::logText (user.data).indexOf ("Start | log open"),
               tonvik::test::logText (user.data).lastIndexOf ("Start | log open"))
        << "the second start must not touch the log";
    EXPECT_TRUE (first->running());

    // Another user (another data folder) may run the program at the same time.
    ProgramHome other;
    auto third = other.start (display);
    EXPECT_TRUE (tonvik::test::waitForLog (other.data, "Start | window", startTimeoutMs));
    quitNormally (*third);
    quitNormally (*first);
}

TEST (Program, AnyFirstArgumentThatIsNoModeStartsTheWindow)
{
    tonvik::test::PrivateDisplay display;
    ASSERT_TRUE (display.ok());
    for (const auto& argument : std::vector<std::string> { "--VST3-KIND", "/home/user/Songs/Demo.als" })
    {
        // A new home for each argument, so that the wait cannot be met by the window line of the
        // previous round.
        ProgramHome user;
        auto program = user.start (display, { argument, "x" });
        EXPECT_TRUE (tonvik::test::waitForLog (user.data, "Start | window", startTimeoutMs)) << argument;
        quitNormally (*program);
        // Read after the exit, when nothing more can be written.
        EXPECT_EQ (program->standardOutput(), "") << argument;
    }
}
