#include "Core/Formats/Mixcraft/MixcraftConversion.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "MixcraftWriter.h"

#include <gtest/gtest.h>

namespace
{
namespace w = tonvik::test::mixcraft;
using tonvik::XmlNode;

// A read error fails the test but does not stop it. If there is no document, an empty one is
// converted, so the empty optional is not dereferenced and the later checks still report.
tonvik::MixcraftConversion convert (const std::vector<w::Bytes>& blocks)
{
    const auto bytes = w::file (blocks);
    const auto read = tonvik::readMixcraft (bytes.data(), bytes.size());
    EXPECT_EQ (read.error, "");
    return tonvik::convertMixcraft (read.document ? *read.document : tonvik::MixcraftDocument {});
}

// A missing child comes back as one shared empty node, so here it looks the same as a child
// without content. Tests that must tell the two apart call firstChild and compare with nullptr.
// The result refers to the tree, so the conversion has to outlive it.
const XmlNode& child (const XmlNode& node, const std::string& name)
{
    static const XmlNode none;
    const auto* found = tonvik::firstChild (node, name);
    return found != nullptr ? *found : none;
}

// The text "(none)" keeps a missing attribute apart from one that is present but empty, such as
// the version of Application in the first test.
std::string attribute (const XmlNode& node, const std::string& name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

// Turns each finding into "code=count", with -1 where there is no count. It expects an empty
// detail, so findings that carry a name have to be compared directly.
std::vector<std::string> codes (const tonvik::MixcraftConversion& conversion)
{
    std::vector<std::string> out;
    for (const auto& finding : conversion.findings)
    {
        EXPECT_EQ (finding.detail, "") << finding.code;
        out.push_back (finding.code + "=" + std::to_string (finding.count.value_or (-1)));
    }
    return out;
}

TEST (MixcraftConversion, WithoutMarkerListThereIsNoTempoAndOneFinding)
{
    const auto conversion = convert ({ w::version (2.0) });
    const auto& project = *conversion.project;
    EXPECT_EQ (attribute (project, "version"), "1.0");
    EXPECT_EQ (attribute (child (project, "Application"), "name"), "Mixcraft");
    EXPECT_EQ (attribute (child (project, "Application"), "version"), "");
    EXPECT_TRUE (child (project, "Transport").children.empty());
    EXPECT_TRUE (child (project, "Structure").children.empty());
    EXPECT_EQ (tonvik::firstChild (project, "Arrangement"), nullptr);
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "mixcraft_markerliste_unbekannt=1" }));

    // Two marker lists are treated like none: no tempo is taken from either, and the finding
    // counts 1, not 2.
    const auto twoLists = convert ({ w::version (2.0), w::markers ({ {} }), w::markers ({ {} }) });
    EXPECT_TRUE (child (*twoLists.project, "Transport").children.empty());
    EXPECT_EQ (codes (twoLists), (std::vector<std::string> { "mixcraft_markerliste_unbekannt=1" }));
}

TEST (MixcraftConversion, TempoTimeSignatureAndMarkersComeFromTheRecords)
{
    // Positions are divided by 500 to give the time, whatever the tempo: 1000 becomes 2 and 1500
    // becomes 3. The opening record gives tempo and meter but no marker, so three records leave
    // two markers.
    const auto conversion = convert ({ w::version (2.0), w::markers ({ { 0, 128.12345, 7, 8, true, true, "" },
                                                                       { 1000, 60, 7, 8, true, false, "B" },
                                                                       { 1500, 60, 3, 4, false, true, "\xE9" } }) });
    const auto& project = *conversion.project;
    const auto& transport = child (project, "Transport");
    EXPECT_EQ (attribute (child (transport, "Tempo"), "value"), "128.123");
    EXPECT_EQ (attribute (child (transport, "Tempo"), "unit"), "bpm");
    EXPECT_EQ (attribute (child (transport, "TimeSignature"), "numerator"), "7");
    EXPECT_EQ (attribute (child (transport, "TimeSignature"), "denominator"), "8");
    const auto& arrangement = child (project, "Arrangement");
    const auto& markers = child (arrangement, "Markers");
    ASSERT_EQ (markers.children.size(), 2u);
    EXPECT_EQ (attribute (markers.children[0], "time"), "2");
    EXPECT_EQ (attribute (markers.children[0], "name"), "B");
    EXPECT_EQ (attribute (markers.children[1], "time"), "3");
    // The name is the single byte E9. The marker stays, but without a name attribute, and the
    // finding mixcraft_textkodierung counts it.
    EXPECT_EQ (markers.children[1].findAttribute ("name"), nullptr);
    ASSERT_EQ (arrangement.children.size(), 3u);
    EXPECT_EQ (arrangement.children[1].name, "TempoAutomation");
    EXPECT_EQ (arrangement.children[2].name, "TimeSignatureAutomation");
    // The changes themselves are only marked, so the findings say they were left out.
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "mixcraft_textkodierung=1", "taktart_wechsel_nicht_uebernommen=1",
                                                               "tempowechsel_nicht_uebernommen=1" }));

    // A record that sets the tempo and meter already in force changes nothing that is left out.
    const auto repeated = convert ({ w::version (2.0), w::markers ({ { 0, 120, 4, 4, true, true, "" }, { 1000, 120, 4, 4, true, true, "A" } }) });
    EXPECT_EQ (codes (repeated), (std::vector<std::string> {}));
}

