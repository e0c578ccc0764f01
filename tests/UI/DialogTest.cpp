/*
 * Exercises the modal dialog card: typed confirmation, keys, outside clicks, layout, icons, extra
 * content and modal display in a window. Most tests host the card in a plain component and call
 * its handlers directly, collecting the answers in a vector so that missing and repeated answers
 * both show. Button clicks and text changes arrive through the message queue, so those tests pump
 * messages before they check. Only the last test opens a real window and needs a display.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Widgets/TonvikDialog.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Gives a plain question with both buttons, no typed confirmation and no extra content, so each
// test changes only the options it is about.
TonvikDialog::Options question()
{
    TonvikDialog::Options o;
    o.title = "Delete projects?";
    o.message = "The files stay on disk.";
    o.acceptText = "Delete";
    o.cancelText = "Cancel";
    return o;
}

// A card hosted in a plain component, answering into `answers`.
struct HostedCard
{
    // The answer callback is set before the card is used, so no answer is lost. It captures this,
    // so the struct must stay where it was built.
    explicit HostedCard (const TonvikDialog::Options& o) : card (o)
    {
        card.onAnswer = [this] (bool a) { answers.push_back (a); };
        host.setSize (800, 600);
        host.addAndMakeVisible (card);
        // The card component fills the whole 800 by 600 host; the visible panel is the smaller
        // area that cardBounds gives within it.
        card.setBounds (host.getLocalBounds());
    }
    // Declared before the card, so the card is destroyed first and detaches from a host that still
    // exists.
    juce::Component host;
    TonvikDialog card;
    std::vector<bool> answers;
};

TEST (TonvikDialog, TypedConfirmationIsTrimmedAndCaseSensitive)
{
    // Blanks and tabs are dropped only at the ends, so "RE SET" fails. With nothing required, any
    // text passes, even an empty one.
    const struct { const char* typed; const char* required; bool ok; } cases[] = {
        { "RESET", "RESET", true },   { "  RESET \t", "RESET", true }, { "reset", "RESET", false },
        { "RESE", "RESET", false },   { "RE SET", "RESET", false },    { "", "", true }, { "anything", "", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TonvikDialog::accepts (c.typed, c.required), c.ok) << "'" << c.typed << "'";

    auto o = question();
    o.confirmText = "RESET";
    o.confirmPrompt = "Type RESET to confirm:";
    HostedCard hosted (o);
    EXPECT_FALSE (hosted.card.acceptButton().isEnabled());
    EXPECT_EQ (hosted.card.confirmField().getTitle(), "Type RESET to confirm:");
    hosted.card.confirmField().setText (" RESET ", true);
    pumpMessagesFor (20); // the field reports changes asynchronously
    EXPECT_TRUE (hosted.card.acceptButton().isEnabled());
    // Accept has to follow the text in both directions, so a match that is typed over must disable
    // it again.
    hosted.card.confirmField().setText ("reset", true);
    pumpMessagesFor (20);
    EXPECT_FALSE (hosted.card.acceptButton().isEnabled());
}

TEST (TonvikDialog, KeysFollowCancelAndAcceptState)
{
    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);
    const auto enter = juce::KeyPress (juce::KeyPress::returnKey);
    const auto shiftEnter = juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0);
    // An answer of 1 stands for accept, 0 for cancel and -1 for none. In the rows without an
    // answer the key is also not consumed, so it can travel on to the parent component.
    const struct { const char* name; bool withCancel, dismissable, acceptOn; juce::KeyPress key; bool consumed; int answer; } cases[] = {
        { "escape with cancel", true, false, true, escape, true, 0 },
        { "escape dismissable", false, true, true, escape, true, 0 },
        { "escape neither", false, false, true, escape, false, -1 },
        { "return enabled", true, false, true, enter, true, 1 },
        { "return disabled", true, false, false, enter, false, -1 },
        { "return with shift", true, false, true, shiftEnter, false, -1 },
    };
    for (const auto& c : cases)
    {
        auto o = question();
        // An empty cancel text is how a dialog is made without a cancel button.
        if (! c.withCancel)
            o.cancelText.clear();
        o.dismissable = c.dismissable;
        o.canAccept = [on = c.acceptOn] { return on; };
        HostedCard hosted (o);
        EXPECT_EQ (hosted.card.keyPressed (c.key), c.consumed) << c.name;
        // Comparing whole vectors also catches a second answer: -1 becomes an empty list, 0
        // becomes { false } and 1 becomes { true }.
        const std::vector<bool> expected = c.answer < 0 ? std::vector<bool> {} : std::vector<bool> { c.answer == 1 };
        EXPECT_EQ (hosted.answers, expected) << c.name;
    }
}

TEST (TonvikDialog, AnswersExactlyOnce)
{
    HostedCard hosted (question());
    // Return answers true at once. The two attempts that follow, one by call and one by click,
    // must neither add an answer nor change the first.
    hosted.card.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    hosted.card.finish (false);
    hosted.card.cancelButton().triggerClick();
    // triggerClick only posts a message, so without pumping the click would never reach the card
    // and the check would prove nothing.
    pumpMessagesFor (20);
    EXPECT_EQ (hosted.answers, std::vector<bool> { true });
    EXPECT_FALSE (hosted.card.isVisible());
}

TEST (TonvikDialog, OutsideClicksCancelOnlyWithACancelButton)
{
    HostedCard withCancel (question());
    // JUCE calls this when the user clicks outside a modal component; calling it here avoids the
    // need for a real modal state.
    withCancel.card.inputAttemptWhenModal();
    EXPECT_EQ (withCancel.answers, std::vector<bool> { false });

    auto o = question();
    o.cancelText.clear();
    o.dismissable = true; // Escape may close it, an outside click may not
    HostedCard noCancel (o);
    noCancel.card.inputAttemptWhenModal();
    EXPECT_TRUE (noCancel.answers.empty());
    EXPECT_FALSE (noCancel.card.cancelButton().isVisible());
}

TEST (TonvikDialog, SizesAndLayout)
{
    // Zero and negative widths both fall back to the default of 440.
    for (const int width : { 0, -20 })
    {
        auto o = question();
        o.width = width;
        HostedCard hosted (o);
        EXPECT_EQ (hosted.card.cardWidth(), 440);
    }

    // One line of title (at least 26) plus the message plus 104.
    auto o = question();
    o.message.clear();
    o.title = "Hi";
    HostedCard plain (o);
    // The empty message adds nothing, so the height is 130. Centred in 800 by 600, the card starts
    // at x 180 and y 235.
    EXPECT_EQ (plain.card.cardHeight(), 26 + 0 + 104);
    EXPECT_EQ (plain.card.cardBounds(), juce::Rectangle<int> ((800 - 440) / 2, (600 - 130) / 2, 440, 130));

    auto extra = std::make_shared<juce::Component>();
    extra->setSize (10, 50);
    auto bare = question();
    bare.width = 500;
    HostedCard reference (bare);
    // Title and message heights depend on the font, so they are measured on a card without extras.
    // Both cards must have the same width, or the text could wrap differently.
    const int textHeights = reference.card.cardHeight() - 104;

    auto withParts = bare;
    withParts.extra = extra;
    withParts.confirmText = "RESET";
    HostedCard full (withParts);
    // The component's own width of 10 is replaced by 456, while its height of 50 is kept and
    // counted in the layout.
    EXPECT_EQ (extra->getWidth(), 500 - 44) << "extra content takes the inner width";
    // The typed confirmation takes 64, made up of 34 above the field and the field's 30; the extra
    // content takes its 50 plus a gap of 14.
    EXPECT_EQ (full.card.cardHeight(), reference.card.cardHeight() + 64 + 50 + 14);

    const auto card = full.card.cardBounds();
    EXPECT_EQ (extra->getY(), card.getY() + 22 + textHeights + 14 + 14);
    EXPECT_EQ (full.card.confirmField().getY(), extra->getBottom() + 34);
    EXPECT_EQ (full.card.confirmField().getHeight(), 30);
    // Buttons sit at the bottom inner edge, accept right-aligned, cancel 10 px to its left.
    const auto accept = full.card.acceptButton().getBounds();
    const auto cancel = full.card.cancelButton().getBounds();
    EXPECT_EQ (accept.getRight(), card.getRight() - 22);
    EXPECT_EQ (accept.getBottom(), card.getBottom() - 22);
    EXPECT_EQ (accept.getWidth(), full.card.acceptButton().preferredWidth());
    EXPECT_EQ (cancel.getRight(), accept.getX() - 10);
    // The parts now add up: 22 + text + 14 + 14 + 50 + 34 + 30 + 14 + 32 for the button + 22 is
    // text + 232, the same as text + 104 + 128.
    EXPECT_EQ (accept.getY() - full.card.confirmField().getBottom(), 14);
}

TEST (TonvikDialog, WarningAndStatusIcons)
{
    // Builds a fresh card per call and samples one pixel of the icon, 26 to the right of and 35
    // below the panel's top left corner.
    const auto iconPixel = [] (TonvikDialog::Options o)
    {
        HostedCard hosted (o);
        const auto image = render (hosted.card);
        const auto card = hosted.card.cardBounds();
        return image.getPixelAt (card.getX() + 22 + 4, card.getY() + 24 + 11);
    };
    // Only 1 and 2 have colours of their own here; 5 and -1 both show danger, so an unexpected
    // status looks like a failure and not like a success.
    const struct { bool warning; int status; juce::Colour colour; } cases[] = {
        { false, 1, Palette::success }, { false, 2, Palette::warning }, { false, 5, Palette::danger },
        { false, -1, Palette::danger },
    };
    for (const auto& c : cases)
    {
        auto o = question();
        o.isWarning = c.warning;
        o.status = c.status;
        EXPECT_TRUE (near (iconPixel (o), c.colour, 3)) << c.status;
    }
    // A warning ignores the status and turns accept into the danger tier.
    auto warning = question();
    warning.isWarning = true;
    // This status would draw the success icon by itself, so the missing green below shows that the
    // warning took its place.
    warning.status = 1;
    HostedCard hosted (warning);
    EXPECT_EQ (hosted.card.acceptButton().getTier(), TonvikButton::Tier::Danger);
    EXPECT_FALSE (contains (render (hosted.card), Palette::success, 2));
}

TEST (TonvikDialog, ExtraContentCanCloseAndReevaluate)
{
    auto extra = std::make_shared<juce::Component>();
    auto child = std::make_unique<juce::Component>();
    // The child sits two levels below the card, so the static calls have to search up through the
    // parents to find the dialog.
    extra->addAndMakeVisible (*child);
    bool allowed = false;
    auto o = question();
    o.extra = extra;
    // Captures by reference, so the card sees the new value, but only when it asks again;
    // acceptMayHaveChanged is what makes it ask.
    o.canAccept = [&] { return allowed; };
    HostedCard hosted (o);
    EXPECT_FALSE (hosted.card.acceptButton().isEnabled());
    allowed = true;
    TonvikDialog::acceptMayHaveChanged (child.get());
    EXPECT_TRUE (hosted.card.acceptButton().isEnabled());
    TonvikDialog::escapeFrom (child.get());
    EXPECT_EQ (hosted.answers, std::vector<bool> { false });
    // A null component belongs to no dialog, and the call must simply return.
    TonvikDialog::escapeFrom (nullptr);
}

TEST (TonvikDialog, ShowInAWindowIsModalAndKeyboardOperable)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";

    TonvikDialog::show (nullptr, question(), [] (bool) { FAIL() << "a null anchor never answers"; });

    juce::Component window;
    window.setSize (700, 500);
    juce::Component inner;
    window.addAndMakeVisible (inner);
    window.addToDesktop (0);
    window.setVisible (true);
    pumpMessagesFor (100);

    auto o = question();
    o.confirmText = "RESET";
    std::vector<bool> answers;
    TonvikDialog::show (&inner, o, [&] (bool a) { answers.push_back (a); });
    // A child added last is the topmost one. The anchor was only the inner component, so finding
    // the card here shows that it is placed in the window around it. The cast gives null for
    // anything else, and the assertion stops before it is used.
    auto* card = dynamic_cast<TonvikDialog*> (window.getChildComponent (window.getNumChildComponents() - 1));
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getBounds(), window.getLocalBounds());
    EXPECT_TRUE (card->isCurrentlyModal());
    // Windows of tests running beside this one share the display and may take its focus; the
    // window asks for it back until the card has put it into the field.
    pumpMessagesUntil ([&]
                       {
                           if (auto* peer = window.getPeer(); peer != nullptr && ! peer->isFocused())
                               peer->grabFocus();
                           return card->confirmField().hasKeyboardFocus (false);
                       },
                       5000);
    EXPECT_TRUE (card->confirmField().hasKeyboardFocus (false)) << "the typed confirmation gets the focus";

    // Tab walks the card's own controls and wraps around; it never leaves the card.
    for (int i = 0; i < 4; ++i)
    {
        card->keyPressed (juce::KeyPress (juce::KeyPress::tabKey));
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused != nullptr && card->isParentOf (focused)) << "step " << i;
    }
    // Accept stays disabled until the field holds the word, and the steps below focus and click
    // it, so the text has to come first and its change has to be delivered.
    card->confirmField().setText ("RESET", true);
    pumpMessagesFor (20);
    // Starting from cancel makes the next Tab predictable: it must land on accept.
    card->cancelButton().grabKeyboardFocus();
    card->keyPressed (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_TRUE (card->acceptButton().hasKeyboardFocus (false));
    EXPECT_TRUE (card->acceptButton().showsFocusRing()) << "tabbed focus shows the ring";

    // Becomes null when the card is deleted, so the wait below can watch for that without touching
    // the raw pointer, which dangles afterwards. It must be made before the click.
    juce::Component::SafePointer<TonvikDialog> alive (card);
    card->acceptButton().triggerClick();
    pumpMessagesUntil ([&] { return alive == nullptr; }, 2000);
    EXPECT_EQ (answers, std::vector<bool> { true });
    EXPECT_EQ (alive, nullptr) << "the card is deleted after it leaves the modal state";
}
} // namespace
