/*
 * Drives the About overlay through its buttons, links and keys, with recording functions in place
 * of the real actions, and checks the web address helpers. A click on the update button calls the
 * check function, which stores the completion it is given; the test then calls that completion
 * whenever and from whichever thread it likes, to play the server's answer. Most overlays have a
 * size but no window, so layout, texts and painting can be read at once. The modal test needs a
 * real window and is skipped without a display.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/Overlays/AboutOverlay.h"
#include "UI/Widgets/WebAddress.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace tonvik::test;

namespace
{
using Kind = AboutOverlay::UpdateState::Kind;
using Completion = std::function<void (AboutOverlay::UpdateState)>;

// Records what an overlay asked for. Option functions hold a reference to this object, so it has
// to be declared before the overlay and outlive it. pending keeps the completion of the latest
// check; a further check replaces it.
struct Calls
{
    int checks = 0, downloads = 0, manuals = 0, changelogs = 0;
    Completion pending;
};

AboutOverlay::Options optionsFor (Calls& calls, bool withCheck, AboutOverlay::UpdateState first = {})
{
    AboutOverlay::Options o;
    o.versionText = "Version 1.4.2 (abc123)";
    o.buildText = "Built 2024-05-01";
    o.webPageAddress = "https://tonvik.example/about";
    o.openManual = [&calls] { ++calls.manuals; };
    o.openChangelog = [&calls] { ++calls.changelogs; };
    o.download = [&calls] { ++calls.downloads; };
    // Without this function the overlay has no way to check, and it hides its update button unless
    // a version is already known to be available.
    if (withCheck)
        o.checkForUpdates = [&calls] (Completion done) { ++calls.checks; calls.pending = std::move (done); };
    o.updateState = first;
    return o;
}

std::unique_ptr<AboutOverlay> hosted (AboutOverlay::Options o, int width = 900, int height = 600)
{
    auto overlay = std::make_unique<AboutOverlay> (std::move (o));
    overlay->setSize (width, height);
    return overlay;
}

juce::MouseEvent releaseAt (juce::Component& c, juce::Point<float> at)
{
    return mouseAt (c, at, at, false);
}
} // namespace

TEST (AboutOverlay, UpdateStatesShowTheirLineAndButton)
{
    // Visible and enabled are separate: a running check keeps the button in place but disabled.
    // The caption is compared even in the first row, where the button is hidden. An available
    // version turns the button into a primary Download, with or without a check function.
    const struct { const char* what; bool check; Kind kind; const char* line; bool visible, enabled; const char* caption; TonvikButton::Tier tier; } cases[] = {
        { "no check, nothing known", false, Kind::None, "", false, true, "Check for updates", TonvikButton::Tier::Secondary },
        { "no check, but available", false, Kind::Available, "Version 2.0 is available.", true, true, "Download", TonvikButton::Tier::Primary },
        { "idle", true, Kind::None, "", true, true, "Check for updates", TonvikButton::Tier::Secondary },
        { "checking", true, Kind::Checking, "Checking for updates...", true, false, "Check for updates", TonvikButton::Tier::Secondary },
        { "up to date", true, Kind::UpToDate, "Tonvik is up to date.", true, true, "Check for updates", TonvikButton::Tier::Secondary },
        { "failed", true, Kind::Failed, "Could not reach the update server.", true, true, "Try again", TonvikButton::Tier::Secondary },
        { "not set up", true, Kind::NotSetUp, "The update check is not set up: no update server is configured.", true, true, "Check for updates",
          TonvikButton::Tier::Secondary },
    };
    for (const auto& c : cases)
    {
        Calls calls;
        // Version "2.0" goes into every state, yet the expected lines show it for Available alone.
        auto overlay = hosted (optionsFor (calls, c.check, { c.kind, "2.0" }));
        EXPECT_EQ (overlay->updateText(), c.line) << c.what;
        EXPECT_EQ (overlay->updateButton().isVisible(), c.visible) << c.what;
        EXPECT_EQ (overlay->updateButton().isEnabled(), c.enabled) << c.what;
        EXPECT_EQ (overlay->updateButton().getButtonText(), c.caption) << c.what;
        EXPECT_EQ (overlay->updateButton().getTier(), c.tier) << c.what;
    }
}

TEST (AboutOverlay, CheckingRetryingAndDownloading)
{
    Calls calls;
    auto overlay = hosted (optionsFor (calls, true));
    // Calling onClick directly runs the handler at once, without the message loop that
    // triggerClick would need.
    overlay->updateButton().onClick();
    EXPECT_EQ (calls.checks, 1);
    EXPECT_EQ (overlay->currentUpdate().kind, Kind::Checking);
    EXPECT_FALSE (overlay->updateButton().isEnabled());

    // Answered on the message thread, so the new state can be read straight away with no pumping.
    calls.pending ({ Kind::Failed, {} });
    EXPECT_EQ (overlay->updateButton().getButtonText(), "Try again");
    overlay->updateButton().onClick();
    EXPECT_EQ (calls.checks, 2) << "Try again checks again";

    calls.pending ({ Kind::Available, "1.5.0" });
    EXPECT_EQ (overlay->updateText(), "Version 1.5.0 is available.");
    overlay->updateButton().onClick();
    EXPECT_EQ (calls.downloads, 1);
    EXPECT_EQ (calls.checks, 2) << "an available update is downloaded, not checked again";

    // The line is drawn in the accent only while an update is available.
    const auto row = overlay->updateRow();
    // The crop is as wide as the text, which keeps the button out of it; the button's own colours
    // could otherwise satisfy or spoil the search. The width is read again after the next state,
    // because the new line has another length.
    const auto line = render (*overlay).getClippedImage ({ row.getX(), row.getY(), overlay->updateTextWidth(), row.getHeight() });
    EXPECT_TRUE (contains (line, Palette::accent, 10));
    overlay->showUpdate ({ Kind::UpToDate, {} });
    const auto quiet = render (*overlay).getClippedImage ({ row.getX(), row.getY(), overlay->updateTextWidth(), row.getHeight() });
    EXPECT_FALSE (contains (quiet, Palette::accent, 10));
    EXPECT_TRUE (contains (quiet, Palette::textSecondary, 10));
}

TEST (AboutOverlay, AnAnswerAfterTheCardIsGoneChangesNothing)
{
    Calls gone, kept;
    auto overlay = hosted (optionsFor (gone, true));
    auto other = hosted (optionsFor (kept, true));
    overlay->updateButton().onClick();
    other->updateButton().onClick();
    overlay.reset();
    // The completion outlives its overlay and must cope with that. Pumping afterwards gives a
    // queued update the chance to run, so a late effect on the other card would show.
    gone.pending ({ Kind::Available, "9.9" });
    pumpMessagesFor (20);
    EXPECT_EQ (other->currentUpdate().kind, Kind::Checking) << "the answer reaches no other card";
    EXPECT_EQ (gone.checks, 1);
    EXPECT_EQ (gone.downloads, 0);

    kept.pending ({ Kind::UpToDate, {} });
    pumpMessagesFor (20);
    EXPECT_EQ (other->currentUpdate().kind, Kind::UpToDate) << "a card still shown gets its answer";
}

TEST (AboutOverlay, AnAnswerFromAnotherThreadArrivesOnTheMessageThread)
{
    Calls calls;
    auto overlay = hosted (optionsFor (calls, true));
    overlay->updateButton().onClick();
    std::thread checker ([&calls] { calls.pending ({ Kind::UpToDate, {} }); });
    checker.join();
    // The thread has finished by now, so the completion has run, but no messages were pumped
    // since. The state still being Checking shows the answer was handed over to the message loop.
    EXPECT_EQ (overlay->currentUpdate().kind, Kind::Checking) << "not touched from the other thread";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return overlay->currentUpdate().kind == Kind::UpToDate; }, 2000));
}

TEST (AboutOverlay, CardSizeAndLayout)
{
    Calls calls;
    auto overlay = hosted (optionsFor (calls, true));
    const auto builtWith = (int) std::ceil (TonvikLookAndFeel::font (11.0f, false).getStringWidthFloat (AboutOverlay::builtWithText()));
    // The card takes the widest of three needs: 440 as a minimum, the "built with" text plus 24 px
    // on both sides, and the update row, where 60 is those 48 px plus the 12 px gap before the
    // button. At 440 wide in a 900 by 600 window it sits at (230, 80).
    const int expectedWidth = juce::jmax (440, builtWith + 48, overlay->updateButton().preferredWidth() + 60);
    const auto card = overlay->cardArea();
    EXPECT_EQ (card, juce::Rectangle<int> ((900 - expectedWidth) / 2, (600 - 440) / 2, expectedWidth, 440));

    // Without a line the button starts at the row's left; with one, 12 px after the line.
    EXPECT_EQ (overlay->updateButton().getBounds(),
               juce::Rectangle<int> (card.getX() + 24, card.getY() + 297, overlay->updateButton().preferredWidth(), 32));
    overlay->showUpdate ({ Kind::UpToDate, {} });
    // The card area read earlier is used again, so this relies on the short line fitting without
    // widening the card.
    EXPECT_EQ (overlay->updateButton().getX(), card.getX() + 24 + overlay->updateTextWidth() + 12);

    const auto ok = overlay->okButton().getBounds();
    EXPECT_EQ (ok.getBottomRight(), card.getBottomRight() - juce::Point<int> (24, 24));
    EXPECT_EQ (overlay->webPageLink().getBounds(), juce::Rectangle<int> (card.getX() + 24, card.getY() + 190, 160, 22));
    // The link shows the address without its scheme, although the option holds the full one.
    EXPECT_EQ (overlay->webPageLink().getButtonText(), "tonvik.example/about");
    EXPECT_EQ (overlay->changelogLink().getX(), overlay->manualLink().getRight() + 24);

    // A long update line widens the card; a narrow window limits it.
    overlay->showUpdate ({ Kind::Available, juce::String::repeatedString ("9.", 120) });
    // The 240 characters of version text outgrow the other two width needs, so just the row's
    // width and the window's limit remain in the formula.
    EXPECT_EQ (overlay->cardArea().getWidth(), juce::jmin (900, overlay->updateTextWidth() + overlay->updateButton().preferredWidth() + 60));
    // In a 300 px window the card fills the whole width with no side margin; its height stays 440,
    // giving y = (500 - 440) / 2 = 30.
    auto narrow = hosted (optionsFor (calls, true), 300, 500);
    EXPECT_EQ (narrow->cardArea(), juce::Rectangle<int> (0, 30, 300, 440));
}

TEST (AboutOverlay, LinksCallTheirOptions)
{
    Calls calls;
    auto overlay = hosted (optionsFor (calls, false));
    overlay->manualLink().onClick();
    overlay->changelogLink().onClick();
    EXPECT_EQ (calls.manuals, 1);
    EXPECT_EQ (calls.changelogs, 1);

    AboutOverlay::Options bare;
    AboutOverlay empty (std::move (bare));
    // The overlay sets its own onClick handlers and these must test the option before calling it,
    // since calling an empty std::function throws.
    empty.manualLink().onClick(); // no functions given: nothing happens
    empty.updateButton().onClick();
    EXPECT_FALSE (empty.updateButton().isVisible());
}

TEST (AboutOverlay, ClosesOnEscapeOutsideClicksAndOtherWindows)
{
    Calls calls;
    // Closing hides the overlay, so every way of closing starts with a new one.
    const auto fresh = [&] { return hosted (optionsFor (calls, false)); };

    auto overlay = fresh();
    overlay->setVisible (true);
    overlay->mouseUp (releaseAt (*overlay, overlay->cardArea().getCentre().toFloat()));
    EXPECT_TRUE (overlay->isVisible()) << "a click inside the card";
    // The card starts 80 px down in this 600 px high overlay, so (5, 5) is outside it.
    overlay->mouseUp (releaseAt (*overlay, { 5.0f, 5.0f }));
    EXPECT_FALSE (overlay->isVisible());

    overlay = fresh();
    overlay->setVisible (true);
    // An ordinary key is reported as not handled and leaves the card open.
    EXPECT_FALSE (overlay->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (overlay->isVisible());

    overlay = fresh();
    overlay->setVisible (true);
    // JUCE calls this when input goes to a component blocked by the modal one, such as another
    // window.
    overlay->inputAttemptWhenModal();
    EXPECT_FALSE (overlay->isVisible());
}

TEST (AboutOverlay, ShowCoversTheWindowModallyUntilClosed)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";

    Calls calls;
    // With no component to find a window from, the call must simply return.
    AboutOverlay::show (nullptr, optionsFor (calls, false));

    juce::Component window;
    window.setSize (800, 560);
    juce::Component inner;
    window.addAndMakeVisible (inner);
    window.addToDesktop (0);
    window.setVisible (true);
    pumpMessagesFor (100);

    // The overlay is asked for from a nested component but must cover the whole window. It is
    // looked for as the last child, which is the frontmost one.
    AboutOverlay::show (&inner, optionsFor (calls, true));
    auto* overlay = dynamic_cast<AboutOverlay*> (window.getChildComponent (window.getNumChildComponents() - 1));
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getBounds(), window.getLocalBounds());
    EXPECT_TRUE (overlay->isCurrentlyModal());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return overlay->hasKeyboardFocus (true); }, 2000));

    juce::Component::SafePointer<AboutOverlay> alive (overlay);
    overlay->updateButton().onClick(); // a check still running when the card closes
    // triggerClick posts its click, and the deletion comes later still, so the test pumps until
    // the safe pointer turns null.
    overlay->okButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return alive == nullptr; }, 2000)) << "deleted after it leaves the modal state";
    calls.pending ({ Kind::UpToDate, {} });
    pumpMessagesFor (20);
}

TEST (WebAddress, OnlyWebAddressesAreOpened)
{
    // The scheme is matched whatever its case, and something must follow it. withoutScheme is no
    // test of validity: it cuts through "://" for a file address too and returns text without a
    // scheme unchanged.
    const struct { const char* address; bool web; const char* shown; } cases[] = {
        { "https://tonvik.example/about", true, "tonvik.example/about" },
        { "HTTP://tonvik.example", true, "tonvik.example" },
        { "https://", false, "" },
        { "file:///etc/passwd", false, "/etc/passwd" },
        { "--help", false, "--help" },
        { "tonvik.example", false, "tonvik.example" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (WebAddress::isWebAddress (c.address), c.web) << c.address;
        EXPECT_EQ (WebAddress::withoutScheme (c.address), c.shown) << c.address;
        // open is called just for the rows it must refuse, so running the tests launches no
        // browser.
        if (! c.web)
        {
            EXPECT_FALSE (WebAddress::open (c.address)) << c.address << " must not reach the opener";
        }
    }
}
