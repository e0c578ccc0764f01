/*
 * Checks the plugin filter popup and the choice list inside it: sizes, search, footer texts, count
 * rows, plugin choices and keys. The Popup fixture records what arrives through onChoose and
 * onClose, so a test types, presses keys, releases the mouse or clicks rows and then compares the
 * recorded choices. Typed text and keys take effect through the message loop, so the fixture pumps
 * messages after sending them, while clicks are checked at once. A click reports a key but leaves
 * the marked row as it is; the tests move the mark with setActiveFilter, clearActiveFilter or
 * setSelected.
 */
#include "Support/MessagePump.h"
#include "UI/Library/PluginChoiceList.h"
#include "UI/Library/PluginFilterPopup.h"
#include "UI/Widgets/TonvikTextField.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Group = PluginFilterPopup::Group;

namespace
{
// One onChoose report. googletest finds PrintTo through the namespace of the type, so the two have
// to stay together for a failed comparison to print the three fields.
struct Choice
{
    juce::String kind, key, name;
    bool operator== (const Choice& o) const { return kind == o.kind && key == o.key && name == o.name; }
};

void PrintTo (const Choice& c, std::ostream* os)
{
    *os << "(" << c.kind << ", " << c.key << ", " << c.name << ")";
}

/** A popup with its choices and close requests recorded. */
struct Popup : PluginFilterPopup
{
    Popup()
    {
        onChoose = [this] (const juce::String& kind, const juce::String& key, const juce::String& name)
        { choices.push_back ({ kind, key, name }); };
        onClose = [this] { ++closes; };
    }

    // The editor reports changes and keys asynchronously.
    void type (const juce::String& text)
    {
        searchFieldForTest().setText (text, true);
        // Without this wait the checks that follow would still read the list from before the
        // typing.
        pumpMessagesFor (20);
    }
    void pressReturn() { press (juce::KeyPress::returnKey); }
    void pressEscape() { press (juce::KeyPress::escapeKey); }
    void press (int code)
    {
        searchFieldForTest().keyPressed (juce::KeyPress (code));
        pumpMessagesFor (20);
    }
    // Sends the release alone, without a press: the count rows act on mouse up. Coordinates are
    // the popup's own, so a test adds the search field's height to reach the rows below it.
    void releaseAt (int x, int y, juce::ModifierKeys mods = {}) { mouseUp (mouseWith (*this, { (float) x, (float) y }, mods)); }

    std::vector<Choice> choices;
    int closes = 0;
};

std::vector<Group> groupsOf (int count)
{
    std::vector<Group> groups;
    // Counts fall from count to 1, most used first: groupsOf (3) gives key0 with 3, key1 with 2
    // and key2 with 1.
    for (int i = 0; i < count; ++i)
        groups.push_back ({ "key" + juce::String (i), "Plugin " + juce::String (i), count - i, "tip " + juce::String (i) });
    return groups;
}

// Diva and ValhallaRoom hold "va" in different case, and Pro-Q 3 alone holds "pro". The search and
// Return tests depend on that.
std::vector<Group> named()
{
    return { { "diva", "Diva", 9, "Diva tip" }, { "serum", "Serum", 7, "" }, { "valhalla", "ValhallaRoom", 4, "" },
             { "ott", "OTT", 3, "" }, { "pro-q", "Pro-Q 3", 2, "" } };
}
} // namespace

TEST (PluginFilterPopup, HeightFollowsTheListWithinItsLimits)
{
    const struct
    {
        // 24 px a row between a floor of 26 and a ceiling of 300: 2 rows take 48, 12 take 288, and
        // 13 would take 312 but stop at 300.
        int groups, list;
    } cases[] = { { 0, 26 }, { 1, 26 }, { 2, 48 }, { 12, 288 }, { 13, 300 }, { 40, 300 } };
    for (const auto& c : cases)
    {
        PluginFilterPopup popup;
        popup.setGroups (groupsOf (c.groups));
        EXPECT_EQ (popup.listHeight(), c.list) << c.groups;
        // Apart from the search field, 96 px lie above the list and 28 below it, together 124.
        // With 16 px at either side the list is 340 - 32 = 308 wide.
        EXPECT_EQ (popup.preferredHeight(), TonvikTextField::height() + c.list + 124) << c.groups;
        EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (0, 0, 340, popup.preferredHeight())) << "it sizes itself";
        EXPECT_EQ (popup.listForTest().getBounds(),
                   juce::Rectangle<int> (16, TonvikTextField::height() + 96, 308, c.list)) << c.groups;
    }
}

