#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <span>

class AudioSetup;
class GearButton;
class InstrumentPicker;
class ReadingProgressChip;
class TonvikChoice;
class TonvikTabBar;

/** The top bar's logic: wires its controls (which the controller owns), lays them out, paints
    the wordmark and the sound and volume icons around them and shows the interface scale.
    Message thread only. */
class TopBarFeature
{
public:
    /** The controls of the bar and what they change. */
    struct Controls
    {
        juce::Component& bar;
        TonvikTabBar& tabs;
        ReadingProgressChip& readingChip;
        InstrumentPicker& instrumentPicker;
        TonvikChoice& scaleChoice;
        juce::Slider& volumeSlider;
        GearButton& settingsButton;
        AudioSetup& audioSetup;
        /** The interface scales the choice offers, ascending. */
        std::span<const double> scaleSteps;
    };

    /** What the top bar asks of the rest of the program. */
    struct Hooks
    {
        std::function<void()> instrumentChanged;
        /** A scale the user picked in the "UI Scale" choice. */
        std::function<void (double)> scaleChosen;
        std::function<void()> showSettings;
        /** The volume changed here: an open settings window follows. */
        std::function<void()> volumeChanged;
        /** The chip turned visible or hidden. */
        std::function<void()> chipVisibilityChanged;
    };

    TopBarFeature (Controls controls, Hooks hooks);

    /** Adds the controls to the bar and connects them. */
    void wire();
    void setupVolumeSlider();
    /** Places the controls in the bar; runs on every resize and when the chip comes or goes. */
    void layoutTopBar (juce::Rectangle<int> bar);
    /** The bar's background, wordmark and icons behind its controls. */
    void paint (juce::Graphics& g, juce::Rectangle<int> bar, int barHeight);

    /** Shows a scale in the "UI Scale" choice: its item, or none and "110%" for 1.1. */
    void showScale (double scale);
    double shownScale() const noexcept { return scale; }

    /** The room the wordmark takes in the top bar. */
    static int wordmarkWidth (bool withIcon);
    bool isOnWordmark (juce::Point<int> point) const noexcept { return wordmarkArea.contains (point); }

    bool showsAppIconForTest() const noexcept { return showAppIcon; }
    juce::Rectangle<int> soundLabelAreaForTest() const noexcept { return soundLabelArea; }
    juce::Rectangle<int> volumeIconAreaForTest() const noexcept { return volumeIconArea; }
    juce::Rectangle<int> wordmarkAreaForTest() const noexcept { return wordmarkArea; }

private:
    Controls controls;
    Hooks hooks;

    juce::Rectangle<int> soundLabelArea;
    juce::Rectangle<int> volumeIconArea, wordmarkArea;
    juce::Image appIcon;
    bool showAppIcon = true;
    double scale = 1.0;
};
