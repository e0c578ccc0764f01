#pragma once

#include "UI/Widgets/Settings/ShortcutKeyCap.h"
#include "UI/Widgets/TonvikButton.h"

#include <functional>
#include <memory>
#include <vector>

/** One line of the keyboard-shortcuts list as its window builds it: a section heading, or a
    command with up to two keys. */
struct ShortcutRowView
{
    /** Not empty for a section heading row. */
    juce::String heading;
    /** The translated command name. */
    juce::String name;
    /** The assigned keys as shown; the first two are shown. */
    juce::StringArray keys;
    /** Per key: it is not one of the command's default keys. */
    std::vector<bool> changed;
    bool differsFromDefaults = false;
    /** Why the pending key needs confirming, for example "Used by NAME". */
    juce::String conflictMessage;
    /** -1 none, else the column (0 or 1) whose new key waits for Replace or Cancel. */
    int pendingColumn = -1;
    juce::String pendingKeyText;
};

/** The scrolling list of command rows and section headings of the keyboard-shortcuts window.
    It keeps no shortcut data beyond the records it shows and reports every request of its
    rows to its owner asynchronously, so the owner may rebuild the list in its handler. */
class ShortcutList : public juce::Component
{
public:
    class Row : public juce::Component
    {
    public:
        Row (ShortcutList& list, int index, ShortcutRowView record);

        /** The cap of column 0 or 1, or null when the row has none there. */
        ShortcutKeyCap* cap (int column) const;
        TonvikButton& resetButton() noexcept { return reset; }
        TonvikButton& replaceButton() noexcept { return replace; }
        TonvikButton& cancelButton() noexcept { return cancel; }
        const ShortcutRowView& record() const noexcept { return data; }
        juce::Rectangle<int> nameArea() const noexcept { return nameBounds; }
        bool isHeading() const noexcept { return data.heading.isNotEmpty(); }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void makeCap (int column, const juce::String& text, ShortcutKeyCap::Look);
        void post (std::function<void (ShortcutList&)> request);

        ShortcutList& owner;
        const int index;
        const ShortcutRowView data;
        std::unique_ptr<ShortcutKeyCap> caps[2];
        TonvikButton reset, replace, cancel;
        juce::Rectangle<int> nameBounds;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
    };

    ShortcutList();
    ~ShortcutList() override;

    /** Requests of the rows; `row` is the record's index, `column` 0 or 1. */
    std::function<void (int row, int column, const juce::KeyPress&)> onRecord;
    std::function<void (int row, int column)> onRemove;
    std::function<void (int row)> onReset;
    std::function<void (int row)> onReplace;
    std::function<void (int row)> onCancel;

    /** Replaces every row. */
    void setRows (std::vector<ShortcutRowView> records);

    /** Shows "Not available" on that cap for a moment; ignored when there is no such cap. */
    void showUnavailable (int row, int column);

    int rowCount() const noexcept { return (int) rows.size(); }
    Row* row (int index) const;
    int keyCapColumnWidth() const noexcept { return capColumnWidth; }
    /** The width at which every row shows its command name whole beside its key caps and
        buttons, with the scroll bar. */
    int preferredWidth() const;
    juce::Viewport& viewport() noexcept { return view; }

    /** Row heights: 30 for a heading, 46 while a key is pending, 32 otherwise. */
    static int rowHeight (const ShortcutRowView&);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::vector<ShortcutRowView> records;
    std::vector<std::unique_ptr<Row>> rows;
    juce::Component content; // declared first: the viewport must go before what it shows
    juce::Viewport view;
    int capColumnWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutList)
};
