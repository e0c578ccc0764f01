#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>

namespace tonvik::test
{
/** Runs a built tool and gives its standard output and exit code (-1 when it did not start). */
inline std::pair<std::string, int> runTool (const juce::String& program, const juce::StringArray& arguments)
{
    juce::StringArray command { program };
    command.addArray (arguments);
    juce::ChildProcess child;
    if (! child.start (command, juce::ChildProcess::wantStdOut))
        return { "", -1 };
    const auto output = child.readAllProcessOutput().toStdString();
    child.waitForProcessToFinish (30000);
    return { output, (int) child.getExitCode() };
}

/** Runs the built tonvik-inspect. */
inline std::pair<std::string, int> inspect (const juce::StringArray& arguments)
{
    return runTool (TONVIK_INSPECT, arguments);
}
} // namespace tonvik::test
