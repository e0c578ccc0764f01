/*
 * Runs TONVIK_VIEWSHOT in its --export mode and checks the export window through the JSON that
 * describes its layout and state and the PNG painted from it. For valid states the tests go
 * through exportShot, which returns both; the test for wrong arguments calls runTool directly,
 * because there a refusal is the expected result. The state name given to the program decides
 * which stage of the window is shown.
 */
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
using namespace tonvik::test;

struct Shot
{
    juce::var shown;
    // Not valid when the file could not be loaded, so a test checks isValid before it trusts the
    // pixels.
    juce::Image picture;
};

// An empty size leaves --size out, and the program then uses its own. A failed run is only
// recorded here, since a function that returns a value cannot use a fatal assertion.
Shot exportShot (const juce::String& state, const juce::String& size = {})
{
    const auto out = juce::File (freshFolder ("export-shot").string()).getChildFile ("export.png");
    juce::StringArray arguments { "--export", state };
    if (size.isNotEmpty())
        arguments.addArray ({ "--size", size });
    arguments.addArray ({ "--out", out.getFullPathName() });
    const auto [output, code] = runTool (TONVIK_VIEWSHOT, arguments);
    EXPECT_EQ (code, 0) << output;
    return { juce::JSON::parse (juce::String (output)), juce::ImageFileFormat::loadFrom (out) };
}

// Anything but an array of four gives an empty rectangle, so a missing member shows up as a failed
// size check and not as a bad access.
juce::Rectangle<int> rectangleOf (const juce::var& bounds)
{
    if (! bounds.isArray() || bounds.size() != 4)
        return {};
    return { (int) bounds[0], (int) bounds[1], (int) bounds[2], (int) bounds[3] };
}

// A value that is no array has size 0 and gives an empty list.
juce::StringArray textsOf (const juce::var& list)
{
    juce::StringArray texts;
    for (int i = 0; i < list.size(); ++i)
        texts.add (list[i].toString());
    return texts;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test would run on.
#define SKIP_WITHOUT_DISPLAY()                                      \
    if (std::getenv ("DISPLAY") == nullptr)                         \
    GTEST_SKIP() << "the export window needs a display"
} // namespace

TEST (ExportShot, ChoiceStateIsTidyAtFactorOne)
{
    SKIP_WITHOUT_DISPLAY();
    const auto shot = exportShot ("choice");
    ASSERT_TRUE (shot.picture.isValid());
    EXPECT_EQ (shot.picture.getWidth(), 1400);
    EXPECT_EQ (shot.picture.getHeight(), 900);
    const auto& shown = shot.shown;
    EXPECT_EQ ((double) shown["factor"], 1.0);
    const auto card = rectangleOf (shown["card"]);
    EXPECT_EQ (card.getWidth(), 1000);
    EXPECT_EQ (shown["title"].toString(), "Export to DAW formats");
    EXPECT_EQ (textsOf (shown["steps"]), juce::StringArray ({ "What to export?", "Where to?", "What goes in?", "Storage location" }));
    EXPECT_TRUE ((bool) shown["exportEnabled"]);

    const auto& children = shown["children"];
    ASSERT_GT (children.size(), 0);
    juce::String badgeTooltip;
    std::vector<juce::Rectangle<int>> placed;
    for (int i = 0; i < children.size(); ++i)
    {
        const auto bounds = rectangleOf (children[i]["bounds"]);
        EXPECT_TRUE (card.contains (bounds)) << children[i]["kind"].toString() << " " << bounds.toString();
        // Each child is compared with those placed before it, so every pair is looked at once.
        // Rectangles that merely touch do not intersect.
        for (const auto& other : placed)
            EXPECT_FALSE (other.intersects (bounds)) << other.toString() << " / " << bounds.toString();
        placed.push_back (bounds);
        if (children[i]["kind"].toString() == "betaBadge")
            badgeTooltip = children[i]["tooltip"].toString();
    }
    EXPECT_EQ (badgeTooltip, "The export is new and still growing. If something does not arrive as expected, send us the export report.");
    // The card is painted where the tree says.
    EXPECT_NE (shot.picture.getPixelAt (card.getCentreX(), card.getY() + 2), shot.picture.getPixelAt (5, 5));
}

TEST (ExportShot, StatesAndScaling)
{
    SKIP_WITHOUT_DISPLAY();
    const auto tempo = exportShot ("tempo");
    EXPECT_TRUE (textsOf (tempo.shown["steps"]).contains ("Tempo"));
    EXPECT_FALSE ((bool) tempo.shown["exportEnabled"]);
    EXPECT_TRUE ((bool) tempo.shown["heldByTempo"]);

    struct Case
    {
        const char* size;
        double factor;
    };
    // The expected factor falls with the window size; compare 1.0 at the default 1400 x 900 above.
    // It is checked with a tolerance, as neither 0.8 nor 0.6 has an exact binary form.
    for (const auto& c : { Case { "720x900", 0.8 }, Case { "400x300", 0.6 } })
    {
        const auto shot = exportShot ("choice", c.size);
        EXPECT_NEAR ((double) shot.shown["factor"], c.factor, 1e-6) << c.size;
        // getIntValue reads the leading digits and stops at the x, so "720x900" gives 720.
        EXPECT_EQ (shot.picture.getWidth(), juce::String (c.size).getIntValue()) << c.size;
    }

    const auto finished = exportShot ("finished");
    EXPECT_TRUE ((bool) finished.shown["finished"]);
    juce::StringArray kinds;
    for (int i = 0; i < finished.shown["children"].size(); ++i)
        kinds.add (finished.shown["children"][i]["kind"].toString());
    // Sorted so that the test does not depend on the order of the children.
    kinds.sort (false);
    EXPECT_EQ (kinds, juce::StringArray ({ "betaBadge", "reportView" }));
}

TEST (ExportShot, WrongArguments)
{
    // There is no display check here, so these must be refused before a window is needed. In turn:
    // an unknown state, a zero width, a size that is no number, no --out, --size together with
    // --table, and two views at once.
    for (const auto& arguments : { juce::StringArray { "--export", "nothing", "--out", "x.png" },
                                   juce::StringArray { "--export", "choice", "--size", "0x300", "--out", "x.png" },
                                   juce::StringArray { "--export", "choice", "--size", "wide", "--out", "x.png" },
                                   juce::StringArray { "--export", "choice" },
                                   juce::StringArray { "--table", "a.db", "--size", "800x600", "--out", "x.png" },
                                   juce::StringArray { "--export", "choice", "--table", "a.db", "--out", "x.png" } })
        EXPECT_EQ (runTool (TONVIK_VIEWSHOT, arguments).second, 2) << arguments.joinIntoString (" ");
}
