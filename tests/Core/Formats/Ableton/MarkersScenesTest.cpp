/*
 * Feeds small hand-built Live sets through the marker and scene readers and compares the resulting
 * XML text and findings exactly. The marker tests build their input with `locators`, and most of
 * them reduce the result to its time texts so that order can be checked as one string. The scene
 * tests run the whole structure conversion, which also shows where the result lands in the project
 * and what a refusal leaves behind.
 */
#include "Core/Formats/Ableton/LiveMarkers.h"
#include "Core/Formats/Ableton/LiveScenes.h"
#include "LiveSetFixtures.h"

namespace tonvik::test
{
namespace
{
// Each pair is a time and a name. A time of "-" leaves out the Time element and an empty name
// leaves out the Name element.
std::string locators (const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out = "<Locators><Locators>";
    for (const auto& [time, name] : entries)
        out += "<Locator>" + (time == "-" ? std::string() : "<Time Value=\"" + time + "\"/>")
             + (name.empty() ? std::string() : "<Name Value=\"" + name + "\"/>") + "</Locator>";
    return out + "</Locators></Locators>";
}

std::string markerTimes (const std::string& body, std::vector<ImportFinding>* findings = nullptr)
{
    std::vector<ImportFinding> found;
    std::string out;
    for (const auto& marker : readMarkers (child (liveSet (body), "LiveSet"), found))
        out += (out.empty() ? "" : ",") + *marker.findAttribute ("time");
    if (findings != nullptr)
        *findings = found;
    return out;
}

TEST (LiveMarkers, SortedByNumberThenByText)
{
    EXPECT_EQ (markerTimes (locators ({ { "8", "" }, { "2", "" }, { "4.5", "" } })), "2,4.5,8");
    // Texts that are no numbers follow 4 and keep text order among themselves: b, bb, x. Plain
    // text order for everything would put 1e1 before 4.
    EXPECT_EQ (markerTimes (locators ({ { "x", "" }, { "4", "" }, { "b", "" }, { "bb", "" }, { "1e1", "" } })), "4,1e1,b,bb,x");
}

TEST (LiveMarkers, EqualTimesKeepDocumentOrder)
{
    std::vector<ImportFinding> findings;
    // 4 and 4.0 are equal as numbers but differ as text, so the spelling shows whether the sort is
    // stable: "second" must stay ahead of "third".
    const auto markers = readMarkers (child (liveSet (locators ({ { "4", "second" }, { "1", "first" }, { "4.0", "third" } })), "LiveSet"), findings);
    ASSERT_EQ (markers.size(), 3u);
    EXPECT_EQ (xml (markers[0]), R"(<Marker time="1" name="first"/>)");
    EXPECT_EQ (xml (markers[1]), R"(<Marker time="4" name="second"/>)");
    EXPECT_EQ (xml (markers[2]), R"(<Marker time="4.0" name="third"/>)");
}

TEST (LiveMarkers, LocatorsWithoutPositionAreLeftOutOneByOne)
{
    std::vector<ImportFinding> findings;
    // Locators are numbered from zero with the left-out ones included, so the third and fifth
    // entries are reported as 2 and 4.
    EXPECT_EQ (markerTimes (locators ({ { "1", "" }, { "2", "" }, { "-", "a" }, { "3", "" }, { "-", "" } }), &findings), "1,2,3");
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "marker_ohne_position", "Locator 2 ohne Position ausgelassen", 1 },
                                                       { "marker_ohne_position", "Locator 4 ohne Position ausgelassen", 1 } }));
}

TEST (LiveMarkers, MarkersOpenTheArrangement)
{
    const auto conversion = convertAbletonStructure (liveSet (locators ({ { "2", "Verse" } })));
    EXPECT_EQ (xml (child (*conversion.project, "Arrangement")), R"(<Arrangement><Markers><Marker time="2" name="Verse"/></Markers></Arrangement>)");
}

TEST (LiveScenes, BothLayouts)
{
    const auto sceneXml = [] (const std::string& body)
    {
        const auto conversion = convertAbletonStructure (liveSet (body));
        EXPECT_EQ (conversion.error, "");
        return conversion.project->children.back().name == "Scenes" ? xml (conversion.project->children.back()) : std::string();
    };
    // An empty Scenes element beside SceneNames does not count as a second layout. An empty Value
    // here still gives name="", while a scene without a Name element below gets no name attribute.
    EXPECT_EQ (sceneXml (R"(<SceneNames><Scene Value="Intro"/><Scene Value=""/></SceneNames><Scenes/>)"),
               R"(<Scenes><Scene id="als_scene_0" name="Intro"><Lanes/></Scene><Scene id="als_scene_1" name=""><Lanes/></Scene></Scenes>)");
    EXPECT_EQ (sceneXml (R"(<Scenes><Scene><Name Value="Drop"/><Color Value="2"/></Scene><Scene/></Scenes>)"),
               R"(<Scenes><Scene id="als_scene_0" name="Drop" color="#cc9927"><Lanes/></Scene><Scene id="als_scene_1"><Lanes/></Scene></Scenes>)");
    EXPECT_EQ (sceneXml ("<Scenes/>"), "");
}

TEST (LiveScenes, BothLayoutsAtOnceAreRefused)
{
    // Scenes holds a Scene this time, so both layouts claim the scene list and the whole
    // conversion is refused.
    const auto conversion = convertAbletonStructure (liveSet (R"(<SceneNames><Scene Value="a"/></SceneNames><Scenes><Scene/></Scenes>)"));
    EXPECT_EQ (conversion.error, "both scene paths are present");
    EXPECT_FALSE (conversion.project);
    EXPECT_TRUE (conversion.findings.empty());
}
} // namespace
} // namespace tonvik::test
