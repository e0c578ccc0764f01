/*
 * Checks two widgets: a modal notice that closes in several ways but reports it once, and a box
 * that lists files that failed to save above a line with the target folder. Sizes are worked out
 * again from the measured texts and fixed paddings, then compared with the widgets' own areas and
 * with pixels of a rendered image. The test that shows the notice in a real window needs a display
 * and a running message loop, since the notice is deleted later and not within the closing call.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/Overlays/PreviewNoticeOverlay.h"
#include "UI/Widgets/SaveResultBox.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// `closed` is declared before `overlay`, so the counter the callback writes to exists for the
// overlay's whole life. The callback captures `this`, which ties it to this one object.
struct Notice
{
    Notice() : overlay ([this] { ++closed; })
    {
        overlay.setSize (900, 700);
        overlay.setVisible (true);
    }
    int closed = 0;
    PreviewNoticeOverlay overlay;
};

std::vector<SaveResultBox::Failure> failures (int count)
{
    std::vector<SaveResultBox::Failure> list;
    for (int i = 0; i < count; ++i)
        list.push_back ({ "Clip " + juce::String (i + 1) + ".mid", "disk full" });
    return list;
}
} // namespace

TEST (PreviewNoticeOverlay, EveryWayOfClosingCallsBackOnce)
{
    // Each case gets a fresh notice. `closes` says whether the action alone must close it; a
    // modifier on Escape, another key and a click on the card must not.
    const struct { const char* what; std::function<void (Notice&)> act; bool closes; } cases[] = {
        { "Escape", [] (Notice& n) { EXPECT_TRUE (n.overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); }, true },
        { "Shift+Escape", [] (Notice& n) { EXPECT_FALSE (n.overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0))); }, false },
        { "another key", [] (Notice& n) { EXPECT_FALSE (n.overlay.keyPressed (juce::KeyPress ('x'))); }, false },
        { "click beside the card", [] (Notice& n) { n.overlay.mouseDown (mouseAt (n.overlay, { 3, 3 })); }, true },
        { "click on the card", [] (Notice& n) { n.overlay.mouseDown (mouseAt (n.overlay, n.overlay.cardArea().getCentre().toFloat())); }, false },
        { "another window", [] (Notice& n) { n.overlay.inputAttemptWhenModal(); }, true },
        { "the button", [] (Notice& n) { n.overlay.gotItButton().onClick(); }, true },
    };
    for (const auto& c : cases)
    {
        Notice n;
        c.act (n);
        EXPECT_EQ (n.closed, c.closes ? 1 : 0) << c.what;
        EXPECT_EQ (n.overlay.isVisible(), ! c.closes) << c.what;
        // Both calls run in every case. Where the action closed the notice already, neither may
        // count again; where it did not, `close` counts once and the modal attempt adds nothing.
        // The total is 1 either way.
        n.overlay.close();
        n.overlay.inputAttemptWhenModal();
        EXPECT_EQ (n.closed, 1) << c.what << ": later closes call nothing";
    }
}

TEST (PreviewNoticeOverlay, CardFitsItsTextsAndHoldsTheButton)
{
    Notice n;
    const auto body = TonvikLookAndFeel::font (13.0f, false);
    // The card is 480 wide with 22 px of padding on each side, which leaves 436 for text. Bullets
    // wrap at 422, 14 px less. The sum runs from top to bottom: padding, title, introduction,
    // bullets, then the 32 px button with 8 above and 22 below it. A changed padding also changes
    // the wrap widths, and so possibly the number of lines.
    int height = 22 + TextMeasure::wrappedHeight (PreviewNoticeOverlay::title(), TonvikLookAndFeel::font (19.0f, true), 436) + 12
               + TextMeasure::wrappedHeight (PreviewNoticeOverlay::introduction(), body, 436) + 10;
    for (const auto& bullet : PreviewNoticeOverlay::bullets())
        height += TextMeasure::wrappedHeight (bullet, body, 422) + 10;
    height += 8 + 32 + 22;
    EXPECT_EQ (n.overlay.cardArea(), juce::Rectangle<int> ((900 - 480) / 2, (700 - height) / 2, 480, height));
    EXPECT_EQ (PreviewNoticeOverlay::bullets().size(), 3);

    n.overlay.resized();
    const auto button = n.overlay.gotItButton().getBounds();
    // The same 22 px padding as around the texts, seen from the lower right corner.
    EXPECT_EQ (button.getBottomRight(), n.overlay.cardArea().getBottomRight() - juce::Point<int> (22, 22));
    EXPECT_EQ (button.getHeight(), 32);

    const auto image = render (n.overlay);
    EXPECT_TRUE (near (image.getPixelAt (5, 5), Palette::scrim));
    // The lower left corner of the card is free of text and button, so this pixel shows its plain
    // background.
    EXPECT_TRUE (near (image.getPixelAt (n.overlay.cardArea().getX() + 10, n.overlay.cardArea().getBottom() - 10), Palette::raised));
}

TEST (PreviewNoticeOverlay, ShowNeedsAWindow)
{
    int closed = 0;
    // Without a component, or with one that is in no window, nothing is shown and no child is left
    // behind. That these two calls did not run the callback shows at the end, where the count is
    // exactly 1.
    EXPECT_FALSE (PreviewNoticeOverlay::show (nullptr, [&] { ++closed; }));
    juce::Component loose;
    loose.setSize (400, 300);
    EXPECT_FALSE (PreviewNoticeOverlay::show (&loose, [&] { ++closed; }));
    EXPECT_EQ (loose.getNumChildComponents(), 0);

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";
    juce::Component window;
    window.setSize (800, 600);
    juce::Component inner;
    window.addAndMakeVisible (inner);
    window.addToDesktop (0);
    window.setVisible (true);
    // Gives the native window time to appear before the notice enters its modal state.
    pumpMessagesFor (100);

    EXPECT_TRUE (PreviewNoticeOverlay::show (&inner, [&] { ++closed; }));
    // The notice goes into the top-level window and not into `inner`, which was passed. As the
    // child added last it lies on top and covers the whole window.
    auto* overlay = dynamic_cast<PreviewNoticeOverlay*> (window.getChildComponent (window.getNumChildComponents() - 1));
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getBounds(), window.getLocalBounds());
    EXPECT_TRUE (overlay->isCurrentlyModal());
    // Turns null once the overlay is deleted, which happens while messages are pumped. After that
    // the raw `overlay` pointer must not be used.
    juce::Component::SafePointer<PreviewNoticeOverlay> alive (overlay);
    overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return alive == nullptr; }, 2000));
    EXPECT_EQ (closed, 1);
}

//==============================================================================
TEST (SaveResultBox, HeightsOfListAndHead)
{
    // Rows are 26 px high and at most six failures are shown. Seven failures give six rows and the
    // "more" row, 7 * 26 = 182, then a gap of 10 and the head of 30: 222. The gap exists just
    // between a list and a head. Without failures the "more" text takes no room.
    const struct { const char* what; int count; const char* more; const char* folder; int list, head, height; } cases[] = {
        { "seven failures with a folder", 7, "and 1 more", "/home/u/Export", 26 * 7, 30, 222 },
        { "failures without a folder: no gap", 2, "", "", 52, 0, 52 },
        { "a folder only", 0, "", "/home/u/Export", 0, 30, 30 },
        { "nothing", 0, "and 0 more", "", 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SaveResultBox box (failures (c.count), juce::String (c.folder).isEmpty() ? "" : "Saved to: ", c.folder, "", c.more);
        EXPECT_EQ (box.listHeight(), c.list) << c.what;
        EXPECT_EQ (box.headHeight(), c.head) << c.what;
        EXPECT_EQ (box.getHeight(), c.height) << c.what;
        EXPECT_EQ (box.getWidth(), 400) << c.what;
        EXPECT_LE ((int) box.shownFailures().size(), 6) << c.what;
    }
}

TEST (SaveResultBox, RowsShowNameReasonAndTheMoreLine)
{
    SaveResultBox box (failures (7), "Saved to: ", "/home/u/Export", "", "and 1 more");
    const auto image = render (box);
    for (int row = 0; row < 6; ++row)
    {
        // The reason stands at the right end of its row, so the strip covers x = 300 to 389 and
        // leaves out 4 px at the top and bottom, away from the lines between rows.
        const auto strip = image.getClippedImage ({ 300, row * 26 + 4, 90, 18 });
        EXPECT_TRUE (contains (strip, Palette::danger, 12)) << "reason of row " << row;
    }
    EXPECT_TRUE (near (image.getPixelAt (200, 26), Palette::outline, 10)) << "a line between rows";
    EXPECT_FALSE (contains (image.getClippedImage ({ 200, 6 * 26 + 2, 190, 22 }), Palette::danger, 12)) << "the more row";
    // The list ends at y = 182 and the head starts at 192. The box paints no background of its own
    // in between, and y = 207 below is the middle of the head.
    EXPECT_TRUE (image.getPixelAt (200, 26 * 7 + 5).isTransparent()) << "the gap";
    EXPECT_TRUE (near (image.getPixelAt (200, 26 * 7 + 10 + 15), Palette::inset, 2));
    // Both start as true, so a false can have come from the box alone.
    bool clicks = true, children = true;
    box.getInterceptsMouseClicks (clicks, children);
    EXPECT_FALSE (clicks);
}

TEST (SaveResultBox, LongFoldersLoseTheirStartNeverTheFileName)
{
    const auto font = TonvikLookAndFeel::font (12.0f, false);
    const juce::String folder = "/home/someone/Music/Projects/2024/Albums/Long Album Title/Exports/Stems/Final";
    // The cut takes text from the front, the "Saved to: " label included, and leaves a mark in its
    // place, so the deepest folders stay readable. A line that fits comes back unchanged, as the
    // last check shows.
    const auto fitted = SaveResultBox::fittedFolderLine ("Saved to: " + folder, font, 200);
    EXPECT_TRUE (fitted.startsWith (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"))));
    EXPECT_TRUE (fitted.endsWith ("Stems/Final"));
    EXPECT_LE (TextMeasure::width (fitted, font), 200);
    EXPECT_EQ (SaveResultBox::fittedFolderLine ("Saved to: /tmp", font, 200), "Saved to: /tmp");

    // In the box the bold file name stays whole inside the box's inner width.
    const juce::String name = "Bassline.mid";
    // With no failures the head starts at y = 0, so the rows scanned below run through its text.
    SaveResultBox box ({}, "Saved to: ", folder, name, "");
    const auto image = render (box);
    const int nameWidth = TextMeasure::width (name, TonvikLookAndFeel::font (12.0f, true));
    // x rises in the outer loop, so the last hit is the rightmost text pixel. It must lie within
    // the width of the bold name before x = 390, which is the box's 400 px less 10 px of padding.
    int rightmostText = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 8; y < 22; ++y)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 60 && near (p.withAlpha (1.0f), Palette::text, 20))
                rightmostText = x;
    EXPECT_GT (rightmostText, 390 - nameWidth);
    EXPECT_LE (rightmostText, 390);
}
