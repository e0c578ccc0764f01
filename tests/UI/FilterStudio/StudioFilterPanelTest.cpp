/*
 * Drives the studio's filter column with synthetic mouse and key events and reads back its layout,
 * its reports and its painted text. Helpers build menus with known counts, and a panel subclass
 * turns each callback it hooks into a line of a log. A click on a row only reports the choice; the
 * row shows as selected once menus with that flag are set, so some tests set the menus again
 * halfway. Section numbers stay fixed whatever the order on screen: 0 Length, 1 Pitch, 2 Tempo, 3
 * Key, 4 DAW, 5 and 6 the two switches, 7 Type, 8 Plugins.
 */
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/FilterStudio/StudioFilterPanel.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Builds one menu row. The tooltip and the key keep their defaults, so a test that needs them sets
// them afterwards.
StudioMenuValue value (const juce::String& text, const juce::String& count, bool selected = false)
{
    StudioMenuValue v;
    v.text = text;
    v.count = count;
    v.selected = selected;
    return v;
}

StudioTempoMenu band (const juce::String& text, std::vector<StudioMenuValue> options)
{
    StudioTempoMenu row;
    row.text = text;
    // The same count for every band; it is not the sum of the option counts.
    row.count = "5";
    row.options = std::move (options);
    return row;
}

// The menus behind sections 2 to 6, with nothing selected. Tests take a copy, set flags on it and
// hand it to the panel again.
StudioMoreMenus moreMenus()
{
    StudioMoreMenus more;
    // The bands hold two and three options on purpose: options are numbered through, so "80" is 0,
    // "85" is 1, "95" is 2 and "105" is 4.
    more.tempo = { band ("Below 90", { value ("80", "2"), value ("85", "1") }),
                   band ("90 to 109", { value ("95", "4"), value ("100", "3"), value ("105", "1") }) };
    more.keys = { value ("A minor", "6"), value ("C major", "2") };
    more.daws = { value ("Ableton Live", "7"), value ("REAPER", "1") };
    // The paint test looks up the badge colour by this key, not by the shown name.
    more.daws[0].key = "ableton";
    more.severalProjects = value ("Only in 2+ projects", "4");
    more.hideUnnamed = value ("Hide unnamed clips", "9");
    more.tempoNote = "Tempo of 3 projects unknown";
    more.keyNote = "Key of 2 clips unknown";
    return more;
}

// One instrument chip, reached as chip (0, 0), and the chip for patterns without a type, reached
// as chip (3, 0).
StudioTypeMenu typeMenu()
{
    StudioTypeMenu menu;
    StudioTypeChip drums;
    drums.text = "Drums";
    drums.countText = "4";
    drums.iconKey = "drums";
    menu.instrumentChips = { drums };
    menu.noTypeChip.text = "No type";
    menu.noTypeChip.countText = "2";
    return menu;
}

/** A panel 250 px wide with rows in every section and every report recorded as text. */
struct Panel : StudioFilterPanel
{
    Panel()
    {
        // The height of 10 is only a start value, since the panel sets its own height from its
        // sections. The width of 250 is what the expected x positions below are worked out from.
        setSize (250, 10);
        auto pitches = std::vector<StudioMenuValue> { value ("Low", "2"), value ("High", "4") };
        // Only the second row gets a tooltip, so that a row with one and a row without one can be
        // compared.
        pitches[1].tooltip = "Lowest plus highest above 131";
        setMenus ({ value ("1 bar", "3"), value ("2 bars", "5"), value ("4 bars", "1") }, pitches);
        setMoreMenus (moreMenus());
        setTypeMenu (typeMenu());
        // The callbacks are set after the menus, so filling the panel leaves no lines in the log.
        onChoose = [this] (int kind, int index) { log.add ("choose " + juce::String (kind) + " " + juce::String (index)); };
        onChooseMore = [this] (int kind, int index) { log.add ("more " + juce::String (kind) + " " + juce::String (index)); };
        onClear = [this] { log.add ("clear"); };
        onChooseType = [this] (int group, int index) { log.add ("type " + juce::String (group) + " " + juce::String (index)); };
        onSectionsChanged = [this] { log.add ("sections"); };
    }

