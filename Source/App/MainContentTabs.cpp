/*
 * Switches the main view and stops or starts the work tied to a tab. Index 1 is the studio, 2 the
 * DNA view and 3 the plugins; previews and playback are stopped before the views change.
 */
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Playback/DragOutFeature.h"

#include "App/Plugins/PluginsFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/MusicDna/DnaFeature.h"

void MainContent::showTab (int index)
{
    if (! juce::isPositiveAndBelow (index, viewCount))
        return;

    stopClipPluginPreview();
    if (index != 3)
    {
        plugins->stopPluginSoundWarmup();
        plugins->stopPluginSoundPreview();
    }

    const auto showOnly = [this] (int shown)
    {
        currentTab = shown;
        for (int i = 0; i < viewCount; ++i)
            mainView (i).setVisible (i == shown);
    };

    // The tour shows the views as it explains them; it must not load or remember anything.
    if (tourRunning)
    {
        showOnly (index);
        return;
    }

    // True only on entering or leaving the studio: going from 0 to 1 stops playback, from 0 to 2
    // does not. It must be tested before showOnly changes which view is visible.
    if ((index == 1) != studioView.isVisible())
    {
        clipPlayer.stop();
        samplePlayer.stop();
        playback->stopArrangement();
        filterStudio->studio.playing = false;
    }

    if (index == 1 && library.isOpen() && filterStudio->studio.stale && ! filterStudio->studio.loading)
        loadStudio();

    showOnly (index);

    if (index == 2 && library.isOpen())
        musicDna->tabShown();

    if (index == 3)
        plugins->tabShown();

    if (! restoring)
        settings.writeText ("main_tab", juce::String (index));
}
