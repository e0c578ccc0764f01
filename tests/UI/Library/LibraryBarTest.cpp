/*
 * Checks the bar of the project library: where its controls go at each width, what they report and
 * how the search field behaves. The Bar helper turns each callback into a line of one log, and
 * take hands that log over and empties it, so an expectation covers just the actions since the
 * last take. Button clicks and text changes travel through the message queue, which is why the
 * tests pump messages before reading the log. Layout checks go through layoutAt, which resizes the
 * bar and copies the bounds that result.
 */
#include "Support/MessagePump.h"
#include "UI/Library/LibraryBar.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Kind = PluginFilterButton::Kind;

namespace
{
/** A bar with every callback written into one log. */
struct Bar : LibraryBar
{
    Bar()
    {
        onSearch = [this] (const juce::String& t) { log.add ("search " + t); };
        onSearchCommitted = [this] (const juce::String& t) { log.add ("commit " + t); };
        onClearRecentSearches = [this] { log.add ("clear recent"); };
        onFoldersClicked = [this] { log.add ("folders"); };
        onAddProjects = [this] { log.add ("add"); };
        onExport = [this] { log.add ("export"); };
        onPluginsClicked = [this] { log.add ("plugins"); };
        onPluginFilterCleared = [this] { log.add ("plugin filter cleared"); };
    }

    juce::StringArray take()
    {
        auto taken = log;
        log.clear();
        return taken;
    }

    juce::StringArray log;
};

/** What the layout gave each control at one width. */
struct Layout
{
    int width;
    juce::Rectangle<int> folders, search, plugin, add, exportButton;
    bool exportCaption, exportShown;
};

Layout layoutAt (LibraryBar& bar, int width)
{
    // The bar lays itself out when its size changes, so the bounds read below belong to this
    // width. Export gives up its caption by having an empty button text.
    bar.setSize (width, LibraryBar::height());
    auto& exportButton = bar.exportButtonForTest();
    return { width,
             bar.foldersButtonForTest().getBounds(),
             bar.searchBoxForTest().getBounds(),
             bar.pluginFilterButton().getBounds(),
             bar.addButtonForTest().getBounds(),
             exportButton.getBounds(),
             exportButton.getButtonText().isNotEmpty(),
             exportButton.isVisible() };
}

void click (juce::Button& button)
{
    // triggerClick only posts the click, so messages have to be pumped before the callback has
    // run.
    button.triggerClick();
    pumpMessagesFor (20);
}
} // namespace

TEST (LibraryBar, WideAndNarrowMarginsAndGaps)
{
    LibraryBar bar;
    EXPECT_EQ (LibraryBar::height(), 46);
    EXPECT_EQ (bar.getTitle(), "Search projects");

    // From the left there are a 16 px margin, the 26 px folders button and a 12 px gap, so the
    // search runs from 54 to 374 and the plugin button starts at 382. Export and Add are measured
    // from the right edge.
    const auto wide = layoutAt (bar, 1280);
    EXPECT_EQ (wide.folders, juce::Rectangle<int> (16, 11, 26, 24));
    EXPECT_EQ (wide.search.getX(), 16 + 26 + 12);
    EXPECT_EQ (wide.search.getWidth(), 320);
    EXPECT_EQ (wide.search.getY(), 7) << "text field height, centred";
    EXPECT_EQ (wide.plugin.getX(), wide.search.getRight() + 8);
    EXPECT_EQ (wide.plugin.getHeight(), 28);
    EXPECT_EQ (wide.plugin.getWidth(), 88) << "no filter: the minimum, wider than the caption needs";
    EXPECT_TRUE (wide.exportCaption && wide.exportShown);
    EXPECT_EQ (wide.exportButton.getRight(), 1280 - 16);
    EXPECT_EQ (wide.exportButton.getHeight(), 32);
    EXPECT_EQ (wide.add.getRight(), wide.exportButton.getX() - 8);
    EXPECT_EQ (wide.add.getWidth(), bar.addButtonForTest().preferredWidth());

    const auto at600 = layoutAt (bar, 600);
    EXPECT_EQ (at600.folders.getX(), 16) << "600 is still wide";
    // One pixel under 600 the margins drop from 16 to 8 and the gaps to 4. Whether Export still
    // has room depends on the measured captions, so both outcomes are allowed for.
    const auto narrow = layoutAt (bar, 599);
    EXPECT_EQ (narrow.folders.getX(), 8);
    EXPECT_EQ (narrow.search.getX(), 8 + 26 + 4);
    EXPECT_EQ (narrow.plugin.getX(), narrow.search.getRight() + 4);
    if (narrow.exportShown)
        EXPECT_EQ (narrow.add.getRight(), narrow.exportButton.getX() - 4);
    else
        EXPECT_EQ (narrow.add.getRight(), 599 - 8);
}

