/*
 * Has the viewshot tool draw the settings, the shortcut editor and the tour into a PNG, and checks
 * the picture against the JSON the tool prints about it. windowShot runs the tool and returns both
 * as a Shot; rectangleOf turns the bounds in the JSON into areas, in which pixelsNear and
 * pixelsOtherThan count what was really drawn. The library shown comes from emptyLibrary, which
 * runs the scan tool first. Cases that open a window are skipped without a display.
 */
#include "Library/Places/TonvikPaths.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "UI/Theme/Palette.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
using namespace tonvik::test;

// Description and picture of one and the same run, so the bounds in the one fit the pixels of the
// other.
struct Shot
{
    // Void when the output is not JSON; its members then read as empty texts and zeros.
    juce::var shown;
    // Invalid when the tool wrote no readable picture, so the tests assert isValid() before they
    // look at pixels.
    juce::Image picture;
};

/** A library without projects, as tonvik-scan of an empty folder leaves it. */
juce::File emptyLibrary()
{
    const auto [scanned, code] = runTool (TONVIK_SCAN, { juce::File (freshFolder ("no-music").string()).getFullPathName() });
    EXPECT_EQ (code, 0) << scanned;
    return TonvikPaths().dataFolder.getChildFile ("tonvik.db");
}

// Takes the arguments by value, as it adds its own --out to them. A failing tool is recorded here,
// and the caller still gets a Shot, with an invalid picture if none was written.
Shot windowShot (juce::StringArray arguments)
{
    const auto out = juce::File (freshFolder ("settings-shot").string()).getChildFile ("shot.png");
    arguments.addArray ({ "--out", out.getFullPathName() });
    const auto [output, code] = runTool (TONVIK_VIEWSHOT, arguments);
    EXPECT_EQ (code, 0) << output;
    return { juce::JSON::parse (juce::String (output)), juce::ImageFileFormat::loadFrom (out) };
}

// Reads x, y, width and height: [10, 20, 30, 40] is 30 wide and 40 high at (10, 20). Anything but
// an array of four gives an empty rectangle, which the callers check for or treat as "nothing
// there".
juce::Rectangle<int> rectangleOf (const juce::var& bounds)
{
    if (! bounds.isArray() || bounds.size() != 4)
        return {};
    return { (int) bounds[0], (int) bounds[1], (int) bounds[2], (int) bounds[3] };
}

/** Pixels of the area that differ from the colour. */
int pixelsOtherThan (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    // Outside the image getPixelAt returns transparent black, which would count as different, so
    // the area is cut to the picture first.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y) != colour ? 1 : 0;
    return count;
}

/** Pixels of the area near the colour. */
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Each channel may differ by the tolerance itself: against 100, a value of 124 is near
            // and 125 is not. The channels are promoted to int before the subtraction, so a
            // negative difference works. Alpha is not compared.
            count += std::abs (p.getRed() - colour.getRed()) <= tolerance && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                             && std::abs (p.getBlue() - colour.getBlue()) <= tolerance
                         ? 1 : 0;
        }
    return count;
}

// Reads one member of each sidebar entry, its text or, for the shortcut editor, its value. Without
// a sidebar the size is 0 and the list comes back empty, which fails the comparison with the
// expected entries.
juce::StringArray sidebarTexts (const juce::var& shown, const char* field = "text")
{
    juce::StringArray texts;
    for (int i = 0; i < shown["sidebar"].size(); ++i)
        texts.add (shown["sidebar"][i][field].toString());
    return texts;
}

/** Rows lie side by side in the picture's width, one under the other, never over each other. */
void expectRowsLaidOut (const juce::var& rows, const juce::Image& picture)
{
    std::vector<juce::Rectangle<int>> placed;
    for (int i = 0; i < rows.size(); ++i)
    {
        const auto bounds = rectangleOf (rows[i]["bounds"]);
        // An empty rectangle intersects nothing and would slip through the overlap check below.
        EXPECT_FALSE (bounds.isEmpty()) << i;
        EXPECT_GE (bounds.getX(), 0) << i;
        EXPECT_LE (bounds.getRight(), picture.getWidth()) << i;
        // Comparing with the rows placed so far covers each pair once. Rows that only touch do not
        // intersect: one that ends at y = 30 and one that starts there are fine.
        for (const auto& other : placed)
            EXPECT_FALSE (other.intersects (bounds)) << other.toString() << " / " << bounds.toString();
        placed.push_back (bounds);
    }
}

