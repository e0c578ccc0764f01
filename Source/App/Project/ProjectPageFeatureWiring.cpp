/*
 * Connects the project page's tabs to the hooks, the settings and the two players through
 * callbacks, then moves the playheads as those players report. wireProjectPage sets the handlers,
 * and requests to play, drag or save go out through hooks. In the other direction, the players'
 * callbacks reach showClipPlayhead and showSamplePlayhead, which read the player's state and pass
 * it on to the views. The handlers hold a bare this, so this object has to outlive any call made
 * through them.
 */
#include "App/Project/ProjectPageFeature.h"

#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/Project/ProjectPageModel.h"

// The project page's own tabs wired to the controller: the MIDI and samples tables play and
// drag their rows, the page's tables keep their layouts, and the players tell the tabs what
// sounds. The arrangement, the sessions and the master strip are wired by their own slices.

void ProjectPageFeature::wireProjectPage()
{
    auto& page = libraryView.projectDetail();

    page.onSampleFolders = [this] { hooks.showSampleFolderSettings(); };
    page.onTabPicked = [this] (int index)
    {
        if (libraryView.projectDetail().kindAt (index) == ProjectTabKind::Plugins)
            hooks.countUsage ("plugins.tab_opened", 1);
    };

    // Builds one handler per table. The handler keeps only the key's pointer, so the key must
    // outlive it, as the string literals below do. While hooks.restoring() is true nothing is
    // written, which keeps a layout being put back from being stored again as a user's change.
    const auto storeLayout = [this] (const char* key)
    {
        return [this, key] (const juce::String& layout)
        {
            if (! hooks.restoring())
                settings.writeText (key, layout);
        };
    };
    page.samplesView().onLayoutChanged = storeLayout ("samples_table_header");
    page.clipsView().onLayoutChanged = storeLayout ("clips_table_header");
    page.findingsView().onLayoutChanged = storeLayout ("findings_table_header");

    auto& clips = page.clipsView();
    clips.onPlayClip = [this] (std::int64_t clipId) { hooks.toggleClipPlayback (clipId); };
    clips.onPlayClipAt = [this] (std::int64_t clipId, double position) { hooks.startClipPlayback (clipId, position); };
    clips.onDragClip = [this] (std::int64_t clipId)
    {
        auto& view = libraryView.projectDetail().clipsView();
        hooks.dragClip (clipId, view, [this, clipId] (const juce::String& failure)
        {
            // The note goes into the model first, because the rows pushed to the view on the next
            // line are taken from that model.
            pageModel.setClipDragNote (clipId, failure);
            libraryView.projectDetail().clipsView().setRows (pageModel.clips());
        });
    };

    clips.onSaveClips = [this] (const std::vector<std::int64_t>& clipIds)
    {
        juce::StringArray items;
        // Each item carries its kind before its id, so clip 42 becomes "clip:42", while the
        // samples tab below sends "sample:" and the row's key through the same hook.
        for (const auto id : clipIds)
            items.add ("clip:" + juce::String (id));
        hooks.saveAs (items);
    };

    auto& samples = page.samplesView();
    samples.onSaveAs = [this] (const juce::StringArray& keys)
    {
        juce::StringArray items;
        for (const auto& key : keys)
            items.add ("sample:" + key);
        hooks.saveAs (items);
    };
    samples.onTogglePlayback = [this] (const juce::String& key) { hooks.toggleSamplePlayback (key); };
    samples.onPlayFromWave = [this] (const juce::String& key, double position) { hooks.playSampleFromWave (key, position); };
    samples.onDragSample = [this] (const juce::String& key)
    {
        auto& view = libraryView.projectDetail().samplesView();
        hooks.dragSample (key, view, [this, key] (const juce::String& failure)
        {
            pageModel.setDragFailure (key, failure);
            libraryView.projectDetail().samplesView().setRows (pageModel.samples());
        });
    };

    // A change also updates which clip is marked as sounding; a tick moves only the playhead. The
    // two flags are opposites: showClipPlayhead gets true on a change, clipPlaybackChanged gets
    // true on a tick.
    clipPlayer.onChange = [this]
    {
        showClipPlayhead (true);
        hooks.clipPlaybackChanged (false);
    };
    clipPlayer.onTick = [this]
    {
        showClipPlayhead (false);
        hooks.clipPlaybackChanged (true);
    };
    samplePlayer.onTick = [this] { showSamplePlayhead(); };
}

void ProjectPageFeature::showClipPlayhead (bool withSoundingClip)
{
    auto& page = libraryView.projectDetail();
    // Id and position are read once, so the arrangement and the session are given the same pair.
    const auto clipId = clipPlayer.playingClipId();
    const auto position = clipPlayer.position();
    if (withSoundingClip)
    {
        hooks.noteSoundingClip (clipId);
        page.clipsView().setSoundingClip (clipId);
    }
    page.clipsView().setPlayhead (position, clipPlayer.playingSeconds());
    page.arrangementView().setClipPlayback (clipId, position);
    page.sessionView().setClipPlayback (clipId, position);
}

void ProjectPageFeature::showSamplePlayhead()
{
    auto& page = libraryView.projectDetail();
    const auto position = samplePlayer.position();
    page.samplesView().setPlayhead (position, samplePlayer.lengthSeconds());
    hooks.studioSampleChanged();

    // Project page sample keys are decimal row ids; anything else marks no sample.
    const auto& key = samplePlayer.playingKey();
    // The key "42" gives id 42, while a locate box preview such as "locate:/a/kick.wav" gives 0.
    // An empty key passes the digit test but also converts to 0.
    const auto sampleId = key.containsOnly ("0123456789") ? key.getLargeIntValue() : 0;
    page.arrangementView().setSamplePlayback (sampleId, position);
    page.sessionView().setSamplePlayback (sampleId, position);
    page.instrumentsView().setSamplePlayback (sampleId, position);
    hooks.showMasterPlayback();
}
