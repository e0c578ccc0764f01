/*
 * Callbacks carry row actions from the project page's tables to the controller, and the two
 * players' changes back to the tabs as playheads. A play action goes through the toggle or start
 * methods to the players. A failed drag is written into pageModel, and the table is then filled
 * again from it. The callbacks look up views and features when they run, so playback, filterStudio
 * and settingsFeature must exist before a player first reports.
 */
#include "App/MainContent.h"

#include "App/Playback/PlaybackFeature.h"
#include "App/Studio/StudioFeature.h"
#include "App/MainContentCommands.h"

#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"

// The project page's own tabs wired to the controller: the MIDI and samples tables play and
// drag their rows, the page's tables keep their layouts, and the players tell the tabs what
// sounds. The arrangement, the sessions and the master strip are wired by their own slices.

void MainContent::wireProjectPage()
{
    auto& page = libraryView.projectDetail();

    page.onSampleFolders = [this]
    {
        showSettings();
        // The window is asked for only after showSettings(), and may still be null, in which case
        // the samples page is not shown.
        if (settingsFeature->window() != nullptr)
            settingsFeature->window()->showSamplesPage();
    };
    page.onTabPicked = [this] (int index)
    {
        if (libraryView.projectDetail().kindAt (index) == ProjectTabKind::Plugins)
            countUsageFeature ("plugins.tab_opened", 1);
    };

    // Builds one layout callback per settings key. The key is kept as a bare pointer, so it must
    // outlive the views; the string literals passed below do.
    const auto storeLayout = [this] (const char* key)
    {
        return [this, key] (const juce::String& layout)
        {
            // restoreState() holds `restoring` while it applies stored layouts, so changes
            // reported during that time are not written back over the settings.
            if (! restoring)
                settings.writeText (key, layout);
        };
    };
    page.samplesView().onLayoutChanged = storeLayout ("samples_table_header");
    page.clipsView().onLayoutChanged = storeLayout ("clips_table_header");
    page.findingsView().onLayoutChanged = storeLayout ("findings_table_header");

    auto& clips = page.clipsView();
    clips.onPlayClip = [this] (std::int64_t clipId) { toggleClipPlayback (clipId); };
    clips.onPlayClipAt = [this] (std::int64_t clipId, double position) { startClipPlayback (clipId, position); };
    clips.onDragClip = [this] (std::int64_t clipId)
    {
        auto& view = libraryView.projectDetail().clipsView();
        // The report keeps clipId by value because it can run after this callback has returned. It
        // stores the note first, since setRows() shows what pageModel.clips() returns at that
        // moment.
        dragClip (clipId, view, [this, clipId] (const juce::String& failure)
        {
            pageModel.setClipDragNote (clipId, failure);
            libraryView.projectDetail().clipsView().setRows (pageModel.clips());
        });
    };

    clips.onSaveClips = [this] (const std::vector<std::int64_t>& clipIds)
    {
        juce::StringArray items;
        // saveAs() takes text items with their kind in front, so clip 42 travels as "clip:42" and
        // a sample key as "sample:" plus the key.
        for (const auto id : clipIds)
            items.add ("clip:" + juce::String (id));
        if (commands != nullptr)
            commands->saveAs (items);
    };

    auto& samples = page.samplesView();
    samples.onSaveAs = [this] (const juce::StringArray& keys)
    {
        juce::StringArray items;
        for (const auto& key : keys)
            items.add ("sample:" + key);
        if (commands != nullptr)
            commands->saveAs (items);
    };
    // The project page passes no wave window for its samples, hence std::nullopt here and in the
    // next callback.
    samples.onTogglePlayback = [this] (const juce::String& key) { toggleSamplePlayback (key, std::nullopt); };
    samples.onPlayFromWave = [this] (const juce::String& key, double position) { playSampleFromWave (key, position, std::nullopt); };
    samples.onDragSample = [this] (const juce::String& key)
    {
        auto& view = libraryView.projectDetail().samplesView();
        dragSample (key, view, [this, key] (const juce::String& failure)
        {
            pageModel.setDragFailure (key, failure);
            libraryView.projectDetail().samplesView().setRows (pageModel.samples());
        });
    };

    clipPlayer.onChange = [this]
    {
        // A change can mean another clip or none, so the sounding clip is set again. The tick
        // below passes false and moves only the playhead and positions.
        showClipPlayhead (true);
        if (settingsFeature->window() != nullptr)
            settingsFeature->window()->refresh();
        filterStudio->studioPlaybackChanged();
    };
    clipPlayer.onTick = [this]
    {
        showClipPlayhead (false);
        filterStudio->studioPlaybackTick();
    };
    samplePlayer.onTick = [this] { showSamplePlayhead(); };
}

void MainContent::showClipPlayhead (bool withSoundingClip)
{
    auto& page = libraryView.projectDetail();
    const auto clipId = clipPlayer.playingClipId();
    const auto position = clipPlayer.position();
    if (withSoundingClip)
    {
        playback->noteSoundingClip (clipId);
        page.clipsView().setSoundingClip (clipId);
    }
    page.clipsView().setPlayhead (position, clipPlayer.playingSeconds());
    page.arrangementView().setClipPlayback (clipId, position);
    page.sessionView().setClipPlayback (clipId, position);
}

void MainContent::showSamplePlayhead()
{
    auto& page = libraryView.projectDetail();
    const auto position = samplePlayer.position();
    page.samplesView().setPlayhead (position, samplePlayer.lengthSeconds());
    filterStudio->studioSampleChanged();

    // Project page sample keys are decimal row ids; anything else marks no sample.
    const auto& key = samplePlayer.playingKey();
    // A key "123" gives row id 123 and "kick1" gives 0. The digit test is needed because
    // getLargeIntValue() alone would also read a number out of mixed text.
    const auto sampleId = key.containsOnly ("0123456789") ? key.getLargeIntValue() : 0;
    page.arrangementView().setSamplePlayback (sampleId, position);
    page.sessionView().setSamplePlayback (sampleId, position);
    page.instrumentsView().setSamplePlayback (sampleId, position);
    showMasterPlayback();
}
