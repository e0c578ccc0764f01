#include "App/MainContent.h"

#include "App/Settings/SettingsWindow.h"

namespace
{
const char* const sampleNamesKey = "dna_summary.sample_names";
} // namespace

// The description flow itself comes with its feature, which fills dna.services and calls the
// hooks below.
void MainContent::makeDnaSummary() {}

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
