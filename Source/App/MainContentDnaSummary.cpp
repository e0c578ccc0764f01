#include "App/MainContent.h"

#include "App/Settings/SettingsWindow.h"
#include "MusicDna/DnaReport.h"
#include "MusicDna/DnaSummaryShown.h"
#include "UI/Look/TonvikLookAndFeel.h"

namespace
{
const char* const sampleNamesKey = "dna_summary.sample_names";
} // namespace

void MainContent::makeDnaSummary()
{
    dna.services.writeReport = [this] (const juce::File& folder, const MusicDnaViewData& data, juce::Time time,
                                       const DnaFilter& filter, juce::String& error) {
        const auto summary = dnaStoredSummary (library.dataFolder().getChildFile ("dna_summary.json"), filter);
        return DnaReport::write (folder, data, time, error, summary, TonvikLookAndFeel::dawBadgeColour);
    };
}

void MainContent::countDnaSummaryUse()
{
    countUsageFeature ("music_dna.summary", 1);
}

void MainContent::dnaSampleNamesChanged (bool on)
{
    if (settingsWindow != nullptr)
        settingsWindow->setDnaSampleNames (on);
}

void MainContent::setDnaDescribeNote (const juce::String& note)
{
    dnaView.setDescribeNote (note);
}

bool MainContent::dnaSampleNamesOn()
{
    return settings.readText (sampleNamesKey) == "1";
}

void MainContent::wireDnaSummarySettings()
{
    if (settingsWindow == nullptr)
        return;
    settingsWindow->setDnaSampleNames (dnaSampleNamesOn());
    settingsWindow->onDnaSampleNamesChanged = [this] (bool on) { settings.writeText (sampleNamesKey, on ? "1" : "0"); };
}
