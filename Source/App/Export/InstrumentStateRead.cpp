/*
 * Obtains an instrument's default state by running a child process that writes it to the state
 * file. readIfNeeded decides on the message thread whether a read is due and starts a detached
 * thread, which waits for the child and posts the outcome back. The generation number ties a
 * posted outcome to its read: stop raises it, and an outcome with an older number is dropped.
 */
#include "App/Export/InstrumentStateRead.h"

#include "App/Export/InstrumentProjectCounts.h"
#include "Plugins/ExportSounds/ExportInstrumentState.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/Vst3/Vst3DefaultStateProbe.h"

#include <thread>

// Shared by the State and the read's thread, so the flag and the event outlive a stop that gave up
// waiting. The event resets manually and stays signalled, so a wait that starts late still returns
// at once.
struct InstrumentStateRead::Job
{
    std::vector<std::string> arguments;
    juce::File stateFile;
    std::string pluginId;
    std::uint64_t generation = 0;
    std::atomic<bool> cancelled { false };
    juce::WaitableEvent ended { true };
};

InstrumentStateRead::InstrumentStateRead() : state (std::make_shared<State>()) {}

InstrumentStateRead::~InstrumentStateRead()
{
    stop();
}

bool InstrumentStateRead::needed (ExportFormat windowFormat, const std::string& choiceFormat)
{
    return (choiceFormat == "vst3" && windowFormat == ExportFormat::dawProject)
           || (choiceFormat == "clap" && isClapTarget (windowFormat));
}

void InstrumentStateRead::stop()
{
    // Raised even when no job is held, so that an outcome still in the message queue no longer
    // matches.
    ++state->generation;
    if (state->job == nullptr)
        return;
    state->job->cancelled = true;
    // The child looks at the flag every 50 ms; a thread that takes longer ends on its own and
    // holds its own share of the job.
    state->job->ended.wait (stopWaitMs);
    state->job.reset();
}

void InstrumentStateRead::readIfNeeded (ExportWindow& window, const tonvik::ExportInstrumentChoice& choice,
                                        const std::optional<tonvik::InstalledPluginScan>& scan, const juce::File& dataFolder)
{
    auto& card = window.instrumentCard();
    if (! needed (window.format, choice.format) || choice.pluginId.empty() || ! scan.has_value()
        || ! tonvik::installedInstrumentChoice (*scan, choice))
    {
        stop();
        card.setReading (false, false);
        return;
    }
    const auto stateFile = tonvik::exportInstrumentStateFile (dataFolder);
    // A state already stored for this instrument makes a new read unnecessary.
    if (! tonvik::readExportInstrumentState (stateFile, choice.pluginId).empty())
    {
        stop();
        card.setReading (false, false);
        return;
    }
    const auto bundle = tonvik::installedInstrumentBundle (*scan, choice);
    if (bundle == juce::File())
        return;

    const auto program = (executable != juce::File() ? executable
                                                     : juce::File::getSpecialLocation (juce::File::currentExecutableFile))
                             .getFullPathName()
                             .toStdString();
    const auto& id = choice.pluginId;
    std::vector<std::string> arguments;
    // The CLAP mode also gets the plug-in's id without its five-character prefix, so "clap:abc" is
    // passed as "abc".
    if (id.rfind ("clap:", 0) == 0)
        arguments = { program, "--clap-default-state", bundle.getFullPathName().toStdString(), id.substr (5),
                      stateFile.getFullPathName().toStdString() };
    else
        arguments = { program, "--vst3-default-state", bundle.getFullPathName().toStdString(),
                      stateFile.getFullPathName().toStdString() };

    // A new child deletes the state file first, so restarting the running read of the same
    // state would throw away what that read may have just written.
    if (state->job != nullptr && ! state->job->cancelled && state->job->arguments == arguments)
    {
        card.setReading (true, false);
        return;
    }

    stop();
    auto next = std::make_shared<Job>();
    next->arguments = std::move (arguments);
    next->stateFile = stateFile;
    next->pluginId = id;
    // Taken after stop has raised the number, so this read carries the current one.
    next->generation = state->generation;
    state->job = next;

    std::thread ([next, owner = std::weak_ptr<State> (state),
                  shown = juce::Component::SafePointer<ExportWindow> (&window)]
    {
        juce::Thread::setCurrentThreadName ("VST3 default state");
        // The child's success is not enough: the file also has to hold a state for this very id.
        const auto ok = tonvik::probeVst3DefaultState (next->arguments, next->stateFile, timeLimitMs, &next->cancelled)
                        && ! tonvik::readExportInstrumentState (next->stateFile, next->pluginId).empty();
        // Signalled before posting, because stop blocks the message thread and could not wait for
        // a posted message.
        next->ended.signal();
        juce::MessageManager::callAsync ([owner, shown, ok, generation = next->generation]
        {
            const auto current = owner.lock();
            if (current == nullptr || current->generation != generation)
                return;
            // Cleared before the callback, so that isReading answers false inside it and the
            // callback can start another read.
            current->job.reset();
            if (shown != nullptr)
                shown->instrumentCard().setReading (false, ! ok && shown->format == ExportFormat::dawProject);
            // Calls a copy, so the callback may replace onEnded while it runs.
            if (const auto ended = current->onEnded)
                ended();
        });
    }).detach();
    card.setReading (true, false);
}
