/*
 * Puts a question or message card over a whole window and reports the answer through a callback.
 * Text heights are measured once on construction; the card height, the child layout and the
 * painting are all derived from them and must add up the same parts in the same order. Buttons,
 * keys and input outside the modal card all end in one routine that takes the callback out before
 * calling it, which is what limits the card to a single answer. The accept button's enabled state
 * is the gate for both mouse and Return key.
 */
#include "UI/Widgets/TonvikDialog.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Widgets/FocusCycle.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
// Measures the height of the wrapped text, rounded up so that the last line is not cut. Empty text
// or a width of 0 or less takes no height.
int layoutHeight (const juce::String& text, const juce::Font& font, int wrapWidth)
{
    if (text.isEmpty() || wrapWidth <= 0)
        return 0;
    juce::AttributedString attributed (text);
    attributed.setFont (font);
    juce::TextLayout layout;
    TextWrap::layOut (layout, attributed, (float) wrapWidth);
    return (int) std::ceil (layout.getHeight());
}

constexpr int margin = 22;
constexpr int gap = 14;
} // namespace

TonvikDialog::TonvikDialog (const Options& o)
    : options (o),
      accept (o.acceptText, o.isWarning ? TonvikButton::Tier::Danger : TonvikButton::Tier::Primary),
      cancel (o.cancelText, TonvikButton::Tier::Secondary)
{
    // The width has to be settled first, since both text heights depend on it: the default 440
    // leaves 440 - 44 = 396 for the message, and 364 for a title beside an icon.
    width = options.width > 0 ? options.width : 440;
    messageHeight = layoutHeight (options.message, TonvikLookAndFeel::font (13.0f, false), width - 2 * margin);
    titleHeight = juce::jmax (26, layoutHeight (options.title, TonvikLookAndFeel::font (19.0f, true), titleWidth()));

    if (options.extra != nullptr)
    {
        // The height is read back after the width is set, because a component may adjust its own
        // height when it is resized.
        options.extra->setSize (width - 2 * margin, options.extra->getHeight());
        extraHeight = options.extra->getHeight();
        addAndMakeVisible (*options.extra);
    }

    addAndMakeVisible (accept);
    accept.onClick = [this] { finish (true); };
    if (options.cancelText.isNotEmpty())
    {
        addAndMakeVisible (cancel);
        cancel.onClick = [this] { finish (false); };
    }
    if (options.confirmText.isNotEmpty())
    {
        addAndMakeVisible (confirmEditor);
        confirmEditor.setTitle (options.confirmPrompt);
        confirmEditor.onTextChange = [this] { updateAcceptButton(); };
    }

    // Sets the initial state: a card that asks for typed confirmation starts with accept disabled,
    // as the field is still empty.
    updateAcceptButton();
    setWantsKeyboardFocus (true);
    // Tab moves between the card's own controls, never to the window beneath.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

TonvikDialog::~TonvikDialog()
{
    // The extra component belongs to the caller and may outlive the card.
    if (options.extra != nullptr)
        removeChildComponent (options.extra.get());
}

void TonvikDialog::show (juce::Component* anchor, const Options& options, std::function<void (bool)> onAnswer)
{
    if (anchor == nullptr)
        return;
    auto* top = anchor->getTopLevelComponent();
    auto* card = new TonvikDialog (options);
    // The callback is in place before the card becomes visible and modal, so no early answer can
    // be lost.
    card->onAnswer = std::move (onAnswer);
    top->addAndMakeVisible (card);
    card->setBounds (top->getLocalBounds());
    card->toFront (true);
    // The framework deletes the card once it has left the modal state.
    card->enterModalState (true, nullptr, true);
    // Runs after the modal state is entered, which gives the focus to the card itself; the user
    // can then type the confirmation at once.
    if (options.confirmText.isNotEmpty())
        card->confirmEditor.grabKeyboardFocus();
}

bool TonvikDialog::accepts (const juce::String& typed, const juce::String& required)
{
    // Case counts and only the typed side is trimmed: " Delete " matches "Delete", "delete" does
    // not.
    return required.isEmpty() || typed.trim() == required;
}

// For controls inside a card that receive Escape themselves. The search starts at the component's
// parent, so passing the card itself does not find that card.
void TonvikDialog::escapeFrom (juce::Component* component)
{
    if (component == nullptr)
        return;
    if (auto* card = component->findParentComponentOfClass<TonvikDialog>())
        if (card->mayCancel())
            card->finish (false);
}

void TonvikDialog::acceptMayHaveChanged (juce::Component* component)
{
    if (component == nullptr)
        return;
    if (auto* card = component->findParentComponentOfClass<TonvikDialog>())
        card->updateAcceptButton();
}

void TonvikDialog::finish (bool accepted)
{
    // The callback is moved out and the member cleared first, so a second call, even one made from
    // within the answer, finds nothing to deliver.
    auto answer = std::move (onAnswer);
    onAnswer = nullptr;
    // A card hosted without a modal state is just hidden. For a modal one JUCE deletes the card
    // later, not inside this call.
    if (isCurrentlyModal (false))
        exitModalState (accepted ? 1 : 0);
    setVisible (false);
    // The answer comes last and from a local variable, when the card is already hidden, so the
    // callback can open another card.
    if (answer)
        answer (accepted);
}

void TonvikDialog::updateAcceptButton()
{
    const bool typedOk = accepts (confirmEditor.getText(), options.confirmText);
    accept.setEnabled (typedOk && (! options.canAccept || options.canAccept()));
}

int TonvikDialog::titleWidth() const
{
    return width - 2 * margin - (hasIcon() ? 32 : 0);
}

int TonvikDialog::cardHeight() const
{
    // The 72 is two margins of 22 plus two gaps of 14, after the title and above the buttons. A
    // title of 26 and a message of 32 thus give 130 plus the button height. The 64 for a
    // confirmation is the 34 and 30 taken in resized().
    int h = titleHeight + messageHeight + TonvikButton::height (false) + 72;
    if (options.confirmText.isNotEmpty())
        h += 64;
    if (options.extra != nullptr)
        h += extraHeight + gap;
    return h;
}

juce::Rectangle<int> TonvikDialog::cardBounds() const
{
    const int h = cardHeight();
    // Centred in the window: 800 wide with a 440 card gives x = 180. In a window smaller than the
    // card the position turns negative.
    return { (getWidth() - width) / 2, (getHeight() - h) / 2, width, h };
}

void TonvikDialog::resized()
{
    const auto card = cardBounds();
    auto inner = juce::Rectangle<int> (card.getX() + margin, card.getY() + margin,
                                       juce::jmax (0, card.getWidth() - 2 * margin),
                                       juce::jmax (0, card.getHeight() - 2 * margin));
    // Cuts the next strip off the top, limited to what is left, so a part that no longer fits gets
    // a smaller or empty rectangle.
    const auto take = [&inner] (int h) { return inner.removeFromTop (juce::jmin (h, inner.getHeight())); };

    take (titleHeight + gap + messageHeight);
    if (options.extra != nullptr)
    {
        take (gap);
        options.extra->setBounds (take (extraHeight));
    }
    if (options.confirmText.isNotEmpty())
    {
        take (34);
        confirmEditor.setBounds (take (30));
    }

    // The buttons are placed from the bottom right corner: accept outermost, cancel 10 pixels to
    // its left.
    auto row = inner.removeFromBottom (juce::jmin (TonvikButton::height (false), inner.getHeight()));
    accept.setBounds (row.removeFromRight (juce::jmin (accept.preferredWidth(), row.getWidth())));
    if (options.cancelText.isNotEmpty())
    {
        row.removeFromRight (juce::jmin (10, row.getWidth()));
        cancel.setBounds (row.removeFromRight (juce::jmin (cancel.preferredWidth(), row.getWidth())));
    }
}

void TonvikDialog::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void TonvikDialog::paint (juce::Graphics& g)
{
    g.setColour (Palette::background.withMultipliedAlpha (0.72f));
    g.fillAll();

    const auto card = cardBounds();
    const auto cardF = card.toFloat();
    g.setColour (Palette::raised);
    g.fillRoundedRectangle (cardF, 8.0f);
    g.setColour (options.isWarning ? Palette::danger.withMultipliedAlpha (0.55f) : Palette::outlineStrong);
    // Moved in by half a pixel so that the 1 pixel line falls on whole pixels inside the card.
    g.drawRoundedRectangle (cardF.getX() + 0.5f, cardF.getY() + 0.5f, juce::jmax (0.0f, cardF.getWidth() - 1.0f),
                            juce::jmax (0.0f, cardF.getHeight() - 1.0f), 8.0f, 1.0f);

    const int innerX = card.getX() + margin;
    const int innerWidth = juce::jmax (0, card.getWidth() - 2 * margin);
    int titleX = innerX;
    if (hasIcon())
    {
        paintIcon (g, { (float) innerX, (float) card.getY() + 24.0f, 22.0f, 22.0f });
        // Icon width 22 plus 10 of space; titleWidth() subtracts the same 32.
        titleX += 32;
    }

    const juce::Rectangle<float> titleBox ((float) titleX, (float) card.getY() + margin, (float) titleWidth(),
                                           (float) titleHeight);
    juce::AttributedString title (options.title);
    title.setFont (TonvikLookAndFeel::font (19.0f, true));
    title.setColour (Palette::text);
    title.setJustification (juce::Justification::centredLeft);
    title.draw (g, titleBox);

    const int messageY = card.getY() + margin + titleHeight + gap;
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (13.0f, false));
    g.drawFittedText (options.message, innerX, messageY, innerWidth, messageHeight, juce::Justification::topLeft, 6);

    if (options.confirmText.isNotEmpty())
    {
        // Follows the stacking in resized(), so the prompt ends right above the field.
        int promptY = messageY + messageHeight + gap;
        if (options.extra != nullptr)
            promptY += extraHeight + gap;
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawText (options.confirmPrompt, innerX, promptY, innerWidth, 20, juce::Justification::centredLeft, false);
    }
}

