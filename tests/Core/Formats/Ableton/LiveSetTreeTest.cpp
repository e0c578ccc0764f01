/*
 * Checks the small helpers that the Live set conversion uses to walk a tree: child and path
 * lookup, track kinds, colours, finding counts and attribute copying. Trees are parsed from short
 * XML texts, and lookups are compared by address, so a helper has to return the node inside the
 * tree and not a copy. Null nodes are passed in as well, since lookups are chained without checks
 * in between.
 */
#include "Core/Formats/Ableton/FindingCounts.h"
#include "Core/Formats/Ableton/LiveColours.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "LiveSetFixtures.h"

namespace tonvik::test
{
namespace
{
using namespace ableton;

// Joins the element name and its "n" attribute, so `<b n="1"/>` gives "b1" and `<c/>` gives "c".
// This tells siblings of the same name apart.
std::vector<std::string> names (const NodeList& nodes)
{
    std::vector<std::string> out;
    for (const auto* node : nodes)
        out.push_back (node->name + (node->findAttribute ("n") ? *node->findAttribute ("n") : ""));
    return out;
}

TEST (LiveSetTree, ChildrenAreDirectAndInDocumentOrder)
{
    const auto tree = parsed (R"(<a><b n="1"><b n="deep"/></b><c/><b n="2"/></a>)");
    EXPECT_EQ (names (children (&tree, "b")), (std::vector<std::string> { "b1", "b2" }));
    // An empty name matches every direct child.
    EXPECT_EQ (names (children (&tree, "")), (std::vector<std::string> { "b1", "c", "b2" }));
    EXPECT_TRUE (children (nullptr, "b").empty());
    EXPECT_TRUE (children (&tree.children[1], "").empty());
    EXPECT_EQ (firstChild (&tree, "b"), &tree.children[0]);
    EXPECT_EQ (firstChild (&tree, "x"), nullptr);
    EXPECT_EQ (firstChild (nullptr, "b"), nullptr);
}

TEST (LiveSetTree, PathFollowsFirstChildrenOnly)
{
    const auto tree = parsed (R"(<a><b/><b><c n="x"/></b><d><c/></d></a>)");
    // An empty path gives back the starting node itself, even when that is null.
    EXPECT_EQ (path (&tree, {}), &tree);
    EXPECT_EQ (path (nullptr, {}), nullptr);
    // The first b has no c; the c under the second b is never reached.
    EXPECT_EQ (path (&tree, { "b", "c" }), nullptr);
    EXPECT_EQ (path (&tree, { "d", "c" }), &tree.children[2].children[0]);
}

TEST (LiveSetTree, KnownTrackKinds)
{
    for (const auto* kind : { "MidiTrack", "AudioTrack", "GroupTrack", "ReturnTrack" })
        EXPECT_TRUE (isKnownTrack (kind)) << kind;
    // The comparison is case-sensitive, and the main and pre-listening tracks don't count as known
    // kinds.
    for (const auto* kind : { "MainTrack", "MasterTrack", "PreHearTrack", "miditrack", "" })
        EXPECT_FALSE (isKnownTrack (kind)) << kind;
}

TEST (LiveSetTree, ColourIndexTexts)
{
    // Valid indices run from 0 to 69. Text must be a plain number: spaces, a plus sign,
    // hexadecimal and a value too large for an integer all give no colour, while "-0" still counts
    // as 0.
    const std::pair<const char*, const char*> cases[] {
        { "0", "#ff94a6" }, { "69", "#3c3c3c" }, { "13", "#ffffff" }, { "-0", "#ff94a6" }, { "70", "" }, { "-1", "" },
        { " 5", "" }, { "5 ", "" }, { "+5", "" }, { "", "" }, { "0x5", "" }, { "99999999999999999999", "" },
    };
    for (const auto& [index, colour] : cases)
        EXPECT_EQ (abletonColour (index), colour) << '"' << index << '"';
}

TEST (LiveSetTree, ColourOfAnElementTakesTheFirstPresentValue)
{
    // A present "Color" value decides even when it names no colour.
    const auto outOfRange = parsed (R"(<T><Color Value="99"/><ColorIndex Value="3"/></T>)");
    EXPECT_EQ (abletonColourOf (&outOfRange), "");
    // A Color element without a Value counts as absent, so the lookup moves on to ColorIndex 3.
    const auto withoutValue = parsed (R"(<T><Color/><ColorIndex Value="3"/></T>)");
    EXPECT_EQ (abletonColourOf (&withoutValue), "#f7f47c");
    const auto none = parsed ("<T/>");
    EXPECT_EQ (abletonColourOf (&none), "");
    EXPECT_EQ (abletonColourOf (nullptr), "");
}

TEST (LiveSetTree, FindingCountsKeepFirstOrder)
{
    FindingCounts counts;
    for (const auto* code : { "a", "b", "a" })
        countUpFinding (counts, code);
    // The second "a" raises the existing entry and doesn't move it behind "b".
    EXPECT_EQ (counts, (FindingCounts { { "a", 2 }, { "b", 1 } }));
}

TEST (LiveSetTree, AddAttributeOnlyForPresentValues)
{
    XmlNode node;
    addAttribute (node, "name", nullptr);
    EXPECT_TRUE (node.attributes.empty());
    // An empty string is a present value, unlike a null pointer. Adding it twice shows that the
    // helper doesn't look for an attribute of the same name.
    const std::string empty;
    addAttribute (node, "name", &empty);
    addAttribute (node, "name", &empty);
    EXPECT_EQ (node.attributes, (AttributeList { { "name", "" }, { "name", "" } }));
}
} // namespace
} // namespace tonvik::test
