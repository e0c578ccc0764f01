#pragma once

#include "Library/Places/AppConfig.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikToggle.h"

#include <functional>

/** The first settings page: the diagnostic report, the data folder and picture caches, the
    question before a batch export, the privacy switches, the tour and the factory reset. It
    stores only "ask_before_batch_export"; the privacy switches report to the owner. */
class GeneralPage : public juce::Component
{
public:
    GeneralPage (juce::File dataFolder, AppConfig* config);

    std::function<void()> onQuitRequested;
    std::function<void()> onStartTour;
    std::function<void (bool)> onUsageAllowedChanged;
    std::function<void()> onShowUsageData;
    std::function<void (bool)> onDnaSampleNamesChanged;

    /** What the page asks of the desktop and of the process; tests put their own in. */
    std::function<void (const juce::File&)> reveal;
    std::function<juce::File()> downloadsFolder;
    std::function<juce::String()> relaunch;

    void refresh();
    void setUsageAllowed (bool);
    void setDnaSampleNames (bool);
    void setTourAvailable (bool);
    void updateCacheButton();
    void clearCachedPictures();
    void showResetDialog();
    void showDiagnosticDialog();
    void writeDiagnosticReport();

    TonvikButton& cacheButton() noexcept { return cache; }
    TonvikButton& tourButton() noexcept { return tour; }
    TonvikToggle& askSwitch() noexcept { return askBeforeExport; }
    TonvikToggle& usageSwitch() noexcept { return usage; }
    TonvikToggle& sampleNamesSwitch() noexcept { return sampleNames; }
    static constexpr int rowCount = 8;
    SettingRow& row (int index) noexcept { return rows[index]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::File wavesFolder() const;
    juce::File looksFolder() const;

    juce::File dataFolder;
    AppConfig* config;
    TonvikButton create, show, cache, tour, reset, showUsage;
    TonvikToggle usage, sampleNames, askBeforeExport;
    juce::HyperlinkButton privacyLink;
    SettingRow rows[rowCount];
    juce::Rectangle<int> card, badge, filesBand, privacyBand, helpBand, resetBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralPage)
};
