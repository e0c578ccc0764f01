/*
 * Measures, draws and lays out the update report from one stored state and content. show() stores
 * both, picks the buttons and sizes the box; layoutContent() then serves preferredHeight() without
 * a context and paint() with one, so the measured and the drawn text cannot drift apart. The
 * buttons sit in a row at the bottom, which preferredHeight() adds below the text.
 */
#include "UI/Library/LibraryUpdateBox.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int margin = 16;
// 340 - 2 * 16 = 308 px.
constexpr int textWidth = LibraryUpdateBox::width - 2 * margin;
constexpr int blockGap = 10;
constexpr int barHeight = 4;
// The bar's 4 px plus the usual gap of 10.
constexpr int barStep = 14;
constexpr int maximumButtonGap = 10;
} // namespace

LibraryUpdateBox::LibraryUpdateBox()
{
    for (auto* button : { &pause, &resume, &details, &ok })
    {
        // Added hidden; show() decides which buttons appear.
        button->setNarrow (true);
        addChildComponent (*button);
    }
    pause.onClick = [this] { if (onPause) onPause(); };
    resume.onClick = [this] { if (onContinue) onContinue(); };
    details.onClick = [this] { if (onDetails) onDetails(); };
    ok.onClick = [this] { if (onOk) onOk(); };
    // Gives the box a state and a size before the owner has supplied any content.
    show (State::Running, {});
}

void LibraryUpdateBox::show (State state, const Content& content)
{
    current = state;
    shown = content;
    setTitle (content.title);

    pause.setVisible (state == State::Running || state == State::PauseAsked);
    // After a click the owner can show PauseAsked: Pause stays in place but takes no second click
    // until the state moves on.
    pause.setEnabled (state == State::Running);
    resume.setVisible (state == State::Paused);
    details.setVisible (true);
    ok.setVisible (true);

    // Needs the new content in shown, so it has to follow the assignments above.
    const int height = preferredHeight();
    // setSize does nothing when the size is unchanged, yet other buttons may be visible now, so
    // the row is laid out directly.
    if (getWidth() == width && getHeight() == height)
        resized();
    else
        setSize (width, height);
    repaint();
}

int LibraryUpdateBox::preferredHeight() const
{
    // The gap after the last text block is part of the returned y and separates the text from the
    // buttons.
    return layoutContent (nullptr) + TonvikButton::height (true) + margin;
}

int LibraryUpdateBox::layoutContent (juce::Graphics* g) const
{
    int y = margin;
    const auto block = [&] (const juce::String& text, const juce::Font& font, juce::Colour colour)
    {
        // An empty text adds neither height nor gap, so the following blocks move up.
        if (text.isEmpty())
            return;
        const int height = TextMeasure::wrappedHeight (text, font, textWidth);
        if (g != nullptr)
            TextMeasure::drawWrapped (*g, text, font, colour, { margin, y, textWidth, height });
        y += height + blockGap;
    };

    block (shown.title, TonvikLookAndFeel::font (12.0f, true), Palette::text);
    block (shown.status, TonvikLookAndFeel::font (12.0f, false), Palette::textSecondary);
    if (shown.showProgress)
    {
        if (g != nullptr)
        {
            const juce::Rectangle<float> track ((float) margin, (float) y, (float) textWidth, (float) barHeight);
            g->setColour (Palette::outline);
            g->fillRect (track);
            g->setColour (Palette::accent);
            // A progress of 0.25 fills 77 of the 308 px; 1.5 is drawn as a full bar.
            g->fillRect (track.withWidth ((float) (juce::jlimit (0.0, 1.0, shown.progress) * textWidth)));
        }
        y += barStep;
    }
    for (const auto& line : shown.lines)
        block (line, TonvikLookAndFeel::font (12.0f, false), Palette::textSecondary);
    block (shown.warning, TonvikLookAndFeel::font (12.0f, false), Palette::warning);
    block (shown.note, TonvikLookAndFeel::font (11.0f, false), Palette::textMuted);
    return y;
}

void LibraryUpdateBox::paint (juce::Graphics& g)
{
    // The call-out box draws the background.
    layoutContent (&g);
}

void LibraryUpdateBox::resized()
{
    auto inner = getLocalBounds().reduced (margin);
    const int buttonHeight = juce::jmin (TonvikButton::height (true), inner.getHeight());
    auto row = inner.removeFromBottom (buttonHeight);

    // The row is filled from the right and each width is capped at what remains, so a box that is
    // too small squeezes the buttons instead of overlapping them.
    ok.setBounds (row.removeFromRight (juce::jmin (ok.preferredWidth(), row.getWidth())));
    row.removeFromRight (juce::jmin (maximumButtonGap, row.getWidth()));
    // Hidden buttons take no room. Pause and Continue are never visible together, so whichever
    // shows stands beside OK, with Details to its left.
    for (auto* button : { &pause, &resume, &details })
        if (button->isVisible())
            button->setBounds (row.removeFromRight (juce::jmin (button->preferredWidth(), row.getWidth())));
}
