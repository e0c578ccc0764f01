/*
 * Checks the main window in two suites: the rules suite calls static functions with plain numbers
 * and needs no display, while the other builds real windows over a library opened for the test.
 * Settings reach a window only through its library, so a value has to be stored before the
 * constructor runs. In the other direction, a test lets pending writes finish before reading the
 * config back. The global scale, the language and the working directory belong to the whole
 * process, so tests that change them put them back. Log captures are created ahead of the window
 * because some of the expected lines come from its constructor.
 */
#include "AppTestSupport.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "App/MainWindow.h"
#include "App/TonvikLocalisation.h"
#include "App/TopBar/TopBarFeature.h"
#include "UI/Library/LibraryWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>

namespace
{
// The global scale outlives a window, so a test that changes it would hand its scale to the next
// one. A destructor also runs when an ASSERT leaves the test early. Declare the guard before the
// window, so that the window is destroyed first.
struct ScaleGuard
{
    ~ScaleGuard() { juce::Desktop::getInstance().setGlobalScaleFactor (1.0); }
};

double globalScale()
{
    return juce::Desktop::getInstance().getGlobalScaleFactor();
}

// The limit for the display the window is on, computed the way the window must.
double screenLimit (const juce::Component& window)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    if (display == nullptr)
        return MainWindow::maximumScale;
    // 100.0 is far above anything permitted, so what comes back is the limit itself. userArea is
    // in logical pixels at the current scale, which is why that scale is passed along: 640 wide at
    // 2.0 and 1280 wide at 1.0 describe the same screen.
    return MainWindow::limitedScale (100.0, globalScale(), display->userArea);
}

// The default size as the window must take it on the display it opens on.
juce::Rectangle<int> defaultSizeOn (const juce::Component& window)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    if (display == nullptr)
        return { MainWindow::defaultWidth(), MainWindow::defaultHeight };
    // The inner max keeps the minimum size on a display smaller than that, and the outer min keeps
    // the default on a larger one. Between the two the window takes the display's own width or
    // height.
    return { std::min (MainWindow::defaultWidth(), std::max (MainWindow::minimumWidth, display->userArea.getWidth())),
             std::min (MainWindow::defaultHeight, std::max (MainWindow::minimumHeight, display->userArea.getHeight())) };
}

