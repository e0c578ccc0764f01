/*
 * Builds, lays out and paints the top bar, sizes the views below it and runs the timer that
 * collects background results. layoutTopBar turns a TopBarPlan into component bounds and stores
 * the areas that paint needs for the icon, the sound label and the speaker. paint in turn stores
 * wordmarkArea, which mouseUp and getMouseCursor test. The timer runs while backgroundWorkPending
 * finds work, and updateTimer is the place that starts and stops it.
 */
#include "App/MainContent.h"

#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Studio/StudioFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/Tour/TourFeature.h"
#include "App/TopBarPlan.h"
#include "App/Export/ExportFeature.h"
#include "UI/Look/EmbeddedImages.h"
#include "UI/Look/IconPaths.h"
#include "UI/Look/LineIcon.h"
#include "UI/Look/Palette.h"
#include "UI/Look/TextMeasure.h"
#include "UI/Look/TonvikLookAndFeel.h"
#include "UI/Look/TonvikWordmark.h"
#include "UI/Look/TopBarIcons.h"
#include "UI/Plugins/PluginStatusLook.h"

#include <cmath>
#include <limits>

namespace
{
juce::StringArray scaleItems()
{
    juce::StringArray items;
    // Rounded because a product such as 1.1 * 100.0 comes out slightly above 110 in binary.
    for (const double step : MainContent::kScaleSteps)
        items.add (juce::String (juce::roundToInt (step * 100.0)) + "%");
    return items;
}

bool sameScale (double a, double b)
{
    // The first test covers two values at or next to zero, where a relative tolerance shrinks to
    // nothing; the second allows a rounding difference that grows with the values.
    const double difference = std::abs (a - b);
    return difference <= std::numeric_limits<double>::min()
           || difference <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
}

bool settingOn (AppConfig& settings, const char* key)
{
    // Any text except "0" counts as on, an empty one included, so a switch that was never stored
    // starts switched on.
    return settings.readText (key) != "0";
}
} // namespace

int MainContent::wordmarkWidth (bool withIcon)
{
    // The icon moves the wordmark from x 12 to x 42 in paint, which is 30 more pixels; the other 2
    // are spare room in both cases.
    return TextMeasure::width ("Tonvik", TonvikLookAndFeel::font (15.0f, true)) + (withIcon ? 32 : 2);
}

void MainContent::wireTopBarAndAudio()
{
    setTooltipsEnabled (settingOn (settings, "tooltips"));
    setSearchWhileTyping (settingOn (settings, "searchWhileTyping"));
    applyMotion (settingOn (settings, "motionWaves"), settingOn (settings, "motionNotes"));

    addAndMakeVisible (tabs);
    addAndMakeVisible (readingChip);
    // Showing or hiding the chip changes the room left for the rest, so the bar is laid out again.
    // The callback is set after the chip has been added, so adding it does not trigger a layout.
    readingChip.onVisibilityChanged = [this]
    { layoutTopBar (getLocalBounds().withHeight (juce::jmin (getHeight(), topBarHeight))); };

    // The icons are listed by tab index, the same numbers that showTab tests: 1 for the studio, 2
    // for DNA and 3 for the plugins.
    tabs.setTabIcons ({ listIconPath(), TonvikLookAndFeel::filterIcon(), TonvikLookAndFeel::dnaIcon(), pluginTabIcon() },
                      { false, false, true, true });
    tabs.setDisplayOrder ({ 0, 3, 1, 2 });

    addAndMakeVisible (instrumentPicker);
    instrumentPicker.onChange = [this] { instrumentChanged(); };

    // Index 2 is just a starting choice; showScale selects the real one once the window reports
    // its scale.
    scaleChoice.setItems (scaleItems(), 2);
    scaleChoice.onChange = [this] (int index)
    {
        if (onScaleChosen && juce::isPositiveAndBelow (index, (int) std::size (kScaleSteps)))
            onScaleChosen (kScaleSteps[index]);
    };
    addAndMakeVisible (scaleChoice);

    setupVolumeSlider();

    settingsButton.setImage (gearImage());
    appIcon = appIconImage();
    settingsButton.onClick = [this] { showSettings(); };
    addAndMakeVisible (settingsButton);

    // Everything that sounds is stopped before the audio device changes under it.
    audioSetup.onBeforeChange = [this]
    {
        clipPlayer.stop();
        samplePlayer.stop();
        stopArrangement();
    };
    audioSetup.onDeviceStateChange = [this]
    {
        if (settingsFeature->window() != nullptr)
            settingsFeature->window()->refresh();
    };
    // The clip player gives up its output here instead of merely stopping. The sample player is
    // left alone, unlike on an audio change.
    midiSetup.onBeforeChange = [this]
    {
        clipPlayer.dropOutput();
        stopArrangement();
    };
}

