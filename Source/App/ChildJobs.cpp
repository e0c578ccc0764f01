/*
 * Fills the job table with the real functions of the program. builtIn() only stores them and runs
 * none, so the assignments may stand in any order, and each call gives a table of its own that the
 * caller may change.
 */
#include "App/ChildJobs.h"

#include "App/HelperCrashGuard.h"
#include "Plugins/Hosting/AuRender.h"
#include "Plugins/Clap/ClapDefaultState.h"
#include "Plugins/Clap/ClapDescriptions.h"
#include "Plugins/Clap/ClapRender.h"
#include "Plugins/Vst3/Vst3DefaultState.h"
#include "Plugins/Vst3/Vst3FactoryClassId.h"
#include "Plugins/Vst3/Vst3PluginKind.h"
#include "Plugins/Vst3/Vst3Render.h"
#include "Plugins/Vst3/Vst3VendorCache.h"

ChildJobs ChildJobs::builtIn()
{
    ChildJobs jobs;
    jobs.installCrashGuard = installHelperCrashGuard;
    jobs.runAuRender = tonvik::runAuRender;
    jobs.runVst3Render = tonvik::runVst3Render;
    jobs.runClapRender = tonvik::runClapRender;
    jobs.runVst3DefaultState = tonvik::runVst3DefaultState;
    jobs.writeClapDescriptions = tonvik::writeClapDescriptions;
    jobs.writeClapDefaultState = tonvik::writeClapDefaultState;
    jobs.readVst3FactoryClassId = tonvik::readVst3FactoryClassId;
    jobs.readVst3PluginKind = tonvik::readVst3PluginKind;
    jobs.readVst3FactoryVendor = tonvik::readVst3FactoryVendor;
    // A Reader gives back one text, so this job chains the read of the classes with their
    // conversion by vst3ClassListText.
    jobs.readVst3FactoryClasses = [] (const juce::File& bundle)
    { return tonvik::vst3ClassListText (tonvik::readVst3FactoryClasses (bundle)); };
    return jobs;
}
