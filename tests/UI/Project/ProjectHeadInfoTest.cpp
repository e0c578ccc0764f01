/*
 * Checks the project head in two stages: first the function that turns head data into an ordered
 * list of parts, then the component that paints those parts and answers clicks, hover and
 * tooltips. The helper lays out and paints the component as it is built, so the areas can be read
 * at once. A test that changes the width limit or the hover state afterwards paints again before
 * it looks at the result. Most width checks come in pairs one pixel apart, to pin down the exact
 * limit.
 */
#include "UI/Theme/Palette.h"
#include "UI/Project/ProjectHeadInfo.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using Kind = ProjectHeadPart::Kind;

// Fills every field that leads to a part, with both kinds of warning, so that tests can tell the
// missing-samples warning from the other one.
ProjectHeadView fullHead()
{
    ProjectHeadView head;
    head.title = "Song";
    head.tempo = "128";
    head.timeSignature = "7/8";
    head.sourceFormat = "ableton";
    head.applicationName = "Live";
    head.applicationVersion = "11.3";
    head.path = "/music/a/b/Song.als";
    head.missingSamples = "2 of 9 samples missing";
    head.missingPlugins = "3 plugins missing";
    return head;
}

/** A laid-out and painted head. */
struct Head : ProjectHeadInfo
{
    // Painting comes last because it needs the data, the bounds and the width limit. The names are
    // taken by value, so a caller can change its own list afterwards.
    explicit Head (const ProjectHeadView& head, int width = 900, std::vector<juce::String> names = {}, bool folders = false)
    {
        setData (head, projectHeadParts (head, folders), folders, std::move (names));
        setBounds (0, 0, width, 72);
        textWidthLimit = width;
        text = paintedText (*this);
    }

    // What was painted during construction. It does not follow later changes, for which
    // paintedText() has to be called again.
    PaintedText text;
};
} // namespace

TEST (ProjectHeadParts, OrderKindsAndTexts)
{
    const auto parts = projectHeadParts (fullHead(), false);
    const std::vector<ProjectHeadPart> expected = { { Kind::Info, "128 BPM" },
                                                    { Kind::Info, "7/8" },
                                                    { Kind::Info, "Live 11.3" },
                                                    { Kind::Warning, "2 of 9 samples missing" },
                                                    { Kind::SampleFoldersLink, "Add sample folders..." },
                                                    { Kind::Warning, "3 plugins missing" },
                                                    { Kind::Folder, "a/b" } };
    EXPECT_EQ (parts, expected);
    // Only the link's wording depends on whether folders are set; its place at index 4 stays the
    // same.
    EXPECT_EQ (projectHeadParts (fullHead(), true)[4].text, "Sample folders...");

    // Empty fields give no part at all, while the missing-samples text brings the folders link
    // with it.
    ProjectHeadView onlyMissing;
    onlyMissing.missingSamples = "1 of 1 samples missing";
    EXPECT_EQ (projectHeadParts (onlyMissing, false),
               (std::vector<ProjectHeadPart> { { Kind::Warning, "1 of 1 samples missing" }, { Kind::SampleFoldersLink, "Add sample folders..." } }));
    EXPECT_TRUE (headHasWarningRow (projectHeadParts (onlyMissing, false)));

    ProjectHeadView noVersion;
    noVersion.applicationName = "REAPER";
    // Without a version the text is the bare name, with no trailing space, and without missing
    // samples there is no link.
    EXPECT_EQ (projectHeadParts (noVersion, false), (std::vector<ProjectHeadPart> { { Kind::Info, "REAPER" } }));
    EXPECT_FALSE (headHasWarningRow (projectHeadParts (noVersion, false)));
}

TEST (ProjectHeadParts, FolderTextNamesTheFolderAndItsParent)
{
    // At most two folder levels are shown. A file one level down names that folder alone, and a
    // file in the root shows "/".
    const struct { const char* path; const char* text; } cases[] = {
        { "/music/a/b/Song.als", "a/b" },
        { "/a/Song.als", "a" },
        { "/Song.als", "/" },
    };
    for (const auto& c : cases)
    {
        ProjectHeadView head;
        head.path = c.path;
        const auto parts = projectHeadParts (head, false);
        ASSERT_EQ (parts.size(), 1u) << c.path;
        EXPECT_EQ (parts[0], (ProjectHeadPart { Kind::Folder, c.text })) << c.path;
    }
}

TEST (ProjectHeadInfo, PaintsNameChipsAndWarnings)
{
    Head head (fullHead());
    EXPECT_EQ (head.text.colourOf ("Song"), Palette::text);
    EXPECT_EQ (head.text.colourOf ("128 BPM"), Palette::textSecondary);
    EXPECT_EQ (head.text.colourOf ("2 of 9 samples missing"), Palette::warning);
    EXPECT_EQ (head.text.colourOf ("Add sample folders..."), Palette::accent);
    EXPECT_FALSE (head.text.has ("a/b")) << "the page's top bar draws the folder";
    EXPECT_EQ (head.chipAreas().size(), 3u);
    EXPECT_EQ (head.warningAreas().size(), 2u);
    EXPECT_EQ (head.missingArea(), head.warningAreas()[0]);
    // From left to right the row runs samples warning, link, plugins warning, the same order as in
    // the parts list.
    EXPECT_GT (head.linkArea().getX(), head.missingArea().getRight());
    EXPECT_GT (head.warningAreas()[1].getX(), head.linkArea().getRight());
}