/** The window's _NET_WM_NAME as another client reads it; empty when unset. */
std::string windowManagerName (void* nativeWindow)
{
    // Xlib is loaded at run time, so the test needs neither its headers nor a link against it. The
    // function types below are therefore written by hand, with the display as void* and windows
    // and atoms as unsigned long; they must match Xlib's real signatures, because no compiler
    // checks the casts.
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return {};
    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using GetProperty = int (*) (void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*, int*,
                                 unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*) (void*);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetProperty> (dlsym (x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free> (dlsym (x11, "XFree"));
    // A connection of its own, opened on the display named by the environment, so the name comes
    // from the X server and not from what JUCE remembers.
    void* display = openDisplay (nullptr);
    if (display == nullptr)
        return {};
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    std::string name;
    // Zero is Xlib's AnyPropertyType: the property is returned whatever its type, so the text type
    // does not have to be interned and matched.
    constexpr unsigned long anyType = 0;
    // A result of 0 is Xlib's Success. The length 1024 counts 32-bit units, so up to 4096 bytes
    // are read, and the 0 after it leaves the property on the window. Success alone does not prove
    // that there is a value, hence the check on data.
    if (getProperty (display, static_cast<unsigned long> (reinterpret_cast<std::uintptr_t> (nativeWindow)),
                     internAtom (display, "_NET_WM_NAME", 0), 0, 1024, 0, anyType, &type, &format, &items, &after, &data) == 0
        && data != nullptr)
    {
        // items counts units of the returned format, which for 8-bit text are bytes. The copy has
        // to be made before release, since Xlib owns the buffer until then.
        name.assign (reinterpret_cast<const char*> (data), items);
        release (data);
    }
    closeDisplay (display);
    return name;
}

// commandModifier is Ctrl on Linux and Windows. The character serves as both key code and typed
// text, so the press looks like a real one whichever of them the window compares.
juce::KeyPress ctrl (juce::juce_wchar character)
{
    return juce::KeyPress ((int) character, juce::ModifierKeys::commandModifier, character);
}
} // namespace

TEST (MainWindowRules, ScaleIsClampedAndLimitedByTheScreen)
{
    const juce::Rectangle<int> small { 0, 0, 1280, 775 };
    struct Case
    {
        double requested, current;
        // In logical pixels at the current scale; empty means that no display is known, and then
        // only the fixed range from 0.5 to 3.0 applies.
        std::optional<juce::Rectangle<int>> usable;
        double expected;
    };
    // The usable size is first multiplied by the current scale, then divided by 640 and 400. In
    // the second row 387 * 2.0 / 400 gives 1.935, which is below 640 * 2.0 / 640 = 2.0 and so
    // wins. In the last row 300 / 640 is about 0.47, and the lower bound lifts it to 0.5.
    const Case cases[] = {
        { 2.0, 1.0, small, 1.9375 },          // the smaller of 1280 / 640 and 775 / 400
        { 3.0, 2.0, juce::Rectangle<int> (0, 0, 640, 387), 1.935 }, // logical pixels at the current scale
        { 1.25, 1.0, small, 1.25 },
        { 7.0, 1.0, std::nullopt, 3.0 },
        { 3.0, 1.0, juce::Rectangle<int> (0, 0, 5000, 5000), 3.0 },
        { 0.3, 1.0, small, 0.5 },
        { 1.0, 2.0, juce::Rectangle<int> (0, 0, 640, 387), 1.0 }, // 387 logical pixels at 2.0 allow 1.935
        { 1.0, 1.0, juce::Rectangle<int> (0, 0, 300, 200), 0.5 },   // never below 0.5, even on a tiny screen
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (MainWindow::limitedScale (c.requested, c.current, c.usable), c.expected)
            << c.requested << " at " << c.current;
}

TEST (MainWindowRules, ScaleStepsAndStoredScaleTexts)
{
    struct Step
    {
        double current;
        int direction;
        // Empty when there is no step left in that direction.
        std::optional<double> next;
    };
    // A scale between two steps goes to its neighbour on the requested side: 1.1 becomes 1.25
    // going up and 1.0 going down. Values already outside the range, such as 3.5 and 0.4, are not
    // pulled back in when the direction leads further out.
    const Step steps[] = {
        { 1.5, 1, 2.0 },  { 1.0, 1, 1.25 }, { 1.1, 1, 1.25 }, { 1.1, -1, 1.0 },      { 0.75, -1, 0.5 },
        { 3.0, 1, {} },   { 3.5, 1, {} },   { 0.5, -1, {} },  { 0.4, -1, {} },       { 1.9375, 1, 2.0 },
        { 1.0 + 1e-17, 1, 1.25 },
    };
    for (const auto& s : steps)
        EXPECT_EQ (MainWindow::nextScaleStep (s.current, s.direction), s.next) << s.current << " " << s.direction;

    struct Stored
    {
        const char* text;
        std::optional<double> scale;
    };
    // A well-formed number outside the range is clamped, so "7" gives 3.0. A text that is not
    // entirely a plain number gives nothing: "1,5" must not be read as 1, and a sign or a leading
    // space is refused too.
    const Stored stored[] = { { "1.25", 1.25 }, { "7", 3.0 }, { "0.1", 0.5 }, { "1,5", {} }, { "-1", {} },
                              { "abc", {} },    { "", {} },   { " 1.5", {} }, { "2.00", 2.0 } };
    for (const auto& s : stored)
        EXPECT_EQ (MainWindow::storedScale (s.text), s.scale) << "\"" << s.text << "\"";
}

TEST (MainWindowRules, TheChooserHandsOnOnlyFolders)
{
    const auto base = juce::File (tonvik::test::freshFolder ("chosen").string());
    const auto first = base.getChildFile ("Songs 2019");
    // A directory whose name looks like a file's. It has to be kept, so the decision must rest on
    // what is on disk and not on the extension.
    const auto bundle = base.getChildFile ("Demo.logicx");
    const auto file = base.getChildFile ("notes.txt");
    first.createDirectory();
    bundle.createDirectory();
    file.replaceWithText ("x");
    // The plain file and the path that does not exist are dropped, and the rest keep their order.
    EXPECT_EQ (MainWindow::foldersToAdd ({ first, file, bundle, base.getChildFile ("gone") }),
               juce::Array<juce::File> ({ first, bundle }));
}

TEST (MainWindow, OpensCentredAtItsDefaultSizeWithItsLimitsAndFourViews)
{
    TONVIK_REQUIRE_DISPLAY();
    tonvik::test::OpenLibrary lib;
    tonvik::test::LogCapture log;
    MainWindow window ("Tonvik", lib.library, false);

    EXPECT_EQ (window.getName(), "Tonvik");
    EXPECT_EQ (MainWindow::defaultWidth(), LibraryWidths::full()) << "every column of the library shows";
    EXPECT_EQ (window.getWidth(), defaultSizeOn (window).getWidth());
    EXPECT_EQ (window.getHeight(), defaultSizeOn (window).getHeight());
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_TRUE (window.isResizable());
    EXPECT_EQ (window.getBackgroundColour(), juce::Colour (0xFF17191C));
    const auto* limits = window.getConstrainer();
    ASSERT_NE (limits, nullptr);
    // These are the numbers by which the scale limit divides the screen, so a window at its
    // minimum size still fits at the largest scale allowed, unless the 0.5 floor applies.
    EXPECT_EQ (limits->getMinimumWidth(), 640);
    EXPECT_EQ (limits->getMinimumHeight(), 400);
    EXPECT_EQ (limits->getMaximumWidth(), 10000);
    EXPECT_EQ (limits->getMaximumHeight(), 10000);

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    ASSERT_NE (display, nullptr);
    // One pixel of tolerance, because halving an odd size rounds.
    EXPECT_NEAR (window.getBounds().getCentreX(), display->userArea.getCentreX(), 1);
    EXPECT_NEAR (window.getBounds().getCentreY(), display->userArea.getCentreY(), 1);

    auto* content = window.content();
    ASSERT_NE (content, nullptr);
    auto& tabs = content->tabBar();
    juce::StringArray shownNames;
    for (const int index : tabs.shownOrder())
        shownNames.add (tabs.getTabComponent (index)->getName());
    EXPECT_EQ (shownNames, juce::StringArray ({ "Project library", "Plugins", "Filter studio", "Music DNA" }));
    EXPECT_EQ (tabs.getTitle(), "Main views");
    EXPECT_EQ (content->shownTab(), 0);
    // View 0 is already showing, so starting with 3 makes each selection a real change, and the
    // round ends back at 0. The inner loop looks at every view, which also catches an old one left
    // visible.
    for (const int index : { 3, 1, 2, 0 })
    {
        tabs.setSelectedTab (index);
        EXPECT_EQ (content->shownTab(), index);
        for (int view = 0; view < MainContent::viewCount; ++view)
            EXPECT_EQ (content->mainView (view).isVisible(), view == index) << "tab " << index;
    }

    EXPECT_TRUE (log.contains ("Language | en"));
    EXPECT_DOUBLE_EQ (content->topBarForTest().shownScale(), globalScale());
}

TEST (MainWindow, TheWindowManagerReadsItsTitleAndTheFolderChooserStartsAtHome)
{
    TONVIK_REQUIRE_DISPLAY();
    tonvik::test::OpenLibrary lib;
    // Puts the working directory back even when an ASSERT or the skip below leaves the test early.
    // It reads the directory as it is constructed, so it must come before the change.
    struct BackToStart
    {
        juce::File startedIn = juce::File::getCurrentWorkingDirectory();
        ~BackToStart() { startedIn.setAsCurrentWorkingDirectory(); }
    } backToStart;
    // Moves away from the home folder, so a chooser that merely opened in the working directory
    // would fail the check on its root.
    juce::File (tonvik::test::freshFolder ("started here").string()).setAsCurrentWorkingDirectory();
    {
        MainWindow window ("Tonvik", lib.library, false);
        ASSERT_NE (window.getPeer(), nullptr);
        EXPECT_EQ (windowManagerName (window.getPeer()->getNativeHandle()), "Tonvik");

        window.chooseFolder();
        // JUCE's own dialog is a modal component and can be inspected. A chooser drawn by the
        // system is not one, so there is nothing to examine and the test is skipped.
        auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
        if (box == nullptr)
            GTEST_SKIP() << "the system's own chooser opened";
        const juce::FileBrowserComponent* browser = nullptr;
        // The browser sits two levels down, inside a child of the dialog, so the dialog's direct
        // children are not enough.
        for (auto* child : box->getChildren())
            for (auto* inner : child->getChildren())
                if (auto* found = dynamic_cast<const juce::FileBrowserComponent*> (inner))
                    browser = found;
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), juce::File::getSpecialLocation (juce::File::userHomeDirectory));
        // Closes the dialog with 0, the result for nothing chosen, while the window still exists.
        box->exitModalState (0);
    }
}

