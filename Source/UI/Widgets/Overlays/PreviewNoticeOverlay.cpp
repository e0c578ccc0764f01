/*
 * Shows a fixed set of translated texts on a card whose height follows from how they wrap.
 * cardArea() adds up the wrapped heights, paint() walks down the same texts with the same gaps,
 * and resized() sets the button against the bottom margin. The two walks have to match, or the
 * text and the button would overlap or drift apart. The button, Escape, a click outside the card
 * and an attempt to reach a blocked component all lead to close(), which reports to the caller.
 */
#include "UI/Widgets/Overlays/PreviewNoticeOverlay.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/Overlays/WindowOverlay.h"

namespace
{
// The texts wrap at 480 - 2 * 22 = 436 pixels, and bullets at 14 less, 422.
constexpr int cardWidth = 480, margin = 22, innerWidth = cardWidth - 2 * margin;
constexpr int bulletIndent = 14, bulletGap = 10;

juce::Font titleFont() { return TonvikLookAndFeel::font (19.0f, true); }
juce::Font bodyFont() { return TonvikLookAndFeel::font (13.0f, false); }
} // namespace

PreviewNoticeOverlay::PreviewNoticeOverlay (std::function<void()> closed)
    : onClosed (std::move (closed)), gotIt (TRANS ("Got it"), TonvikButton::Tier::Primary)
{
    gotIt.onClick = [this] { close(); };
    addAndMakeVisible (gotIt);
    setWantsKeyboardFocus (true);
}

bool PreviewNoticeOverlay::show (juce::Component* anyComponent, std::function<void()> closed)
{
    auto* window = WindowOverlay::windowOf (anyComponent);
    // On this path the callback is dropped without being called, so a caller that waits for it has
    // to check the result.
    if (window == nullptr)
        return false;
    WindowOverlay::showModal (*window, new PreviewNoticeOverlay (std::move (closed)));
    return true;
}

juce::String PreviewNoticeOverlay::title()
{
    return TRANS ("This is a preview");
}

juce::String PreviewNoticeOverlay::introduction()
{
    return TRANS ("Tonvik gives you an idea of the arrangement. It won't sound exactly like your DAW:");
}

juce::StringArray PreviewNoticeOverlay::bullets()
{
    return { TRANS ("Plugins, effects, mixer settings and track automation are not played."),
             TRANS ("MIDI tracks use your computer's built-in synthesizer, so instruments will sound different."),
             TRANS ("Stretched audio is rendered by Tonvik and can sound different. Some audio clips may stay silent, for example when the tempo changes. The play button's tooltip tells you how many and why.") };
}

void PreviewNoticeOverlay::close()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
    setVisible (false);
    // The member is emptied before the call, so closing again, even from within the callback,
    // finds nothing to call. It runs last, once the overlay is hidden and out of its modal state.
    if (auto closed = std::exchange (onClosed, nullptr))
        closed();
}

juce::Rectangle<int> PreviewNoticeOverlay::cardArea() const
{
    // Follows paint() from the top: margin, title, gap of 12, introduction, gap of 10.
    int height = margin + TextMeasure::wrappedHeight (title(), titleFont(), innerWidth) + 12
               + TextMeasure::wrappedHeight (introduction(), bodyFont(), innerWidth) + bulletGap;
    for (const auto& bullet : bullets())
        height += TextMeasure::wrappedHeight (bullet, bodyFont(), innerWidth - bulletIndent) + bulletGap;
    // Each bullet has already added a gap of 10, so the button sits 18 below the last text.
    height += 8 + TonvikButton::height (false) + margin;
    return { (getWidth() - cardWidth) / 2, (getHeight() - height) / 2, cardWidth, height };
}

void PreviewNoticeOverlay::paint (juce::Graphics& g)
{
    g.fillAll (Palette::scrim);

    const auto card = cardArea();
    // One pixel less in each direction, with the outline shifted by half a pixel: for a 480 wide
    // card the stroke runs from 0.5 to 479.5 and stays inside it.
    const float w = juce::jmax (0.0f, (float) card.getWidth() - 1.0f), h = juce::jmax (0.0f, (float) card.getHeight() - 1.0f);
    g.setColour (Palette::raised);
    g.fillRoundedRectangle ((float) card.getX(), (float) card.getY(), w, h, 8.0f);
    g.setColour (Palette::outlineStrong);
    g.drawRoundedRectangle ((float) card.getX() + 0.5f, (float) card.getY() + 0.5f, w, h, 8.0f, 1.0f);

    const int x = card.getX() + margin, bottom = card.getBottom() - margin;
    int y = card.getY() + margin;
    // Draws one text at y and moves y past it. The drawn height is cut at the bottom margin, but y
    // advances by the full height, so anything after a cut text gets a height of 0.
    const auto block = [&] (const juce::String& text, const juce::Font& font, juce::Colour colour, int left, int width)
    {
        const int height = TextMeasure::wrappedHeight (text, font, width);
        TextMeasure::drawWrapped (g, text, font, colour, { left, y, width, juce::jmin (height, juce::jmax (0, bottom - y)) });
        y += height;
    };

    block (title(), titleFont(), Palette::text, x, innerWidth);
    y += 12;
    block (introduction(), bodyFont(), Palette::textSecondary, x, innerWidth);
    y += bulletGap;
    for (const auto& bullet : bullets())
    {
        g.setColour (Palette::textMuted);
        // A 4 pixel square set 6 below the bullet's top, beside its first line; wrapped lines keep
        // the indent.
        g.fillRect (x + 3, y + 6, 4, 4);
        block (bullet, bodyFont(), Palette::textSecondary, x + bulletIndent, innerWidth - bulletIndent);
        y += bulletGap;
    }
}

void PreviewNoticeOverlay::resized()
{
    const auto card = cardArea();
    // The button shrinks rather than reach over the margins if the card is too low for it.
    const int height = juce::jmin (TonvikButton::height (false), juce::jmax (0, card.getHeight() - 2 * margin));
    const int width = gotIt.preferredWidth();
    gotIt.setBounds (card.getRight() - margin - width, card.getBottom() - margin - height, width, height);
}

void PreviewNoticeOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (! cardArea().contains (e.getPosition()))
        close();
}

bool PreviewNoticeOverlay::keyPressed (const juce::KeyPress& key)
{
    // Only a bare Escape closes. Other keys return false, so JUCE can offer them to the parent
    // components.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
    {
        close();
        return true;
    }
    return false;
}

void PreviewNoticeOverlay::inputAttemptWhenModal()
{
    close();
}