    // Finds a hit by an exact match of all three numbers. Row -1 stands for the section's header
    // or a switch row, and option -1 for the row itself rather than one of its options.
    Hit hitOf (int section, int row = -1, int option = -1) const
    {
        for (const auto& hit : hitsForTest())
            if (hit.section == section && hit.row == row && hit.option == option)
                return hit;
        // This failure does not stop the test. The caller goes on with a default hit, so the
        // checks after it may fail as well.
        ADD_FAILURE() << "no hit " << section << " " << row << " " << option;
        return {};
    }

    // A point at half the height of a hit, for example 14 px below the top of a 28 px row. The
    // default x of 100 stays clear of the zones at the right end, where headers have their cross
    // and Tempo bands their unfold control; tests aim there with 230 or 240.
    juce::Point<int> inside (int section, int row = -1, int option = -1, int x = 100) const
    {
        const auto hit = hitOf (section, row, option);
        return { x, hit.y + hit.height / 2 };
    }

    // Press and release at the same point, so the distance is zero and no drag can begin.
    void click (juce::Point<int> p)
    {
        mouseDown (mouseAt (*this, p.toFloat()));
        mouseUp (mouseAt (*this, p.toFloat(), p.toFloat()));
    }

    // Presses at one point and moves to the other in a single step. Without the release the drag
    // stays open, which lets a test look at the drop target or cancel it.
    void drag (juce::Point<int> from, juce::Point<int> to, bool release = true)
    {
        mouseDown (mouseAt (*this, from.toFloat()));
        mouseDrag (mouseAt (*this, to.toFloat(), from.toFloat(), true));
        if (release)
            mouseUp (mouseAt (*this, to.toFloat(), from.toFloat(), true));
    }

    juce::String last() const { return log.isEmpty() ? juce::String() : log[log.size() - 1]; }

    juce::StringArray log;
};

// The state of a new panel. The eight "expanded" entries are indexed by section number 0 to 7, so
// the single 0 is Key, the one section that starts folded. Section 8 has its own "plugins" entry,
// and the order lists only the seven sections that can move, without switches 5 and 6.
const juce::String initialState = "{\"expanded\": [1, 1, 1, 0, 1, 1, 1, 1], \"plugins\": 1, \"openTempo\": -1, \"order\": [7, 0, 1, 2, 3, 4, 8]}";
} // namespace

TEST (StudioFilterPanel, ShowsTheSectionsOfEachModeInOrderWithTheSwitchesLast)
{
    Panel panel;
    const struct
    {
        StudioMode mode;
        juce::StringArray names;
    } cases[] = {
        { StudioMode::midiClips, { "Type", "Length", "Pitch", "Tempo", "Key", "DAW", "Plugins", "Only in 2+ projects", "Hide unnamed clips" } },
        { StudioMode::audioFiles, { "Type", "Key", "DAW", "Plugins", "Only in 2+ projects" } },
        { StudioMode::both, { "Key", "DAW", "Plugins", "Only in 2+ projects", "Hide unnamed clips" } },
    };
    for (const auto& c : cases)
    {
        // One panel goes through all modes, so each pass also shows that nothing of the mode
        // before is left over.
        panel.setStudioMode (c.mode);
        EXPECT_EQ (panel.sectionNames(), c.names) << static_cast<int> (c.mode);
        const auto& hits = panel.hitsForTest();
        EXPECT_EQ (hits.back().section, c.mode == StudioMode::audioFiles ? 5 : 6) << "the switch rows close the column";
        // The last row is a switch 34 px high, followed by a bottom margin of 12 px.
        EXPECT_EQ (panel.getHeight(), hits.back().y + 34 + 12) << static_cast<int> (c.mode);
    }
    // Section numbers end at 8, and a number beyond them counts as not visible.
    EXPECT_FALSE (panel.isVisible (9));
    // The last mode hides Type, Length, Pitch and Tempo, yet the state still holds all sections in
    // their order. Changing the mode must not lose where a hidden section belongs.
    EXPECT_EQ (panel.sectionState(), initialState);
}

