#pragma once

#include "UI/Widgets/TonvikTextField.h"

#include <functional>

/** The one search box: a text field with small icon buttons inside its right end (help,
    recent searches, clear), an optional tag chip inside its left end and a menu of recent
    searches. It reports the live text (on every change, or only on Return) and, apart from
    that, each committed search so that the owner can remember it. The owner keeps the recent
    list; the field never changes it. Message thread only. */
class SearchField : public juce::Component,
                    private juce::KeyListener
{
public:
    /** One of the small buttons inside the field; never takes the keyboard focus. */
    class IconButton : public juce::Button
    {
    public:
        enum class Kind { Clear, Recent, Help };
        IconButton (const juce::String& name, Kind);
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        const Kind kind;
    };

    /** The chip at the left end; a release over its right 20 px closes it. */
    class Tag : public juce::Component,
                public juce::SettableTooltipClient
    {
    public:
        Tag();
        void setText (const juce::String&);
        const juce::String& getText() const noexcept { return text; }
        std::function<void()> onClose;
        void paint (juce::Graphics&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        juce::String text;
    };

    explicit SearchField (const juce::String& placeholder);
    ~SearchField() override;

    /** Called with the field's text whenever the search should run. */
    std::function<void (const juce::String&)> onSearch;
    /** Called with the trimmed text of a committed search. */
    std::function<void (const juce::String&)> onCommit;
    std::function<void()> onClearRecent;
    std::function<void()> onTagClosed;

    void setHelpText (const juce::String&);
    void setTag (const juce::String&);
    void setRecentSearches (const juce::StringArray&);
    void setSearchWhileTyping (bool);
    /** While typing, the search waits until no key has come for this long and then runs once
        on the whole text, so a search that takes long never holds the next keys up; Return,
        leaving the field and emptying it search at once. 0 (the default) searches on every
        change. */
    void setSettleTime (int milliseconds);
    /** Room left of the text in pixels (8 by default), for a glyph the owner puts there. */
    void setLeftInset (int pixels);
    void setTextSilently (const juce::String&);
    juce::String getText() const { return editor.getText(); }

    /** Puts a recent search into the field, runs it and commits it; ignored when out of range. */
    void chooseRecent (int index);
    void clearRecent();
    void reportText();
    void commitSearch (bool force);

    /** Opens the recent-search menu (also on the Down key in the field). */
    void showHistory();

    /** The history menu as it would open now (commits nothing). */
    juce::PopupMenu buildHistoryMenu() const;

    void updateButtons();
    bool isPending() const noexcept { return pending; }
    const juce::String& lastCommittedText() const noexcept { return lastCommitted; }

    TonvikTextField& getEditor() noexcept { return editor; }
    IconButton& getClearButton() noexcept { return clearButton; }
    IconButton& getHistoryButton() noexcept { return historyButton; }
    IconButton& getHelpButton() noexcept { return helpButton; }
    Tag& getTag() noexcept { return tag; }

    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

private:
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    void textChanged();
    /** Runs a search that waits for typing to settle, now. */
    void searchSettledNow();
    void returnPressed();
    void escapePressed();
    void applyHistoryResult (int result, int count);

    TonvikTextField editor;
    Tag tag;
    juce::String placeholder, helpText, lastCommitted;
    IconButton clearButton, historyButton, helpButton;
    juce::StringArray recent;
    bool searchWhileTyping = true, pending = false;
    struct Settle final : juce::Timer
    {
        std::function<void()> elapsed;
        void timerCallback() override
        {
            stopTimer();
            elapsed();
        }
    } settle;
    int settleMs = 0;
    static constexpr int defaultInset = 8;
    int leftIndent = defaultInset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchField)
};