TEST (MainWindow, StoredLanguageIsAppliedBeforeTheContentIsBuilt)
{
    TONVIK_REQUIRE_DISPLAY();
    tonvik::test::OpenLibrary lib;
    lib.store ("language", "fr");
    tonvik::test::LogCapture log;
    {
        MainWindow window ("Tonvik", lib.library, false);
        EXPECT_TRUE (log.contains ("Language | fr"));
        // A tab gets its name when the content is built, so a French name shows that the language
        // was in place by then.
        EXPECT_EQ (window.content()->tabBar().getTabComponent (0)->getName(), juce::String::fromUTF8 ("Bibliothèque de projets"));
    }
    // The language is shared by the whole process. The checks above are EXPECTs, which carry on
    // after a failure, so this line is still reached; an ASSERT there could leave later tests in
    // French.
    TonvikLocalisation::useEnglish();
}

TEST (MainWindow, StoredScaleIsAppliedAtStartAndBadTextsAreIgnored)
{
    TONVIK_REQUIRE_DISPLAY();
    ScaleGuard guard;
    tonvik::test::OpenLibrary lib;
    for (const char* ignored : { "1,5", "-1", "abc" })
    {
        // Starts each round from 1.0, so that a scale set by an earlier text cannot pass for the
        // result of this one.
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0);
        lib.store ("ui_scale", ignored);
        MainWindow window ("Tonvik", lib.library, false);
        EXPECT_DOUBLE_EQ (globalScale(), 1.0) << ignored;
    }

    lib.store ("ui_scale", "1.25");
    {
        MainWindow window ("Tonvik", lib.library, false);
        EXPECT_DOUBLE_EQ (globalScale(), 1.25);
        EXPECT_DOUBLE_EQ (window.content()->topBarForTest().shownScale(), 1.25);
    }
    ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
    EXPECT_EQ (lib.config.readText ("ui_scale"), "1.25") << "nothing is stored back while the window is built";

    juce::Desktop::getInstance().setGlobalScaleFactor (1.0);
    lib.store ("ui_scale", "7");
    tonvik::test::LogCapture log;
    MainWindow window ("Tonvik", lib.library, false);
    // The stored 7 is first clamped to 3.0 and then lowered to what the screen holds. The limit
    // depends on the display the window is on, so it can be worked out only once the window
    // exists.
    const double limit = juce::jmin (3.0, screenLimit (window));
    EXPECT_NEAR (globalScale(), limit, 1e-9);
    EXPECT_LE (window.getWidth() * globalScale(), 1280 + 1e-6) << "the window fits its screen";
    // The line is expected only if the screen lowered the scale. With a limit of 1.9375 it reads
    // "1.94 instead of 3.00", while a screen with room for 3.0 gives no reason for it.
    if (limit < 3.0)
    {
        EXPECT_TRUE (log.contains ("UI scale | " + juce::String (limit, 2) + " instead of 3.00, screen limit"))
            << log.lines().joinIntoString ("\n");
    }
}

