#include "UI/Library/PluginFilterButton.h"

#include "UI/Look/IconPaths.h"
#include "UI/Look/Palette.h"
#include "UI/Look/TextMeasure.h"
#include "UI/Look/TonvikLookAndFeel.h"

namespace
{
constexpr int clearWidth = 24;

juce::Font regular() { return TonvikLookAndFeel::font (11.0f, false); }
} // namespace

PluginFilterButton::PluginFilterButton() : juce::Button (TRANS ("Plugins"))
{
    setTitle (TRANS ("Plugins"));
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PluginFilterButton::setFilter (const juce::String& newName, int newCount, Kind newKind, bool newWaiting)
{
    name = newName;
    count = newCount;
    filterKind = newKind;
    waiting = newWaiting;
    setTitle (buttonText());
    repaint();
}

void PluginFilterButton::setOpen (bool shouldBeOpen)
{
    open = shouldBeOpen;
    repaint();
}

juce::String PluginFilterButton::countText() const
{
    return count == 1 ? TRANS ("1 project") : TRANS ("COUNT projects").replace ("COUNT", juce::String (count));
}

juce::String PluginFilterButton::buttonText() const
{
    if (filterKind == Kind::None)
        return TRANS ("Plugins");
    if (waiting)
        return TRANS ("NAME (waiting for the plugin scan)").replace ("NAME", name);
    return (filterKind == Kind::Plugin ? TRANS ("Plugin: ") : juce::String()) + name + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "))
         + countText();
}

int PluginFilterButton::minimumWidth() const
{
    if (filterKind == Kind::None)
        return 88;
    return TextMeasure::width (juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 ")) + countText(), regular()) + 125;
}

int PluginFilterButton::preferredWidth() const
{
    const bool active = filterKind != Kind::None;
    const auto font = TonvikLookAndFeel::font (11.0f, active);
    if (! active)
        return TextMeasure::width (TRANS ("Plugins"), font) + 48;
    if (waiting)
        return TextMeasure::width (buttonText(), font) + 79;
    const auto prefix = filterKind == Kind::Plugin ? TRANS ("Plugin: ") : juce::String();
    return TextMeasure::width (prefix, font) + TextMeasure::width (name, TonvikLookAndFeel::font (11.0f, true))
         + TextMeasure::width (juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 ")) + countText(), font) + 85;
}

bool PluginFilterButton::inClearArea (juce::Point<int> point) const
{
    if (filterKind == Kind::None)
        return false;
    return getLocalBounds().removeFromRight (juce::jmin (getWidth(), clearWidth)).contains (point);
}

void PluginFilterButton::mouseDown (const juce::MouseEvent& e)
{
    pressedClear = inClearArea (e.getPosition());
    if (! pressedClear)
        juce::Button::mouseDown (e);
}

void PluginFilterButton::mouseUp (const juce::MouseEvent& e)
{
    if (! pressedClear)
    {
        juce::Button::mouseUp (e);
        return;
    }
    pressedClear = false;
    if (inClearArea (e.getPosition()) && onClear)
        onClear();
}

void PluginFilterButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool active = filterKind != Kind::None;
    const auto box = getLocalBounds().toFloat();
    g.setColour (active ? Palette::accentTint : Palette::surface);
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (open || active ? Palette::accent : down ? Palette::accentDeep : highlighted ? Palette::outlineStrong : Palette::outline);
    g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, 1.0f);

    const auto content = Palette::forState (active ? Palette::accent : Palette::text, isEnabled());
    const float mid = box.getCentreY();
    const auto glyph = pluginGlyph();
    const auto placed = juce::AffineTransform::scale (0.75f).translated (9.0f, mid - 6.0f);
    g.setColour (content);
    g.strokePath (glyph, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), placed);

    const int textLeft = 9 + juce::jmin (juce::jmax (0, getWidth() - 18), 18);
    const int textRight = getWidth() - (active ? clearWidth + 18 : 26);
    g.setFont (TonvikLookAndFeel::font (11.0f, active));
    g.drawFittedText (buttonText(), textLeft, 0, juce::jmax (0, textRight - textLeft), getHeight(),
                      juce::Justification::centredLeft, 1);
    if (active)
        g.drawText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")), getLocalBounds().removeFromRight (clearWidth),
                    juce::Justification::centred, false);
}