TEST (ProjectHeadInfo, ChipsShortenOnlyWithMoreThan39PxLeft)
{
    auto head = fullHead();
    head.sourceFormat = {};
    // Chips are the text width + 14 with 5 px between them: find where the third starts.
    Head wide (head);
    // The width limit counts from 6 px inside the component, so 6 is taken off to turn the chip's
    // position into a limit.
    const int third = wide.chipAreas()[2].getX() - 6;
    for (const auto& [left, shortened] : { std::pair { 40, true }, std::pair { 39, false } })
    {
        Head narrow (head, 900);
        // Only the limit changes and the component stays 900 px wide, so its bounds cannot be what
        // cuts the chip.
        narrow.textWidthLimit = third + left;
        // The areas still belong to the 900 px limit until the head is painted again.
        paintedText (narrow);
        ASSERT_GE (narrow.chipAreas().size(), 2u) << left;
        EXPECT_EQ (narrow.chipAreas().size(), shortened ? 3u : 2u) << left;
        if (shortened)
        {
            // A shortened chip fills exactly what is left, here 40 px. With 39 px it is left out
            // instead.
            EXPECT_EQ (narrow.chipAreas()[2].getWidth(), left);
        }
    }
}

TEST (ProjectHeadInfo, WarningRowStopsAtTheFirstItemThatDoesNotFitAndNeverShortensTheLink)
{
    Head wide (fullHead(), 900);
    const int linkEnd = wide.linkArea().getRight() - 6;
    // Room for the whole link but not the 40 px a warning needs: the row ends after the link.
    Head tight (fullHead(), linkEnd + 12 + 14 + 39);
    // The same area as in the wide head shows that the link was not shortened.
    EXPECT_EQ (tight.linkArea(), wide.linkArea());
    // The plugins warning would have 39 px, one less than it needs, so only the samples warning
    // remains.
    EXPECT_EQ (tight.warningAreas().size(), 1u);

    // One pixel short of the link: the link goes and nothing after it is drawn.
    Head noLink (fullHead(), linkEnd + 12 - 1);
    EXPECT_TRUE (noLink.linkArea().isEmpty());
    // The plugins warning does not move into the space the link gave up, because the row has
    // already ended.
    EXPECT_EQ (noLink.warningAreas().size(), 1u);
}

TEST (ProjectHeadInfo, MissingTooltipListsTenNames)
{
    std::vector<juce::String> names;
    for (int i = 1; i <= 11; ++i)
        names.push_back ("hit" + juce::String (i) + ".wav");
    Head eleven (fullHead(), 900, names);
    const auto tip = eleven.tooltipAt (eleven.missingArea().getCentre());
    juce::StringArray lines;
    lines.addLines (tip);
    // Ten names and one closing line: 11 - 10 = 1 name is only counted.
    ASSERT_EQ (lines.size(), 11);
    EXPECT_EQ (lines[9], "hit10.wav");
    EXPECT_EQ (lines[10], "and 1 more");

    // Exactly ten names fit, so the closing line must be absent.
    names.pop_back();
    Head ten (fullHead(), 900, names);
    // addLines() appends, so the lines of the first tooltip have to go first.
    lines.clear();
    lines.addLines (ten.tooltipAt (ten.missingArea().getCentre()));
    EXPECT_EQ (lines.size(), 10);

    Head none (fullHead());
    // With no names to list, the tooltip repeats the warning's own text.
    EXPECT_EQ (none.tooltipAt (none.missingArea().getCentre()), "2 of 9 samples missing");
    EXPECT_EQ (none.tooltipAt (none.linkArea().getCentre()), "Tonvik looks in these folders for samples a project cannot find.");
    EXPECT_EQ (none.tooltipAt (none.warningAreas()[1].getCentre()), "");
}

TEST (ProjectHeadInfo, ClicksAndHover)
{
    Head head (fullHead());
    int missing = 0, folders = 0;
    head.onShowMissingSamples = [&] { ++missing; };
    head.onSampleFolders = [&] { ++folders; };
    const auto at = [&] (juce::Rectangle<int> r) { return r.getCentre().toFloat(); };

    head.mouseUp (mouseAt (head, at (head.missingArea()), at (head.missingArea()), true));
    EXPECT_EQ (missing, 0) << "a click that dragged";
    head.mouseUp (mouseAt (head, at (head.missingArea()), at (head.missingArea())));
    head.mouseUp (mouseAt (head, at (head.linkArea()), at (head.linkArea())));
    // This click on the plugins warning must raise neither counter, which is why both end at 1.
    head.mouseUp (mouseAt (head, at (head.warningAreas()[1]), at (head.warningAreas()[1])));
    EXPECT_EQ (missing, 1) << "the missing-plugins warning is not the missing area";
    EXPECT_EQ (folders, 1);

    head.mouseMove (mouseAt (head, at (head.warningAreas()[1])));
    EXPECT_FALSE (head.missingHovered()) << "the missing-plugins warning never lights up";
    EXPECT_FALSE (head.linkHovered());
    head.mouseMove (mouseAt (head, at (head.missingArea())));
    EXPECT_TRUE (head.missingHovered());
    // Hover belongs to one area at a time: moving to the link also clears the warning.
    head.mouseMove (mouseAt (head, at (head.linkArea())));
    EXPECT_FALSE (head.missingHovered());
    EXPECT_TRUE (head.linkHovered());
    // Painted afresh, since head.text still holds the colours from before the hover.
    EXPECT_EQ (paintedText (head).colourOf ("Add sample folders..."), Palette::accentBright);
    // Leaving the component has to clear the hover, or the link would stay bright with the mouse
    // elsewhere.
    head.mouseExit (mouseAt (head, { 1.0f, 1.0f }));
    EXPECT_FALSE (head.linkHovered());
}
