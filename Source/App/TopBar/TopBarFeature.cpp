/*
 * Connects the top bar's controls to the audio setup and the hooks, places them and paints what
 * lies around them. wire() comes first; after that layoutTopBar() has TopBarPlan divide the bar,
 * moves the controls and stores the areas that paint() draws into. paint() in turn records where
 * the wordmark lies, which isOnWordmark() reads. The interface scale takes its own path: a pick
 * goes out through a hook, and showScale() brings the scale to show back in.
 */
#include "App/TopBar/TopBarFeature.h"

#include "App/TopBar/TopBarPlan.h"
#include "Audio/Devices/AudioSetup.h"
#include "UI/Theme/EmbeddedImages.h"
#include "UI/Theme/IconPaths.h"
#include "UI/Theme/LineIcon.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Theme/TonvikWordmark.h"
#include "UI/Theme/TopBarIcons.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "UI/Widgets/GearButton.h"
#include "UI/Widgets/InstrumentPicker.h"
#include "UI/Widgets/ReadingProgressChip.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikTabBar.h"

#include <cmath>
#include <limits>

namespace
{
juce::StringArray scaleItems (std::span<const double> steps)
{
    juce::StringArray items;
    for (const double step : steps)
        items.add (juce::String (juce::roundToInt (step * 100.0)) + "%");
    return items;
}

// Equal up to rounding in the last digits of a double. A scale that passed through float no longer
// matches: 1.1f and 1.1 lie about 2.4e-8 apart, while the tolerance there is about 2.4e-16.
bool sameScale (double a, double b)
{
    const double difference = std::abs (a - b);
    return difference <= std::numeric_limits<double>::min()
           || difference <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace

// Keeps references to the controls and a view of the scale steps, so all of them must outlive this
// object. The hooks are called without a test for empty, so each one that can be reached must be
// set.
TopBarFeature::TopBarFeature (Controls controlsToUse, Hooks hooksToUse)
    : controls (controlsToUse), hooks (std::move (hooksToUse))
{
}

int TopBarFeature::wordmarkWidth (bool withIcon)
{
    // Measured from x = 12, where paint() starts the wordmark area. With the icon the text starts
    // at 42, which adds 30, and 2 pixels are spare in both cases. The font size must match the one
    // paint() draws with.
    return TextMeasure::width ("Tonvik", TonvikLookAndFeel::font (15.0f, true)) + (withIcon ? 32 : 2);
}

// The callbacks set here capture this object, so it must stay at its address for as long as the
// controls can call them.
void TopBarFeature::wire()
{
    auto& bar = controls.bar;
    auto& tabs = controls.tabs;
    auto& readingChip = controls.readingChip;
    bar.addAndMakeVisible (tabs);
    bar.addAndMakeVisible (readingChip);
    readingChip.onVisibilityChanged = [this] { hooks.chipVisibilityChanged(); };

    tabs.setTabIcons ({ listIconPath(), TonvikLookAndFeel::filterIcon(), TonvikLookAndFeel::dnaIcon(), pluginTabIcon() },
                      { false, false, true, true });
    tabs.setDisplayOrder ({ 0, 3, 1, 2 });

    bar.addAndMakeVisible (controls.instrumentPicker);
    controls.instrumentPicker.onChange = [this] { hooks.instrumentChanged(); };

    controls.scaleChoice.setItems (scaleItems (controls.scaleSteps), 2);
    controls.scaleChoice.onChange = [this] (int index)
    {
        // An index outside the steps, such as -1 for no selection, is ignored. A pick goes only to
        // the hook: the stored scale changes when showScale() is called.
        if (juce::isPositiveAndBelow (index, (int) controls.scaleSteps.size()))
            hooks.scaleChosen (controls.scaleSteps[(size_t) index]);
    };
    bar.addAndMakeVisible (controls.scaleChoice);

    setupVolumeSlider();

    controls.settingsButton.setImage (gearImage());
    appIcon = appIconImage();
    controls.settingsButton.onClick = [this] { hooks.showSettings(); };
    bar.addAndMakeVisible (controls.settingsButton);
}

void TopBarFeature::setupVolumeSlider()
{
    auto& volumeSlider = controls.volumeSlider;
    volumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    volumeSlider.setRange (0.0, 1.0, 0.01);
    // Set before onValueChange is connected and without notification, so showing the current
    // volume does not write it back. The range comes first because the slider fits a value to its
    // range.
    volumeSlider.setValue (controls.audioSetup.volume(), juce::dontSendNotification);
    volumeSlider.setTitle (TRANS ("Volume"));
    volumeSlider.setTooltip (TRANS ("Volume"));
    volumeSlider.onValueChange = [this]
    {
        // The audio setup gets the value before the hook runs, so whoever follows the hook can
        // read the new volume there.
        controls.audioSetup.setVolume ((float) controls.volumeSlider.getValue());
        hooks.volumeChanged();
    };
    // Added hidden; layoutTopBar() shows it once the plan has room for it.
    controls.bar.addChildComponent (volumeSlider);
}

void TopBarFeature::layoutTopBar (juce::Rectangle<int> bar)
{
    auto& tabs = controls.tabs;
    auto& readingChip = controls.readingChip;
    auto& volumeSlider = controls.volumeSlider;
    TopBarPlan::Sizes sizes;
    sizes.wordmarkWithIcon = wordmarkWidth (true);
    sizes.wordmarkWithoutIcon = wordmarkWidth (false);
    sizes.soundLabel = TextMeasure::width (TRANS ("Sound"), TonvikLookAndFeel::font (11.0f, false));
    // Asks for the chip's state, not its visibility, so the plan does not depend on what the last
    // layout showed.
    sizes.chipWanted = readingChip.isReading() || readingChip.getUpdateNote() != ReadingProgressChip::UpdateNote::None;

    // Both forms of the tabs are planned, and the named one is taken only if its plan is roomy and
    // still shows the app icon. Otherwise the tabs fall back to icons.
    const auto iconsOnly = TopBarPlan::make (bar, tabs.preferredWidth (true), sizes);
    const auto named = TopBarPlan::make (bar, tabs.preferredWidth (false), sizes);
    const bool useNamed = named.roomy && named.showIcon;
    const auto& plan = useNamed ? named : iconsOnly;
    tabs.setIconsOnly (! useNamed);

    if (! plan.chipArea.isEmpty())
        readingChip.setForm (plan.chipForm);

    const int buttonHeight = TonvikButton::height (false);
    controls.settingsButton.setBounds (juce::Rectangle<int> (GearButton::fixedWidth(), buttonHeight)
                                  .withCentre (plan.settingsSlot.getCentre()));
    controls.scaleChoice.setGlyph (plan.roomy ? TonvikButton::Glyph::TextSize : TonvikButton::Glyph::None);
    controls.scaleChoice.setBounds (plan.choiceSlot.getX(), plan.choiceSlot.getCentreY() - buttonHeight / 2,
                           plan.choiceSlot.getWidth(), buttonHeight);
    controls.instrumentPicker.setBounds (juce::Rectangle<int> (InstrumentPicker::fixedWidth(), buttonHeight)
                                    .withCentre (plan.pickerSlot.getCentre()));

    // Kept for paint(), which draws these parts itself; the repaint at the end brings them to the
    // screen.
    showAppIcon = plan.showIcon;
    soundLabelArea = plan.soundArea;
    volumeIconArea = plan.volumeArea;

    tabs.setBounds (plan.tabArea.getX(), bar.getY(), plan.tabArea.getWidth(), juce::jmax (0, bar.getHeight()));

    const bool volumeShown = plan.volumeArea.getWidth() >= 1 && plan.volumeArea.getHeight() > 0;
    volumeSlider.setVisible (volumeShown);
    // The first 20 pixels are left to the speaker icon: an area 100 wide gives a slider 80 wide.
    // Below 20 the slider's width is 0 and only the icon is seen.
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
    // Comes after the bounds, so that the chip is already in place when its visibility changes and
    // chipVisibilityChanged may run.
    readingChip.setVisible (chipShown);
    controls.bar.repaint (bar);
}

void TopBarFeature::showScale (double newScale)
{
    scale = newScale;
    // Stays -1 when no step matches; the choice then selects no item and shows the rounded
    // percentage as its empty text.
    int index = -1;
    for (int i = 0; i < (int) controls.scaleSteps.size(); ++i)
        if (sameScale (controls.scaleSteps[(size_t) i], newScale))
            index = i;
    controls.scaleChoice.setItems (scaleItems (controls.scaleSteps), index);
    if (index < 0)
        controls.scaleChoice.setEmptyText (juce::String (juce::roundToInt (newScale * 100.0)) + "%");
}

void TopBarFeature::paint (juce::Graphics& g, juce::Rectangle<int> bar, int barHeight)
{
    g.setColour (Palette::surface);
    g.fillRect (bar);
    g.setColour (Palette::outline);
    g.fillRect (bar.withTop (bar.getBottom() - juce::jmin (bar.getHeight(), 1)));

    // The bottom pixel belongs to the outline, so the content is centred in the height above it: a
    // bar 48 high at y = 0 gives cy = 23, and the icon covers 12 to 34.
    const int lineHeight = juce::jmin (bar.getHeight(), 1);
    const int cy = bar.getY() + (bar.getHeight() - lineHeight) / 2;
    int x = 12;
    if (showAppIcon)
    {
        if (appIcon.isValid())
            g.drawImageWithin (appIcon, 12, cy - 11, 22, 22, juce::RectanglePlacement::centred);
        // 12 for the margin, 22 for the icon and 8 for the gap. The text stays here even if the
        // image is not valid, in step with wordmarkWidth().
        x = 42;
    }
    TonvikWordmark::draw (g, x, cy, 15.0f);
    // Set only while painting, so isOnWordmark() is false for every point before the first paint.
    wordmarkArea = { 12, 0, wordmarkWidth (showAppIcon), barHeight };

    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawFittedText (TRANS ("Sound"), soundLabelArea, juce::Justification::centredRight, 1, 1.0f);

    if (soundLabelArea.getWidth() > 0 && soundLabelArea.getHeight() > 0)
    {
        const auto area = soundLabelArea.toFloat();
        // The icon sits at the left edge when the area is at least 13 wide. In a narrower one it
        // sticks out equally on both sides: a width of 9 shifts it by -2.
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
