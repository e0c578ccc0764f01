/*
 * Tests the filter section that picks a plugin, a role and a missing flag, and that folds away
 * under its own header. The Section fixture loads four choices and records key, role and missing
 * for each onChoice report, since a report carries the whole state and not just the changed part.
 * Mouse events are handed straight to the component, while text edits and button clicks go through
 * the message queue and need the pump.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/FilterStudio/PluginFilterSection.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
PluginFilterChoice choiceOf (const juce::String& key, const juce::String& name, const juce::String& count)
{
    PluginFilterChoice c;
    c.key = key;
    c.name = name;
    c.count = count;
    c.projects = count.getLargeIntValue();
    return c;
}

struct Choice
{
    juce::String key;
    int role = 0;
    bool missing = false;
};

/** A section 300 px wide with its choices and what it reported. */
struct Section : PluginFilterSection
{
    // The callbacks are set before setChoices, so a report raised by loading the choices would be
    // recorded and fail the tests that expect none.
    Section()
    {
        setSize (300, contentHeight());
        onChoice = [this] (const juce::String& key, int role, bool missing) { reported.push_back ({ key, role, missing }); };
        onHeightChanged = [this] { ++heightChanges; };
        setChoices ({ choiceOf ("diva", "Diva", "9"), choiceOf ("serum", "Serum", "0"), choiceOf ("ott", "OTT", "3"),
                      choiceOf ("valhalla", "ValhallaRoom", "1") });
    }

    juce::StringArray shownNames()
    {
        juce::StringArray names;
        for (const auto& c : choiceList().shownChoices())
            names.add (c.name);
        return names;
    }

    // Presses and releases at one spot; y = 17 is the middle of the 34 px header. The busy answer
    // is replaced on each call, so it does not carry over into the next click.
    void clickHeader (int x, bool busy = false)
    {
        isHeaderBusy = [busy] { return busy; };
        mouseDown (mouseAt (*this, { (float) x, 17.0f }));
        mouseUp (mouseAt (*this, { (float) x, 17.0f }));
    }

    std::vector<Choice> reported;
    int heightChanges = 0;
};
} // namespace

TEST (PluginFilterSection, HidesUnusedPluginsUnlessChosenAndSearchesNamesIgnoringCase)
{
    Section section;
    EXPECT_EQ (section.shownNames(), juce::StringArray ({ "Diva", "OTT", "ValhallaRoom" })) << "a count of \"0\" is hidden";

    section.setSelection ("serum", 0, false);
    EXPECT_EQ (section.shownNames(), juce::StringArray ({ "Diva", "Serum", "OTT", "ValhallaRoom" })) << "unless it is chosen";
    EXPECT_EQ (section.choiceList().selectedKey(), "serum");
    EXPECT_TRUE (section.reported.empty()) << "setSelection reports nothing";

    // The editor reports its changes asynchronously.
    section.searchEditor().setText ("  vA ", true);
    pumpMessagesFor (20);
    // The text is trimmed and found anywhere in a name: "va" is in Diva and in ValhallaRoom. Serum
    // is chosen but does not match, so being chosen overrides a zero count, not the search.
    EXPECT_EQ (section.shownNames(), juce::StringArray ({ "Diva", "ValhallaRoom" }));
    section.searchEditor().setText ("", true);
    pumpMessagesFor (20);
    EXPECT_EQ (section.shownNames().size(), 4);
}

TEST (PluginFilterSection, RoleButtonsSetRoleAndMissingAndKeepThePlugin)
{
    Section section;
    section.setSelection ("diva", 1, true);
    // A lit button is recognised by its text colour, as a click does not toggle the button itself.
    const auto lit = [&section] (int button)
    { return section.roleButton (button).findColour (juce::TextButton::textColourOffId) == Palette::accent; };
    EXPECT_FALSE (lit (0));
    EXPECT_TRUE (lit (1) && lit (3)) << "Missing may be lit together with a role after setSelection";

    // The start is role 1 with missing. Button 3 gives role 0 and missing; buttons 2, 1 and 0 give
    // their own number as the role and drop missing. Clicks thus make the two exclusive, though
    // setSelection can set both.
    const struct
    {
        int button, role;
        bool missing;
    } cases[] = { { 3, 0, true }, { 2, 2, false }, { 1, 1, false }, { 0, 0, false } };
    for (const auto& c : cases)
    {
        section.roleButton (c.button).triggerClick();
        pumpMessagesFor (10);
        ASSERT_FALSE (section.reported.empty());
        const auto& last = section.reported.back();
        EXPECT_EQ (last.key, "diva") << c.button;
        EXPECT_EQ (last.role, c.role) << c.button;
        EXPECT_EQ (last.missing, c.missing) << c.button;
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ (lit (b), b == c.button) << "after button " << c.button << ", button " << b;
    }
    EXPECT_FALSE (section.roleButton (0).getClickingTogglesState());
    EXPECT_FALSE (section.roleButton (0).getMouseClickGrabsKeyboardFocus());
    EXPECT_TRUE (section.roleButton (3).getTooltip().contains ("VST3 instead of CLAP"));
    const auto count = section.reported.size();
    section.chooseRole (4);
    EXPECT_EQ (section.reported.size(), count) << "other values are ignored";
}