TEST (PluginFilterPopup, SearchNarrowsTheListAndSaysSo)
{
    Popup popup;
    popup.setGroups (named());
    EXPECT_EQ (popup.footerTextForTest(), "5 plugins, most used first");
    EXPECT_EQ (popup.foundTextForTest(), "");
    EXPECT_FALSE (popup.foundLabelForTest().isVisible());

    // The spaces around the query have to be dropped before matching; with them no name would
    // match.
    popup.type ("  va ");
    // A reference to the list's live rows: the checks after the next query read the new result
    // through it, which a copy taken here would not show.
    const auto& shown = popup.listForTest().shownChoices();
    ASSERT_EQ (shown.size(), 2u) << "Diva and ValhallaRoom, in the order given";
    EXPECT_EQ (shown[0].name, "Diva");
    EXPECT_EQ (shown[1].name, "ValhallaRoom");
    EXPECT_EQ (shown[0].count, "9");
    EXPECT_EQ (shown[0].tooltip, "Diva tip");
    EXPECT_EQ (popup.foundTextForTest(), "2 found");
    EXPECT_TRUE (popup.foundLabelForTest().isVisible());
    EXPECT_EQ (popup.foundLabelForTest().getText(), "2 found");
    EXPECT_EQ (popup.footerTextForTest(), "2 of 5 plugins");

    popup.type ("ott");
    ASSERT_EQ (shown.size(), 1u) << "a lower-case query finds upper-case names";
    EXPECT_EQ (shown[0].name, "OTT");

    // Without a match the sentence replaces the list, and the height stays at the 26 px minimum.
    // The footer gives the plain total instead of "0 of 5".
    popup.type ("zzz");
    EXPECT_FALSE (popup.listForTest().isVisible());
    EXPECT_EQ (popup.emptyTextForTest(), "No plugin name contains zzz.");
    EXPECT_EQ (popup.footerTextForTest(), "5 plugins");
    EXPECT_EQ (popup.foundTextForTest(), "0 found");
    EXPECT_EQ (popup.listHeight(), 26);

    popup.resetSearch();
    EXPECT_TRUE (popup.searchFieldForTest().isEmpty());
    EXPECT_TRUE (popup.listForTest().isVisible());
    EXPECT_EQ (popup.listForTest().shownChoices().size(), 5u);
    EXPECT_EQ (popup.emptyTextForTest(), "");
    EXPECT_TRUE (popup.choices.empty()) << "searching chooses nothing";
}

TEST (PluginFilterPopup, FooterWithOnePluginOrNone)
{
    Popup popup;
    EXPECT_EQ (popup.footerTextForTest(), "0 plugins, most used first");
    EXPECT_TRUE (popup.listForTest().isVisible()) << "an empty list still shows without a query";
    popup.setGroups (groupsOf (1));
    EXPECT_EQ (popup.footerTextForTest(), "1 plugin, most used first");
    // No name contains this, so the footer drops "most used first" but keeps the singular.
    popup.type ("nothing");
    EXPECT_EQ (popup.footerTextForTest(), "1 plugin");
}

