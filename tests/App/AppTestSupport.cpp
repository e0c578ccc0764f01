/*
 * Starts programs and private X servers as child processes for the app tests, and reads their
 * output, log and screen. Both kinds of child go through posix_spawnp with argument arrays that
 * borrow from local strings, and their destructors end and reap them. A screenshot is itself a
 * short-lived child that writes a PNG file. Waiting is done by polling against a millisecond
 * deadline, and mostly a timeout comes back as a plain result that the caller has to check.
 */
#include "AppTestSupport.h"

#include "Library/Places/TonvikLibrary.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"
#include "UI/X11AtomGuard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A bare X server lacks the window-manager atoms that the framework sets on every window.
static const bool windowSystemReady = (ensureWindowManagerAtoms(), true);

namespace tonvik::test
{
juce::File tonvikExecutable()
{
    return juce::File (TONVIK_EXECUTABLE);
}

namespace
{
// Goes through a map so that a change replaces the inherited variable instead of adding a second
// entry of the same name. Changes can add or override but not remove: an empty value gives
// "NAME=".
std::vector<std::string> mergedEnvironment (const SpawnedProgram::Environment& changes)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        // Splits at the first equals sign, so "A=b=c" becomes the name A with the value "b=c".
        const auto equals = text.find ('=');
        if (equals != std::string::npos)
            variables[text.substr (0, equals)] = text.substr (equals + 1);
    }
    for (const auto& [name, value] : changes)
        variables[name] = value;

    std::vector<std::string> merged;
    for (const auto& [name, value] : variables)
        merged.push_back (name + "=" + value);
    return merged;
}

// The pointers borrow from the given strings, which must outlive the result and stay unchanged
// while it is in use. The closing null is the end mark that argv and envp need.
std::vector<char*> pointersTo (std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back (text.data());
    pointers.push_back (nullptr);
    return pointers;
}
} // namespace