// A macro because GTEST_SKIP returns from the function it stands in; within a helper it would
// leave only the helper, and the test would go on.
#define SKIP_WITHOUT_DISPLAY()                                      \
    if (std::getenv ("DISPLAY") == nullptr)                         \
    GTEST_SKIP() << "the windows need a display"
} // namespace

TEST (SettingsShot, EveryPageShowsItsRowsBesideTheSidebar)
{
    SKIP_WITHOUT_DISPLAY();
    const auto library = emptyLibrary();
    // The position in this list is the number given to --page, so the order has to be that of the
    // sidebar.
    const juce::StringArray pages { "General", "Look and Feel", "Audio", "MIDI", "Samples", "Shortcuts" };
    for (int page = 0; page < pages.size(); ++page)
    {
        SCOPED_TRACE (pages[page]);
        const auto [shown, picture] = windowShot ({ "--settings", library.getFullPathName(), "--page", juce::String (page) });
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 760);
        EXPECT_EQ (shown["title"].toString(), "Settings");
        EXPECT_EQ ((int) shown["page"], page);
        EXPECT_EQ (sidebarTexts (shown), pages);
        for (int i = 0; i < shown["sidebar"].size(); ++i)
            EXPECT_EQ ((bool) shown["sidebar"][i]["selected"], i == page) << i;

        const auto chosen = rectangleOf (shown["sidebar"][page]["bounds"]);
        // A third is enough, since the entry's text covers part of the fill: an entry of 180 by 30
        // pixels has 5400, of which more than 1800 must be near the accent.
        EXPECT_GT (pixelsNear (picture, chosen, Palette::accent), chosen.getWidth() * chosen.getHeight() / 3)
            << "the chosen page is filled with the accent";
        // The entry after the chosen one, wrapping round at the end: for page 5 it is (5 + 1) % 6
        // = 0.
        const auto other = rectangleOf (shown["sidebar"][(page + 1) % pages.size()]["bounds"]);
        EXPECT_LT (pixelsNear (picture, other, Palette::accent), other.getWidth() * other.getHeight() / 10);

        const auto& rows = shown["rows"];
        // Asserted, since rows[0] is used below.
        ASSERT_GT (rows.size(), 0);
        expectRowsLaidOut (rows, picture);
        const auto body = rectangleOf (shown["body"]);
        const auto first = rectangleOf (rows[0]["bounds"]);
        // Only the first row has to lie within the body; the others are checked for width and
        // overlap alone.
        EXPECT_TRUE (body.contains (first)) << first.toString() << " in " << body.toString();
        // The pixel one step in from the row's corner serves as background; more than 50 pixels
        // that differ from it mean that something is drawn on the row.
        EXPECT_GT (pixelsOtherThan (picture, first, picture.getPixelAt (first.getX() + 1, first.getY() + 1)), 50)
            << "the first row's label is drawn";
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_TRUE (rows[i]["label"].toString().isNotEmpty()) << i;
    }
}

TEST (SettingsShot, WithoutAPageTheStoredOneIsShown)
{
    SKIP_WITHOUT_DISPLAY();
    const auto [shown, picture] = windowShot ({ "--settings", emptyLibrary().getFullPathName() });
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ ((int) shown["page"], 0) << "nothing stored: General";
}

TEST (SettingsShot, TheShortcutEditorListsItsCommands)
{
    SKIP_WITHOUT_DISPLAY();
    const auto [shown, picture] = windowShot ({ "--shortcuts", emptyLibrary().getFullPathName() });
    ASSERT_TRUE (picture.isValid());
    // Wider where a command's name needs it in the tool's font, so that each shows whole.
    EXPECT_GE (picture.getWidth(), 760);
    // Together with the check above this allows 760 to 799 pixels.
    EXPECT_LT (picture.getWidth(), 800);
    EXPECT_EQ (shown["title"].toString(), "Keyboard shortcuts");
    // The numbers of commands per section. The first section holds all of them: 3 + 14 + 8 + 3 + 2
    // = 30, so a new command changes two of these values and the count of named rows below.
    EXPECT_EQ (sidebarTexts (shown, "value"), juce::StringArray ({ "30", "3", "14", "8", "3", "2" }));
    const auto& rows = shown["rows"];
    ASSERT_GT (rows.size(), 0);
    expectRowsLaidOut (rows, picture);
    int named = 0;
    // Rows without a name are allowed and not counted.
    for (int i = 0; i < rows.size(); ++i)
        named += rows[i]["name"].toString().isNotEmpty() ? 1 : 0;
    EXPECT_EQ (named, 30) << "every command of the section All";
    const auto chosen = rectangleOf (shown["sidebar"][0]["bounds"]);
    EXPECT_GT (pixelsNear (picture, chosen, Palette::accent), chosen.getWidth() * chosen.getHeight() / 3);
}

