#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The library bar's plugin filter button: "Plugins" without a filter, else what is
    filtered and how many projects it lets through, with a clear mark at its right end. Its
    own click opens the popup; a click on the clear mark calls onClear instead. A disabled
    button fades its glyph, texts and chevron but keeps its frame. */
class PluginFilterButton : public juce::Button
{
public:
    enum class Kind
    {
        None = 0,
        Plugin = 1,
        AnyPlugins = 2,
        MissingPlugins = 3
    };

    PluginFilterButton();

    /** The clear mark was clicked. */
    std::function<void()> onClear;

    void setFilter (const juce::String& name, int count, Kind kind, bool waiting);
    void setOpen (bool);

    bool isOpen() const noexcept { return open; }
    Kind kind() const noexcept { return filterKind; }
    const juce::String& filterName() const noexcept { return name; }
    int filterCount() const noexcept { return count; }
    bool isWaiting() const noexcept { return waiting; }

    /** The width below which the bar may not squeeze the button: 88 without a filter, else
        the count text's width + 125. */
    int minimumWidth() const;
    /** The width that fits the whole caption. */
    int preferredWidth() const;
    /** What the button says; also its accessible title. */
    juce::String buttonText() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    juce::String countText() const;
    bool inClearArea (juce::Point<int>) const;

    juce::String name;
    int count = 0;
    Kind filterKind = Kind::None;
    bool waiting = false, open = false, pressedClear = false, overClear = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginFilterButton)
};
