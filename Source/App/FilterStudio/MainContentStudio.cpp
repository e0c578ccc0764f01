/*
 * Lets the Filter studio reach the rest of the application without knowing MainContent. StudioHost
 * implements the studio's host interface by forwarding each request to the feature that owns it:
 * library list, playback, drag-out, plugins or tabs. makeStudio creates the host and then the
 * feature that uses it, and loadStudio starts a load. The host keeps a plain reference to its
 * MainContent and must not outlive it.
 */
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Playback/DragOutFeature.h"

#include "App/Library/LibraryFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/MainContentCommands.h"
#include "App/FilterStudio/StudioFeature.h"
#include "Audio/Midi/InstrumentChoice.h"
#include "Audio/Players/PlayProgramme.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Scan/Samples/SampleExport.h"

/** What the Filter studio asks of the controller. */
class MainContent::StudioHost final : public StudioFeatureHost
{
public:
    explicit StudioHost (MainContent& c) : owner (c) {}

    bool restoring() const override { return owner.restoring; }
    bool tourRunning() const override { return owner.tourRunning; }
    void requestPluginScan() override { owner.requestPluginScan (false); }
    void followBackgroundWork() override { owner.updateTimer(); }
    void rememberSearch (const juce::String& text, const juce::String& key) override { owner.libraryList->rememberSearch (text, key); }
    void clearRecentSearches (const juce::String& key) override { owner.libraryList->clearRecentSearches (key); }
    void logSearch (int milliseconds, int hits) override { LibraryFeature::logSearch ("filter studio", { milliseconds, hits }); }

    void addProjects() override
    {
        // The first tab is selected before the dialogue for adding projects is started, so the
        // user has left the studio by then.
        owner.tabs.setSelectedTab (0);
        owner.runAddProjects();
    }

    void saveAs (const juce::StringArray& items) override
    {
        // commands may still be null, in which case the request is dropped without a message.
        if (owner.commands != nullptr)
            owner.commands->saveAs (items);
    }

    void countUsage (const juce::String& key, int n) override { owner.countUsageFeature (key, n); }
    bool ensureProjectSearch() override { return owner.libraryList->ensureProjectSearch(); }

    tonvikAudio::InstrumentChoice instrumentChoice (const juce::String& clipName, const juce::String& trackName) const override
    {
        return owner.playback->instrumentChoice (clipName, trackName);
    }

    void notePlayPress (juce::Component& pressed) override { owner.playback->notePlayPress (pressed); }
    juce::String noAudioDeviceText (const juce::String& failure) const override { return owner.playback->noAudioDeviceText (failure); }
    void showNoAudioDeviceNotice() override { owner.playback->showNoAudioDeviceNotice(); }

    tonvik::ClipMidiResult exportPreparedMidi (const juce::String& name, const std::vector<tonvik::UsedNote>& notes,
                                               long long length, std::optional<tonvik::UsedExpressions> expressions,
                                               std::optional<double> tempo, juce::Component* source,
                                               const DragOutFeature::DragReport& report) override
    {
        // The expressions are moved on because they arrive by value; the notes and the report are
        // only passed through by reference.
        return owner.dragOut->exportPreparedMidi (name, notes, length, std::move (expressions), tempo, source, report);
    }

    tonvik::ExportedSample exportPreparedSample (const juce::File& project, const std::string& key, const std::string& path,
                                                 bool onDisk, juce::Component* source, const DragOutFeature::DragReport& report,
                                                 const std::vector<WavePoint>* wave) override
    {
        return owner.dragOut->exportPreparedSample (project, key, path, onDisk, source, report, wave);
    }

    bool openProjectFromStudio (const juce::String& uid) override
    {
        // The return point is marked before the tab switch and the load, so both already run with
        // the flag set.
        owner.libraryList->returnPoint().fromFilterStudio = true;
        owner.tabs.setSelectedTab (0);
        owner.loadProjectInto (uid);
        owner.updateNavigationChrome();
        // Loading reports no result here, so success is read from the open project state.
        // Comparing the uid as well keeps a different project that is still open from counting as
        // success.
        return owner.openProjectState.loaded && owner.openProjectState.uid == uid;
    }

    ProjectDetailView& projectPage() override { return owner.libraryView.projectDetail(); }
    // This and the next method hand out references to state held by the plugins feature, so a
    // change made by the studio is seen there too.
    std::optional<tonvik::InstalledPluginScan>& pluginScan() override { return owner.plugins->heldScan(); }
    juce::String& pendingStudioPluginKey() override { return owner.plugins->pendingStudioPluginKey(); }

private:
    MainContent& owner;
};

std::unique_ptr<StudioFeature> MainContent::makeStudio()
{
    // The feature takes the host by reference, so the host is kept in a member. It has to be made
    // first and must not be replaced while a feature built on it is alive.
    studioHost = std::make_unique<StudioHost> (*this);
    return std::make_unique<StudioFeature> (library, settings, studioView, clipPlayer, samplePlayer, *studioHost);
}

void MainContent::loadStudio()
{
    filterStudio->loadStudio();
}
