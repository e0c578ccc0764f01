#pragma once

#include <juce_core/juce_core.h>

/** A reset to a new library: asked for while the program runs, carried out at the next
    start before anything opens the data folder, so no thread of this run can be in the
    middle of using what it deletes.

    It removes the library database with its log and shared-memory files, the usage report
    state, the waveform cache, the backups, the prepared drag files and the plugin picture
    cache. Everything else in the data folder stays, the log folder among it.
*/
namespace FactoryReset
{
/** "reset-pending" in the data folder: present, it asks for a reset at the next start. */
juce::File pendingFile (const juce::File& dataFolder);

/** Writes the request. False with the error text set when the data folder or the request
    cannot be written; nothing is deleted either way. */
bool request (const juce::File& dataFolder, juce::String& error);

/** Carries out a pending reset and logs its steps. Returns a text only when the database
    could not be deleted: nothing else is touched then and the request stays for the next
    start. Items that cannot be removed otherwise are logged and the reset still ends. */
juce::String runPendingReset (const juce::File& dataFolder);

/** What the restart helper runs and after which process: the application, started as soon
    as that process has ended. */
struct RelaunchCommand
{
    int waitForProcess = 0;
    juce::StringArray arguments;
};

RelaunchCommand relaunchCommand (const juce::File& application, int processId);

/** Starts a helper that starts the application again once this process has ended; the
    caller then quits, and the new start carries out the reset. An error text, empty when
    the helper runs. */
juce::String relaunch();

/** The same for a given application file. */
juce::String relaunch (const juce::File& application);
} // namespace FactoryReset
