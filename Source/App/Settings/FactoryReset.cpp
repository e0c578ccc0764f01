#include "App/Settings/FactoryReset.h"

#include "App/DetachedProcess.h"

#include <unistd.h>

namespace FactoryReset
{
namespace
{
const char* const databaseName = "tonvik.db";

// Removed one by one after the database; a failure is logged and not counted.
const char* const singleFiles[] = { "tonvik.db-wal", "tonvik.db-shm", "usage.json", "usage_preview.json" };
const char* const folders[] = { "wavecache", "backup", "clips", "tracks", "samples", "look_cache" };

void logNotRemoved (const juce::String& name)
{
    juce::Logger::writeToLog ("Factory reset | could not remove | " + name);
}

bool present (const juce::File& item)
{
    // A dangling symbolic link exists for us too: it must go like any other item.
    return item.exists() || item.isSymbolicLink();
}
} // namespace

juce::File pendingFile (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("reset-pending");
}

bool request (const juce::File& dataFolder, juce::String& error)
{
    const juce::String failure = "Could not start the reset. Nothing was deleted.";
    if (dataFolder.createDirectory().failed()
        || ! pendingFile (dataFolder).replaceWithText ("RESET\n", false, false, "\r\n"))
    {
        error = failure;
        return false;
    }
    return true;
}

juce::String runPendingReset (const juce::File& dataFolder)
{
    const auto marker = pendingFile (dataFolder);
    if (! marker.existsAsFile())
        return {};

    juce::Logger::writeToLog ("Factory reset | started");

    const auto database = dataFolder.getChildFile (databaseName);
    if (present (database) && (! database.deleteFile() || present (database)))
        return "Could not delete the database. The reset will be tried again next time.";

    int removed = 1;
    for (const char* name : singleFiles)
    {
        const auto item = dataFolder.getChildFile (name);
        if (present (item) && (! item.deleteFile() || present (item)))
            logNotRemoved (name);
        else
            ++removed;
    }

    for (const char* name : folders)
    {
        const auto item = dataFolder.getChildFile (name);
        if (present (item) && (! item.deleteRecursively (false) || present (item)))
            logNotRemoved (name);
        else
            ++removed;
    }

    if (marker.deleteFile())
        juce::Logger::writeToLog ("Factory reset | done | " + juce::String (removed) + " removed");
    else
        logNotRemoved ("reset-pending");

    return {};
}

RelaunchCommand relaunchCommand (const juce::File& application, int processId)
{
    return { processId, { application.getFullPathName() } };
}

juce::String relaunch()
{
    return relaunch (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}

juce::String relaunch (const juce::File& application)
{
    if (! application.existsAsFile())
        return "The application was not found at its own location";

    // The program takes one instance per data folder, so a start before this process has
    // ended would give way to it: the helper waits for our end first.
    const auto command = relaunchCommand (application, (int) ::getpid());
    if (! DetachedProcess::startAfterExitOf (command.waitForProcess, command.arguments))
        return "Could not start the relaunch";
    return {};
}
} // namespace FactoryReset
