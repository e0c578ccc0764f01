#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The push button of every screen: a rounded face with a centred caption in four tiers, a
    normal (32 px) and a narrow (24 px) size, an optional glyph before the caption, selected
    and success looks, a short press animation and a focus ring shown only after Tab. The two
    side-panel forms show a panel icon instead of a caption. */
class TonvikButton : public juce::Button,
                     private juce::Timer
{
public:
    enum class Tier { Primary, Secondary, Quiet, Danger };
    enum class Sidebar { None, Open, Closed };
    enum class Glyph { None, Back, More, Audio, TextSize, Export, ExportUp, Add, Sparkle, Check };

    TonvikButton (const juce::String& caption, Tier tier);
    ~TonvikButton() override;

    void setTier (Tier);
    void setSelected (bool);
    void setSuccess (bool);
    void setNarrow (bool);
    void setSidebar (Sidebar);
    void setGlyph (Glyph);

    Tier getTier() const noexcept { return tier; }
    bool isSelected() const noexcept { return selected; }
    bool isNarrow() const noexcept { return narrow; }
    Glyph getGlyph() const noexcept { return glyph; }
    bool showsFocusRing() const noexcept { return focusRing; }

    /** The height callers lay buttons out with: 24 narrow, 32 otherwise. */
    static int height (bool narrow);

    /** The width that fits the caption (and the glyph, when there is one). */
    int preferredWidth() const;

    /** 1 while held, easing to 0 over 140 ms after release, else 0. */
    float pressAmount() const;

    /** The caption font: 11 px narrow, 13 px otherwise; bold when selected, Primary or Danger. */
    juce::Font captionFont() const;

    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void buttonStateChanged() override;

    /** Length of the release animation. */
    static constexpr int releaseMs = 140;

protected:
    struct Look
    {
        juce::Colour face, border, caption;
    };

    /** The colours of the current look for the given hover and press state. */
    Look lookFor (bool highlighted, bool down) const;

private:
    void timerCallback() override;
    float releaseProgress() const;
    void paintSidebarIcon (juce::Graphics&, juce::Colour) const;
    void paintGlyph (juce::Graphics&, juce::Rectangle<int> captionArea, juce::Colour) const;

    Tier tier;
    Sidebar sidebar = Sidebar::None;
    Glyph glyph = Glyph::None;
    bool selected = false, success = false, narrow = false, focusRing = false;
    bool wasDown = false, releasing = false;
    juce::uint32 releaseStart = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikButton)
};
