/*
 * Shows one of several states: nothing, a spinner with a waiting text, a stored description that
 * folds open, or a plain message. `show` copies the view into fields, and `blocks` turns those
 * into styled text that both `heightForWidth` and `paint` run through `textHeight`, so the
 * reserved height fits what is drawn. `paint` also records where the link lies, which the mouse
 * handlers then test. The timer only drives repaints of the spinner.
 */
#include "UI/MusicDna/MusicDnaSummaryBox.h"

#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour primary (0xFFE6E8EA), body (0xFFB4B9C0), secondary (0xFF8B9099), accent (0xFFFF8C00);

juce::Font font (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}

// The marks go through `fromUTF8` because a juce::String built from a plain char literal expects
// ASCII. `TRANS` runs on each call, so the text follows the current language.
juce::String linkText (bool expanded)
{
    return expanded ? juce::String::fromUTF8 ("\xe2\x96\xbe ") + TRANS ("Show less")
                    : juce::String::fromUTF8 ("\xe2\x96\xb8 ") + TRANS ("Read more");
}
} // namespace

void MusicDnaSummaryBox::show (MusicDnaSummaryView view)
{
    // Must run before `headline` is overwritten. Showing the same headline again keeps the
    // reader's open or closed state.
    if (view.text.headline != headline)
        expanded = false;
    state = view.state;
    headline = view.text.headline;
    paragraphs = view.text.paragraphs;
    why = view.text.why;
    byline = view.text.byline;
    message = view.messageText;
    // Moved last, since the fields above still read from `view`.
    last = std::move (view);
    updateTimer();
    // An empty rectangle contains no point, so the old link can't be clicked until `paint` sets
    // its new place. The height may have changed too, but `onHeightChanged` isn't called here; the
    // caller asks `heightForWidth` itself.
    linkArea = {};
    repaint();
}

void MusicDnaSummaryBox::showingChanged()
{
    updateTimer();
}

// Needs `state` to be set already. It is the one place that starts the timer, so a spinner that
// stopped while hidden resumes only through `showingChanged` or a new `show`.
void MusicDnaSummaryBox::updateTimer()
{
    if (state == MusicDnaSummaryView::writing && isShowing())
        startTimerHz (30);
    else
        stopTimer();
}

void MusicDnaSummaryBox::timerCallback()
{
    if (isShowing())
        repaint();
    else
        stopTimer();
}

// The headline is always element 0; `heightForWidth` and `paint` rely on that to give it a
// narrower width. Closed, only the first paragraph follows; open, all paragraphs and then the
// reasons. `open` is a parameter, so either form can be asked for without changing `expanded`.
std::vector<MusicDnaSummaryBox::Block> MusicDnaSummaryBox::blocks (bool open) const
{
    std::vector<Block> made;
    made.push_back ({ headline, font (15.0f, true), primary, 8 });
    for (int i = 0; i < paragraphs.size(); ++i)
        if (i == 0 || open)
            made.push_back ({ paragraphs[i], font (14.0f), body, 8 });
    if (open)
        for (const auto& reason : why)
            made.push_back ({ juce::String::fromUTF8 ("\xe2\x80\x93 ") + reason, font (11.0f), body, 4 });
    return made;
}

// Lays the text out with its first line's top at y = 0. With `glyphs` given, the caller keeps the
// layout and can move and draw it without shaping the text again; with null it only measures.
int MusicDnaSummaryBox::textHeight (const Block& block, int width, juce::GlyphArrangement* glyphs)
{
    juce::GlyphArrangement local;
    auto& laid = glyphs != nullptr ? *glyphs : local;
    laid.clear();
    laid.addJustifiedText (block.font, block.text, 0.0f, block.font.getAscent(), (float) std::max (1, width),
                           juce::Justification::topLeft);
    const auto box = laid.getBoundingBox (0, -1, true);
    // Glyphs reaching above 0 add to the height: a box from -2 to 30 counts as 32, one from 3 to
    // 30 as 30. Empty text still takes one font height.
    const float bottom = box.getBottom() - std::min (0.0f, box.getY());
    return (int) std::ceil (std::max (block.font.getHeight(), bottom));
}

int MusicDnaSummaryBox::heightForWidth (int width) const
{
    if (state == MusicDnaSummaryView::nothing)
        return 0;
    if (state != MusicDnaSummaryView::stored)
        return 44;
    const auto made = blocks (expanded);
    // 50 is the side padding of 2 * 14 plus the 22 that `paint` keeps free beside the headline for
    // the sparkle. The 14 at the end is the top padding.
    int height = textHeight (made[0], width - 50, nullptr) + made[0].spaceAfter + 14;
    for (size_t i = 1; i < made.size(); ++i)
        height += textHeight (made[i], width - 28, nullptr) + made[i].spaceAfter;
    // 52 is the link's 20, the byline's 18 and 14 of bottom padding. With a headline 20 high and
    // one paragraph 60 high the box needs 20 + 8 + 14 + 60 + 8 + 52 = 162.
    return height + 52;
}

void MusicDnaSummaryBox::mouseMove (const juce::MouseEvent& event)
{
    setMouseCursor (linkArea.contains (event.getPosition()) ? juce::MouseCursor::PointingHandCursor
                                                             : juce::MouseCursor::NormalCursor);
}

