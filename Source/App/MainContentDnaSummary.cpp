/*
 * Builds the flow behind the music DNA summary and ties it to the DNA view, the usage count and
 * the settings window. What the flow produces comes out through its hooks, while the DNA services
 * call into it to refresh, describe or react to a library change. The sample-names switch travels
 * both ways: the flow reports a change to the settings window, and the window hands the user's
 * choice back to the flow.
 */
#include "App/MainContent.h"

#include "App/Settings/SettingsWindow.h"
#include "MusicDna/DnaReport.h"
#include "UI/Look/TonvikLookAndFeel.h"

void MainContent::makeDnaSummary()
{
    DnaSummaryFlow::Hooks hooks;
    hooks.countUsage = [this] { countDnaSummaryUse(); };
    hooks.showSummary = [this] (const MusicDnaSummaryView& view) { dnaView.setSummary (view); };
    hooks.sampleNamesChanged = [this] (bool on) { dnaSampleNamesChanged (on); };
    hooks.describeNote = [this] (const juce::String& note) { setDnaDescribeNote (note); };
    // The old flow is destroyed before its successor is made, so two flows never hold the same
    // dna_summary.json. Assigning the new one alone would construct it while the old one still
    // lived.
    dna.summary.reset();
    dna.summary = std::make_unique<DnaSummaryFlow> (library.databaseFile(), library.dataFolder().getChildFile ("dna_summary.json"),
                                                    settings, *this, std::move (hooks));

    dna.services.writeReport = [this] (const juce::File& folder, const MusicDnaViewData& data, juce::Time time,
                                       const DnaFilter& filter, juce::String& error) {
        // Without a flow the report is still written, with a default summary text.
        const auto summary = dna.summary != nullptr ? dna.summary->textFor (filter) : MusicDnaSummaryText();
        return DnaReport::write (folder, data, time, error, summary, TonvikLookAndFeel::dawBadgeColour);
    };
    // The flow goes first when the controller goes; what still calls in then finds nothing.
    dna.services.refreshSummary = [this] (const DnaFilter& filter)
    {
        if (dna.summary != nullptr)
            dna.summary->refresh (filter);
    };
    dna.services.describe = [this] (std::shared_ptr<const DnaFigures> figures)
    {
        if (dna.summary != nullptr)
            dna.summary->describe (std::move (figures));
    };
    dna.services.libraryChanged = [this]
    {
        if (dna.summary != nullptr)
            dna.summary->libraryChanged();
    };
}

void MainContent::countDnaSummaryUse()
{
    countUsageFeature ("music_dna.summary", 1);
}

void MainContent::dnaSampleNamesChanged (bool on)
{
    // With no settings window there is nothing to update; wireDnaSummarySettings reads the current
    // state when it wires one.
    if (settingsWindow != nullptr)
        settingsWindow->setDnaSampleNames (on);
}

void MainContent::setDnaDescribeNote (const juce::String& note)
{
    dnaView.setDescribeNote (note);
}

bool MainContent::dnaSampleNamesOn()
{
    // Reads as off while no flow exists.
    return dna.summary != nullptr && dna.summary->sampleNamesOn();
}

void MainContent::wireDnaSummarySettings()
{
    if (settingsWindow == nullptr)
        return;
    settingsWindow->setDnaSampleNames (dnaSampleNamesOn());
    settingsWindow->onDnaSampleNamesChanged = [this] (bool on)
    {
        // Looks the flow up at each change, because makeDnaSummary may have replaced it since the
        // wiring.
        if (dna.summary != nullptr)
            dna.summary->setSampleNames (on);
    };
}