TEST (PluginFilterSection, ListClicksChooseOrClearKeepingTheRole)
{
    Section section;
    section.setSelection ({}, 2, true);
    // Rows count only the shown choices. Serum is hidden, so row 1 is OTT; in the full list it
    // would be Serum.
    section.choiceList().clickRow (1);
    ASSERT_EQ (section.reported.size(), 1u);
    EXPECT_EQ (section.reported[0].key, "ott");
    EXPECT_EQ (section.reported[0].role, 2);
    EXPECT_TRUE (section.reported[0].missing);
    EXPECT_EQ (section.selectedKey(), "ott");

    section.choiceList().clickRow (1);
    EXPECT_EQ (section.reported.back().key, "") << "the chosen row again clears";
    section.choiceList().clickRow (7);
    EXPECT_EQ (section.reported.size(), 2u) << "a row outside the list is ignored";
}

TEST (PluginFilterSection, HeaderClicksOpenCloseOrClearUnlessTheOwnerIsBusy)
{
    Section section;
    EXPECT_EQ (section.contentHeight(), 350);
    section.clickHeader (100);
    // Folding leaves just the header, 34 of 350 px, and the height report comes once so that an
    // owner can lay out again.
    EXPECT_FALSE (section.isExpanded());
    EXPECT_EQ (section.contentHeight(), 34);
    EXPECT_EQ (section.heightChanges, 1);
    EXPECT_FALSE (section.searchEditor().isVisible());
    EXPECT_TRUE (section.reported.empty());

    section.setExpanded (false);
    EXPECT_EQ (section.heightChanges, 1) << "no change, no report";

    section.clickHeader (100, true);
    EXPECT_FALSE (section.isExpanded()) << "a release after a header drag is no click";

    section.setSelection ("diva", 0, false);
    // x = 280 lies on the cross, which acts only while a plugin is chosen. The same spot clears on
    // this click and unfolds the section on the next, when no choice is left.
    section.clickHeader (280);
    EXPECT_FALSE (section.isExpanded()) << "the cross clears instead of opening";
    ASSERT_EQ (section.reported.size(), 1u);
    EXPECT_EQ (section.reported[0].key, "");
    EXPECT_EQ (section.selectedKey(), "");

    section.clickHeader (280);
    EXPECT_TRUE (section.isExpanded()) << "without a choice the cross area opens and closes";

    int downs = 0, ups = 0;
    section.onHeaderDown = [&downs] (const juce::MouseEvent&) { ++downs; };
    section.onHeaderUp = [&ups] (const juce::MouseEvent&) { ++ups; };
    section.mouseDown (mouseWith (section, { 100.0f, 17.0f }, juce::ModifierKeys::rightButtonModifier));
    section.mouseUp (mouseWith (section, { 100.0f, 17.0f }, juce::ModifierKeys::rightButtonModifier));
    section.mouseDown (mouseAt (section, { 100.0f, 200.0f }));
    section.mouseUp (mouseAt (section, { 100.0f, 200.0f }));
    EXPECT_EQ (downs + ups, 0) << "a menu press and a press below the header are not header presses";
    // Being busy suppresses the click but not the up report, so an owner that began a header drag
    // on the press still learns of its end.
    section.clickHeader (100, true);
    EXPECT_EQ (downs, 1);
    EXPECT_EQ (ups, 1) << "the release is passed on even when it is no click";
}

TEST (PluginFilterSection, HeaderShowsTheChosenPluginInTheAccent)
{
    Section section;
    auto text = paintedText (section);
    EXPECT_EQ (text.colourOf ("Plugins"), Palette::text);
    EXPECT_TRUE (text.has (juce::translate ("Any")));
    EXPECT_TRUE (text.has ("Projects from formats without plugin readers have no plugin data."));

    section.setSelection ("ott", 0, false);
    text = paintedText (section);
    EXPECT_EQ (text.colourOf ("Plugins"), Palette::accent);
    EXPECT_EQ (text.colourOf ("OTT"), Palette::accent);

    // The selection stays in force without a matching choice. Showing Any here would claim that no
    // plugin filter is set.
    section.setSelection ("gone", 0, false);
    text = paintedText (section);
    EXPECT_FALSE (text.has (juce::translate ("Any"))) << "a key matching no choice shows an empty value";
}