void MusicDnaSummaryBox::mouseUp (const juce::MouseEvent& event)
{
    if (state != MusicDnaSummaryView::stored || ! linkArea.contains (event.getPosition()))
        return;
    // Flipped before the callback, so that an owner calling `heightForWidth` from it gets the new
    // height.
    expanded = ! expanded;
    if (onHeightChanged)
        onHeightChanged();
    repaint();
}

void MusicDnaSummaryBox::paint (juce::Graphics& g)
{
    if (state == MusicDnaSummaryView::nothing)
        return;
    const auto bounds = getLocalBounds();
    g.setColour (juce::Colour (0xFF212429));
    g.fillRoundedRectangle (bounds.toFloat(), 6.0f);
    const int contentX = bounds.getX() + 14, contentW = std::max (0, bounds.getWidth() - 28);

    if (state == MusicDnaSummaryView::stored)
    {
        auto rest = bounds;
        rest.removeFromTop (std::min (14, rest.getHeight()));
        const auto made = blocks (expanded);
        for (size_t i = 0; i < made.size(); ++i)
        {
            const auto& block = made[i];
            const int top = rest.getY();
            g.setColour (block.colour);
            int height = 0;
            if (i == 0)
            {
                juce::GlyphArrangement glyphs;
                height = textHeight (block, contentW - 22, &glyphs);
                // The layout starts at the origin, so it is shifted to its place first; the
                // sparkle below reads the shifted glyph positions.
                glyphs.moveRangeOfGlyphs (0, -1, (float) contentX, (float) top);
                glyphs.draw (g);
                // Searches backwards for the last visible glyph, which puts the sparkle at the end
                // of the last wrapped line. A headline with no visible glyph gets none.
                for (int k = glyphs.getNumGlyphs(); --k >= 0;)
                {
                    const auto& glyph = glyphs.getGlyph (k);
                    if (glyph.isWhitespace())
                        continue;
                    // Baseline minus ascent is the line's top. With baseline 28, ascent 12 and
                    // height 16 the middle lies at 24.
                    const float middle = glyph.getBaselineY() - block.font.getAscent() + block.font.getHeight() / 2;
                    g.setColour (accent);
                    g.fillPath (TonvikLookAndFeel::sparkleIcon(),
                                juce::AffineTransform::translation (glyph.getRight() + 6.0f, middle));
                    break;
                }
            }
            else
            {
                juce::GlyphArrangement glyphs;
                height = textHeight (block, contentW, &glyphs);
                glyphs.moveRangeOfGlyphs (0, -1, (float) contentX, (float) top);
                glyphs.draw (g);
            }
            rest.removeFromTop (std::min (height + block.spaceAfter, rest.getHeight()));
        }
        const auto linkFont = font (11.0f, true);
        const auto link = linkText (expanded);
        // Four extra pixels keep rounding from cutting the link text off. In a box too short for
        // its content the height falls to 0 and the link can't be hit.
        linkArea = { contentX, rest.getY(), std::max (-4, (int) std::ceil (linkFont.getStringWidthFloat (link))) + 4,
                     std::min (20, rest.getHeight()) };
        rest.removeFromTop (linkArea.getHeight());
        InterfaceFont::drawLine (g, link, linkArea, linkFont, accent, juce::Justification::centredLeft);
        g.setFont (font (10.0f));
        g.setColour (secondary);
        g.drawText (byline, juce::Rectangle<int> (contentX, rest.getY(), contentW, std::min (18, rest.getHeight())),
                    juce::Justification::centredLeft, true);
        return;
    }

    int textX = contentX, textW = contentW;
    if (state == MusicDnaSummaryView::writing)
    {
        const float cx = (float) contentX + 6, cy = (float) bounds.getY() + bounds.getHeight() / 2.0f;
        g.setColour (juce::Colour (0xFF333840));
        g.drawEllipse (cx - 5.5f, cy - 5.5f, 11.0f, 11.0f, 1.5f);
        const double seconds = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        // One turn per second: half a second past a full one gives pi. The angle comes from the
        // clock, so late frames don't slow the spinner. It is reduced to one turn as a double,
        // because a float would lose the fraction once the counter is large.
        const float t = (float) std::fmod (seconds * juce::MathConstants<double>::twoPi, juce::MathConstants<double>::twoPi);
        juce::Path arc;
        arc.addCentredArc (cx, cy, 5.5f, 5.5f, 0.0f, t, t + juce::MathConstants<float>::halfPi, true);
        g.setColour (accent);
        g.strokePath (arc, juce::PathStrokeType (1.5f));
        const int shift = std::min (22, textW);
        textX += shift;
        textW -= shift;
    }
    g.setFont (font (12.0f));
    g.setColour (state == MusicDnaSummaryView::writing ? body : secondary);
    g.drawFittedText (state == MusicDnaSummaryView::writing ? TRANS ("Your description is being written...") : message,
                      juce::Rectangle<int> (textX, bounds.getY(), textW, bounds.getHeight()), juce::Justification::centredLeft, 2);
}