TEST (MainWindow, ScaleKeysStepTheScaleAndStoreIt)
{
    TONVIK_REQUIRE_DISPLAY();
    ScaleGuard guard;
    tonvik::test::OpenLibrary lib;
    tonvik::test::LogCapture log;
    MainWindow window ("Tonvik", lib.library, false);

    // keyPressed is called directly, so the test does not depend on keyboard focus. Both '=' and
    // '+' step up. The display must have room for 1.5, which takes 960 by 600 pixels at scale 1.0.
    EXPECT_TRUE (window.keyPressed (ctrl ('=')));
    EXPECT_DOUBLE_EQ (globalScale(), 1.25);
    EXPECT_TRUE (window.keyPressed (ctrl ('+')));
    EXPECT_DOUBLE_EQ (globalScale(), 1.5);
    EXPECT_TRUE (window.keyPressed (ctrl ('-')));
    EXPECT_DOUBLE_EQ (globalScale(), 1.25);
    EXPECT_TRUE (log.contains ("UI scale | 1.25"));
    ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
    EXPECT_EQ (lib.config.readText ("ui_scale"), "1.25");
    EXPECT_DOUBLE_EQ (window.content()->topBarForTest().shownScale(), 1.25);

    EXPECT_TRUE (window.keyPressed (ctrl ('0')));
    EXPECT_DOUBLE_EQ (globalScale(), 1.0);
    // Counted after the first Ctrl+0, since going from 1.25 to 1.0 is a change and may be logged.
    const int linesAtOne = log.count ("UI scale | ");
    EXPECT_TRUE (window.keyPressed (ctrl ('0')));
    EXPECT_EQ (log.count ("UI scale | "), linesAtOne) << "an unchanged scale is not logged";
    ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
    EXPECT_EQ (lib.config.readText ("ui_scale"), "1.00") << "but it is stored";

    // Set behind the window's back, so the key has to start from the desktop's present scale. A
    // window that relied on its earlier 1.0 would step down to 0.75. The key still counts as
    // handled though nothing changes.
    juce::Desktop::getInstance().setGlobalScaleFactor (0.5);
    EXPECT_TRUE (window.keyPressed (ctrl ('-')));
    EXPECT_DOUBLE_EQ (globalScale(), 0.5) << "nothing below the smallest step";

    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('=', {}, '='))) << "without Ctrl the key is not ours";
    EXPECT_FALSE (window.keyPressed (ctrl ('x')));
}

