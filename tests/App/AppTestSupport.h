#pragma once

#include "Library/OpenLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::test
{
/** The built program. */
juce::File tonvikExecutable();

/** True when the process has ended and was reaped: not even a zombie of it is left. */
bool processGone (int pid);

/** A program started for a test, with its standard output in a file; killed and reaped when
    the object goes, if it still runs. */
class SpawnedProgram
{
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    /** arguments[0] is the program's path; environment holds variables to set or replace. */
    SpawnedProgram (const std::vector<std::string>& arguments, const Environment& environment = {});
    ~SpawnedProgram();

    bool started() const noexcept { return pid > 0; }
    int processId() const noexcept { return pid; }

    /** True once the program has ended, waiting up to the given time. */
    bool waitForExit (int timeoutMs);
    bool running();

    /** The exit code after a normal end, else -1. */
    int exitCode() const noexcept { return code; }
    /** The signal that ended it, else 0. */
    int signalNumber() const noexcept { return signalThatEnded; }

    void sendSignal (int signalNumber);

    std::string standardOutput() const;

private:
    int pid = -1;
    int code = -1;
    int signalThatEnded = 0;
    bool ended = false;
    juce::File outputFile;

    JUCE_DECLARE_NON_COPYABLE (SpawnedProgram)
};

/** An X display of its own (Xvfb, 1280 by 800 unless asked otherwise), so that screenshots
    show only what the test put there. */
class PrivateDisplay
{
public:
    explicit PrivateDisplay (juce::Point<int> size = { 1280, 800 });
    ~PrivateDisplay();

    bool ok() const noexcept { return name.isNotEmpty(); }
    /** ":N". */
    const juce::String& displayName() const noexcept { return name; }

    /** The whole screen, or an invalid image. */
    juce::Image screenshot (const juce::File& pngFile) const;
    /** Screenshots every 250 ms until `painted` accepts one or `timeoutMs` has passed; the last shot.
        A window is mapped before it has painted, so a single early shot can be all black. */
    juce::Image screenshotWhen (const juce::File& pngFile, const std::function<bool (const juce::Image&)>& painted,
                                int timeoutMs = 5000) const;

private:
    int serverPid = -1;
    juce::String name;
};

/** Writes a text file, making its folders first. */
bool put (const juce::File& file, const juce::String& text);

/** The program's log text in a data folder (empty when there is none). */
juce::String logText (const juce::File& dataFolder);

/** Waits until the log holds the text at least `times` times. */
bool waitForLog (const juce::File& dataFolder, const juce::String& text, int timeoutMs, int times = 1);

/** True when windows can be shown (a display is there); tests that need one skip otherwise. */
bool haveDisplay();
} // namespace tonvik::test

#define TONVIK_REQUIRE_DISPLAY()                                                                    \
    if (! ::tonvik::test::haveDisplay())                                                            \
        GTEST_SKIP() << "needs an X display (run the tests under xvfb-run)"