void MainContent::setupVolumeSlider()
{
    volumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    volumeSlider.setRange (0.0, 1.0, 0.01);
    // The slider starts from the stored volume, before onValueChange is set and without a
    // notification, so setting it up does not write a volume.
    volumeSlider.setValue (audioSetup.volume(), juce::dontSendNotification);
    volumeSlider.setTitle (TRANS ("Volume"));
    volumeSlider.setTooltip (TRANS ("Volume"));
    volumeSlider.onValueChange = [this]
    {
        audioSetup.setVolume ((float) volumeSlider.getValue());
        if (settingsFeature->window() != nullptr)
            settingsFeature->window()->showVolume();
    };
    // Added hidden; layoutTopBar shows it when the plan has room for it.
    addChildComponent (volumeSlider);
}

void MainContent::layoutTopBar (juce::Rectangle<int> bar)
{
    TopBarPlan::Sizes sizes;
    sizes.wordmarkWithIcon = wordmarkWidth (true);
    sizes.wordmarkWithoutIcon = wordmarkWidth (false);
    sizes.soundLabel = TextMeasure::width (TRANS ("Sound"), TonvikLookAndFeel::font (11.0f, false));
    // The chip also asks for room when nothing is being read but an update note is waiting.
    sizes.chipWanted = readingChip.isReading() || readingChip.getUpdateNote() != ReadingProgressChip::UpdateNote::None;

    // Both variants are planned, since the width of the tabs decides what else fits. Named tabs
    // are used only if the bar stays roomy and keeps the app icon; otherwise the plan with icons
    // alone applies.
    const auto iconsOnly = TopBarPlan::make (bar, tabs.preferredWidth (true), sizes);
    const auto named = TopBarPlan::make (bar, tabs.preferredWidth (false), sizes);
    const bool useNamed = named.roomy && named.showIcon;
    const auto& plan = useNamed ? named : iconsOnly;
    tabs.setIconsOnly (! useNamed);

    if (! plan.chipArea.isEmpty())
        readingChip.setForm (plan.chipForm);

    const int buttonHeight = TonvikButton::height (false);
    settingsButton.setBounds (juce::Rectangle<int> (GearButton::fixedWidth(), buttonHeight)
                                  .withCentre (plan.settingsSlot.getCentre()));
    scaleChoice.setGlyph (plan.roomy ? TonvikButton::Glyph::TextSize : TonvikButton::Glyph::None);
    scaleChoice.setBounds (plan.choiceSlot.getX(), plan.choiceSlot.getCentreY() - buttonHeight / 2,
                           plan.choiceSlot.getWidth(), buttonHeight);
    instrumentPicker.setBounds (juce::Rectangle<int> (InstrumentPicker::fixedWidth(), buttonHeight)
                                    .withCentre (plan.pickerSlot.getCentre()));

    // Kept for paint, which draws these parts itself; the repaint at the end makes the new values
    // visible.
    showAppIcon = plan.showIcon;
    soundLabelArea = plan.soundArea;
    volumeIconArea = plan.volumeArea;

    tabs.setBounds (plan.tabArea.getX(), bar.getY(), plan.tabArea.getWidth(), juce::jmax (0, bar.getHeight()));

    const bool volumeShown = plan.volumeArea.getWidth() >= 1 && plan.volumeArea.getHeight() > 0;
    volumeSlider.setVisible (volumeShown);
    // The first 20 pixels belong to the speaker icon, which paint draws 14 wide at the left edge.
    // An area 100 wide thus leaves 80 for the slider.
    if (volumeShown)
        volumeSlider.setBounds (plan.volumeArea.getX() + 20, plan.volumeArea.getY(),
                                juce::jmax (plan.volumeArea.getWidth() - 20, 0), plan.volumeArea.getHeight());

    const bool chipShown = plan.chipArea.getWidth() > 0 && plan.chipArea.getHeight() > 0;
    if (chipShown)
    {
        const int chipHeight = TonvikButton::height (true);
        readingChip.setBounds (plan.chipArea.getX(), plan.chipArea.getCentreY() - chipHeight / 2,
                               plan.chipArea.getWidth(), chipHeight);
    }
    // If this fires onVisibilityChanged, the layout runs once more from inside itself. It reaches
    // the same result, and setVisible does nothing for an unchanged value, so it ends there.
    readingChip.setVisible (chipShown);
    repaint (bar);
}

void MainContent::showScale (double newScale)
{
    scale = newScale;
    // Stays -1 for a scale between the steps, for example one limited by the screen. The
    // percentage is then shown as the text of an empty choice.
    int index = -1;
    for (int i = 0; i < (int) std::size (kScaleSteps); ++i)
        if (sameScale (kScaleSteps[i], newScale))
            index = i;
    scaleChoice.setItems (scaleItems(), index);
    if (index < 0)
        scaleChoice.setEmptyText (juce::String (juce::roundToInt (newScale * 100.0)) + "%");
}

