#pragma once

#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "UI/Export/ExportWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

/** The default state of the chosen export instrument, read once in a child of the program where
    the target can only carry the instrument with its settings. One per prepared export window;
    message thread, but for the read's own thread "VST3 default state". */
class InstrumentStateRead
{
public:
    InstrumentStateRead();
    /** Stops a running read. */
    ~InstrumentStateRead();

    /** A VST3 instrument for DAWproject, a CLAP instrument for a CLAP target. */
    static bool needed (ExportFormat windowFormat, const std::string& choiceFormat);

    /** Starts the read when the target needs it and the state file does not hold it yet, and shows
        on the instrument card whether it reads. */
    void readIfNeeded (ExportWindow& window, const tonvik::ExportInstrumentChoice& choice,
                       const std::optional<tonvik::InstalledPluginScan>& scan, const juce::File& dataFolder);

    /** Makes every running or posted result void; waits at most `stopWaitMs` for the thread. */
    void stop();

    bool isReading() const noexcept { return state->job != nullptr; }

    /** Called on the message thread when a read ends by itself, after the card was told. */
    void setOnEnded (std::function<void()> ended) { state->onEnded = std::move (ended); }

    /** The program whose "--vst3-default-state" and "--clap-default-state" modes run; this one
        unless set. */
    juce::File executable;

    static constexpr int stopWaitMs = 250, timeLimitMs = 30000;

private:
    struct Job;
    /** Shared with the posted results, which hold it weakly. */
    struct State
    {
        std::uint64_t generation = 0;
        std::shared_ptr<Job> job;
        std::function<void()> onEnded;
    };
    std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE (InstrumentStateRead)
};
