#pragma once

#include "MusicDna/DnaViewModel.h"
#include "UI/MusicDna/MusicDnaSendTable.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikTextField.h"
#include "UI/Widgets/TonvikToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

/** The content of the "Describe my music" dialog: the scope, the three modes, the optional
    texts about the user, the two name switches, what is sent and the privacy note in one
    scrolling column, and the day's quota in a bar at the bottom. Message thread. */
class MusicDnaDescribePanel : public juce::Component
{
public:
    struct Choices
    {
        /** 0 "Overview", 1 "Next idea", 2 "How you work". */
        std::int32_t mode = 0;
        bool aboutOn = false;
        bool sampleNames = false;
        bool projectNames = false;
        juce::String aboutMusic;
        juce::String aboutExplore;

        bool operator== (const Choices&) const = default;
    };

    static constexpr int maxAboutCharacters = 300;

    /** Width 560; a mode outside 0 to 2 is clamped. */
    MusicDnaDescribePanel (const Choices& choices, int baseHeight);
    ~MusicDnaDescribePanel() override;

    /** The texts trimmed. */
    Choices choices() const;

    /** The panel grows by the scope box. */
    void setScope (const MusicDnaScope& scope);

    /** The note shows on the "what is sent" row. */
    void setRows (std::vector<MusicDnaSendRow> rows, const juce::String& note);

    /** Instead of rows; clears the note. */
    void setTableMessage (const juce::String& text);

    void setQuota (const juce::String& headline, const juce::String& detail);
    void setPrivacy (const juce::String& text);

    /** Raises onChange, also for the mode already chosen. */
    void setMode (int mode);

    /** Repaints and raises onChange. */
    void changed();

    /** Raised when the mode, a switch or an about-you text changes. */
    std::function<void()> onChange;
    std::function<void()> onCopyAll;

    void layout();
    void paintBody (juce::Graphics&);
    void clickBody (juce::Point<int> position);

    void paint (juce::Graphics&) override;
    void resized() override;

    // What the layout placed, for the dialog's tests.
    juce::Component& body() noexcept { return bodyView; }
    juce::Rectangle<int> cardBounds (int index) const { return cards[(size_t) juce::jlimit (0, 2, index)]; }
    juce::Rectangle<int> aboutRowBounds() const noexcept { return aboutRow; }
    juce::Rectangle<int> sentRowBounds() const noexcept { return sentRow; }
    juce::Rectangle<int> scopeBounds() const noexcept { return scopeBox; }
    const std::vector<juce::Rectangle<int>>& chipBounds() const noexcept { return chips; }
    juce::Rectangle<int> bottomBarBounds() const noexcept { return bottomBar; }
    bool aboutOpen() const noexcept { return aboutShown; }
    bool tableShown() const noexcept { return sendShown; }
    const juce::String& sentNote() const noexcept { return note; }
    MusicDnaSendTable& sendTable() noexcept { return table; }
    TonvikToggle& aboutToggle() noexcept { return aboutSwitch; }
    TonvikToggle& sampleNamesToggle() noexcept { return sampleSwitch; }
    TonvikToggle& projectNamesToggle() noexcept { return projectSwitch; }
    TonvikTextField& aboutMusicField() noexcept { return musicField; }
    TonvikTextField& aboutExploreField() noexcept { return exploreField; }
    TonvikButton& copyAllButton() noexcept { return copyAll; }
    juce::Viewport& viewport() noexcept { return view; }

private:
    class Body : public juce::Component
    {
    public:
        explicit Body (MusicDnaDescribePanel& owner) : panel (owner) {}
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        MusicDnaDescribePanel& panel;
    };

    bool aboutIsSent() const;
    void paintExpander (juce::Graphics&, juce::Rectangle<int> row, bool open, const juce::String& title,
                        const juce::String& side) const;

    juce::Viewport view;
    Body bodyView { *this };
    int mode = 0;
    int baseHeight = 0;
    bool aboutShown = false, sendShown = false;
    TonvikToggle aboutSwitch, sampleSwitch, projectSwitch;
    TonvikTextField musicField, exploreField;
    MusicDnaSendTable table;
    TonvikButton copyAll;
    juce::String note, quotaHeadline, quotaDetail, privacy, scopeLine;
    juce::StringArray scopeParts;

    juce::Rectangle<int> scopeBox;
    std::vector<juce::Rectangle<int>> chips;
    std::array<juce::Rectangle<int>, 3> cards;
    juce::Rectangle<int> aboutRow, musicLabel, exploreLabel, sampleLabel, projectLabel, sentRow, privacyArea, bottomBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaDescribePanel)
};
