#pragma once

#include "App/Settings/AudioPage.h"
#include "App/Settings/GeneralPage.h"
#include "App/Settings/KeyboardPage.h"
#include "App/Settings/LookAndFeelPage.h"
#include "App/Settings/MidiPage.h"
#include "App/Settings/SamplesPage.h"
#include "UI/Widgets/Settings/SettingsSidebar.h"

#include <functional>
#include <memory>
#include <optional>

/** The Settings window: a sidebar of six pages, the last one shown remembered under
    "settings_page". The pages write their own settings; what the rest of the program has to
    follow comes out of the window's callbacks, each skipped while the owner has not set it. */
class SettingsWindow : public juce::DocumentWindow
{
public:
    SettingsWindow (AudioSetup& audio, MidiSetup& midi, ClipPlayer& player, AppConfig& config, const juce::File& dataFolder);
    ~SettingsWindow() override;

    std::function<void()> onClose;
    std::function<void()> onAudioChanged;
    std::function<void()> onVolumeChanged;
    std::function<void (bool)> onTooltipsChanged;
    std::function<void (bool)> onSearchWhileTypingChanged;
    std::function<void (bool waves, bool notes)> onMotionChanged;
    std::function<void()> onQuitRequested;
    std::function<void()> onStartTour;
    std::function<void (bool)> onUsageAllowedChanged;
    std::function<void()> onShowUsageData;
    std::function<void (bool)> onDnaSampleNamesChanged;
    std::function<void()> onSearchSampleFolders;
    std::function<void()> onSampleFoldersChanged;
    std::function<void()> onEditShortcuts;
    std::function<void (bool)> onAutoplayChanged;

    enum Page
    {
        generalPage,
        lookPage,
        audioPage,
        midiPage,
        samplesPage,
        shortcutsPage,
        pageCount
    };

    class Body : public juce::Component
    {
    public:
        Body (AudioSetup&, MidiSetup&, ClipPlayer&, AppConfig&, const juce::File& dataFolder);
        ~Body() override;

        std::function<void()> onClose;

        void showPage (int index);
        /** Shows the page and remembers it for the next window. */
        void choosePage (int index);
        int shownPage() const;
        juce::Component& page (int index) const;

        SettingsSidebar sidebar;
        juce::Viewport viewport;
        juce::Component pages;
        GeneralPage general;
        LookAndFeelPage look;
        AudioPage audio;
        MidiPage midi;
        SamplesPage samples;
        KeyboardPage keyboard;
        TonvikButton close;

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        AppConfig& config;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Body)
    };

    void refresh();
    void showSamplesPage();
    void showVolume();
    void setTourAvailable (bool);
    void setSampleSearch (std::optional<int> count, bool allowed);
    void setUsageAllowed (bool);
    void setDnaSampleNames (bool);
    void setAutoplay (bool);

    Body& body() noexcept { return *content; }

    /** The window's height for a primary display of that usable height (none: unknown). */
    static int heightFor (std::optional<int> displayHeight);
    static constexpr int width = 760;

    bool keyPressed (const juce::KeyPress&) override;
    void closeButtonPressed() override;

private:
    std::unique_ptr<Body> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};
