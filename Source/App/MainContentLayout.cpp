/*
 * Lays out the main window, with the top bar above the views and the export window and tour
 * overlay given the whole area, and wires the bar, the audio and the MIDI setup. It also runs the
 * poll timer that collects the results of background work. updateTimer starts that timer while
 * backgroundWorkPending is true and stops it otherwise, so new work has to be followed by a call
 * to it.
 */
#include "App/MainContent.h"

#include "App/Export/ExportFeature.h"
#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Scan/ScanFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/TopBar/TopBarFeature.h"
#include "App/Tour/TourFeature.h"
#include "App/Usage/UsageFeature.h"
#include "UI/Theme/Palette.h"

namespace
{
// Only the exact text "0" means off; an empty or any other text counts as on.
bool settingOn (AppConfig& settings, const char* key)
{
    return settings.readText (key) != "0";
}
} // namespace

std::unique_ptr<TopBarFeature> MainContent::makeTopBar()
{
    TopBarFeature::Hooks hooks;
    hooks.instrumentChanged = [this] { playback->instrumentChanged(); };
    hooks.scaleChosen = [this] (double chosen)
    {
        if (onScaleChosen)
            onScaleChosen (chosen);
    };
    hooks.showSettings = [this] { showSettings(); };
    hooks.volumeChanged = [this]
    {
        // The volume display needs refreshing only while the settings window is open.
        if (auto* window = settingsFeature->window())
            window->showVolume();
    };
    // Uses topBar without a check, so it may fire only once that member is set.
    hooks.chipVisibilityChanged = [this]
    { topBar->layoutTopBar (getLocalBounds().withHeight (juce::jmin (getHeight(), topBarHeight))); };
    // Designated initialisers must follow the order in which Controls declares its members.
    return std::make_unique<TopBarFeature> (TopBarFeature::Controls { .bar = *this,
                                                                      .tabs = tabs,
                                                                      .readingChip = readingChip,
                                                                      .instrumentPicker = instrumentPicker,
                                                                      .scaleChoice = scaleChoice,
                                                                      .volumeSlider = volumeSlider,
                                                                      .settingsButton = settingsButton,
                                                                      .audioSetup = audioSetup,
                                                                      .scaleSteps = kScaleSteps },
                                            std::move (hooks));
}

void MainContent::wireTopBarAndAudio()
{
    setTooltipsEnabled (settingOn (settings, "tooltips"));
    setSearchWhileTyping (settingOn (settings, "searchWhileTyping"));
    applyMotion (settingOn (settings, "motionWaves"), settingOn (settings, "motionNotes"));

    topBar->wire();

    // Clips, samples and the arrangement are all silenced before the audio device changes.
    audioSetup.onBeforeChange = [this]
    {
        clipPlayer.stop();
        samplePlayer.stop();
        playback->stopArrangement();
    };
    audioSetup.onDeviceStateChange = [this]
    {
        if (auto* window = settingsFeature->window())
            window->refresh();
    };
    midiSetup.onBeforeChange = [this]
    {
        // A MIDI change makes the clip player drop its output instead of merely stopping; the
        // sample player is left alone.
        clipPlayer.dropOutput();
        playback->stopArrangement();
    };
}

void MainContent::showScale (double scale)
{
    topBar->showScale (scale);
}

void MainContent::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    topBar->paint (g, getLocalBounds().removeFromTop (juce::jmin (getHeight(), topBarHeight)), topBarHeight);
}

namespace
{
// The height of the strip in which the drop overlay draws the tour note.
constexpr int tourNoteHeight = 24;
} // namespace

void MainContent::resized()
{
    auto area = getLocalBounds();
    // The bar is capped at the window's height. In a window lower than topBarHeight it takes
    // everything, and the views below get a height of zero.
    const auto bar = area.removeFromTop (juce::jmin (getHeight(), topBarHeight));
    topBar->layoutTopBar (bar);
    // The tour's note about its example projects gets a strip of its own along the bottom, so
    // it never runs over a view's frame.
    if (tourRunning)
        area.removeFromBottom (juce::jmin (area.getHeight(), tourNoteHeight));

    // Each view gets the same bounds whether it is showing or not, so switching views needs no new
    // layout.
    for (int index = 0; index < viewCount; ++index)
        mainView (index).setBounds (area);

    // Both get the full window, bar and tour strip included, hence fresh local bounds instead of
    // what is left in area.
    exporting->window.fitInto (getLocalBounds());
    tour->overlay.setBounds (getLocalBounds());
}

void MainContent::mouseUp (const juce::MouseEvent& event)
{
    if (topBar->isOnWordmark (event.getPosition()))
        usage->showAbout();
}

juce::MouseCursor MainContent::getMouseCursor()
{
    // No mouse event is passed in here, so the current position is asked for.
    if (topBar->isOnWordmark (getMouseXYRelative()))
        return juce::MouseCursor::PointingHandCursor;
    return juce::MouseCursor::NormalCursor;
}

void MainContent::timerCallback()
{
    // Asks the system for the buttons held at this moment, not those of the last mouse event this
    // window received.
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    dragOut->updateDragOutState (mods.isAnyMouseButtonDown());
    scanning->updateScanStatus();
    collectWaveforms();
    filterStudio->collectStudioWaves();
    filterStudio->collectSimilarities();
    filterStudio->collectSoundSimilarities();
    collectExport();
    // Comes last, so it judges the state after the collecting above and can stop the timer in the
    // very tick that finished the work.
    updateTimer();
}

bool MainContent::backgroundWorkPending() const
{
    // One true term keeps the timer going. Background work collected in timerCallback has to be
    // represented here, or its result may wait after the timer stops.
    return scanRunning || playback->waveformsArePending() || filterStudio->studio.wavesPending || filterStudio->studio.similarRunning || filterStudio->studio.soundSimilarRunning
           || dragOut->isDragOutRunning() || exporting->runsPending();
}

void MainContent::updateTimer()
{
    if (backgroundWorkPending())
    {
        // Starting a running timer again would reset its countdown, and frequent calls could then
        // keep delaying the next tick.
        if (! isTimerRunning())
            startTimerHz (pollHz);
    }
    else if (isTimerRunning())
    {
        stopTimer();
    }
}
