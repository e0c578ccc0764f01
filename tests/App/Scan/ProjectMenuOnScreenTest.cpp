// The project menu of the running program, opened with a right click as a user opens it.

#include "App/AppTestSupport.h"
#include "App/Scan/ScanQueue.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tonvik::test
{
namespace
{
// Clicks through the XTest extension, loaded by ctypes, so that the test needs no tool
// beyond the interpreter.
constexpr const char* clickScript = R"py(
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = x11.XOpenDisplay(sys.argv[1].encode())
if not display:
    sys.exit(1)
x, y, button = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
xtst.XTestFakeMotionEvent(ctypes.c_void_p(display), -1, x, y, 0)
x11.XFlush(ctypes.c_void_p(display))
xtst.XTestFakeButtonEvent(ctypes.c_void_p(display), button, 1, 0)
xtst.XTestFakeButtonEvent(ctypes.c_void_p(display), button, 0, 30)
x11.XFlush(ctypes.c_void_p(display))
x11.XCloseDisplay(ctypes.c_void_p(display))
)py";

int changedPixels (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                ++changed;
    return changed;
}

/** Runs of pixel rows that hold bright text somewhere between x0 and x1: one per menu line. */
int textLines (const juce::Image& image, int x0, int x1, int y0, int y1)
{
    int lines = 0;
    bool inLine = false;
    for (int y = y0; y < y1; ++y)
    {
        bool bright = false;
        for (int x = x0; x < x1 && ! bright; ++x)
            bright = image.getPixelAt (x, y).getBrightness() > 0.5f;
        if (bright && ! inLine)
            ++lines;
        inLine = bright;
    }
    return lines;
}

TEST (ProjectMenuOnScreen, ARightClickOnATableRowOpensTheProjectMenu)
{
    PrivateDisplay display;
    ASSERT_TRUE (display.ok()) << "Xvfb did not start";

    juce::File dataHome, data;
    {
        OpenLibrary stored;
        const auto music = juce::File (freshFolder ("music").string());
        stored.storeProject (music.getChildFile ("Song.dawproject"), "dawproject");
        // Up to date, so that no library update opens its box over the window.
        stored.store (ScanQueue::libraryUpdatedKey, ScanQueue::calcStamp());
        stored.store (ScanQueue::foldersReadKey, ScanQueue::versionNumber());
        // Answered, so that no consent question covers the table.
        stored.store ("usage_consent", "denied");
        stored.store ("tour_seen", "1");
        ASSERT_TRUE (waitUntilWritten (stored.library));
        data = stored.paths.dataFolder;
        dataHome = data.getParentDirectory();
    }
    const auto home = juce::File (freshFolder ("user").string());
    const auto script = home.getChildFile ("click.py");
    ASSERT_TRUE (put (script, clickScript));

    SpawnedProgram program ({ tonvikExecutable().getFullPathName().toStdString() },
                            { { "HOME", home.getFullPathName().toStdString() },
                              { "XDG_DATA_HOME", dataHome.getFullPathName().toStdString() },
                              { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toStdString() },
                              { "DISPLAY", display.displayName().toStdString() },
                              { "LANG", "C.UTF-8" },
                              { "LC_ALL", "" } });
    ASSERT_TRUE (program.started());
    ASSERT_TRUE (waitForLog (data, "Start | window | ms ", 30000)) << logText (data);

    // The window is centred on the 1280 by 800 screen; its table's first row lies below the
    // top bar, the library bar and the table header.
    const auto shots = juce::File (freshFolder ("shot").string());
    const juce::Point<int> row { 700, 186 };
    const auto rowArea = juce::Rectangle<int> (row.x, row.y, 240, 200);
    const auto before = display.screenshotWhen (shots.getChildFile ("table.png"), [] (const juce::Image& image)
                                                { return image.getPixelAt (1100, 60).getBrightness() > 0.05f; });
    ASSERT_TRUE (before.isValid());
    pumpMessagesFor (500);
    const auto table = display.screenshot (shots.getChildFile ("table.png"));

    SpawnedProgram click ({ "/usr/bin/python3", script.getFullPathName().toStdString(), display.displayName().toStdString(),
                            std::to_string (row.x), std::to_string (row.y), "3" });
    ASSERT_TRUE (click.waitForExit (20000));
    ASSERT_EQ (click.exitCode(), 0);

    const auto menu = display.screenshotWhen (shots.getChildFile ("menu.png"), [&] (const juce::Image& image)
                                              { return changedPixels (table, image, rowArea) > 5000; });
    ASSERT_TRUE (menu.isValid());
    EXPECT_GT (changedPixels (table, menu, rowArea), 5000) << "no menu over the row; saved as "
                                                             << shots.getChildFile ("menu.png").getFullPathName();

    // One project whose file is there, no chosen master, not under a folder: eleven items
    // below the point, from "Open" to "Remove from library".
    EXPECT_EQ (textLines (menu, row.x + 10, row.x + 190, row.y + 6, row.y + 300), 11)
        << "saved as " << shots.getChildFile ("menu.png").getFullPathName();

    program.sendSignal (SIGTERM);
    EXPECT_TRUE (program.waitForExit (20000));
}
} // namespace
} // namespace tonvik::test