TEST (MainWindow, WindowStateIsStoredOnceMovesHaveSettled)
{
    TONVIK_REQUIRE_DISPLAY();
    tonvik::test::OpenLibrary lib;
    MainWindow window ("Tonvik", lib.library, false);
    tonvik::test::pumpMessagesFor (50);
    ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
    EXPECT_EQ (lib.config.readText ("window_state"), "") << "opening the window stores nothing";

    // A loaded machine can stretch a short pump past the settling delay; only a run whose changes
    // really came closer together than that can show that nothing was stored while moving.
    double longestGap = 0.0;
    auto lastChange = juce::Time::getMillisecondCounterHiRes();
    // Called right after each change to keep the longest pause between two of them.
    const auto changed = [&]
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longestGap = std::max (longestGap, now - lastChange);
        lastChange = now;
    };
    // Every move must start the delay afresh. The pauses add up to at least 660 ms by the read
    // below, but no single one is meant to exceed about 300 ms, so a delay counted from the first
    // move could show up as an early store.
    for (int step = 0; step < 6; ++step)
    {
        window.setTopLeftPosition (100 + step * 10, 80);
        changed();
        tonvik::test::pumpMessagesFor (60);
    }
    window.setSize (900, 600);
    changed();
    tonvik::test::pumpMessagesFor (300);
    const auto stored = lib.config.readText ("window_state");
    // Taken after the read, so that the last gap covers the whole time in which a write could have
    // become visible to it.
    longestGap = std::max (longestGap, juce::Time::getMillisecondCounterHiRes() - lastChange);
    if (longestGap < MainWindow::stateDelayMs)
    {
        EXPECT_EQ (stored, "") << "still moving";
    }

    // The settling timer's callback can come late on a loaded machine: give it a few more turns.
    juce::String settled;
    // Waits up to 400 + 9 * 500 = 4900 ms in total, but stops as soon as the stored text matches
    // the window.
    for (int turn = 0; turn < 10; ++turn)
    {
        tonvik::test::pumpMessagesFor (turn == 0 ? 400 : 500);
        ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
        settled = lib.config.readText ("window_state");
        if (settled == window.getWindowStateAsString())
            break;
    }
    EXPECT_EQ (settled, window.getWindowStateAsString());

    MainWindow again ("Tonvik", lib.library, false);
    EXPECT_EQ (again.getBounds(), window.getBounds()) << "restored from " << settled;
}

