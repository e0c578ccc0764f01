#pragma once

#include <juce_core/juce_core.h>

/** The program under test and an X display of its own, for the benchmarks that start the
    window. */
namespace benchProgram
{
/** TONVIK_EXECUTABLE when set, else the program built beside the benchmarks. */
inline juce::File tonvikProgram()
{
    const auto given = juce::SystemStats::getEnvironmentVariable ("TONVIK_EXECUTABLE", {});
    if (given.isNotEmpty())
        return juce::File (given);
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getSiblingFile ("Source")
        .getChildFile ("Tonvik");
}

/** An Xvfb server of the given screen ("1280x800x24"); Xvfb chooses a free display itself and
    names it on its standard output. `name` is empty when it did not start. */
struct XvfbDisplay
{
    explicit XvfbDisplay (const juce::String& screen)
    {
        if (server.start ("Xvfb -displayfd 1 -screen 0 " + screen + " -nolisten tcp -noreset", juce::ChildProcess::wantStdOut))
        {
            char c = 0;
            while (server.readProcessOutput (&c, 1) == 1 && c != '\n')
                name << c;
        }
        if (name.isNotEmpty())
            name = ":" + name;
    }
    ~XvfbDisplay() { server.kill(); }
    XvfbDisplay (const XvfbDisplay&) = delete;
    XvfbDisplay& operator= (const XvfbDisplay&) = delete;

    juce::ChildProcess server;
    juce::String name;
};
} // namespace benchProgram