TEST (StudioFilterPanel, LaysOutRowsOptionsAndTheNoteLinesOfTempoAndKey)
{
    Panel panel;
    // The three buttons share 250 - 2 * 12 = 226 px. Each gets 75, and the last also takes the odd
    // pixel: it starts at 12 + 2 * 75 = 162 and ends at 238, on the right margin.
    EXPECT_EQ (panel.modeBounds (0), juce::Rectangle<int> (12, 50, 75, 30));
    EXPECT_EQ (panel.modeBounds (2), juce::Rectangle<int> (162, 50, 76, 30));
    EXPECT_EQ (panel.clearBounds(), juce::Rectangle<int> (184, 8, 54, 30));
    EXPECT_EQ (panel.headerBoundsForTest (7), juce::Rectangle<int> (0, 94, 250, 34));

    const auto tempo = panel.hitOf (2);
    // A header takes 34 px and a row 28 px, so row 1 begins one header and one row below the top
    // of its section.
    EXPECT_EQ (panel.hitOf (2, 1).y, tempo.y + 34 + 28);
    EXPECT_EQ (panel.hitOf (3).y, tempo.y + 34 + 2 * 28 + 30) << "the Tempo rows end with a 30 px note";
    EXPECT_EQ (panel.hitOf (4).y, panel.hitOf (3).y + 34) << "Key starts collapsed";

    // At x 240 the press hits the unfold control of the band. It opens the options and reports a
    // section change; further left the same row would report a choice.
    panel.click (panel.inside (2, 1, -1, 240));
    EXPECT_EQ (panel.last(), "sections");
    EXPECT_EQ (panel.openTempoRow(), 1);
    // Options are 26 px high and follow their band directly, so option 2 lies below the band's 28
    // px and two options.
    EXPECT_EQ (panel.hitOf (2, 1, 2).y, panel.hitOf (2, 1).y + 28 + 2 * 26);

    // Empty menus remove the rows and the options but leave the headers in place.
    panel.setMoreMenus ({});
    // Key starts folded and shows its note line only when expanded.
    panel.setExpanded (3, true);
    EXPECT_EQ (panel.hitOf (3).y, panel.hitOf (2).y + 34 + 30) << "a note line even without rows";
    EXPECT_EQ (panel.hitOf (4).y, panel.hitOf (3).y + 34 + 30);
    const auto pluginTop = panel.headerBoundsForTest (8).getY();
    EXPECT_EQ (pluginTop, panel.hitOf (4).y + 34) << "DAW without rows has no note line";
    // The Plugins section is a component of its own, placed at the full width where its header
    // would be. Expanded it is 350 px high, and the first switch follows right after it.
    EXPECT_EQ (panel.pluginSection().getBounds(), juce::Rectangle<int> (0, pluginTop, 250, 350));
    EXPECT_EQ (panel.hitOf (5).y, pluginTop + 350);
}