TEST (PluginFilterPopup, CountRowsAndTheMissingCheck)
{
    Popup popup;
    popup.setCounts (12, 3, false);
    const int h = TonvikTextField::height();
    EXPECT_EQ (popup.missingStatusForTest(), "checking installed plugins...") << "checking from the start";
    EXPECT_FALSE (popup.missingAvailableForTest());

    // Counted from the bottom of the search field, y 20 hits the first count row and 50 the
    // second, with 44 in the gap. Of these five releases just the first may choose something.
    popup.releaseAt (100, h + 20);
    popup.releaseAt (100, h + 50);  // the missing row: nothing while the check runs
    popup.releaseAt (10, h + 20);   // left of the rows
    popup.releaseAt (330, h + 50);  // right of them
    popup.releaseAt (100, h + 44);  // between them
    ASSERT_EQ (popup.choices.size(), 1u);
    EXPECT_EQ (popup.choices[0], (Choice { "all", "", "Projects with plugin list" }));

    // A failed check keeps the row shut just as a running one does, but with its own status text;
    // missingKnown opens the row and clears the text.
    popup.setMissingState (PluginFilterPopup::missingFailed);
    EXPECT_EQ (popup.missingStatusForTest(), "installed plugins could not be checked");
    popup.clickCountForTest ("missing");
    EXPECT_EQ (popup.choices.size(), 1u);

    popup.setMissingState (PluginFilterPopup::missingKnown);
    EXPECT_EQ (popup.missingStatusForTest(), "");
    EXPECT_TRUE (popup.missingAvailableForTest());
    popup.releaseAt (100, h + 50);
    ASSERT_EQ (popup.choices.size(), 2u);
    EXPECT_EQ (popup.choices[1], (Choice { "missing", "", "Projects with missing plugins" }));
}

TEST (PluginFilterPopup, ChoosingPlugins)
{
    Popup popup;
    popup.setGroups (named());
    popup.setActiveFilter ("serum");
    auto& list = popup.listForTest();
    EXPECT_EQ (list.selectedKey(), "serum");

    // The mark follows setActiveFilter, not the click: after Diva is chosen Serum still counts as
    // active, so clicking Serum reports an empty key.
    list.clickRow (0);
    list.clickRow (1);  // the active one again: its name with an empty key
    list.clickRow (9);  // past the end
    ASSERT_EQ (popup.choices.size(), 2u);
    EXPECT_EQ (popup.choices[0], (Choice { "group", "diva", "Diva" }));
    EXPECT_EQ (popup.choices[1], (Choice { "group", "", "Serum" }));

    popup.clearActiveFilter();
    EXPECT_EQ (list.selectedKey(), "");
    list.clickRow (1);
    EXPECT_EQ (popup.choices.back(), (Choice { "group", "serum", "Serum" }));
}

TEST (PluginFilterPopup, ReturnChoosesTheOnlyMatchAndEscapeCloses)
{
    Popup popup;
    popup.setGroups (named());
    popup.type ("a");  // Diva, ValhallaRoom
    popup.pressReturn();
    EXPECT_TRUE (popup.choices.empty()) << "two matches";

    popup.type ("pro");
    popup.pressReturn();
    ASSERT_EQ (popup.choices.size(), 1u);
    EXPECT_EQ (popup.choices[0], (Choice { "group", "pro-q", "Pro-Q 3" }));

    // Choosing with Return does not ask to close the popup; Escape does, once.
    EXPECT_EQ (popup.closes, 0);
    popup.pressEscape();
    EXPECT_EQ (popup.closes, 1);
}

TEST (PluginChoiceList, RowsTooltipsAndClicks)
{
    PluginChoiceList list;
    juce::StringArray chosen;
    list.clickRow (0);  // no callback, no rows: nothing
    list.onChoose = [&chosen] (const juce::String& key) { chosen.add (key); };
    list.setChoices ({ { "a", "Alpha", "", "3", false, false, "Alpha tip" }, { "b", "Beta", "", "0", false, true, "" } });
    EXPECT_EQ (list.getNumRows(), 2);
    EXPECT_EQ (list.rowText (1), "Beta");
    // An index past the end or below zero gives empty text, so callers need no range check.
    EXPECT_EQ (list.rowText (2), "");
    EXPECT_EQ (list.getTooltipForRow (0), "Alpha tip");
    EXPECT_EQ (list.getTooltipForRow (-1), "");

    // The mark stays on b through all three clicks: row 0 reports its key, row 1 an empty one, and
    // row -1 nothing.
    list.setSelected ("b");
    list.clickRow (0);
    list.clickRow (1);
    list.clickRow (-1);
    EXPECT_EQ (chosen, juce::StringArray ({ "a", "" }));
}