TEST (MixcraftConversion, DamagedMarkersAreCountedNotShown)
{
    const w::Marker zeroed { 0, 0, 0, 0, false, false, "" };
    // Three of these four records give no marker, yet the count is 2: the opening one is still
    // used, as it supplies the tempo of 120. The last record steps back from 1000 to 0.
    const auto conversion = convert ({ w::version (2.0), w::markers ({ { 0, 120, 4, 4, true, true, "Start" }, { 1000, 120, 4, 4, false, false, "A" },
                                                                       zeroed, { 0, 120, 4, 4, false, false, "B" } }) });
    const auto& markers = child (child (*conversion.project, "Arrangement"), "Markers");
    ASSERT_EQ (markers.children.size(), 1u);
    EXPECT_EQ (attribute (markers.children[0], "name"), "A");
    EXPECT_EQ (attribute (child (child (*conversion.project, "Transport"), "Tempo"), "value"), "120");
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "mixcraft_marker_beschaedigt=2" }));
}

TEST (MixcraftConversion, AFirstRecordThatIsNotAtZeroOrNotUsableGivesNoValue)
{
    struct Case
    {
        w::Marker first;
        // Whether Tempo and TimeSignature are expected in Transport.
        bool tempo, signature;

        /** A start without tempo is damage, and says so. */
        bool damaged = false;
    };
    // Tempo and meter are judged apart. A meter of 4/6, 4/0 or 0/4 is dropped while the tempo
    // stays, and a tempo of 0 is dropped while 4/4 stays. A first record at 500, or one with both
    // flags off, gives neither value.
    const Case cases[] = {
        { { 500, 120, 4, 4, true, true, "" }, false, false },
        { { 0, 120, 4, 6, true, true, "" }, true, false },
        { { 0, 120, 4, 0, true, true, "" }, true, false },
        { { 0, 120, 0, 4, true, true, "" }, true, false },
        { { 0, 0, 4, 4, true, true, "" }, false, true, true },
        { { 0, 120, 4, 4, false, false, "" }, false, false },
        { { 0, 120, 12, 16, true, true, "" }, true, true },
    };
    for (const auto& c : cases)
    {
        const auto conversion = convert ({ w::version (2.0), w::markers ({ c.first }) });
        const auto& transport = child (*conversion.project, "Transport");
        EXPECT_EQ (tonvik::firstChild (transport, "Tempo") != nullptr, c.tempo) << c.first.position << " " << c.first.denominator;
        EXPECT_EQ (tonvik::firstChild (transport, "TimeSignature") != nullptr, c.signature) << c.first.denominator;
        // A missing meter accounts for one finding and a damaged start for one more. A tempo that
        // is absent without damage adds none: the record at 500 lacks both values and still yields
        // 1.
        EXPECT_EQ (codes (conversion).size(), (c.signature ? 0u : 1u) + (c.damaged ? 1u : 0u));
    }
}

