/*
 * Builds column filter boxes and checks their geometry, row toggling, search, recounting and year
 * range. The box holds the options and draws them, while choices leave it through onToggle and
 * year ranges through onYearRange; the cases record both and compare the lists. Rows are addressed
 * by their visible position, which the search text changes. Year edits and the clear button work
 * through the message loop, so those cases pump messages before they look.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Plugins/PluginColumnFilterBox.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using Option = PluginColumnFilterBox::Option;

// Keys run from "projects:0" upwards, and the number at the end equals the option's index and its
// first count. The recount case reads that number back out of the key.
std::vector<Option> options (int count)
{
    std::vector<Option> made;
    for (int i = 0; i < count; ++i)
        made.push_back ({ "projects:" + juce::String (i), "Option " + juce::String (i), i, false });
    return made;
}

/** A year box whose reported ranges are kept. */
struct YearBox
{
    // The callback is set in the constructor's body, when reports exists too. It holds this, so a
    // YearBox must stay where it was made.
    YearBox() : box ("Installed on", options (3), false, true)
    {
        box.onYearRange = [this] (std::optional<int> from, std::optional<int> to) { reports.push_back ({ from, to }); };
    }

    /** Types into a field as the user does (empty clears it); the editor reports the change
        through the message loop. */
    void type (TonvikTextField& field, const juce::String& text)
    {
        // The clearing is announced only when the field is to stay empty; when a text is being
        // replaced, the empty moment in between must not count as a change.
        field.setText ({}, text.isEmpty());
        if (text.isNotEmpty())
            field.insertTextAtCaret (text);
        pumpMessagesFor (20);
    }

    PluginColumnFilterBox box;
    std::vector<std::pair<std::optional<int>, std::optional<int>>> reports;
};
} // namespace

TEST (PluginColumnFilterBox, SizeFollowsTheOptionsUpToTenRows)
{
    struct Case
    {
        int options;
        bool search, years;
        int height;
    };
    // A box without rows is 86 high, each row adds 26 up to ten rows, the search field adds 38 and
    // the year fields 70. So 3 rows with both give 86 + 78 + 38 + 70 = 272, and 25 rows give 86 +
    // 260 = 346.
    const Case cases[] = {
        { 3, false, false, 164 }, { 25, false, false, 346 }, { 10, false, false, 346 }, { 0, false, false, 86 },
        { 3, true, false, 202 },  { 3, false, true, 234 },   { 3, true, true, 272 },
    };
    for (const auto& c : cases)
    {
        PluginColumnFilterBox box ("Title", options (c.options), c.search, c.years);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 330, c.height)) << c.options << c.search << c.years;
        EXPECT_EQ (box.listViewport().getHeight(), juce::jmin (c.options, 10) * 26) << "the list fills what is left";
        EXPECT_EQ (box.listViewport().getBottom(), c.height - 42);
        EXPECT_EQ (box.doneButton().getRight(), 316);
        EXPECT_EQ (box.clearButton().getPosition(), juce::Point<int> (14, c.height - 35));
    }
    PluginColumnFilterBox many ("Maker", options (25), false, false);
    EXPECT_EQ (many.rowList().getHeight(), 25 * 26) << "the rest scrolls";
    EXPECT_FALSE (many.listViewport().isHorizontalScrollBarShown());
}

TEST (PluginColumnFilterBox, RowsToggleThroughTheOwnerAndSearchNarrowsThem)
{
    std::vector<Option> makers { { "maker:FabFilter", "FabFilter", 4, true }, { "maker:Arturia", "Arturia", 2, false },
                                 { "maker-unknown", "Maker not known", 1, false } };
    PluginColumnFilterBox box ("Maker", makers, true, false);
    juce::StringArray toggled;
    box.onToggle = [&] (const juce::String& key) { toggled.add (key); };

    // y 31 lies in the second row (26 to 52), so the click toggles Arturia. Positions 3 and -1 are
    // outside the three rows and report nothing.
    box.rowList().mouseUp (mouseAt (box.rowList(), { 40.0f, 26.0f * 1 + 5.0f }));
    box.toggleRow (2);
    box.toggleRow (3);
    box.toggleRow (-1);
    EXPECT_EQ (toggled, juce::StringArray ({ "maker:Arturia", "maker-unknown" }));

    box.searchEditor().setText ("ART", false);
    // The search ignores case. visibleOptions gives indices into all options, here 1, while
    // labelAt takes a position in the narrowed list, here 0.
    EXPECT_EQ (box.visibleOptions(), std::vector<int> { 1 });
    EXPECT_EQ (box.labelAt (0), "Arturia");
    box.searchEditor().setText ("zzz", false);
    // The text was set without a change message, so the list has to be told to follow it.
    box.updateRows();
    EXPECT_TRUE (box.visibleOptions().empty());
    EXPECT_EQ (box.rowList().getHeight(), 0);
    box.toggleRow (0);
    box.rowList().mouseUp (mouseAt (box.rowList(), { 40.0f, 5.0f }));
    EXPECT_EQ (toggled.size(), 2) << "an empty list takes no clicks";
    EXPECT_EQ (box.labelAt (0), "");

    box.searchEditor().setText ({}, false);
    box.updateRows();
    const auto text = paintedText (box);
    EXPECT_TRUE (text.has ("FabFilter") && text.has ("Arturia"));
    juce::Image picture;
    paintedText (box.rowList(), &picture);
    EXPECT_GT (countNear (picture, { 0, 0, 40, 26 }, Palette::accent), 10) << "the chosen row's box and tick";
    // Arturia was clicked above and is still drawn unchosen: a toggle only tells the owner, who
    // sets the selection.
    EXPECT_EQ (countNear (picture, { 0, 26, 40, 26 }, Palette::accent), 0);
}