TEST (LibraryBar, NarrowingGivesUpSpaceInItsOrder)
{
    LibraryBar bar;
    // A long filter caption, so that the plugin button has room to give up.
    bar.setPluginFilter ("Valhalla Supermassive Deluxe", 12, Kind::Plugin, false);
    const int pluginMinimum = bar.pluginFilterButton().minimumWidth();
    const int pluginPreferred = bar.pluginFilterButton().preferredWidth();
    // If the two widths were equal, the checks on when the button shrinks would never apply.
    ASSERT_GT (pluginPreferred, pluginMinimum);

    std::vector<Layout> layouts;
    // Goes down one pixel at a time, so each layout can be compared with the one just wider than
    // it.
    for (int width = 1400; width >= 60; --width)
        layouts.push_back (layoutAt (bar, width));

    // These record whether the sweep met each state at all; without them the conditional checks
    // could pass because their case never came up.
    bool captionLost = false, hidden = false, pluginShrank = false;
    for (size_t i = 0; i < layouts.size(); ++i)
    {
        const auto& l = layouts[i];
        EXPECT_LE (l.search.getWidth(), 320) << l.width;
        EXPECT_GE (l.search.getWidth(), 0) << l.width;
        EXPECT_GE (l.plugin.getWidth(), pluginMinimum) << l.width;
        EXPECT_LE (l.plugin.getWidth(), pluginPreferred) << l.width;
        // The plugin button shrinks only once the search is down to 180 px, and the search
        // goes below 180 only once the button is at its minimum.
        if (l.plugin.getWidth() < pluginPreferred)
        {
            EXPECT_LE (l.search.getWidth(), 180) << l.width;
        }
        if (l.search.getWidth() < 180)
        {
            EXPECT_EQ (l.plugin.getWidth(), pluginMinimum) << l.width;
        }
        EXPECT_TRUE (! l.exportCaption || l.exportShown) << l.width << ": the caption goes before the button";

        // Within one margin class, narrower never gives any of it back; only Export losing
        // its caption or its place frees room for the others.
        if (i > 0 && (layouts[i - 1].width >= 600) == (l.width >= 600))
        {
            // The step from 600 to 599 does not get here: its smaller margins and gaps free some
            // room, so a control may grow there.
            const auto& wider = layouts[i - 1];
            EXPECT_FALSE (l.exportCaption && ! wider.exportCaption) << l.width;
            EXPECT_FALSE (l.exportShown && ! wider.exportShown) << l.width;
            if (l.exportCaption == wider.exportCaption && l.exportShown == wider.exportShown)
            {
                EXPECT_LE (l.search.getWidth(), wider.search.getWidth()) << l.width;
                EXPECT_LE (l.plugin.getWidth(), wider.plugin.getWidth()) << l.width;
            }
        }
        captionLost |= l.exportShown && ! l.exportCaption;
        hidden |= ! l.exportShown;
        pluginShrank |= l.plugin.getWidth() < pluginPreferred;
    }
    EXPECT_TRUE (captionLost) << "some width shows Export without its caption";
    EXPECT_TRUE (hidden);
    EXPECT_TRUE (pluginShrank);
    EXPECT_EQ (layouts.back().search.getWidth(), 0) << "at last the search has nothing left";
}

TEST (LibraryBar, FoldersButtonFollowsTheTree)
{
    Bar bar;
    auto& folders = bar.foldersButtonForTest();
    EXPECT_EQ (folders.getButtonText(), "Show folders");
    EXPECT_TRUE (folders.isNarrow());
    bar.setFoldersVisible (true);
    EXPECT_EQ (folders.getButtonText(), "Hide folders");
    // JUCE hands a component's title to screen readers, so it has to change together with the
    // caption.
    EXPECT_EQ (folders.getTitle(), "Hide folders");
    bar.setFoldersVisible (false);
    EXPECT_EQ (folders.getTitle(), "Show folders");

    click (folders);
    // Reports at once, with no messages pumped afterwards, unlike the click before it.
    bar.clickFoldersForTest();
    EXPECT_EQ (bar.take(), juce::StringArray ({ "folders", "folders" }));
    EXPECT_EQ (folders.getButtonText(), "Show folders") << "the owner decides, the bar only reports";
}

