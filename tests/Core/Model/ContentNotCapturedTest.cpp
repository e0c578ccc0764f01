/*
 * Checks which parts of a parsed tree are reported as not captured when a set of outer clips
 * counts as converted. A tree is either parsed from XML or built by hand, and the clips are picked
 * out of it by address. The helper runs the walk on an empty project and hands back the lines it
 * collected. Since the lookup goes by node address, the pointers must come from the very tree
 * being walked, and that tree must stay alive and unmoved.
 */
#include "Core/Model/ContentNotCaptured.h"

#include "Core/ConversionFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
std::vector<NotCaptured> linesOf (const DawNode& root, const std::vector<const DawNode*>& outerClips)
{
    Project project;
    tomodel::addNotCaptured (project, root, outerClips);
    return project.notCaptured;
}

// Collects matches parent first, then children in document order, and keeps searching below a
// match. The pointers refer into the caller's tree, so a copied or temporary tree would not match
// them.
std::vector<const DawNode*> allNamed (const DawNode& node, std::string_view name)
{
    std::vector<const DawNode*> found;

    if (node.name == name)
        found.push_back (&node);

    for (const auto& child : node.children)
        for (const auto* below : allNamed (child, name))
            found.push_back (below);

    return found;
}
} // namespace

TEST (ContentNotCaptured, ContentOfConvertedClipsIsNotListed)
{
    const auto tree = test::checked (test::withTrack (
        R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1"><Clip time="0" duration="4"><Notes><Note time="0" duration="1" key="60"/></Notes></Clip>)"
        R"(<Clip time="4" duration="4"><Audio duration="1" channels="1" sampleRate="44100"><File path="a.wav"/></Audio></Clip></Clips></Lanes></Arrangement>)"));

    EXPECT_TRUE (linesOf (tree, allNamed (tree, "Clip")).empty());

    // The same clips left unconverted: each content is listed once, with the track in effect.
    const auto lines = linesOf (tree, {});
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[0], (NotCaptured { "Notes", std::nullopt, std::nullopt, "t1", "Inhalt ohne Verwendung" }));
    EXPECT_EQ (lines[1], (NotCaptured { "Audio", std::nullopt, std::nullopt, "t1", "Inhalt ohne Verwendung" }));
}

TEST (ContentNotCaptured, UnsupportedTextsWithSceneAndTrack)
{
    // Built by hand: the texts the check would leave, on the root, on a loose Notes element and
    // below a scene with and one without id.
    DawNode root { "Project", {}, {}, {}, { "Tempo-Automation" }, {}, {} };
    // This node yields two lines: first its own unsupported text, then the line for content that
    // no clip uses. Both carry the id and track from its attributes.
    DawNode notes { "Notes", { { "id", "n1" }, { "track", "t2" } }, {}, {}, { "Inhalt <Video>" }, {}, {} };
    DawNode withId { "Scene", { { "id", "s1" } }, {}, {}, { "Szene-Text" }, {}, {} };
    DawNode lanes { "Lanes", { { "track", "t3" } }, {}, {}, { "Spur-Text" }, {}, {} };
    DawNode withoutId { "Scene", {}, { lanes }, {}, {}, {}, {} };
    // Children are stored by value, so each node must be complete before it is copied into its
    // parent. The inner scene has no id and replaces "s1" with no scene at all, which is why the
    // "Lanes" line expects none.
    withId.children.push_back (withoutId);
    DawNode scenes { "Scenes", {}, { withId }, {}, {}, {}, {} };
    root.children = { notes, scenes };

    const auto lines = linesOf (root, {});
    const std::vector<NotCaptured> expected {
        { "Project", std::nullopt, std::nullopt, std::nullopt, "Tempo-Automation" },
        { "Notes", "n1", std::nullopt, "t2", "Inhalt <Video>" },
        { "Notes", "n1", std::nullopt, "t2", "Inhalt ohne Verwendung" },
        { "Scene", "s1", "s1", std::nullopt, "Szene-Text" },
        { "Lanes", std::nullopt, std::nullopt, "t3", "Spur-Text" },
    };
    EXPECT_EQ (lines, expected);
}
TEST (ContentNotCaptured, ManyClipsOnlyTheConvertedOnesLeftOut)
{
    // Enough clips that their addresses crowd one another in the lookup, some given twice.
    std::string clips;
    for (int i = 0; i < 300; ++i)
        clips += R"(<Clip time=")" + std::to_string (i) + R"(" duration="1"><Notes id="n)" + std::to_string (i)
                 + R"("><Note time="0" duration="1" key="60"/></Notes></Clip>)";
    const auto tree = test::checked (test::withTrack (R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1">)" + clips
                                                      + "</Clips></Lanes></Arrangement>"));

    const auto all = allNamed (tree, "Clip");
    ASSERT_EQ (all.size(), 300u);
    std::vector<const DawNode*> converted;
    std::vector<NotCaptured> expected;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        // Of the 300 clips, the 100 with an index divisible by 3 stay unconverted and must appear
        // in document order. Index 0 is listed as "n0", while 1 and 2 are left out.
        if (i % 3 == 0)
        {
            expected.push_back ({ "Notes", "n" + std::to_string (i), std::nullopt, "t1", "Inhalt ohne Verwendung" });
            continue;
        }
        converted.push_back (all[i]);
        // Repeats 29 of the converted clips, such as 1 and 8, but not 15, which is already skipped
        // as a multiple of 3. A clip given twice must have the same effect as one given once.
        if (i % 7 == 1)
            converted.push_back (all[i]);
    }

    EXPECT_EQ (linesOf (tree, converted), expected);
}
} // namespace tonvik
