/*
 * Paints one project line at fixed offsets inside the width and height the owner gives it, and
 * passes a plain click on to the owner's callback. Texts, tag and selection are set in the
 * constructor and have no setters, so a change of selection needs a new row. tagWidth() is the one
 * measure of the tag: tagBounds() and paint() both place the box from it.
 */
#include "UI/ExportSounds/ExportSoundProjectRow.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

ExportSoundProjectRow::ExportSoundProjectRow (juce::String n, juce::String d, bool isSelected, std::function<void()> click,
                                              juce::String t)
    : name (std::move (n)), details (std::move (d)), tag (std::move (t)), selected (isSelected), onClick (std::move (click))
{
}

juce::Font ExportSoundProjectRow::nameFont (bool tagged)
{
    auto font = TonvikLookAndFeel::font (13.0f, true);
    if (tagged)
        font.setItalic (true);
    return font;
}

int ExportSoundProjectRow::tagWidth() const
{
    // Callers take 0 to mean that there is no tag. Otherwise 9 px of padding are added, so a text
    // 30.4 px wide gives 30 + 9 = 39.
    if (tag.isEmpty())
        return 0;
    return juce::roundToInt (TonvikLookAndFeel::font (10.0f, true).getStringWidthFloat (tag)) + 9;
}

juce::Rectangle<int> ExportSoundProjectRow::tagBounds() const
{
    const int tw = tagWidth();
    return tw > 0 ? juce::Rectangle<int> (getWidth() - 10 - tw, 8, tw, 15) : juce::Rectangle<int>();
}

void ExportSoundProjectRow::mouseUp (const juce::MouseEvent& e)
{
    // A press that turned into a drag is not a click.
    if (e.mouseWasDraggedSinceMouseDown() || ! onClick)
        return;
    // A copy: the owner may rebuild its rows, this one included, while it answers.
    const auto click = onClick;
    click();
}

void ExportSoundProjectRow::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (selected)
    {
        g.fillAll (Palette::accentTint);
        g.setColour (Palette::accent);
        g.fillRect (0, 0, 2, h);
    }
    else if (tag.isNotEmpty())
    {
        g.fillAll (Palette::raised);
    }
    g.setColour (Palette::outline);
    g.fillRect (0, h - 1, w, 1);

    const int tw = tagWidth();
    g.setColour (selected ? Palette::accentBright : Palette::text);
    g.setFont (nameFont (tag.isNotEmpty()));
    // The name gives way to the tag and an 8 px gap: with w = 300 and tw = 39 it gets 233 px and
    // ends at 243, and the tag starts at 251.
    g.drawText (name, 10, 4, w - 20 - (tw > 0 ? tw + 8 : 0), 21, juce::Justification::centredLeft, true);

    if (tw > 0)
    {
        g.setColour (Palette::outlineStrong);
        g.drawRoundedRectangle ((float) (w - 10 - tw) + 0.5f, 8.5f, (float) juce::jmax (0, tw - 1), 14.0f, 3.0f, 1.0f);
        g.setColour (Palette::textSecondary);
        g.setFont (TonvikLookAndFeel::font (10.0f, true));
        g.drawText (tag, w - 10 - tw, 8, tw, 15, juce::Justification::centred, false);
    }

    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (details, 10, 25, w - 20, 17, juce::Justification::centredLeft, true);
}
