/*
 * Shows a picture with a note below it in a window that is reused between pictures. show fills the
 * content, sizes the window through fitToContent and then places it, an order that matters because
 * placement uses the new size. Hiding and moving both end in onPositionChanged, the first at once
 * and the second after a delay. The content knows nothing of the window: its close, copy and save
 * callbacks are wired up in the window's constructor.
 */
#include "UI/Plugins/PluginLookWindow.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/WindowPlacement.h"

#include <cmath>

namespace
{
constexpr int minimumTextWidth = 448, sideMargin = 16;
} // namespace

//==============================================================================
PluginLookWindow::Content::Content()
{
    // Without this the content could not take the focus, and keyPressed would not see Escape.
    setWantsKeyboardFocus (true);
}

// The ids 1 and 2 are what the callback in mouseDown compares with.
juce::PopupMenu PluginLookWindow::Content::menu() const
{
    juce::PopupMenu items;
    items.addItem (1, TRANS ("Copy"));
    items.addItem (2, TRANS ("Save as..."));
    return items;
}

void PluginLookWindow::Content::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu() || ! picture.isValid())
        return;
    // The menu returns at once and answers later, when the content may be gone; the SafePointer is
    // then null.
    menu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                          [self = juce::Component::SafePointer<Content> (this)] (int chosen)
                          {
                              if (self == nullptr)
                                  return;
                              if (chosen == 1 && self->onCopy)
                                  self->onCopy();
                              else if (chosen == 2 && self->onSaveAs)
                                  self->onSaveAs();
                          });
}

void PluginLookWindow::Content::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.fillAll (Palette::raised);

    // The picture is in physical pixels, so dividing by the scale gives its size in layout units:
    // 1200 pixels at scale 2 show as 600.
    const float shownWidth = (float) picture.getWidth() / scale, shownHeight = (float) picture.getHeight() / scale;
    const float left = (float) bounds.getWidth() / 2.0f - shownWidth / 2.0f;
    if (picture.isValid())
        g.drawImage (picture, { left, 16.0f, shownWidth, shownHeight }, juce::RectanglePlacement::stretchToFit);
    g.setColour (Palette::outlineStrong);
    // The frame lies one unit outside the picture, which starts at 16, so it covers none of it.
    g.drawRect (juce::Rectangle<float> (left - 1.0f, 15.0f, juce::jmax (shownWidth + 2.0f, 0.0f), juce::jmax (shownHeight + 2.0f, 0.0f)),
                1.0f);

    // The text band sits at the bottom edge and shrinks with a content lower than noteHeight.
    const int band = juce::jmin (bounds.getHeight(), noteHeight);
    const int top = bounds.getY() + bounds.getHeight() - band + 4;
    const int x = bounds.getX() + sideMargin, width = juce::jmax (bounds.getWidth() - 2 * sideMargin, 0);
    int textHeight = juce::jmax (band - 8, 0);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    if (problem.isNotEmpty())
    {
        // The problem takes up to 16 units from the bottom of the band, and the note keeps what is
        // left above it.
        const int line = juce::jmin (textHeight, 16);
        g.setColour (Palette::warning);
        g.drawFittedText (problem, x, top + textHeight - line, width, line, juce::Justification::topLeft, 1);
        textHeight -= line;
    }
    g.setColour (Palette::textMuted);
    g.drawFittedText (note, x, top, width, textHeight, juce::Justification::topLeft, 4);
}

// Escape counts as handled even with no onClose set; other keys are left for others to handle.
bool PluginLookWindow::Content::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}

//==============================================================================
PluginLookWindow::PluginLookWindow()
    : juce::DocumentWindow ({}, Palette::background, juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    // The content is a member, so the window must not delete it. The false keeps the window from
    // following the content's size; fitToContent sets both.
    setContentNonOwned (&content, false);
    content.onClose = [this] { closeButtonPressed(); };
    // The window's onCopy is looked up at the time of the call, so the owner can set it after
    // construction.
    content.onCopy = [this]
    {
        if (onCopy)
            onCopy();
    };
    content.onSaveAs = [this]
    {
        if (onSaveAs)
            onSaveAs();
    };
}

