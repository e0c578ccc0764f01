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

    A quit waits while the library opens (then no window is ever made) and while library
    writes are outstanding (polled every 25 ms, without an upper bound); shutting down takes
    everything apart in a fixed order, and the run marker goes last so that only a complete
    shutdown counts as a clean end.
*/
class TonvikApplication final : public juce::JUCEApplication, private juce::Timer
{
public:
    /** How long opening the library may take before the wait window shows. */
    static constexpr double waitWindowAfterSeconds = 0.5;
    static constexpr int quitPollMs = 25;

    TonvikApplication();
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
    void quitAfterLeavingScanBehind();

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
    bool quitWhenOpened = false;
    bool quitWhenWritten = false;
    double startMs = 0;

    JUCE_DECLARE_NON_COPYABLE (TonvikApplication)
};