// The arguments start with the program itself. They are copied because argv takes writable
// pointers. The child reads an empty input, its standard output goes to a file in a fresh folder,
// and its error output is dropped.
SpawnedProgram::SpawnedProgram (const std::vector<std::string>& arguments, const Environment& environment)
    : outputFile (juce::File (freshFolder ("program").string()).getChildFile ("stdout.txt"))
{
    auto args = arguments;
    auto env = mergedEnvironment (environment);
    auto argv = pointersTo (args);
    auto envp = pointersTo (env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, outputFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    pid_t child = -1;
    if (posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        pid = child;
    posix_spawn_file_actions_destroy (&actions);
}

// Signal 0 checks for the process without touching it. Failure with EPERM means that it exists, so
// just ESRCH counts as gone; an ended child that nobody has reaped yet still exists. Zero and
// negative numbers are ruled out because kill takes them as process groups.
bool processGone (int pid)
{
    return pid > 0 && ::kill (pid, 0) != 0 && errno == ESRCH;
}

SpawnedProgram::~SpawnedProgram()
{
    if (started() && ! ended)
    {
        ::kill (pid, SIGKILL);
        // SIGKILL does not remove the process entry; this wait reaps it, for at most ten seconds.
        waitForExit (10000);
    }
}

bool SpawnedProgram::running()
{
    return ! waitForExit (0);
}

// Reaps the child when it has ended and keeps its exit code or the signal that ended it. The
// deadline is tested after waitpid, so a timeout of 0, or a negative one, still looks once.
bool SpawnedProgram::waitForExit (int timeoutMs)
{
    // Once reaped, the process number can be given to another process, so it is not asked about
    // again.
    if (! started() || ended)
        return ended;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        int status = 0;
        const auto done = ::waitpid (pid, &status, WNOHANG);
        if (done == pid)
        {
            ended = true;
            if (WIFEXITED (status))
                code = WEXITSTATUS (status);
            else if (WIFSIGNALED (status))
                signalThatEnded = WTERMSIG (status);
            return true;
        }
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (5);
    }
}

void SpawnedProgram::sendSignal (int signalNumber)
{
    if (started() && ! ended)
        ::kill (pid, signalNumber);
}

std::string SpawnedProgram::standardOutput() const
{
    return outputFile.loadFileAsString().toStdString();
}

//==============================================================================
PrivateDisplay::PrivateDisplay (juce::Point<int> size)
{
    // Xvfb picks a free display number itself and writes it to the descriptor we give.
    int ends[2];
    // With O_CLOEXEC the child inherits neither end under its own number; the dup2 below gives it
    // the writing end as 63, without that flag.
    if (::pipe2 (ends, O_CLOEXEC) != 0)
        return;

    constexpr int childEnd = 63;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, ends[1], childEnd);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto screen = std::to_string (size.x) + "x" + std::to_string (size.y) + "x24";
    std::vector<std::string> args { "Xvfb", "-displayfd", std::to_string (childEnd), "-screen", "0", screen,
                                    "-nolisten", "tcp", "-noreset" };
    auto argv = pointersTo (args);
    pid_t child = -1;
    const bool spawned = posix_spawnp (&child, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    ::close (ends[1]);

    if (! spawned)
    {
        ::close (ends[0]);
        return;
    }

    // Collects the digits up to the line break: "99" and a newline give the name ":99". The
    // parent's copy of the writing end is closed by now, so a server that dies early ends the loop
    // through a read of 0 bytes instead of using up the 15 seconds.
    std::string number;
    const auto end = juce::Time::getMillisecondCounter() + 15000;
    while (juce::Time::getMillisecondCounter() < end)
    {
        pollfd entry { ends[0], POLLIN, 0 };
        if (::poll (&entry, 1, 100) <= 0)
            continue;
        char c = 0;
        if (::read (ends[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close (ends[0]);

    // Kept even when no number came, so that the destructor still ends the server; the name then
    // stays as it was.
    serverPid = child;
    if (! number.empty())
        name = ":" + juce::String (number);
}

// SIGTERM lets Xvfb remove its lock file and socket. The wait has no time limit.
PrivateDisplay::~PrivateDisplay()
{
    if (serverPid > 0)
    {
        ::kill (serverPid, SIGTERM);
        int status = 0;
        ::waitpid (serverPid, &status, 0);
    }
}

// Gives an invalid image when the import program fails or takes over 20 seconds; in that case its
// destructor kills it.
juce::Image PrivateDisplay::screenshot (const juce::File& pngFile) const
{
    SpawnedProgram import ({ "/usr/bin/import", "-display", name.toStdString(), "-window", "root",
                             pngFile.getFullPathName().toStdString() });
    if (! import.waitForExit (20000) || import.exitCode() != 0)
        return {};
    return juce::ImageFileFormat::loadFrom (pngFile);
}

// Takes at least one shot. After the timeout the last one comes back even if it is invalid or not
// yet painted, so callers must check it. A slow shot can carry the call past timeoutMs.
juce::Image PrivateDisplay::screenshotWhen (const juce::File& pngFile, const std::function<bool (const juce::Image&)>& painted,
                                            int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        auto shot = screenshot (pngFile);
        if ((shot.isValid() && painted (shot)) || juce::Time::getMillisecondCounter() >= end)
            return shot;
        juce::Thread::sleep (250);
    }
}

//==============================================================================
bool put (const juce::File& file, const juce::String& text)
{
    // Writes UTF-8 without a byte order mark; a folder that already exists counts as success.
    return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithText (text, false, false, "\n");
}

juce::String logText (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("logs/tonvik.log").loadFileAsString();
}

// Counts over the whole log on each look, so lines from before the call count too; to wait for a
// repeat, pass a higher number of times.
bool waitForLog (const juce::File& dataFolder, const juce::String& text, int timeoutMs, int times)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        const auto log = logText (dataFolder);
        int found = 0;
        // Moves on by one character, so overlapping finds count: "aa" is found twice in "aaa".
        for (int at = log.indexOf (text); at >= 0; at = log.indexOf (at + 1, text))
            ++found;
        if (found >= times)
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (10);
    }
}

bool haveDisplay()
{
    // A set DISPLAY can still name a server that does not answer, so the Desktop is asked as well.
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
           && ! juce::Desktop::getInstance().isHeadless();
}
} // namespace tonvik::test
