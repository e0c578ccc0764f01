/*
 * Tests a key cap that records shortcuts and the list that lays such caps out in rows. A cap never
 * changes its own key: it reports a recorded key or a removal, and whoever owns the data supplies
 * new contents. The list gathers these reports with the row buttons' clicks and passes them on
 * later through the message queue, as row and column numbers. That delay lets a handler rebuild
 * the rows that sent the request, so list tests pump messages before they check deliveries.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/Settings/ShortcutList.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using Look = ShortcutKeyCap::Look;

// A cap with its callbacks recorded: keys holds what was recorded and removes counts removal
// requests, so a test can tell a cancelled recording from a finished one.
struct Cap
{
    Cap (Look look = Look::Default, const juce::String& text = "Ctrl+K")
    {
        cap.setKey (text, look);
        cap.onKey = [this] (const juce::KeyPress& k) { keys.push_back (k); };
        cap.onRemove = [this] { ++removes; };
    }
    ShortcutKeyCap cap;
    std::vector<juce::KeyPress> keys;
    int removes = 0;
};

const juce::KeyPress escape (juce::KeyPress::escapeKey), backspace (juce::KeyPress::backspaceKey),
    deleteKey (juce::KeyPress::deleteKey), returnKey (juce::KeyPress::returnKey), space (juce::KeyPress::spaceKey),
    ctrlK ('k', juce::ModifierKeys::ctrlModifier, 0),
    shiftBackspace (juce::KeyPress::backspaceKey, juce::ModifierKeys::shiftModifier, 0);

// Builds a command row as the list receives it. Whether it differs from the defaults follows from
// changed: { false, true } makes it true, an empty list false. A pending column of 0 or more also
// fills in the conflicting key and its message; -1 means no conflict.
ShortcutRowView command (const char* name, juce::StringArray keys, std::vector<bool> changed = {}, int pending = -1)
{
    ShortcutRowView v;
    v.name = name;
    v.keys = keys;
    v.changed = changed;
    v.differsFromDefaults = std::find (changed.begin(), changed.end(), true) != changed.end();
    v.pendingColumn = pending;
    if (pending >= 0)
    {
        v.pendingKeyText = "Ctrl+J";
        v.conflictMessage = "Used by Play";
    }
    return v;
}

ShortcutRowView heading (const char* text)
{
    ShortcutRowView v;
    v.heading = text;
    return v;
}

// A list whose requests become strings in one array, so a single comparison covers their kind,
// row, column and order.
struct List
{
    List()
    {
        list.setSize (600, 400);
        list.onRecord = [this] (int r, int c, const juce::KeyPress& k) { requests.add ("record " + juce::String (r) + " " + juce::String (c) + " " + k.getTextDescription()); };
        list.onRemove = [this] (int r, int c) { requests.add ("remove " + juce::String (r) + " " + juce::String (c)); };
        list.onReset = [this] (int r) { requests.add ("reset " + juce::String (r)); };
        list.onReplace = [this] (int r) { requests.add ("replace " + juce::String (r)); };
        list.onCancel = [this] (int r) { requests.add ("cancel " + juce::String (r)); };
    }
    ShortcutList list;
    juce::StringArray requests;
};
} // namespace

TEST (ShortcutKeyCap, RecordsTheNextKeyAndEscapeCancels)
{
    Cap c;
    EXPECT_EQ (c.cap.shownText(), "Ctrl+K");
    // Returning false leaves the key unhandled, so JUCE can offer it to other components.
    EXPECT_FALSE (c.cap.keyPressed (ctrlK)) << "not recording: other keys pass by";
    EXPECT_FALSE (c.cap.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)))
        << "with a modifier Return is an ordinary key";

    // The numbers are the recorded keys and removals expected after one key. Escape gives neither,
    // plain Backspace and Delete ask for removal, and Shift+Backspace is recorded like any other
    // shortcut.
    const struct { juce::KeyPress key; int keys, removes; } cases[] = {
        { escape, 0, 0 }, { backspace, 0, 1 }, { deleteKey, 0, 1 }, { ctrlK, 1, 0 }, { shiftBackspace, 1, 0 },
    };
    for (const auto& step : cases)
    {
        Cap fresh;
        // The Ctrl+K row starts recording with Space and the others with Return, so both starting
        // keys are covered.
        EXPECT_TRUE (fresh.cap.keyPressed (step.key == ctrlK ? space : returnKey));
        EXPECT_TRUE (fresh.cap.isRecording());
        EXPECT_EQ (fresh.cap.shownText(), "Press keys...");
        EXPECT_TRUE (fresh.cap.keyPressed (step.key));
        EXPECT_FALSE (fresh.cap.isRecording()) << step.key.getTextDescription();
        EXPECT_EQ ((int) fresh.keys.size(), step.keys) << step.key.getTextDescription();
        EXPECT_EQ (fresh.removes, step.removes) << step.key.getTextDescription();
        EXPECT_EQ (fresh.cap.keyText(), "Ctrl+K") << "the cap itself never changes its key";
    }

    Cap slot (Look::AddSlot, {});
    EXPECT_EQ (slot.cap.shownText(), "+");
    slot.cap.startRecording();
    // The key is still consumed although it leads to no request.
    EXPECT_TRUE (slot.cap.keyPressed (backspace));
    EXPECT_EQ (slot.removes, 0) << "the add slot has nothing to remove";
}

TEST (ShortcutKeyCap, LosingTheFocusStopsRecordingWithoutARequest)
{
    Cap c;
    c.cap.startRecording();
    c.cap.focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (c.cap.isRecording());
    EXPECT_TRUE (c.keys.empty());
    EXPECT_EQ (c.removes, 0);
}

TEST (ShortcutKeyCap, NotAvailableShowsFor1200Milliseconds)
{
    Cap c;
    c.cap.showUnavailable();
    EXPECT_EQ (c.cap.shownText(), "Not available");
    // After 1000 ms the message must still be there; the next wait allows 600 ms more for the 1200
    // ms to run out.
    pumpMessagesFor (1000);
    EXPECT_TRUE (c.cap.isShowingUnavailable());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! c.cap.isShowingUnavailable(); }, 600));
    EXPECT_EQ (c.cap.shownText(), "Ctrl+K");

    // Pressing the cap meanwhile starts recording at once and ends the message for good.
    c.cap.showUnavailable();
    c.cap.mouseDown (mouseAt (c.cap, { 2, 2 }));
    EXPECT_EQ (c.cap.shownText(), "Press keys...");
    c.cap.stopRecording();
    // 1300 ms outlasts the message's full time, so anything left of it that could disturb the cap
    // would have run by now.
    pumpMessagesFor (1300);
    EXPECT_EQ (c.cap.shownText(), "Ctrl+K");
}

TEST (ShortcutKeyCap, WidthsLeaveRoomForTheMessages)
{
    const auto font = TonvikLookAndFeel::font (12.0f, false);
    // The wider of the two messages plus 14 is the least width of a cap that holds a key.
    const int messages = juce::jmax (TextMeasure::width ("Press keys...", font), TextMeasure::width ("Not available", font)) + 14;
    EXPECT_EQ (ShortcutKeyCap::messageWidth(), messages);

    Cap slot (Look::AddSlot, {});
    EXPECT_EQ (slot.cap.preferredWidth(), 26);
    EXPECT_EQ (slot.cap.getTitle(), "Add a second key");
    // An idle add slot is only 26 wide and grows while it records, because it then shows a
    // message.
    slot.cap.startRecording();
    EXPECT_EQ (slot.cap.preferredWidth(), messages);

    Cap shortKey (Look::Default, "F");
    // Even a one-letter key gets the message width, so such a cap keeps its size when recording
    // starts.
    EXPECT_EQ (shortKey.cap.preferredWidth(), messages);
    EXPECT_EQ (shortKey.cap.getTooltip(), "Click and press the new keys. Backspace removes the key.");
    const juce::String longText = "Ctrl+Shift+Alt+Page Down";
    Cap longKey (Look::UserSet, longText);
    EXPECT_EQ (longKey.cap.preferredWidth(), juce::jmax (messages, TextMeasure::width (longText, font) + 14));
}

TEST (ShortcutList, RowsShowCapsAndButtonsByKeysAndPendingColumn)
{
    // A row without keys offers one add slot, and a row with one key a second slot beside it. A
    // conflict hides the unused slot, and Replace and Cancel take the place of Reset even if the
    // keys were changed, as in the last case. Where a cap is marked absent, its look is not
    // compared.
    const struct { const char* what; ShortcutRowView view; bool cap0, cap1; Look look0, look1; bool reset, replace; } cases[] = {
        { "no key", command ("A", {}), true, false, Look::AddSlot, Look::AddSlot, false, false },
        { "one default key", command ("B", { "Space" }, { false }), true, true, Look::Default, Look::AddSlot, false, false },
        { "two keys, second set", command ("C", { "K", "L" }, { false, true }), true, true, Look::Default, Look::UserSet, true, false },
        { "pending in 0", command ("D", { "K" }, { false }, 0), true, false, Look::Pending, Look::AddSlot, false, true },
        { "pending in 0 of two", command ("G", { "K", "L" }, { false, false }, 0), true, true, Look::Pending, Look::Default, false, true },
        { "pending in 1 without keys", command ("E", {}, {}, 1), false, true, Look::AddSlot, Look::Pending, false, true },
        { "pending in 1 with a key", command ("F", { "K" }, { true }, 1), true, true, Look::UserSet, Look::Pending, false, true },
    };
    for (const auto& c : cases)
    {
        List l;
        l.list.setRows ({ c.view });
        auto* row = l.list.row (0);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->cap (0) != nullptr, c.cap0) << c.what;
        EXPECT_EQ (row->cap (1) != nullptr, c.cap1) << c.what;
        // A failed EXPECT does not end the test, so the cap is checked again before it is used.
        if (c.cap0 && row->cap (0))
        {
            EXPECT_EQ (row->cap (0)->look(), c.look0) << c.what;
        }
        if (c.cap1 && row->cap (1))
        {
            EXPECT_EQ (row->cap (1)->look(), c.look1) << c.what;
        }
        EXPECT_EQ (row->resetButton().isVisible(), c.reset) << c.what;
        EXPECT_EQ (row->replaceButton().isVisible(), c.replace) << c.what;
        EXPECT_EQ (row->cancelButton().isVisible(), c.replace) << c.what;
        EXPECT_EQ (row->getHeight(), c.replace ? 46 : 32) << c.what;
        // There are only two key columns, so asking for a third gives null.
        EXPECT_EQ (row->cap (2), nullptr);
    }
}

TEST (ShortcutList, LayoutStacksRowsAndKeepsCapColumnsInPlace)
{
    List l;
    l.list.setRows ({ heading ("Playback"), command ("Play", { "Space" }, { false }), command ("Stop", { "K", "Ctrl+Shift+Alt+Page Down" }, { false, false }),
                      command ("Loop", { "L" }, { false }, 1) });
    // The scroll bar's thickness is left out of the row width.
    const int width = 600 - l.list.viewport().getScrollBarThickness();
    // A heading takes 30, a plain command 32 and one with a conflict 46, which puts the row tops
    // at 0, 30, 62 and 94.
    const int heights[] = { 30, 32, 32, 46 };
    int y = 0;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (l.list.row (i)->getBounds(), juce::Rectangle<int> (0, y, width, heights[i])) << i;
        y += heights[i];
    }
    // The column must fit both the longest key in the list and the recording message, or a cap
    // would outgrow it.
    EXPECT_GE (l.list.keyCapColumnWidth(), l.list.row (2)->cap (1)->preferredWidth());
    EXPECT_GE (l.list.keyCapColumnWidth(), ShortcutKeyCap::messageWidth());

    // Caps of one column share their left edge; recording does not move them.
    auto* play = l.list.row (1);
    auto* stop = l.list.row (2);
    EXPECT_EQ (play->cap (0)->getX(), stop->cap (0)->getX());
    EXPECT_EQ (play->cap (1)->getX(), stop->cap (1)->getX());
    const int before = play->cap (1)->getX();
    // This is the add slot of Play, the cap that changes width most when recording starts.
    play->cap (1)->startRecording();
    EXPECT_EQ (play->cap (1)->getX(), before);
    EXPECT_EQ (play->cap (1)->getWidth(), ShortcutKeyCap::messageWidth()) << "the recording cap grew in its column";
    EXPECT_EQ (play->cap (1)->getHeight(), 22);
    // At least 6 pixels stay free between the command's name and its first cap.
    EXPECT_LE (play->nameArea().getRight(), play->cap (0)->getX() - 6);

    auto* loop = l.list.row (3);
    EXPECT_EQ (loop->cancelButton().getRight(), 600 - l.list.viewport().getScrollBarThickness() - 16);
    EXPECT_EQ (loop->replaceButton().getHeight(), TonvikButton::height (true));
}

TEST (ShortcutList, RequestsArriveLaterAndSurviveARebuild)
{
    List l;
    // Play is marked as changed so that its reset button applies, and Loop has a conflict for
    // Replace and Cancel.
    l.list.setRows ({ command ("Play", { "Space" }, { true }), command ("Loop", { "L" }, { false }, 0) });
    auto* play = l.list.row (0);
    play->cap (0)->startRecording();
    play->cap (0)->keyPressed (ctrlK);
    play->cap (1)->startRecording();
    play->cap (1)->keyPressed (deleteKey); // the add slot: nothing
    // Recording ended with Ctrl+K, so it has to start again before Backspace can mean removal.
    play->cap (0)->startRecording();
    play->cap (0)->keyPressed (backspace);
    play->resetButton().onClick();
    l.list.row (1)->replaceButton().onClick();
    l.list.row (1)->cancelButton().onClick();
    EXPECT_TRUE (l.requests.isEmpty()) << "nothing is delivered while the event is handled";

    // The handler rebuilds the list, deleting the rows that sent the requests.
    l.list.onReset = [&] (int r) { l.requests.add ("reset " + juce::String (r)); l.list.setRows ({ command ("Play", { "Space" }) }); };
    pumpMessagesFor (50);
    EXPECT_EQ (l.requests, (juce::StringArray { "record 0 0 " + ctrlK.getTextDescription(), "remove 0 0", "reset 0", "replace 1", "cancel 1" }));
}

TEST (ShortcutList, RequestsOfADeletedListAreDropped)
{
    juce::StringArray requests;
    {
        ShortcutList list;
        list.setSize (400, 200);
        list.onReset = [&] (int r) { requests.add ("reset " + juce::String (r)); };
        list.setRows ({ command ("Play", { "Space" }, { true }) });
        // The request is queued here and the list is destroyed before any message is pumped. The
        // array outside the block lives on to show whether something was delivered.
        list.row (0)->resetButton().onClick();
    }
    pumpMessagesFor (50);
    EXPECT_TRUE (requests.isEmpty());
}

TEST (ShortcutList, NotAvailableFlashesOnlyTheCapAskedFor)
{
    List l;
    l.list.setRows ({ command ("Play", { "Space" }), command ("Stop", { "S" }) });
    l.list.showUnavailable (0, 1);
    // Row 5, column 2 and row -1 don't exist in this list, and asking for them must have no
    // effect.
    for (const auto& [row, column] : { std::pair { 5, 0 }, { 0, 2 }, { -1, 0 } })
        l.list.showUnavailable (row, column);
    EXPECT_TRUE (l.list.row (0)->cap (1)->isShowingUnavailable());
    // Each row has a key and an add slot, so these are the three caps that were not asked for.
    for (const auto& [row, column] : { std::pair { 0, 0 }, { 1, 0 }, { 1, 1 } })
        EXPECT_FALSE (l.list.row (row)->cap (column)->isShowingUnavailable()) << row << " " << column;
}
