#include "App/TonvikApplication.h"

#include "App/Settings/FactoryReset.h"
#include "App/Library/LibraryStartWait.h"
#include "App/QuitSignals.h"
#include "App/VisibleTextDump.h"
#include "Scan/Walk/ScanLeftBehind.h"
#include "UI/WindowNames.h"
#include "UI/XQueuedEventWake.h"

#include <cstdlib>

TonvikApplication::TonvikApplication (bool endsProcessAtShutdown) : endsProcess (endsProcessAtShutdown) {}

TonvikApplication::~TonvikApplication()
{
    window.reset();
    libraryStart.reset();
    startWait.reset();
    tonvikLibrary.reset();
    runMarker.reset();

    // The look-and-feel and the log are members and go after this; nothing may point at them.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    if (log != nullptr && juce::Logger::getCurrentLogger() == log.get())
        juce::Logger::setCurrentLogger (nullptr);
}

const juce::String TonvikApplication::getApplicationName()
{
    return "Tonvik";
}

const juce::String TonvikApplication::getApplicationVersion()
{
    return TONVIK_VERSION_TEXT;
}

bool TonvikApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void TonvikApplication::initialise (const juce::String&)
{
    log = std::make_unique<TonvikLog> (paths);
    juce::Logger::setCurrentLogger (log.get());
    juce::Logger::writeToLog ("Start | data folder " + paths.dataFolder.getFullPathName());

    // Before anything opens the data folder, so no thread can be using what the reset deletes.
    const auto resetProblem = FactoryReset::runPendingReset (paths.dataFolder);
    if (resetProblem.isNotEmpty())
        juce::Logger::writeToLog ("Factory reset | " + resetProblem);

    runMarker = std::make_unique<RunMarker> (paths.dataFolder);
    if (runMarker->lastRunUnclean())
        juce::Logger::writeToLog ("Start | last run did not end cleanly");

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    windowNames = std::make_unique<WindowNames>();
    queuedEventWake = std::make_unique<XQueuedEventWake>();
    QuitSignals::install ([this] { systemRequestedQuit(); });

    startMs = juce::Time::getMillisecondCounterHiRes();
    tonvikLibrary = std::make_unique<TonvikLibrary> (paths);
    startWait = std::make_unique<LibraryStartWait>();
    libraryStart = std::make_unique<LibraryStart> ([library = tonvikLibrary.get()] { return library->open(); },
                                                   [this] (const juce::String& error) { libraryOpened (error); },
                                                   waitWindowAfterSeconds, startWait.get());
    libraryStart->start();
}

void TonvikApplication::libraryOpened (const juce::String& error)
{
    const auto ms = juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - startMs));
    if (error.isNotEmpty())
        juce::Logger::writeToLog ("Database | not open | " + error + " | ms " + ms);
    else
        juce::Logger::writeToLog ("Database | open | " + tonvikLibrary->databaseFile().getFullPathName() + " | ms " + ms);

    if (quitWhenOpened)
    {
        quit();
        return;
    }

    const double windowStart = juce::Time::getMillisecondCounterHiRes();
    window = std::make_unique<MainWindow> (getApplicationName(), *tonvikLibrary, runMarker->lastRunUnclean());
    juce::Logger::writeToLog ("Start | window | ms "
                              + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - windowStart)));
    textDump = VisibleTextDump::fromEnvironment();
}

void TonvikApplication::systemRequestedQuit()
{
    if (libraryStart != nullptr && ! libraryStart->delivered())
    {
        quitWhenOpened = true;
        return;
    }

    leaveForQuit();
    if (! writesOutstanding())
    {
        quit();
        return;
    }

    quitWhenWritten = true;
    startTimer (quitPollMs);
}

void TonvikApplication::leaveForQuit()
{
    if (quitAskedMs > 0)
        return;
    quitAskedMs = juce::Time::getMillisecondCounterHiRes();
    juce::Logger::writeToLog ("Quit | asked");
    if (window != nullptr)
        window->leaveForQuit();
}

bool TonvikApplication::writesOutstanding() const
{
    auto* queue = tonvikLibrary != nullptr ? tonvikLibrary->writeQueue() : nullptr;
    return queue != nullptr && queue->hasOutstandingWrites();
}

void TonvikApplication::timerCallback()
{
    if (! quitWhenWritten)
        return;

    // A scan's last group may still be written; what is left then is written or rolled back
    // as the queue stops.
    if (! writesOutstanding() || juce::Time::getMillisecondCounterHiRes() - quitAskedMs >= quitWriteWaitMs)
    {
        stopTimer();
        quitWhenWritten = false;
        quit();
    }
}

void TonvikApplication::shutdown()
{
    stopTimer();
    QuitSignals::remove();
    textDump.reset();
    windowNames.reset();
    queuedEventWake.reset();

    // Taking apart the window's rows, pictures and snapshots of a whole library would only
    // keep the process alive: the program's own run leaves that to the end of the process.
    if (endsProcess)
    {
        if (window != nullptr)
            window->finishForQuit();
    }
    else
    {
        window.reset();
    }
    libraryStart.reset();
    startWait.reset();

    // A scan thread that did not stop may still post to the write queue and read its own
    // connection: the library must stay standing under it until the process is gone.
    if (endsProcess || scanLeftBehind())
        endProcess();

    tonvikLibrary.reset();
    runMarker.reset();

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Logger::setCurrentLogger (nullptr);
    log.reset();
}

void TonvikApplication::endProcess()
{
    // Stopping the queue writes what waits of the user's own data and refuses every later
    // post at once; the objects stay for threads that were only asked to stop.
    if (tonvikLibrary != nullptr)
        tonvikLibrary->close();

    runMarker.reset();
    if (scanLeftBehind())
        juce::Logger::writeToLog ("Quit | process ends with scan thread left behind");
    else if (quitAskedMs > 0)
        juce::Logger::writeToLog ("Quit | process ends | ms "
                                  + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - quitAskedMs)));
    else
        juce::Logger::writeToLog ("Quit | process ends");
    if (log != nullptr)
        log->endSession();
    std::_Exit (0);
}
