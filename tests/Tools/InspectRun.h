#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tonvik::test
{
/** Runs a built tool and gives its standard output and exit code: -1 when it did not start, 128 and the
    signal's number when a signal ended it. Its errors go to the test's own, so that a failed run says why,
    or to `errorFile` when one is named. */
inline std::pair<std::string, int> runTool (const juce::String& program, const juce::StringArray& arguments,
                                            const juce::File& errorFile = {})
{
    std::vector<std::string> words { program.toStdString() };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC) != 0)
        return { "", -1 };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const auto errorPath = errorFile.getFullPathName().toStdString();
    if (errorFile != juce::File())
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    const bool started = ::posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    ::close (ends[1]);

    std::string output;
    char buffer[4096];
    for (;;)
    {
        const auto count = ::read (ends[0], buffer, sizeof (buffer));
        if (count > 0)
            output.append (buffer, (size_t) count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    ::close (ends[0]);
    if (! started)
        return { "", -1 };

    int status = 0;
    while (::waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return { output, -1 };
    return { output, WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status) };
}

/** The items of a JSON array, or none: a tool that failed printed nothing, and the test must not crash on it. */
inline const juce::Array<juce::var>& arrayOf (const juce::var& value)
{
    static const juce::Array<juce::var> none;
    const auto* items = value.getArray();
    return items != nullptr ? *items : none;
}

/** Runs the built tonvik-inspect. */
inline std::pair<std::string, int> inspect (const juce::StringArray& arguments)
{
    return runTool (TONVIK_INSPECT, arguments);
}
} // namespace tonvik::test
