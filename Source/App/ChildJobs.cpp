#include "App/ChildJobs.h"

#include "App/HelperCrashGuard.h"

#include <cmath>

namespace
{
constexpr int failed = 1;
// What the Audio Unit host answers for an identifier it does not know.
constexpr int notAnAudioUnit = 2;

bool usableSeconds (double seconds)
{
    return std::isfinite (seconds) && seconds > 0;
}
} // namespace

// No plugin host is compiled into this build yet: every plugin counts as one that cannot be
// loaded, which is the jobs' ordinary failure, and the readers learn nothing.
ChildJobs ChildJobs::builtIn()
{
    ChildJobs jobs;
    jobs.installCrashGuard = installHelperCrashGuard;

    // There are no Audio Units on this system, so a well-formed request is one the host
    // does not accept; malformed ones fail before the host is asked.
    jobs.runAuRender = [] (const juce::String& identifier, const juce::File&, const juce::File& notes,
                           const juce::File&, bool, double seconds, const juce::File&)
    {
        if (identifier.isEmpty() || ! usableSeconds (seconds) || ! notes.existsAsFile())
            return failed;
        return notAnAudioUnit;
    };

    jobs.runVst3Render = [] (const juce::File&, const juce::File&, const juce::File&, const juce::File&, bool,
                             double, const juce::File&) { return failed; };
    jobs.runClapRender = jobs.runVst3Render;
    jobs.runVst3DefaultState = [] (const juce::File&, const juce::File&) { return failed; };
    jobs.writeClapDescriptions = jobs.runVst3DefaultState;
    jobs.writeClapDefaultState = [] (const juce::File&, const juce::String&, const juce::File&) { return failed; };

    jobs.readVst3FactoryClassId = [] (const juce::File&) { return juce::String(); };
    jobs.readVst3PluginKind = jobs.readVst3FactoryClassId;
    jobs.readVst3FactoryVendor = jobs.readVst3FactoryClassId;
    return jobs;
}