TEST (LibraryBar, ButtonsAndPluginFilterReport)
{
    Bar bar;
    bar.setSize (1280, 46);
    click (bar.addButtonForTest());
    click (bar.exportButtonForTest());
    EXPECT_EQ (bar.take(), juce::StringArray { "add" }) << "Export waits until the owner enables it";
    bar.setExportAvailable (true);
    click (bar.exportButtonForTest());
    click (bar.pluginFilterButton());
    EXPECT_EQ (bar.take(), juce::StringArray ({ "export", "plugins" }));

    // With a filter the button widens and its right end clears the filter.
    auto& plugin = bar.pluginFilterButton();
    const int before = plugin.getWidth();
    bar.setPluginFilter ("Diva", 7, Kind::Plugin, false);
    EXPECT_GT (plugin.getWidth(), before) << "laid out again for the new caption";
    // The bytes c2 b7 are a middle dot in UTF-8; CharPointer_UTF8 makes JUCE read them as one
    // character.
    EXPECT_EQ (plugin.getTitle(), juce::String (juce::CharPointer_UTF8 ("Plugin: Diva \xc2\xb7 7 projects")));
    // 5 px in from the right end and halfway down the 28 px button, on the mark that clears the
    // filter.
    const auto end = juce::Point<float> ((float) plugin.getWidth() - 5.0f, 14.0f);
    plugin.mouseDown (mouseWith (plugin, end, juce::ModifierKeys::leftButtonModifier));
    plugin.mouseUp (mouseWith (plugin, end, juce::ModifierKeys::leftButtonModifier));
    // A second press on the mark, released at x 10. It neither clears the filter nor counts as a
    // click on the button, which would have logged "plugins".
    plugin.mouseDown (mouseWith (plugin, end, juce::ModifierKeys::leftButtonModifier));
    plugin.mouseUp (mouseWith (plugin, { 10.0f, 14.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (bar.take(), juce::StringArray { "plugin filter cleared" }) << "released outside the mark: nothing";

    bar.setPluginsOpen (true);
    EXPECT_TRUE (plugin.isOpen());
    bar.setPluginsOpen (false);
    EXPECT_FALSE (plugin.isOpen());
}

TEST (LibraryBar, SearchReportsAndRemembers)
{
    Bar bar;
    bar.setSize (1280, 46);
    auto& editor = bar.searchFieldForTest();
    // The second argument asks the editor to announce the change. It does so through a message, so
    // the search is reported only after pumping.
    editor.setText ("dub", true);
    pumpMessagesFor (20);
    EXPECT_EQ (bar.take(), juce::StringArray { "search dub" });
    editor.onReturnKey();
    EXPECT_EQ (bar.take(), juce::StringArray { "commit dub" });

    // The field takes the new text, but no search follows even after the queue has been worked
    // off.
    bar.setSearchTextSilently ("techno");
    pumpMessagesFor (20);
    EXPECT_EQ (editor.getText(), "techno");
    EXPECT_TRUE (bar.take().isEmpty());

    bar.setRecentSearches ({ "house", "ambient" });
    // The index counts from 0, so this chooses "ambient".
    bar.chooseRecentForTest (1);
    pumpMessagesFor (20);
    // The field commits at once; its text change, and with it the search, follows.
    EXPECT_EQ (bar.take(), juce::StringArray ({ "commit ambient", "search ambient" }));
    bar.clearRecentForTest();
    EXPECT_EQ (bar.take(), juce::StringArray { "clear recent" });

    bar.setSearchWhileTyping (false);
    editor.setText ("drums", true);
    pumpMessagesFor (20);
    EXPECT_TRUE (bar.take().isEmpty()) << "only on Return";
    // With searching while typing turned off, Return has to report the search as well, and does so
    // before the commit.
    editor.onReturnKey();
    EXPECT_EQ (bar.take(), juce::StringArray ({ "search drums", "commit drums" }));
}

TEST (LibraryBar, HelpTextAndPaint)
{
    // The default look is a global pointer to this local object, so the last line has to clear it
    // before the object goes.
    TonvikLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    LibraryBar bar;
    // Written out in full, so a change to any of the wording shows here; the help button's tooltip
    // has to carry the same words.
    const juce::String help ("Search project names, artist, genre and comment\n"
                             "dub techno  -  either word\n"
                             "+dub +template  -  both words must appear\n"
                             "dub AND template  -  the same\n"
                             "\"dub techno\"  -  these words in this order\n"
                             "dub -template  -  dub, but not template\n"
                             "Words may be incomplete: ware finds \"Warehouse\".");
    EXPECT_EQ (LibraryBar::searchHelpText(), help);
    EXPECT_EQ (bar.searchBoxForTest().getHelpButton().getTooltip(), help);
    EXPECT_TRUE (bar.searchBoxForTest().getHelpButton().isVisible());
    EXPECT_EQ (bar.searchFieldForTest().getTextToShowWhenEmpty(), "Search projects");

    bar.setSize (1280, 46);
    const auto picture = render (bar);
    // Both pixels lie outside the controls: the folders button starts at x 16 and y 11, and the
    // second pixel is the bar's bottom right corner.
    EXPECT_TRUE (near (picture.getPixelAt (4, 4), Palette::outline));
    EXPECT_TRUE (near (picture.getPixelAt (1279, 45), Palette::outline));
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