TEST (MainWindow, AnUnreadableWindowStateGivesTheDefaultSizeAndALogLine)
{
    TONVIK_REQUIRE_DISPLAY();
    tonvik::test::OpenLibrary lib;
    lib.store ("window_state", "not a window state");
    tonvik::test::LogCapture log;
    MainWindow window ("Tonvik", lib.library, false);
    // Only the size is compared: the window's position is dropped, and defaultSizeOn gives a
    // rectangle at the origin.
    EXPECT_EQ (window.getBounds().withZeroOrigin(), defaultSizeOn (window));
    EXPECT_TRUE (log.contains ("Window | saved state not readable, default size used"));
}

TEST (MainWindowRules, ATitleBarOffEveryDisplayIsMovedBack)
{
    const juce::Rectangle<int> main { 0, 0, 1600, 1000 }, right { 1600, 0, 1280, 800 };
    struct Case
    {
        const char* what;
        juce::Rectangle<int> bounds;
        juce::Array<juce::Rectangle<int>> areas;
        juce::Rectangle<int> expected;
    };
    // The bounds leave out the title bar, which takes the 24 pixels above them, so the smallest y
    // on the main display is 24. At x = -850 only 50 pixels of the bar show and the window moves
    // to 0, while the 120 left at -780 are enough. Below the second display y becomes 800 - 500 =
    // 300. An oversized window shrinks to the area less its bar, 1000 - 24 = 976 high.
    const Case cases[] = {
        { "on screen", { 100, 100, 900, 600 }, { main }, { 100, 100, 900, 600 } },
        { "bar just fits below the top", { 100, 24, 900, 600 }, { main }, { 100, 24, 900, 600 } },
        { "bar one pixel above the top", { 100, 23, 900, 600 }, { main }, { 100, 24, 900, 600 } },
        { "bar above the top, body on screen", { 300, -200, 900, 600 }, { main }, { 300, 24, 900, 600 } },
        { "too little of the bar on the left", { -850, 100, 900, 600 }, { main }, { 0, 100, 900, 600 } },
        { "enough of the bar on the left", { -780, 100, 900, 600 }, { main }, { -780, 100, 900, 600 } },
        { "on the second display", { 1700, 100, 900, 600 }, { main, right }, { 1700, 100, 900, 600 } },
        { "below the second display", { 2000, 900, 700, 500 }, { main, right }, { 2000, 300, 700, 500 } },
        { "larger than the display", { -40, -50, 3000, 2000 }, { main }, { 0, 24, 1600, 976 } },
        { "a narrow window needs only its own width", { 1500, 100, 100, 300 }, { main }, { 1500, 100, 100, 300 } },
        { "no display known", { 100, -500, 900, 600 }, {}, { 100, -500, 900, 600 } },
        { "empty areas are no displays", { 100, -500, 900, 600 }, { juce::Rectangle<int>() }, { 100, -500, 900, 600 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MainWindow::withTitleBarOnScreen (c.bounds, 24, c.areas), c.expected) << c.what;
}

TEST (MainWindow, ARestoredWindowWhoseTitleBarIsOffScreenIsMovedBack)
{
    TONVIK_REQUIRE_DISPLAY();
    tonvik::test::OpenLibrary lib;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;
    // The body still shows, so only the title bar is out of reach.
    lib.store ("window_state", juce::String (area.getX() + 40) + " " + juce::String (area.getY() - 150) + " 800 500");
    tonvik::test::LogCapture log;
    MainWindow window ("Tonvik", lib.library, false);

    // The size has to survive, since only the position was wrong. This needs a display with room
    // for 800 by 500 plus the title bar; on a smaller one the window would be shrunk as well.
    EXPECT_EQ (window.getWidth(), 800);
    EXPECT_EQ (window.getHeight(), 500);
    EXPECT_GE (window.getY(), area.getY() + MainWindow::assumedTitleHeight);
    EXPECT_TRUE (area.contains (window.getBounds()));
    EXPECT_TRUE (log.contains ("Window | saved position off screen, moved back"));
}