void TonvikDialog::paintIcon (juce::Graphics& g, juce::Rectangle<float> box) const
{
    const juce::PathStrokeType roundStroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // A warning takes precedence over the status and returns early.
    if (options.isWarning)
    {
        juce::Path triangle;
        triangle.addTriangle (box.getCentreX(), box.getY(), box.getRight(), box.getBottom(), box.getX(), box.getBottom());
        g.setColour (Palette::danger);
        g.strokePath (triangle, juce::PathStrokeType (1.6f));
        g.setFont (TonvikLookAndFeel::font (13.0f, true));
        g.drawText ("!", box.withTrimmedTop (5.5f), juce::Justification::centred, false);
        return;
    }

    // Any status other than 1 or 2 gets the failure colour and, below, the cross; 0 does not come
    // here without a warning, as hasIcon() is false.
    const auto colour = options.status == 1 ? Palette::success : options.status == 2 ? Palette::warning : Palette::danger;
    g.setColour (colour);
    g.fillEllipse (box.reduced (1.0f));
    const auto c = box.getCentre();
    g.setColour (Palette::inset);
    if (options.status == 1)
    {
        juce::Path tick;
        tick.startNewSubPath (c.x - 4.5f, c.y);
        tick.lineTo (c.x - 1.0f, c.y + 3.5f);
        tick.lineTo (c.x + 5.0f, c.y - 3.5f);
        g.strokePath (tick, roundStroke);
    }
    else if (options.status == 2)
    {
        g.fillRoundedRectangle (c.x - 1.0f, c.y - 5.5f, 2.0f, 7.0f, 1.0f);
        g.fillEllipse (c.x - 1.2f, c.y + 3.0f, 2.4f, 2.4f);
    }
    else
    {
        juce::Path cross;
        cross.startNewSubPath (c.x - 4.0f, c.y - 4.0f);
        cross.lineTo (c.x + 4.0f, c.y + 4.0f);
        cross.startNewSubPath (c.x + 4.0f, c.y - 4.0f);
        cross.lineTo (c.x - 4.0f, c.y + 4.0f);
        g.strokePath (cross, roundStroke);
    }
}

bool TonvikDialog::keyPressed (const juce::KeyPress& key)
{
    // Tab is handled before the modifier check, which would otherwise reject Shift+Tab, the
    // backward step.
    if (key.isKeyCode (juce::KeyPress::tabKey) && ! key.getModifiers().isCommandDown())
        return FocusCycle::tabWithin (*this, ! key.getModifiers().isShiftDown());
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;
    if (key.isKeyCode (juce::KeyPress::escapeKey) && mayCancel())
    {
        finish (false);
        return true;
    }
    // Testing the button keeps Return from bypassing an unmatched confirmation or a refusing
    // canAccept.
    if (key.isKeyCode (juce::KeyPress::returnKey) && accept.isEnabled())
    {
        finish (true);
        return true;
    }
    return false;
}

// Reached by input aimed outside the modal card. It looks at the cancel text alone, so a card that
// is merely dismissable closes on Escape but not here.
void TonvikDialog::inputAttemptWhenModal()
{
    // No alert sound: a card without cancel simply stays.
    if (options.cancelText.isNotEmpty())
        finish (false);
}
