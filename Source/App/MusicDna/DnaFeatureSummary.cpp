/*
 * Builds the description flow and puts it behind the service functions that the rest of the
 * controller calls, with hooks that carry the flow's news back to the view and the program. Each
 * use of the flow tests dna.summary first, so after stop these calls do nothing, the sample-names
 * switch reads off and a report gets an empty description.
 */
#include "App/MusicDna/DnaFeature.h"

#include "App/Settings/SettingsWindow.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/MusicDna/MusicDnaView.h"
#include "MusicDna/DnaReport.h"
#include "UI/Theme/TonvikLookAndFeel.h"

void DnaFeature::makeDnaSummary()
{
    DnaSummaryFlow::Hooks hooks;
    // this->hooks is the controller's member; the plain name is the local set being filled for the
    // flow.
    hooks.countUsage = [this] { this->hooks.countUsage ("music_dna.summary", 1); };
    hooks.showSummary = [this] (const MusicDnaSummaryView& view) { dnaView.setSummary (view); };
    hooks.sampleNamesChanged = [this] (bool on) { this->hooks.sampleNamesChanged (on); };
    hooks.describeNote = [this] (const juce::String& note) { setDnaDescribeNote (note); };
    // Destroys an old flow before the next is built; the assignment alone would build the new one
    // while the old still lived.
    dna.summary.reset();
    dna.summary = std::make_unique<DnaSummaryFlow> (library.databaseFile(), library.dataFolder().getChildFile ("dna_summary.json"),
                                                    settings, dialogParent, std::move (hooks));

    dna.services.writeReport = [this] (const juce::File& folder, const MusicDnaViewData& data, juce::Time time,
                                       const DnaFilter& filter, juce::String& error) {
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

void DnaFeature::setDnaDescribeNote (const juce::String& note)
{
    dnaView.setDescribeNote (note);
}

bool DnaFeature::dnaSampleNamesOn()
{
    return dna.summary != nullptr && dna.summary->sampleNamesOn();
}

void DnaFeature::wireDnaSummarySettings (SettingsWindow& window)
{
    // The switch is set before its callback is connected, so showing the stored state cannot come
    // back as a change.
    window.setDnaSampleNames (dnaSampleNamesOn());
    window.onDnaSampleNamesChanged = [this] (bool on)
    {
        if (dna.summary != nullptr)
            dna.summary->setSampleNames (on);
    };
}
