/*
 * Covers its parent with a layer that shows a drag panel, a tour note or both. The setters store
 * flags, then update visibility and repaint; paint passes those flags to the static paintOver,
 * which reads no members and so also serves callers without an overlay. The overlay listens to its
 * parent for size changes and moves that registration along when the parent changes.
 */
#include "UI/Import/FolderDropOverlay.h"

#include "UI/Theme/TonvikLookAndFeel.h"

FolderDropOverlay::FolderDropOverlay()
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    setVisible (false);
}

FolderDropOverlay::~FolderDropOverlay()
{
    // The safe pointer turns null if the parent was deleted first, so the listener is removed only
    // from a living component.
    if (watchedParent != nullptr)
        watchedParent->removeComponentListener (this);
}

// The parent's layout need not know of the overlay: it follows the parent's size itself.
void FolderDropOverlay::parentHierarchyChanged()
{
    auto* parent = getParentComponent();
    // This callback also comes when a component further up changes; the direct parent is then the
    // same and the registration stays.
    if (parent == watchedParent.getComponent())
        return;
    if (watchedParent != nullptr)
        watchedParent->removeComponentListener (this);
    // Set even when the new parent is null, so a detached overlay watches nothing and keeps its
    // last bounds.
    watchedParent = parent;
    if (parent != nullptr)
    {
        parent->addComponentListener (this);
        setBounds (parent->getLocalBounds());
    }
}

void FolderDropOverlay::componentMovedOrResized (juce::Component& parent, bool, bool wasResized)
{
    // A mere move changes nothing, as the bounds are relative to the parent.
    if (wasResized)
        setBounds (parent.getLocalBounds());
}

void FolderDropOverlay::setDrag (bool shown, bool rejected)
{
    if (shown == dragShown && rejected == dragRejected)
        return;
    dragShown = shown;
    dragRejected = rejected;
    updateVisibility();
    // Needed even when visibility stays the same, for example when only the rejected flag flips
    // during a drag.
    repaint();
}

void FolderDropOverlay::setTourNote (bool on)
{
    if (on == tourNote)
        return;
    tourNote = on;
    updateVisibility();
    repaint();
}

// Hidden while there is nothing to draw, so the window's paints skip it.
void FolderDropOverlay::updateVisibility()
{
    setVisible (dragShown || tourNote);
}

juce::Colour FolderDropOverlay::outlineColour (bool rejected)
{
    return rejected ? juce::Colour (0xff8b9099) : juce::Colour (0xffff8c00);
}

juce::String FolderDropOverlay::dropText (bool rejected)
{
    return rejected ? TRANS ("Drop folders, not files") : TRANS ("Drop folders to add projects");
}

void FolderDropOverlay::paintOver (juce::Graphics& g, juce::Rectangle<int> bounds, bool tour, bool drag, bool rejected)
{
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    if (tour)
    {
        const int noteHeight = juce::jmin (h, 24);
        g.setColour (juce::Colour (0xffb4b9c0));
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawText (TRANS ("Example projects, shown only during the tour"),
                    juce::Rectangle<int> (x + 12, y + h - noteHeight, juce::jmax (0, w - 24), noteHeight),
                    juce::Justification::centredRight, true);
    }

    if (! drag)
        return;

    const juce::Rectangle<float> panel ((float) (x + 8), (float) (y + 8), (float) juce::jmax (0, w - 16), (float) juce::jmax (0, h - 16));
    g.setColour (juce::Colour (0xff17191c).withAlpha (0.82f));
    g.fillRoundedRectangle (panel, 10.0f);

    const auto colour = outlineColour (rejected);
    g.setColour (colour);
    // The 2 px stroke is centred 1 px inside the panel, so their outer edges meet: at a width of
    // 200 the panel spans 8 to 192 and the outline 9 to 191.
    g.drawRoundedRectangle ((float) (x + 9), (float) (y + 9), (float) juce::jmax (0, w - 18), (float) juce::jmax (0, h - 18), 10.0f, 2.0f);

    g.setFont (TonvikLookAndFeel::font (15.0f, true));
    g.drawFittedText (dropText (rejected), juce::Rectangle<int> (x + 32, y + 32, juce::jmax (0, w - 64), juce::jmax (0, h - 64)),
                      juce::Justification::centred, 2);
}

void FolderDropOverlay::paint (juce::Graphics& g)
{
    paintOver (g, getLocalBounds(), tourNote, dragShown, dragRejected);
}
