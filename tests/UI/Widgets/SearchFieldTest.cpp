/*
 * Exercises a search field by acting on its inner editor and buttons and recording which callbacks
 * fire. Searches and commits are separate: a search reports the text to look for, a commit the
 * text to remember as recent. When a search runs depends on the mode: on each change, after a
 * typing pause, or on Return. Text changes arrive through the message queue, so the tests pump
 * messages before checking them, whereas Return and loss of focus act at once.
 */
#include "Support/MessagePump.h"
#include "UI/Widgets/SearchField.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Collects what the field reports, in order, and offers the user's actions as short calls. The
// callbacks capture this, so a Recorder has to stay where it was built. Its constructor also sets
// the 300 by 32 size that the layout tests calculate with.
struct Recorder
{
    explicit Recorder (SearchField& f) : field (f)
    {
        field.setSize (300, 32);
        field.onSearch = [this] (const juce::String& t) { searches.add (t); };
        field.onCommit = [this] (const juce::String& t) { commits.add (t); };
        field.onClearRecent = [this] { ++clears; };
        field.onTagClosed = [this] { ++tagCloses; };
    }

    // Typing goes through the editor; its change callback arrives asynchronously.
    void type (const juce::String& text)
    {
        field.getEditor().setText (text, true);
        // Pumping here delivers the change before type() returns, so a test can check the result
        // on the next line.
        pumpMessagesFor (20);
    }
    void pressReturn() { field.getEditor().onReturnKey(); }
    // Escape clears the text through the editor, so its change also needs pumping, unlike Return
    // and focus loss.
    void pressEscape() { field.getEditor().onEscapeKey(); pumpMessagesFor (20); }
    void leave() { field.getEditor().onFocusLost(); }

    SearchField& field;
    juce::StringArray searches, commits;
    int clears = 0, tagCloses = 0;
};

TEST (SearchField, ReturnOnlyModeSearchesAndRemembersOnReturn)
{
    SearchField field ("Search projects");
    Recorder r (field);
    field.setSearchWhileTyping (false);

    r.type ("drums");
    EXPECT_TRUE (r.searches.isEmpty());
    EXPECT_TRUE (field.isPending());
    r.leave();
    EXPECT_TRUE (r.commits.isEmpty()) << "typed but never searched: not remembered";

    r.pressReturn();
    EXPECT_EQ (r.searches, juce::StringArray { "drums" });
    EXPECT_EQ (r.commits, juce::StringArray { "drums" });
    // Return on unchanged text searches again as well as committing, which makes the empty search
    // below the third entry.
    r.pressReturn();
    EXPECT_EQ (r.commits.size(), 2) << "Return always commits";

    // Emptying the field runs the empty search at once.
    r.type ({});
    EXPECT_EQ (r.searches.size(), 3);
    EXPECT_EQ (r.searches[2], "");
}

TEST (SearchField, TypingModeSearchesEveryChangeAndRemembersOnce)
{
    SearchField field ("Search");
    Recorder r (field);
    r.type ("ba");
    r.type ("bass ");
    // Searches get the text as typed, with its trailing space; only the commit is trimmed.
    EXPECT_EQ (r.searches, (juce::StringArray { "ba", "bass " }));
    r.leave();
    r.leave();
    EXPECT_EQ (r.commits, juce::StringArray { "bass" }) << "trimmed, and only once";

    r.type ("   ");
    r.pressReturn();
    r.leave();
    EXPECT_EQ (r.commits.size(), 1) << "blanks are never remembered";
}

TEST (SearchField, ASettledFieldSearchesOnceOnTheWholeTextWhenTypingPauses)
{
    SearchField field ("Search");
    Recorder r (field);
    // Long enough that a busy machine never pauses that long between two keys of the test.
    field.setSettleTime (1500);
    for (const char* typed : { "s", "st", "sta", "star" })
        r.type (typed);
    EXPECT_TRUE (r.searches.isEmpty()) << "keys came faster than the pause";
    // The wait ends as soon as a search arrives; 10000 ms is only the limit for a slow machine.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! r.searches.isEmpty(); }, 10000));
    EXPECT_EQ (r.searches, juce::StringArray { "star" });

    // Return, leaving the field and emptying it search at once, on the whole text.
    r.type ("starpaws");
    r.pressReturn();
    EXPECT_EQ (r.searches, (juce::StringArray { "star", "starpaws" }));
    EXPECT_EQ (r.commits, juce::StringArray { "starpaws" });
    r.type ("starp");
    r.leave();
    EXPECT_EQ (r.searches.size(), 3);
    EXPECT_EQ (r.searches[2], "starp");
    r.type ({});
    EXPECT_EQ (r.searches.size(), 4);
    EXPECT_EQ (r.searches[3], "");

    // A text put in without a change report searches nothing later.
    r.type ("pad");
    // Typing "pad" has started the pause, and the silent text must cancel it. Pumping for 1700 ms
    // outlasts the 1500 ms, so a search left waiting would show up in the count.
    field.setTextSilently ("pads");
    pumpMessagesFor (1700);
    EXPECT_EQ (r.searches.size(), 4);
}