TEST (SettingsShot, EveryTourStepShowsItsCardAndHighlight)
{
    SKIP_WITHOUT_DISPLAY();
    const auto library = emptyLibrary();
    // No bound of its own: the number of steps comes from the tool's output, and the loop ends at
    // the break below or when an ASSERT returns from the test.
    for (int step = 1;; ++step)
    {
        SCOPED_TRACE ("step " + std::to_string (step));
        const auto [shown, picture] = windowShot ({ "--tour", library.getFullPathName(), "--step", juce::String (step) });
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 1280);
        EXPECT_EQ (picture.getHeight(), 800);
        // Steps count from 1 on the command line and from 0 in the JSON, so --step 1 is reported
        // as 0.
        EXPECT_EQ ((int) shown["step"], step - 1);
        EXPECT_TRUE (shown["title"].toString().isNotEmpty());

        const auto card = rectangleOf (shown["card"]);
        EXPECT_TRUE (picture.getBounds().contains (card)) << card.toString();
        // Looks at the middle half of the card only, so its edges do not count as text: a card of
        // 400 by 200 leaves 200 by 100. The background colour is taken two pixels below the top
        // edge, at the card's centre.
        EXPECT_GT (pixelsOtherThan (picture, card.reduced (card.getWidth() / 4, card.getHeight() / 4),
                                    picture.getPixelAt (card.getCentreX(), card.getY() + 2)), 100)
            << "the card's texts are drawn";
        const auto highlight = rectangleOf (shown["highlight"]);
        // A step may point at nothing; the first one has to.
        if (! highlight.isEmpty())
        {
            EXPECT_TRUE (picture.getBounds().contains (highlight)) << highlight.toString();
            EXPECT_FALSE (highlight.intersects (card)) << "the card leaves what it points at in view";
        }
        if (step == 1)
        {
            EXPECT_EQ (shown["title"].toString(), "Your old projects are full of ideas");
            EXPECT_TRUE (highlight.isEmpty());
            EXPECT_TRUE ((bool) shown["formats"]);
        }
        if (step == (int) shown["steps"])
            break;
    }
}

// Exit code 2 stands for arguments the tool does not accept, 1 for accepted ones that it cannot
// carry out.
TEST (SettingsShot, RefusesWrongArgumentsAndMissingLibraries)
{
    // Page 6 is one past the last of 0 to 5, "one" is no number, --step belongs to the tour alone,
    // a tour needs a step of at least 1 and takes no --table, and --out is required. The named
    // library need not exist, as the arguments are refused with 2 rather than the 1 of a missing
    // library.
    for (const auto& arguments : { juce::StringArray { "--settings", "a.db", "--page", "6", "--out", "x.png" },
                                   juce::StringArray { "--settings", "a.db", "--page", "one", "--out", "x.png" },
                                   juce::StringArray { "--settings", "a.db", "--step", "1", "--out", "x.png" },
                                   juce::StringArray { "--shortcuts", "a.db", "--step", "1", "--out", "x.png" },
                                   juce::StringArray { "--tour", "a.db", "--out", "x.png" },
                                   juce::StringArray { "--tour", "a.db", "--step", "0", "--out", "x.png" },
                                   juce::StringArray { "--tour", "a.db", "--step", "2", "--table", "a.db", "--out", "x.png" },
                                   juce::StringArray { "--settings", "a.db" } })
        EXPECT_EQ (runTool (TONVIK_VIEWSHOT, arguments).second, 2) << arguments.joinIntoString (" ");

    // Only here, so that the refusals above are checked on machines without a display as well.
    SKIP_WITHOUT_DISPLAY();
    const auto folder = juce::File (freshFolder ("no-library").string());
    const auto out = folder.getChildFile ("x.png").getFullPathName();
    EXPECT_EQ (runTool (TONVIK_VIEWSHOT, { "--settings", folder.getChildFile ("tonvik.db").getFullPathName(), "--out", out }).second, 1)
        << "no library file";
    // Uses a library that exists, so the step is the only thing that can be refused.
    EXPECT_EQ (runTool (TONVIK_VIEWSHOT, { "--tour", emptyLibrary().getFullPathName(), "--step", "99", "--out", out }).second, 1)
        << "a step past the tour's end";
}