TEST (StudioFilterPanel, RowClicksChooseAndASecondClickClears)
{
    Panel panel;
    const struct
    {
        // The numbers in the reports are kinds, not sections. Length and Pitch report through the
        // first callback as 0 and 1; Tempo bands, Tempo options, Key, DAW and the two switches
        // report through the second as 0 to 5.
        int section, row, option;
        const char* first;
    } cases[] = {
        { 0, 1, -1, "choose 0 1" }, { 1, 0, -1, "choose 1 0" }, { 2, 1, -1, "more 0 1" },
        { 4, 1, -1, "more 3 1" },   { 5, -1, -1, "more 4 0" },  { 6, -1, -1, "more 5 0" },
    };
    for (const auto& c : cases)
    {
        panel.click (panel.inside (c.section, c.row, c.option, 60));
        EXPECT_EQ (panel.last(), c.first) << c.section;
    }
    // The loop has already clicked this switch once, and it still reports index 0 rather than -1:
    // the panel does not mark a row itself but waits for new menus.
    panel.click (panel.inside (5, -1, -1, 245));
    EXPECT_EQ (panel.last(), "more 4 0") << "the whole switch row is the target";

    // The same rows once they are the active filters.
    std::vector<StudioMenuValue> lengths { value ("1 bar", "3"), value ("2 bars", "5", true) };
    panel.setMenus (lengths, { value ("Low", "2", true) });
    auto more = moreMenus();
    more.tempo[1].selected = true;
    more.daws[1].selected = true;
    more.severalProjects.selected = true;
    panel.setMoreMenus (more);
    const struct
    {
        int section, row;
        // A click on a selected row reports index -1, which stands for no choice.
        const char* again;
    } selected[] = { { 0, 1, "choose 0 -1" }, { 1, 0, "choose 1 -1" }, { 2, 1, "more 0 -1" }, { 4, 1, "more 3 -1" }, { 5, -1, "more 4 -1" } };
    for (const auto& c : selected)
    {
        panel.click (panel.inside (c.section, c.row, -1, 60));
        EXPECT_EQ (panel.last(), c.again) << c.section;
    }

    // A folded section has no hits for its rows, so Key must be open before its row can be
    // clicked.
    panel.setExpanded (3, true);
    panel.click (panel.inside (3, 0, -1, 60));
    EXPECT_EQ (panel.last(), "more 2 0");
    EXPECT_EQ (panel.moreChoice (2, 0), "A minor");
    EXPECT_EQ (panel.moreChoice (3, 1), "REAPER");
    // An index past the end gives empty text, and so does kind 0 below, the bands.
    EXPECT_EQ (panel.moreChoice (2, 5), "");
    EXPECT_EQ (panel.moreChoice (0, 0), "");

    // The mode buttons span y 50 to 80, and the second one x 87 to 162. A mode is reported like a
    // menu choice, as kind 3.
    panel.click ({ 100, 60 });
    EXPECT_EQ (panel.last(), "choose 3 1") << "the Audio mode button";
    panel.click (panel.clearBounds().getCentre());
    EXPECT_EQ (panel.last(), "clear");
    // Chip bounds are in the panel's coordinates and need no conversion.
    panel.click (panel.typeChips().chipBounds (0, 0).getCentre());
    EXPECT_EQ (panel.last(), "type 0 0");
}

TEST (StudioFilterPanel, TempoOptionsAreNumberedAcrossTheBands)
{
    Panel panel;
    // The options of a band exist as hits only while the band is open.
    panel.click (panel.inside (2, 1, -1, 240));
    panel.click (panel.inside (2, 1, 1, 60));
    EXPECT_EQ (panel.last(), "more 1 3") << "two options of the first band come before";
    EXPECT_EQ (panel.moreChoice (1, 3), "100");
    EXPECT_EQ (panel.moreChoice (1, 1), "85");
    // There are five options, 0 to 4, so 5 is the first number past the end.
    EXPECT_EQ (panel.moreChoice (1, 5), "");

    auto more = moreMenus();
    more.tempo[1].options[1].selected = true;
    panel.setMoreMenus (more);
    EXPECT_EQ (panel.selected (2), "100");
    // Setting the menus again has kept the band open, otherwise this option could not be hit.
    panel.click (panel.inside (2, 1, 1, 60));
    EXPECT_EQ (panel.last(), "more 1 -1");
    panel.click (panel.inside (2, -1, -1, 240));
    EXPECT_EQ (panel.last(), "more 1 -1") << "the cross clears the option when no band is chosen";

    // Now a band and an option are both selected. The cross clears what the header names, so the
    // report changes from kind 1 to kind 0.
    more.tempo[0].selected = true;
    panel.setMoreMenus (more);
    EXPECT_EQ (panel.selected (2), "Below 90") << "a chosen band comes before options of later bands";
    panel.click (panel.inside (2, -1, -1, 240));
    EXPECT_EQ (panel.last(), "more 0 -1");
}

