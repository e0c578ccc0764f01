#pragma once

#include "MusicDna/DnaExtraCards.h"
#include "MusicDna/Reading/DnaExtrasJob.h"
#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaFilter.h"
#include "MusicDna/DnaQuota.h"
#include "MusicDna/Summary/DnaSummarySender.h"
#include "MusicDna/Summary/DnaSummaryView.h"
#include "MusicDna/DnaViewModel.h"
#include "UI/MusicDna/MusicDnaDescribePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppConfig;

/** "Describe my music" from the click on the describe button to the text in the summary box:
    the dialog with the user's remembered choices and exactly what will be sent, the request
    and the quota query, the check and the store of the answer. It reaches the views only
    through its hooks. Message thread. */
class DnaSummaryFlow
{
public:
    /** A hook that is not set is skipped. */
    struct Hooks
    {
        std::function<void()> countUsage;
        std::function<void (const MusicDnaSummaryView&)> showSummary;
        std::function<void (bool on)> sampleNamesChanged;
        std::function<void (const juce::String& note)> describeNote;
    };

    /** One open dialog. */
    struct Open
    {
        std::shared_ptr<const DnaFigures> figures;
        MusicDnaViewData view;
        MusicDnaDescribePanel::Choices choices;
        juce::StringArray projectNames;
        std::int32_t projectNameTotal = 0;
        std::vector<DnaExtraCard> extraCards;
        bool extrasReady = false;
        bool libraryChanged = false;
        std::unique_ptr<DnaExtrasJob> extrasJob;
    };

    inline static const juce::String language = "en";

    /** `parent` is the component the dialog opens over; it outlives the flow. */
    DnaSummaryFlow (juce::File databaseFile, juce::File storeFile, AppConfig& config, juce::Component& parent, Hooks hooks);

    /** A dialog left on screen can no longer call in; running requests are dropped unanswered. */
    ~DnaSummaryFlow();

    /** "dna_summary.sample_names" is "1". */
    bool sampleNamesOn();
    void setSampleNames (bool on);

    /** The describe button. Nothing while a request runs or a dialog is open. */
    void describe (std::shared_ptr<const DnaFigures> figures);

    /** What the summary box and the describe note show for the filter; asks the service nothing. */
    void refresh (const DnaFilter& filter);

    /** An open dialog can no longer send what it shows. */
    void libraryChanged();

    /** The stored description for the filter with its byline; an empty headline when none. */
    MusicDnaSummaryText textFor (const DnaFilter& filter) const;

    /** "overview", "next_idea", "how_you_work"; "overview" for any other index. */
    static juce::String modeName (int mode);
    /** 0 for a name that is no mode. */
    static int modeIndex (const juce::String& name);

    /** The time of the next midnight in UTC, on the local 24-hour clock: "1:00". */
    static juce::String nextDayTime (juce::Time now);

    // For tests.
    const DnaQuota& quota() const noexcept { return quotaState; }
    bool dialogOpen() const noexcept { return open != nullptr; }
    bool requestRunning() const noexcept { return summarySender != nullptr; }
    std::shared_ptr<MusicDnaDescribePanel> openPanel() const { return panel.lock(); }
    std::shared_ptr<Open> openState() const { return open; }

private:
    void openDialog (std::shared_ptr<const DnaFigures> figures);
    MusicDnaDescribePanel::Choices storedChoices();
    void update (Open& state);
    void takeExtras (Open& state, std::vector<DnaSongExtras> extras, const juce::String& error);
    void changedChoices (Open& state);
    void copyAll (Open& state);
    void closed (const std::shared_ptr<Open>& state, bool accepted);
    void saveChoices (const MusicDnaDescribePanel::Choices& now, const MusicDnaDescribePanel::Choices& before, bool withTexts);
    bool mayAccept (const Open& state) const;
    juce::var pageFor (const Open& state) const;
    juce::String requestFor (const Open& state) const;
    void send (Open& state);
    void take (int status, const juce::String& answer, const juce::var& page, const DnaFilter& filter);
    void askQuota();
    void showQuota();
    void acceptMayHaveChanged();

    const juce::File databaseFile, storeFile;
    AppConfig& config;
    juce::Component& parent;
    const Hooks hooks;

    std::unique_ptr<DnaSummarySender> summarySender, quotaSender;
    std::shared_ptr<Open> open;
    std::weak_ptr<MusicDnaDescribePanel> panel;
    DnaQuota quotaState;
    std::optional<MusicDnaDescribePanel::Choices> lastChoices;
    bool wakeUpArmed = false;
    juce::String sendingKey, messageKey, message;
    DnaFilter filter;

    /** Calls posted for later find the flow gone through their weak copies. */
    std::shared_ptr<DnaSummaryFlow*> alive = std::make_shared<DnaSummaryFlow*> (this);

    JUCE_DECLARE_NON_COPYABLE (DnaSummaryFlow)
};