TEST (PluginColumnFilterBox, RecountSortsMakersByCountWithTheUnknownMakerLast)
{
    std::vector<Option> makers { { "maker-unknown", "Maker not known", 0, false }, { "maker:b", "beta", 0, false },
                                 { "maker:A", "Alpha", 0, false }, { "maker:c", "Gamma", 0, false } };
    PluginColumnFilterBox box ("Maker", makers, true, false);
    // beta stands before Alpha in the input and has the same count, so equal counts are ordered by
    // label. The unknown maker has the highest count and still goes last.
    const std::map<juce::String, int> counts { { "maker-unknown", 50 }, { "maker:b", 3 }, { "maker:A", 3 }, { "maker:c", 7 } };
    box.recount ([&] (const juce::String& key) { return counts.at (key); });
    juce::StringArray order;
    for (const auto& option : box.allOptions())
        order.add (option.label + " " + juce::String (option.count));
    EXPECT_EQ (order, juce::StringArray ({ "Gamma 7", "Alpha 3", "beta 3", "Maker not known 50" }));

    PluginColumnFilterBox plain ("Projects", options (3), false, false);
    // "projects:2" ends in 2, so its count becomes 10 - 2 = 8.
    plain.recount ([] (const juce::String& key) { return 10 - key.getTrailingIntValue(); });
    EXPECT_EQ (plain.allOptions()[0].count, 10) << "without search the order stays";
    EXPECT_EQ (plain.allOptions()[2].count, 8);
    // Without a counting function the earlier counts remain.
    plain.recount (nullptr);
    EXPECT_EQ (plain.allOptions()[0].count, 10);
}

TEST (PluginColumnFilterBox, YearFieldsReportOnlyCompleteRanges)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the editors report their changes through the message loop";
    YearBox years;
    auto& from = years.box.fromEditor();
    auto& to = years.box.toEditor();
    years.type (from, "20");
    EXPECT_TRUE (years.reports.empty()) << "two digits are no year yet";
    years.type (from, "2024");
    ASSERT_EQ (years.reports.size(), 1u);
    EXPECT_EQ (years.reports[0], std::make_pair (std::optional<int> (2024), std::optional<int>())) << "the to field is empty";
    // from still holds 2024, so the range is reversed: the box reports 2019 to 2024 and writes the
    // swapped years into both fields. Those writes must not start another report.
    years.type (to, "2019");
    ASSERT_EQ (years.reports.size(), 2u);
    EXPECT_EQ (years.reports[1], std::make_pair (std::optional<int> (2019), std::optional<int> (2024))) << "reversed years swap";
    EXPECT_EQ (from.getText(), "2019");
    EXPECT_EQ (to.getText(), "2024");
    pumpMessagesFor (20);
    EXPECT_EQ (years.reports.size(), 2u) << "the swap reports nothing again";
    years.type (from, "");
    ASSERT_EQ (years.reports.size(), 3u);
    EXPECT_EQ (years.reports[2], std::make_pair (std::optional<int>(), std::optional<int> (2024)));

    // The letters drop out, and the digits 2, 0, 1, 9, 5 are cut after the fourth.
    years.type (from, "20a1x95");
    EXPECT_EQ (from.getText(), "2019") << "digits only, four at most";
}

TEST (PluginColumnFilterBox, SetYearRangeClearButtonAndPlaceholders)
{
    YearBox years;
    auto& box = years.box;
    box.setYearRange (2020, 999);
    EXPECT_EQ (box.fromEditor().getText(), "2020");
    EXPECT_EQ (box.toEditor().getText(), "") << "a year below 1000 shows as empty";
    box.applyYearRule();
    ASSERT_EQ (years.reports.size(), 1u) << "only the rule reports, not setYearRange";

    const int now = juce::Time::getCurrentTime().getYear();
    EXPECT_EQ (box.fromEditor().getTextToShowWhenEmpty(), juce::String (now - 5));
    EXPECT_EQ (box.toEditor().getTextToShowWhenEmpty(), juce::String (now));

    juce::StringArray toggled;
    box.onToggle = [&] (const juce::String& key) { toggled.add (key); };
    box.setOptionSelected ("projects:1", true);
    EXPECT_TRUE (box.allOptions()[1].selected);
    // triggerClick acts later, through the message loop, so the pump has to come first. Clearing
    // sends the key "__clear__" through onToggle, and unlike a row toggle it also resets the box's
    // own selection and years.
    box.clearButton().triggerClick();
    pumpMessagesFor (20);
    EXPECT_EQ (toggled, juce::StringArray { "__clear__" });
    EXPECT_FALSE (box.allOptions()[1].selected);
    EXPECT_EQ (box.fromEditor().getText(), "");

    box.setSize (330, box.getHeight());
    EXPECT_FALSE (box.fromLabelBounds().isEmpty());
    EXPECT_EQ (box.fromEditor().getX(), box.fromLabelBounds().getRight());
    EXPECT_EQ (box.toLabelBounds().getX(), box.fromEditor().getRight() + 14);
    const auto text = paintedText (box);
    // Painted texts are looked up here with their blanks left out.
    EXPECT_EQ (text.colourOf ("Installedon"), Palette::text);
    EXPECT_EQ (text.colourOf ("Years,forexample2020"), Palette::textMuted);
    EXPECT_EQ (text.colourOf ("from"), Palette::textSecondary);
}