PluginLookWindow::~PluginLookWindow()
{
    stopTimer();
    // Detaches the content while it still exists, since members are destroyed before the base
    // class that holds it as a child.
    clearContentComponent();
}

// An area of 1920 by 1080 gives 900 by 594: half the width is 960 and is capped, 55 % of the
// height is not.
juce::Rectangle<int> PluginLookWindow::largestPicture (juce::Rectangle<int> area)
{
    return { 0, 0, juce::jmin (area.getWidth() / 2, 900), juce::jmin (area.getHeight() * 55 / 100, 600) };
}

float PluginLookWindow::screenScale (juce::Rectangle<int> area)
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (area))
        return (float) display->scale;
    return 1.0f;
}

void PluginLookWindow::show (const juce::Image& picture, float scale, const juce::String& name, juce::Time madeAt,
                             juce::Rectangle<int> area)
{
    nearArea = area;
    content.picture = picture;
    // A scale of at least 1 also keeps the divisions in paint and fitToContent away from zero.
    content.scale = juce::jmax (scale, 1.0f);
    content.note = TRANS ("Shows the plugin as saved in the project. The picture was made on DATE.")
                       .replace ("DATE", madeAt.formatted ("%Y-%m-%d"))
                 + "\n" + TRANS ("License names that the plugin prints in its window are part of the picture.");
    // A problem belongs to the picture shown before, and must go before the size is worked out.
    content.problem.clear();
    setName (name);
    fitToContent();

    if (! isVisible())
    {
        const auto place = WindowPlacement::position (hasSavedPosition ? std::optional<juce::Point<int>> (savedPosition) : std::nullopt,
                                                      { 0, 0, getWidth(), getHeight() }, nearArea);
        setTopLeftPosition (place);
        // Kept so that a later show finds a place even if the owner has set none.
        savedPosition = place;
        hasSavedPosition = true;
    }
    setVisible (true);
    toFront (true);
    // Needed on each show so that Escape works without a click first.
    content.grabKeyboardFocus();
    content.repaint();
}

// Sizes the window anew, as the text adds to the band's height and an empty one gives the space
// back.
void PluginLookWindow::setProblem (const juce::String& text)
{
    content.problem = text;
    fitToContent();
    content.repaint();
}

void PluginLookWindow::fitToContent()
{
    const float scale = content.scale;
    const int shownWidth = juce::roundToInt ((float) content.picture.getWidth() / scale);
    const float shownHeight = (float) content.picture.getHeight() / scale;
    // A narrow picture still gets a text column of 448, so the note does not wrap into a tall
    // strip.
    const int textWidth = juce::jmax (shownWidth, minimumTextWidth);
    auto text = content.note;
    if (content.problem.isNotEmpty())
        text << "\n" << content.problem;
    const int textHeight = (int) std::ceil (
        TextMeasure::wrappedLayout (text, TonvikLookAndFeel::font (11.0f, false), Palette::textMuted, textWidth).getHeight());
    content.noteHeight = textHeight + 14;
    // The 46 is 16 above the picture, 16 below it and the 14 that noteHeight adds to the text.
    // With a picture 500 high and text of 30 the content is 576 high, the picture ends at 516 and
    // the band starts at 532.
    content.setSize (textWidth + 2 * sideMargin, juce::roundToInt (shownHeight) + textHeight + 46);
    setContentComponentSize (content.getWidth(), content.getHeight());
}

void PluginLookWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    // Hiding cancels a waiting report and sends the position at once, so it is not reported twice.
    if (! isVisible())
    {
        stopTimer();
        if (onPositionChanged)
            onPositionChanged (getPosition());
    }
}

void PluginLookWindow::moved()
{
    juce::DocumentWindow::moved();
    // Each move starts the wait again, so a drag gives one report after it rests. Moves while
    // hidden, such as the placing in show, start none.
    if (isVisible())
        startTimer (positionReportMs);
}

void PluginLookWindow::closeButtonPressed()
{
    // Hiding is enough, as visibilityChanged then reports the position.
    setVisible (false);
}

void PluginLookWindow::timerCallback()
{
    // The timer would repeat; stopping it first makes it fire once per rest.
    stopTimer();
    if (isVisible() && onPositionChanged)
        onPositionChanged (getPosition());
}