TEST (MixcraftConversion, TracksGetIdsNamesAndLevelsTheVersionAllows)
{
    // One default marker record is enough to keep the marker list finding away, so the tests that
    // use it see just what the tracks cause.
    const auto head = w::markers ({ {} });
    // Lane info follows Vox but not Keys, so Keys ends up without a Channel. Ids count from 0 in
    // file order.
    const auto tracks = convert ({ w::version (2.0), head, w::track (true, "Vox"), w::laneInfo(), w::track (false, "Keys") });
    const auto& structure = child (*tracks.project, "Structure");
    ASSERT_EQ (structure.children.size(), 2u);
    const auto& vox = structure.children[0];
    EXPECT_EQ (attribute (vox, "id"), "mixcraft_track_0");
    EXPECT_EQ (attribute (vox, "name"), "Vox");
    EXPECT_EQ (attribute (vox, "contentType"), "audio");
    const auto& channel = child (vox, "Channel");
    ASSERT_EQ (channel.children.size(), 2u);
    EXPECT_EQ (channel.children[0].name, "Volume");
    EXPECT_EQ (attribute (channel.children[0], "value"), "1");
    EXPECT_EQ (attribute (channel.children[0], "unit"), "linear");
    EXPECT_EQ (attribute (channel.children[1], "value"), "0.5");
    EXPECT_EQ (attribute (channel.children[1], "unit"), "normalized");
    const auto& keys = structure.children[1];
    EXPECT_EQ (attribute (keys, "id"), "mixcraft_track_1");
    EXPECT_EQ (attribute (keys, "name"), "Keys");
    EXPECT_EQ (attribute (keys, "contentType"), "notes");
    EXPECT_TRUE (keys.children.empty()) << "version 2.0 needs lane info after the header";

    // At version 1.92 with two envelopes after the header, the volume is taken and the pan is left
    // out, although -1 is within the range that version 2.0 accepts.
    const auto older = convert ({ w::version (1.92), head, w::track (true, "Vox", 0.5, -1), w::envelope(), w::envelope() });
    const auto& levels = child (child (*older.project, "Structure").children[0], "Channel").children;
    ASSERT_EQ (levels.size(), 1u);
    EXPECT_EQ (attribute (levels[0], "value"), "0.5");

    const auto many = convert ({ w::version (1.8), head, w::track (true, "Vox"), w::envelope(), w::envelope(), w::envelope() });
    EXPECT_TRUE (child (*many.project, "Structure").children[0].children.empty());
    // With 3.0 stated after 1.92 the track itself is kept, but it gets no levels, and one finding
    // reports the version.
    const auto unknown = convert ({ w::version (1.92), w::version (3.0), head, w::track (true, "Vox"), w::laneInfo() });
    EXPECT_TRUE (child (*unknown.project, "Structure").children[0].children.empty());
    EXPECT_EQ (codes (unknown), (std::vector<std::string> { "mixcraft_fassung_ungeprueft=1" }));
}

TEST (MixcraftConversion, LevelsOutsideTheirRangeAreLeftOut)
{
    const auto head = w::markers ({ {} });
    struct Case
    {
        double volume, pan;
        std::vector<std::string> levels;
    };
    // Volume is accepted above 0 and up to 2 inclusive, pan from -1 to 1 inclusive. Pan is moved
    // to the range 0 to 1 by (pan + 1) / 2, so -1 gives 0 and 1 gives 1. The tiny volume must be
    // written without an exponent. NaN compares false with both bounds, so a check that merely
    // looks for values beyond them would let it through.
    const Case cases[] = {
        { 2.0, 1.0, { "2", "1" } },
        { 0.000001, -1.0, { "0.000001", "0" } },
        { 2.0001, 1.5, {} },
        { 0.0, std::numeric_limits<double>::quiet_NaN(), {} },
    };
    for (const auto& c : cases)
    {
        const auto conversion = convert ({ w::version (2.0), head, w::track (true, "V", c.volume, c.pan), w::laneInfo() });
        std::vector<std::string> values;
        // If there is no Channel, the loop runs over the shared empty node and the list stays
        // empty, which is what the out-of-range cases expect.
        for (const auto& level : child (child (*conversion.project, "Structure").children[0], "Channel").children)
            values.push_back (attribute (level, "value"));
        EXPECT_EQ (values, c.levels) << c.volume;
    }
}

TEST (MixcraftConversion, FindingsComeInCodeOrderWithEmptyDetails)
{
    w::Bytes unnamed (4, 0);
    // The clip stands before the only track and is not attached to that later one. The track block
    // holds four zero bytes and accounts for the text finding.
    const auto conversion = convert ({ w::version (2.0), w::markers ({ {} }), w::audioClip ({}), w::block ("TrkA", unnamed) });
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "mixcraft_clip_ohne_spur=1", "mixcraft_textkodierung=1" }));
}
// A damaged plugin list is counted once for each stretch the walk had to pass; a plugin whose
// settings do not fit their length is named.
TEST (MixcraftConversion, DamagedPluginListsAndPluginsAreNoted)
{
    auto stretch = w::devices ("EfxL", { { "A" }, { "B" } });
    // Bytes 0 to 7 are the head of the list block and 8 to 11 its type, so 12 to 19 are the head
    // of the first device. With its tag and length gone, the walk has to search for the next
    // device.
    std::fill (stretch.begin() + 12, stretch.begin() + 20, 0);
    const auto conversion = convert ({ w::version (2.0), w::markers ({ {} }), stretch, w::devices ("EfxL", { { "Good" }, { "Bad", 1, 5, 1 } }) });
    // Whole findings are compared here because the second one carries the plugin name in its
    // detail, which codes would reject.
    ASSERT_EQ (conversion.findings.size(), 2u);
    EXPECT_EQ (conversion.findings[0], (tonvik::ImportFinding { "mixcraft_geraeteliste_beschaedigt", "", 1 }));
    EXPECT_EQ (conversion.findings[1], (tonvik::ImportFinding { "mixcraft_plugin_daten_beschaedigt", "Bad", 1 }));
}
} // namespace
