#pragma once

#include "App/MainWindow.h"
#include "App/RunMarker.h"
#include "Library/Places/LibraryStart.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikLog.h"
#include "Library/Places/TonvikPaths.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LibraryStartWait;
class VisibleTextDump;
class WindowNames;
class XQueuedEventWake;

/** The windowed program. It opens the log, carries out a pending factory reset, writes the
    run marker, installs the look-and-feel, opens the library on a thread of its own behind
    the wait window, and creates the main window when opening has finished (also when it
    failed: the window then says why).

    A quit waits while the library opens (then no window is ever made). Otherwise the close
    request hides the windows at once and asks every background job to stop, then waits
    while library writes are outstanding (polled every 25 ms, up to quitWriteWaitMs).
    Shutting down takes everything apart in a fixed order, and the run marker goes last so
    that only a complete shutdown counts as a clean end. The program's own run ends the
    process at shutdown once the threads that write have ended, the queue has written the
    user's data and the library is closed, without taking the window apart.
*/
class TonvikApplication final : public juce::JUCEApplication, private juce::Timer
{
public:
    /** How long opening the library may take before the wait window shows. */
    static constexpr double waitWindowAfterSeconds = 0.5;
    static constexpr int quitPollMs = 25;
    /** How long after the close request a quit waits for writes that are still outstanding;
        what waits then carries either the user's data, which the queue still writes when it
        stops, or data a new reading rebuilds. */
    static constexpr int quitWriteWaitMs = 500;

    /** endsProcess: shutdown ends the process (the program's own run); without it, as in the
        tests, it takes everything apart and returns. */
    explicit TonvikApplication (bool endsProcess = false);
    ~TonvikApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    /** The framework's answer: true, because the program keeps to one instance per data
        folder itself (InstanceLock, taken before the application starts). */
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    //==============================================================================
    const TonvikPaths& dataPaths() const noexcept { return paths; }
    TonvikLibrary* library() const noexcept { return tonvikLibrary.get(); }
    MainWindow* mainWindow() const noexcept { return window.get(); }

private:
    void timerCallback() override;
    void libraryOpened (const juce::String& error);
    /** The first close request: hides the windows and stops the background work. */
    void leaveForQuit();
    bool writesOutstanding() const;
    /** Writes what the queue holds of the user's data, closes the library, removes the run
        marker, ends the log's session and ends the process. */
    [[noreturn]] void endProcess();

    TonvikPaths paths;
    std::unique_ptr<TonvikLog> log;
    std::unique_ptr<RunMarker> runMarker;
    TonvikLookAndFeel lookAndFeel;
    std::unique_ptr<TonvikLibrary> tonvikLibrary;
    // Outlives the start, which tells it of a slow opening.
    std::unique_ptr<LibraryStartWait> startWait;
    std::unique_ptr<LibraryStart> libraryStart;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<VisibleTextDump> textDump;
    std::unique_ptr<WindowNames> windowNames;
    std::unique_ptr<XQueuedEventWake> queuedEventWake;
    const bool endsProcess;
    bool quitWhenOpened = false;
    bool quitWhenWritten = false;
    double startMs = 0;
    /** When the first close request came; 0 before. */
    double quitAskedMs = 0;

    JUCE_DECLARE_NON_COPYABLE (TonvikApplication)
};