TEST (SearchField, HistoryMenu)
{
    SearchField field ("Search");
    Recorder r (field);

    // Builds the menu anew on each call and flattens it to id, text and enabled state, leaving out
    // separators so that they don't affect the comparison.
    const auto items = [&]
    {
        std::vector<std::tuple<int, juce::String, bool>> out;
        const auto menu = field.buildHistoryMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                out.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isEnabled);
        return out;
    };
    const std::vector<std::tuple<int, juce::String, bool>> none { { 1, "No recent searches", false } };
    EXPECT_EQ (items(), none);

    field.setRecentSearches ({ "kick", "pad", "bass" });
    // Menu ids start at 1, and the clear entry takes the id after the last search: 4 for three
    // searches.
    const std::vector<std::tuple<int, juce::String, bool>> three {
        { 1, "kick", true }, { 2, "pad", true }, { 3, "bass", true }, { 4, "Clear recent searches", true } };
    EXPECT_EQ (items(), three);

    // chooseRecent() takes an index from 0, not a menu id, so 1 picks "pad", whose id is 2.
    field.chooseRecent (1);
    pumpMessagesFor (20);
    EXPECT_EQ (field.getText(), "pad");
    EXPECT_EQ (r.searches, juce::StringArray { "pad" });
    EXPECT_EQ (r.commits, juce::StringArray { "pad" });
    // With three searches the valid indexes are 0 to 2. Others must neither change the text nor
    // commit.
    field.chooseRecent (3); // out of range
    field.chooseRecent (-1);
    EXPECT_EQ (r.commits.size(), 1);

    field.clearRecent();
    EXPECT_EQ (r.clears, 1);
    // Clearing the history leaves the last committed text alone.
    EXPECT_EQ (field.lastCommittedText(), "pad");

    // In Return-only mode a recent search runs at once, without a change notification.
    field.setSearchWhileTyping (false);
    // Nothing is pumped after this call, so the search has to run inside it.
    field.chooseRecent (0);
    EXPECT_EQ (r.searches.size(), 2);
    EXPECT_EQ (r.searches[1], "kick");
    EXPECT_FALSE (field.isPending());
}

TEST (SearchField, EscapeClearsThenClosesTheTag)
{
    SearchField field ("Search");
    Recorder r (field);
    field.setTag ("Similar to: Verse");
    EXPECT_TRUE (field.getTag().isVisible());
    EXPECT_EQ (field.getEditor().getTextToShowWhenEmpty(), "Search within similar");

    r.type ("abc");
    r.pressEscape();
    EXPECT_EQ (field.getText(), "");
    EXPECT_EQ (r.tagCloses, 0) << "with text, Escape only clears it";
    // Clearing by Escape still reports an empty search, so the results can follow the empty field.
    EXPECT_EQ (r.searches.getReference (r.searches.size() - 1), "");
    r.pressEscape();
    EXPECT_EQ (r.tagCloses, 1);

    field.setTag ({});
    EXPECT_FALSE (field.getTag().isVisible());
    EXPECT_EQ (field.getEditor().getTextToShowWhenEmpty(), "Search");
    r.pressEscape();
    EXPECT_EQ (r.tagCloses, 1) << "no tag: Escape in an empty field does nothing";
}

TEST (SearchField, TagChipClosesOnlyFromItsRightEnd)
{
    SearchField field ("Search");
    Recorder r (field);
    field.setTag ("Similar to: a clip with a name far longer than half of this search field");
    auto& tag = field.getTag();
    // However long its text, the tag may take at most half of the field, here 150 of 300 pixels,
    // which leaves room to type.
    EXPECT_LE (tag.getWidth(), field.getWidth() / 2);
    EXPECT_EQ (tag.getX(), 4);

    tag.mouseUp (mouseAt (tag, { 10.0f, 10.0f }));
    EXPECT_EQ (r.tagCloses, 0);
    // A release 20 pixels inside the right edge closes the tag, while one 10 pixels from the left
    // does not.
    tag.mouseUp (mouseAt (tag, { (float) tag.getWidth() - 20.0f, 10.0f }));
    EXPECT_EQ (r.tagCloses, 1);
}

TEST (SearchField, ButtonsMoveWithTextAndHelp)
{
    SearchField field ("Search");
    Recorder r (field);
    EXPECT_FALSE (field.getClearButton().isVisible());
    EXPECT_EQ (field.getHistoryButton().getX(), 300 - 26);
    EXPECT_FALSE (field.getHelpButton().isVisible());

    r.type ("x");
    // With text the clear button takes the place at 274 and pushes history to 252; help then goes
    // to 230, one 22 pixel step further left.
    EXPECT_TRUE (field.getClearButton().isVisible());
    EXPECT_EQ (field.getClearButton().getX(), 300 - 26);
    EXPECT_EQ (field.getHistoryButton().getX(), 300 - 48);

    field.setHelpText ("Use quotes for phrases");
    EXPECT_TRUE (field.getHelpButton().isVisible());
    EXPECT_EQ (field.getHelpButton().getX(), 300 - 48 - 22);
    EXPECT_EQ (field.getHelpButton().getTooltip(), "Use quotes for phrases");
    // The editor's right border grows to 70, the space the three buttons take up, so typed text
    // does not run under them.
    EXPECT_EQ (field.getEditor().getBorder().getRight(), 48 + 22);

    // A button that took the focus would make the editor lose it, and losing the focus commits the
    // text or runs a waiting search.
    for (auto* button : { &field.getClearButton(), &field.getHistoryButton(), &field.getHelpButton() })
    {
        EXPECT_FALSE (button->getWantsKeyboardFocus());
        EXPECT_FALSE (button->getMouseClickGrabsKeyboardFocus());
    }

    field.setTextSilently ("quiet");
    EXPECT_EQ (r.searches.size(), 1) << "no callback";
}
} // namespace