// The header shows the chosen key as the key menu does; the value sent back stays the stored name.
TEST (StudioFilterPanel, TheChosenKeyIsShownInTheUsersLanguage)
{
    // The mappings apply to the whole process and JUCE takes ownership of the object. They are set
    // before the panel exists, so everything it builds is already translated.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: Test\n\"A minor\" = \"a-Moll\"\n", false));
    Panel panel;
    auto more = moreMenus();
    more.keys[0].selected = true;
    panel.setMoreMenus (more);
    EXPECT_EQ (panel.selected (3), "a-Moll");
    EXPECT_EQ (panel.moreChoice (2, 0), "A minor");
    // Without this reset, tests that run later would see translated texts. The EXPECT checks above
    // do not end the test, so a failed one cannot skip it.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

// A chosen tempo shows with the language's decimal mark, while the value sent back keeps its
// point; "Clear" takes the room its word needs and the title keeps the rest.
TEST (StudioFilterPanel, TempoAndClearFollowTheLanguage)
{
    // Measured before the mappings change, as the reference for the short English word.
    Panel english;
    EXPECT_EQ (english.clearBounds(), juce::Rectangle<int> (250 - 66, 8, 54, 30));

    // The literal is split after \xbc because a hex escape takes in every hex digit that follows,
    // and the "c" of the next part would count as one.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings (juce::String::fromUTF8 ("language: German\n\"Clear\" = \"Zur\xc3\xbc" "cksetzen\"\n"), false));
    Panel panel;
    auto more = moreMenus();
    more.tempo[1].options[0].text = "95.5";
    more.tempo[1].options[0].selected = true;
    panel.setMoreMenus (more);
    EXPECT_EQ (panel.selected (2), "95,5");
    // Index 2 is the first option of the second band, after the two options of the first.
    EXPECT_EQ (panel.moreChoice (1, 2), "95.5");
    const auto clear = panel.clearBounds();
    // TRANS gives the German word here because the mappings are still set, so the button is
    // measured against the long text.
    EXPECT_GE (clear.getWidth(), TextMeasure::width (TRANS ("Clear"), TonvikLookAndFeel::font (11.0f, false)));
    // The right edge stays at 238, so a longer word makes the button grow to the left.
    EXPECT_EQ (clear.getRight(), 250 - 12);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (StudioFilterPanel, HeaderCrossesClearTheirSectionAndOtherHeaderClicksFold)
{
    Panel panel;
    // One selected Length row, and a Pitch section left without rows and without a choice.
    panel.setMenus ({ value ("1 bar", "3", true) }, {});
    auto menu = typeMenu();
    menu.instrumentChips[0].selected = true;
    menu.noTypeChip.selected = true;
    panel.setTypeMenu (menu);
    // Choices in different chip groups are counted together: one instrument plus the chip without
    // a type makes 2.
    EXPECT_EQ (panel.selected (7), "2 selected");

    panel.click (panel.inside (0, -1, -1, 230));
    EXPECT_EQ (panel.last(), "choose 0 -1");
    // Group -1 with index -1 clears all groups at once, unlike a single chip, which reports its
    // own group.
    panel.click (panel.inside (7, -1, -1, 230));
    EXPECT_EQ (panel.last(), "type -1 -1");
    // The cross clears the filter and leaves the section open, so one click never does both.
    EXPECT_TRUE (panel.isExpanded (0));

    panel.log.clear();
    panel.click (panel.inside (0, -1, -1, 100));
    EXPECT_FALSE (panel.isExpanded (0));
    EXPECT_EQ (panel.log, juce::StringArray ({ "sections" }));
    panel.click (panel.inside (1, -1, -1, 230));
    EXPECT_FALSE (panel.isExpanded (1)) << "without a choice the cross zone folds";
    // Entries 0 and 1 were folded by the clicks above; entry 3 is Key, which was folded from the
    // start.
    EXPECT_TRUE (panel.sectionState().startsWith ("{\"expanded\": [0, 0, 1, 0,"));
}

TEST (StudioFilterPanel, HeaderDragsMoveSectionsAndShortOrCancelledDragsDoNot)
{
    Panel panel;
    const auto lengthHeader = panel.inside (0);
    panel.drag (lengthHeader, lengthHeader + juce::Point<int> (0, 3));
    EXPECT_FALSE (panel.isExpanded (0)) << "under 4 px the press is a click";
    // Opens Length again after the click folded it, and folds Pitch and Tempo so that their
    // headers lie directly below one another.
    panel.setExpanded (0, true);
    panel.setExpanded (1, false);
    panel.setExpanded (2, false);

    // Length below the middle of Tempo's header lands between Tempo and Key.
    panel.log.clear();
    const auto tempoHeader = panel.headerBoundsForTest (2);
    // Two pixels past the middle of the Tempo header are enough to count Tempo as passed. Length,
    // number 0, therefore moves behind 1 and 2 and stays before 3.
    panel.drag (panel.inside (0), { 100, tempoHeader.getCentreY() + 2 });
    EXPECT_EQ (panel.sectionOrder(), (std::array<int, 7> { 7, 1, 2, 0, 3, 4, 8 }));
    EXPECT_EQ (panel.log, juce::StringArray ({ "sections" })) << "a move reports once and is no click";
    EXPECT_TRUE (panel.isExpanded (0));

    panel.log.clear();
    const auto own = panel.headerBoundsForTest (0);
    // The press is at 17 px within the header and the drop at 10 px. That is 7 px of movement,
    // enough for a real drag, but it passes no other header.
    panel.drag (panel.inside (0), { 100, own.getY() + 10 });
    EXPECT_TRUE (panel.log.isEmpty()) << "a drop in place changes nothing";

    // The button stays down, so the drop target can be read while the drag runs.
    panel.drag (panel.inside (0), { 100, 5000 }, false);
    EXPECT_TRUE (panel.isDragging());
    EXPECT_EQ (panel.dropTargetBefore(), -1);
    EXPECT_EQ (panel.dropTargetAfter(), 8) << "below all others: after the last one passed";
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The release still arrives after Escape. It must neither move the section nor fold it as a
    // click would.
    panel.mouseUp (mouseAt (panel, { 100.0f, 5000.0f }));
    EXPECT_TRUE (panel.log.isEmpty()) << "Escape cancels and the release is no click";
    EXPECT_EQ (panel.sectionOrder(), (std::array<int, 7> { 7, 1, 2, 0, 3, 4, 8 }));
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape with nothing pressed is not taken";

    // JUCE treats the right button as a request for a menu, so this press must not start a move
    // even over a long distance.
    panel.mouseDown (mouseWith (panel, panel.inside (0).toFloat(), juce::ModifierKeys::rightButtonModifier));
    panel.mouseDrag (mouseWith (panel, { 100.0f, 5000.0f }, juce::ModifierKeys::rightButtonModifier, 1, panel.inside (0).toFloat(), true));
    EXPECT_FALSE (panel.isDragging()) << "a menu press does not drag";
    panel.mouseUp (mouseWith (panel, { 100.0f, 5000.0f }, juce::ModifierKeys::rightButtonModifier));

    panel.mouseDown (mouseWith (panel, panel.inside (5).toFloat(), {}));
    panel.mouseDrag (mouseAt (panel, { 100.0f, 100.0f }, panel.inside (5).toFloat(), true));
    EXPECT_FALSE (panel.isDragging()) << "switch rows do not move";
    // Ends the press that is still open without a release, so it cannot act as a click.
    panel.cancelDrag();
}

TEST (StudioFilterPanel, ThePluginsHeaderDragsThroughTheSection)
{
    Panel panel;
    auto& plugins = panel.pluginSection();
    // The middle of the 34 px header in the section's own coordinates. The section receives the
    // mouse here, so the panel must convert the points.
    const juce::Point<float> header (100.0f, 17.0f);
    const auto typeTop = (float) panel.headerBoundsForTest (7).getY();
    // Expressed in the section's coordinates, so y is negative: Type lies above Plugins. For the
    // panel it is 2 px below the top of the Type header, in its upper half, which means before
    // Type.
    const auto target = juce::Point<float> (100.0f, typeTop - (float) plugins.getY() + 2.0f);
    plugins.mouseDown (mouseAt (plugins, header));
    plugins.mouseDrag (mouseAt (plugins, target, header, true));
    EXPECT_TRUE (panel.isDragging());
    EXPECT_EQ (panel.dropTargetBefore(), 7);
    plugins.mouseUp (mouseAt (plugins, target, header, true));
    EXPECT_EQ (panel.sectionOrder(), (std::array<int, 7> { 8, 7, 0, 1, 2, 3, 4 }));
    EXPECT_TRUE (plugins.isExpanded()) << "the release of a drag does not fold the section";
    EXPECT_EQ (panel.log, juce::StringArray ({ "sections" }));

    panel.log.clear();
    plugins.mouseDown (mouseAt (plugins, header));
    plugins.mouseUp (mouseAt (plugins, header, header));
    EXPECT_FALSE (plugins.isExpanded());
    EXPECT_EQ (panel.log, juce::StringArray ({ "sections" })) << "its height change relays the panel";
    // Plugins is now first and folded to its 34 px header, so Type begins directly below it.
    EXPECT_EQ (panel.headerBoundsForTest (7).getY(), plugins.getY() + 34);
}

TEST (StudioFilterPanel, RestoresOnlyAValidSectionState)
{
    // The first four texts are refused as a whole because "expanded" is unusable: no JSON, seven
    // entries, a 2, or a boolean. With a good "expanded" the other parts are judged one by one,
    // and a bad or missing part falls back to its start value. That covers an order with a
    // repeated number, with switch 5, or with only six entries.
    const struct
    {
        const char* text;
        // Null means that the state must remain that of a new panel.
        const char* restored;
        // The one report belongs to the fifth text, the only one that folds Plugins. Its openTempo
        // of 4 is accepted although the menus have two bands, while 5 is out of range and becomes
        // -1.
        int sectionReports;
    } cases[] = {
        { "not json", nullptr, 0 },
        { "{\"expanded\": [1, 1, 1, 0, 1, 1, 1], \"order\": [0, 1, 2, 3, 4, 7, 8]}", nullptr, 0 },
        { "{\"expanded\": [1, 1, 1, 0, 1, 1, 1, 2], \"order\": [0, 1, 2, 3, 4, 7, 8]}", nullptr, 0 },
        { "{\"expanded\": [1, 1, 1, 0, 1, 1, 1, true]}", nullptr, 0 },
        { "{\"expanded\": [0, 1, 1, 1, 1, 1, 1, 0], \"plugins\": 0, \"openTempo\": 4, \"order\": [8, 7, 4, 3, 2, 1, 0]}",
          "{\"expanded\": [0, 1, 1, 1, 1, 1, 1, 0], \"plugins\": 0, \"openTempo\": 4, \"order\": [8, 7, 4, 3, 2, 1, 0]}", 1 },
        { "{\"expanded\": [0, 0, 0, 0, 0, 0, 0, 0], \"openTempo\": 5, \"order\": [0, 0, 1, 2, 3, 4, 7]}",
          "{\"expanded\": [0, 0, 0, 0, 0, 0, 0, 0], \"plugins\": 1, \"openTempo\": -1, \"order\": [7, 0, 1, 2, 3, 4, 8]}", 0 },
        { "{\"expanded\": [1, 1, 1, 1, 1, 1, 1, 1], \"openTempo\": \"2\", \"order\": [0, 1, 2, 3, 4, 5, 7]}",
          "{\"expanded\": [1, 1, 1, 1, 1, 1, 1, 1], \"plugins\": 1, \"openTempo\": -1, \"order\": [7, 0, 1, 2, 3, 4, 8]}", 0 },
        { "{\"expanded\": [1, 1, 1, 1, 1, 1, 1, 1], \"openTempo\": -1, \"order\": [0, 1, 2, 3, 4, 7]}",
          "{\"expanded\": [1, 1, 1, 1, 1, 1, 1, 1], \"plugins\": 1, \"openTempo\": -1, \"order\": [7, 0, 1, 2, 3, 4, 8]}", 0 },
    };
    for (const auto& c : cases)
    {
        // A new panel for each text, so a refused text cannot pass by leaving an earlier result in
        // place.
        Panel panel;
        panel.restoreSectionState (c.text);
        EXPECT_EQ (panel.sectionState(), c.restored != nullptr ? juce::String (c.restored) : initialState) << c.text;
        EXPECT_EQ (panel.log.size(), c.sectionReports) << c.text << ": only a change of the Plugins section reports";
    }

    Panel panel;
    // Has no "order", so Type stays first, and folds Plugins, which must shrink to its header at
    // once.
    panel.restoreSectionState ("{\"expanded\": [1, 1, 1, 0, 1, 1, 1, 1], \"plugins\": 0}");
    EXPECT_EQ (panel.sectionNames()[0], "Type");
    EXPECT_EQ (panel.pluginSection().getHeight(), 34) << "the restored state is laid out";
}

TEST (StudioFilterPanel, TooltipsExplainNoTypePitchRowsAndTheSwitches)
{
    Panel panel;
    EXPECT_EQ (panel.tooltipAt (panel.typeChips().chipBounds (3, 0).getCentre()),
               "Patterns without instrument and role, including those from projects not read again yet.");
    // The text for a pitch row comes with its menu value; those for the switches and the chip
    // without a type are the panel's own.
    EXPECT_EQ (panel.tooltipAt (panel.inside (1, 1)), "Lowest plus highest above 131");
    EXPECT_EQ (panel.tooltipAt (panel.inside (1, 0)), "");
    EXPECT_EQ (panel.tooltipAt (panel.inside (5)), "Show only patterns and files that appear in at least two projects.");
    EXPECT_TRUE (panel.tooltipAt (panel.inside (6)).startsWith ("Hide patterns whose clip has no name."));
    EXPECT_EQ (panel.tooltipAt (panel.inside (0, 0)), "");
}

TEST (StudioFilterPanel, PaintsChoicesInTheAccentWithBadgesAndNotes)
{
    Panel panel;
    auto more = moreMenus();
    more.keys[0].selected = true;
    more.hideUnnamed.selected = true;
    panel.setMoreMenus (more);
    // The chosen key row and the note below it are painted only while the section is open.
    panel.setExpanded (3, true);
    juce::Image picture;
    // Paints once and keeps both the text with its colours and the picture, so the two kinds of
    // checks see the same state.
    const auto text = paintedText (panel, &picture);
    EXPECT_TRUE (text.has ("FILTERS"));
    EXPECT_EQ (text.colourOf ("Clear"), Palette::accent);
    EXPECT_EQ (text.colourOf ("MIDI"), Palette::accent) << "the current mode";
    EXPECT_EQ (text.colourOf ("Audio"), Palette::text);
    EXPECT_EQ (text.colourOf ("Key"), Palette::accent) << "a section with a choice";
    EXPECT_EQ (text.colourOf ("Hide unnamed clips"), Palette::accent);
    EXPECT_EQ (text.colourOf ("Only in 2+ projects"), Palette::text);
    EXPECT_TRUE (text.has ("Tempo of 3 projects unknown"));
    EXPECT_TRUE (text.has ("Key of 2 clips unknown"));
    const auto keyRow = panel.hitOf (3, 0);
    // Both samples lie 5 px below the top of the row: x 1 hits the narrow bar at the edge, x 100
    // the tinted background beside it.
    EXPECT_TRUE (near (picture.getPixelAt (1, keyRow.y + 5), Palette::accent)) << "the bar of the chosen row";
    EXPECT_TRUE (near (picture.getPixelAt (100, keyRow.y + 5), Palette::accentTint));
    const auto daw = panel.hitOf (4, 0);
    // The area of 22 by 14 px is centred in the 28 px row, hence the 7. Of its 308 pixels more
    // than 100 must have the badge colour, which leaves room for other colours inside the badge.
    EXPECT_GT (countNear (picture, { 20, daw.y + 7, 22, 14 }, TonvikLookAndFeel::dawBadgeColour ("ableton"), 8), 100);
}