void MainContent::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    const auto bar = getLocalBounds().removeFromTop (juce::jmin (getHeight(), topBarHeight));
    g.setColour (Palette::surface);
    g.fillRect (bar);
    g.setColour (Palette::outline);
    g.fillRect (bar.withTop (bar.getBottom() - juce::jmin (bar.getHeight(), 1)));

    const int lineHeight = juce::jmin (bar.getHeight(), 1);
    // The middle row of the bar: at a height of 40 this gives (40 - 1) / 2 = 19 below the top, and
    // the 22 pixel icon starts 11 above it.
    const int cy = bar.getY() + (bar.getHeight() - lineHeight) / 2;
    int x = 12;
    if (showAppIcon)
    {
        if (appIcon.isValid())
            g.drawImageWithin (appIcon, 12, cy - 11, 22, 22, juce::RectanglePlacement::centred);
        x = 42;
    }
    TonvikWordmark::draw (g, x, cy, 15.0f);
    // Stored while painting, so the clickable area matches the wordmark as last drawn, with or
    // without the icon.
    wordmarkArea = { 12, 0, wordmarkWidth (showAppIcon), topBarHeight };

    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawFittedText (TRANS ("Sound"), soundLabelArea, juce::Justification::centredRight, 1, 1.0f);

    if (soundLabelArea.getWidth() > 0 && soundLabelArea.getHeight() > 0)
    {
        const auto area = soundLabelArea.toFloat();
        // An area at least 13 wide puts the icon at its left edge. A narrower one centres it: at 9
        // wide the offset is (9 - 13) / 2 = -2, so it sticks out equally on both sides.
        const float x0 = area.getX() + (juce::jmin (area.getWidth(), 13.0f) - 13.0f) / 2.0f;
        const float y0 = area.getY() + (area.getHeight() - 13.0f) / 2.0f;
        drawLineIcon (g, TopBarIcons::headphones, { x0, y0, 13.0f, 13.0f }, Palette::textMuted);
    }
    if (volumeIconArea.getWidth() >= 1 && volumeIconArea.getHeight() >= 1)
    {
        const auto area = volumeIconArea.toFloat();
        const float x0 = area.getX() + (juce::jmin (area.getWidth(), 14.0f) - 14.0f) / 2.0f;
        const float y0 = area.getY() + (area.getHeight() - 14.0f) / 2.0f;
        drawLineIcon (g, TopBarIcons::speaker, { x0, y0, 14.0f, 14.0f }, Palette::textMuted);
    }
}

namespace
{
// The height of the strip in which the drop overlay draws the tour note.
constexpr int tourNoteHeight = 24;
} // namespace

void MainContent::resized()
{
    auto area = getLocalBounds();
    const auto bar = area.removeFromTop (juce::jmin (getHeight(), topBarHeight));
    layoutTopBar (bar);
    // The tour's note about its example projects gets a strip of its own along the bottom, so
    // it never runs over a view's frame.
    if (tourRunning)
        area.removeFromBottom (juce::jmin (area.getHeight(), tourNoteHeight));

    // Hidden views get the same bounds too, so showTab has to change nothing but visibility.
    for (int index = 0; index < viewCount; ++index)
        mainView (index).setBounds (area);

    // The export and tour features must exist before this component is first given a size.
    exporting->window.fitInto (getLocalBounds());
    tour->overlay.setBounds (getLocalBounds());
}

void MainContent::mouseUp (const juce::MouseEvent& event)
{
    if (wordmarkArea.contains (event.getPosition()))
        showAbout();
}

juce::MouseCursor MainContent::getMouseCursor()
{
    if (wordmarkArea.contains (getMouseXYRelative()))
        return juce::MouseCursor::PointingHandCursor;
    return juce::MouseCursor::NormalCursor;
}

void MainContent::timerCallback()
{
    // Asks the system for the buttons held right now; the state from the last mouse event can be
    // out of date while a drag is outside the window.
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    updateDragOutState (mods.isAnyMouseButtonDown());
    updateScanStatus();
    collectWaveforms();
    filterStudio->collectStudioWaves();
    filterStudio->collectSimilarities();
    filterStudio->collectSoundSimilarities();
    collectExport();
    // Comes last, so work that was finished and collected in this tick can stop the timer at once.
    updateTimer();
}

bool MainContent::backgroundWorkPending() const
{
    // Each kind of work that timerCallback collects needs its flag here. Without it the timer may
    // stop while a result is still waiting.
    return scanRunning || playback->waveformsArePending() || filterStudio->studio.wavesPending || filterStudio->studio.similarRunning || filterStudio->studio.soundSimilarRunning
           || dragOut->isDragOutRunning() || exporting->runsPending();
}

void MainContent::updateTimer()
{
    if (backgroundWorkPending())
    {
        // A running timer is left alone because starting it again resets its countdown, and
        // frequent calls would keep putting off the next tick.
        if (! isTimerRunning())
            startTimerHz (pollHz);
    }
    else if (isTimerRunning())
    {
        stopTimer();
    }
}
