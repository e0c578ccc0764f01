/*
 * Shows one shortcut key as a small cap and records a replacement for it. A click, Return or Space
 * sets `recording` and takes the keyboard focus; the next key press ends recording and may go out
 * through onKey or onRemove, while losing the focus ends it with no callback. The cap does not
 * adopt a recorded key itself: its text stays as it is until setKey is called. Each change of
 * `recording` or `unavailable` ends in stateChanged, because both can change the width the parent
 * lays out with.
 */
#include "UI/Widgets/Settings/ShortcutKeyCap.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
juce::Font capFont()
{
    return TonvikLookAndFeel::font (12.0f, false);
}

bool isPlain (const juce::KeyPress& key, int keyCode)
{
    return key.getKeyCode() == keyCode && ! key.getModifiers().isAnyModifierKeyDown();
}
} // namespace

ShortcutKeyCap::ShortcutKeyCap()
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Repaints but does not lay the parent out, so a caller that changes a cap already in place must
// also see to its new width.
void ShortcutKeyCap::setKey (const juce::String& keyText, Look newLook)
{
    text = keyText;
    keyLook = newLook;
    const bool addSlot = keyLook == Look::AddSlot;
    setTitle (addSlot ? TRANS ("Add a second key") : text);
    setTooltip (addSlot ? TRANS ("Add a second key") : TRANS ("Click and press the new keys. Backspace removes the key."));
    repaint();
}

juce::String ShortcutKeyCap::shownText() const
{
    if (recording)
        return TRANS ("Press keys...");
    if (unavailable)
        return TRANS ("Not available");
    return keyLook == Look::AddSlot ? juce::String ("+") : text;
}

// The 14 is room around the text: paint leaves 3 px free on each side, so a 60 px message gives a
// 74 px cap with 68 px to draw in.
int ShortcutKeyCap::messageWidth()
{
    return juce::jmax (TextMeasure::width (TRANS ("Press keys..."), capFont()),
                       TextMeasure::width (TRANS ("Not available"), capFont()))
         + 14;
}

int ShortcutKeyCap::preferredWidth() const
{
    if (keyLook == Look::AddSlot && ! recording && ! unavailable)
        return 26;
    return juce::jmax (messageWidth(), TextMeasure::width (text, capFont()) + 14);
}

void ShortcutKeyCap::stateChanged()
{
    if (auto* parent = getParentComponent())
        parent->resized();
    repaint();
}

void ShortcutKeyCap::startRecording()
{
    recording = true;
    unavailable = false;
    stopTimer();
    // Key presses go to the focused component. Another cap that was recording loses the focus here
    // and stops through its focusLost.
    grabKeyboardFocus();
    stateChanged();
}

void ShortcutKeyCap::stopRecording()
{
    recording = false;
    stateChanged();
}

void ShortcutKeyCap::showUnavailable()
{
    unavailable = true;
    stateChanged();
    // A second call restarts the timer, so the message stays for the full time after the last
    // call; timerCallback stops it after one tick.
    startTimer (unavailableMs);
}

void ShortcutKeyCap::timerCallback()
{
    stopTimer();
    unavailable = false;
    stateChanged();
}

void ShortcutKeyCap::mouseDown (const juce::MouseEvent&)
{
    startRecording();
}

bool ShortcutKeyCap::keyPressed (const juce::KeyPress& key)
{
    if (! recording)
    {
        if (isPlain (key, juce::KeyPress::returnKey) || isPlain (key, juce::KeyPress::spaceKey))
        {
            startRecording();
            return true;
        }
        // Unused keys are left to the parent components.
        return false;
    }

    // Ends recording before any callback, so the handler finds an idle cap. Plain Escape then just
    // cancels, whereas Escape with a modifier is not plain and is recorded through onKey like
    // another key.
    stopRecording();
    if (isPlain (key, juce::KeyPress::escapeKey))
        return true;
    if (isPlain (key, juce::KeyPress::backspaceKey) || isPlain (key, juce::KeyPress::deleteKey))
    {
        // The add slot holds no key to remove.
        if (keyLook != Look::AddSlot && onRemove)
            onRemove();
        return true;
    }
    if (onKey)
        onKey (key);
    return true;
}

void ShortcutKeyCap::focusLost (FocusChangeType)
{
    if (recording)
        stopRecording();
}

void ShortcutKeyCap::paint (juce::Graphics& g)
{
    juce::Colour border = Palette::outlineStrong, caption = Palette::text;
    switch (keyLook)
    {
        case Look::UserSet: border = Palette::accentDeep; caption = Palette::accentBright; break;
        case Look::Pending: border = caption = Palette::warning; break;
        case Look::AddSlot: caption = Palette::textFaint; break;
        case Look::Default: break;
    }
    if (recording)
        border = caption = Palette::accent;
    else if (keyLook == Look::Default && isMouseOver())
        border = Palette::textFaint;

    // The half-pixel inset puts the 1 px border on whole pixels; the limits at 0 keep a cap
    // without a size from giving a negative area.
    const juce::Rectangle<float> face (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f),
                                       juce::jmax (0.0f, (float) getHeight() - 1.0f));
    g.setColour (recording ? Palette::inset : Palette::raised);
    g.fillRoundedRectangle (face, 4.0f);

    g.setColour (border);
    if (keyLook == Look::AddSlot && ! recording)
    {
        juce::Path outline, dashed;
        outline.addRoundedRectangle (face, 4.0f);
        const float dashes[] = { 3.0f, 2.0f };
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.fillPath (dashed);
    }
    else
    {
        g.drawRoundedRectangle (face, 4.0f, 1.0f);
    }

    g.setColour (caption);
    g.setFont (capFont());
    g.drawText (shownText(), 3, 0, juce::jmax (0, getWidth() - 6), getHeight(), juce::Justification::centred, true);
}
