#include "App/ChildModes.h"
#include "App/InstanceLock.h"
#include "App/TonvikApplication.h"

#include <cstdio>
#include <cstdlib>

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new TonvikApplication (true);
}

// The same executable is the windowed program and its own child process for one plugin job:
// a child mode never reaches the framework's start-up, so it shows no window, opens no
// library and takes no part in the one-instance rule.
int main (int argc, char* argv[])
{
    if (const auto outcome = ChildModes::run (argc, argv, ChildJobs::builtIn(), stdout))
    {
        if (! outcome->endAtOnce)
            return outcome->exitCode;
        // A plugin may have left threads and static objects in any state: nothing of it runs.
        std::fflush (stdout);
        std::_Exit (outcome->exitCode);
    }

    const InstanceLock instance (TonvikPaths().dataFolder);
    if (instance.heldElsewhere())
        return 0;

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
