/*
 * Marker times in an XMP packet are counts in the frame rate of the track they belong to, and
 * readAuditionMarkers turns them into seconds. Whatever it cannot place is counted, either as a
 * range or as a marker of unknown unit, and a packet that does not parse yields neither markers
 * nor counts.
 */
#include "Core/Formats/Audition/AuditionMarkers.h"
#include "Core/Formats/Audition/SessionFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::sesx;
using Markers = std::vector<tonvik::AuditionMarker>;

// 88200 at f44100 gives 2.0 seconds. A start of 0 is valid, and so is an empty name.
TEST (AuditionMarkers, PointMarkersInSecondsOfTheirTrackRate)
{
    const auto read = tonvik::readAuditionMarkers (
        xmpPacket (xmpTrack ("f44100", { marker ("88200", "Chorus"), marker ("0", ""),
                                         marker ("100", "Range") + "<xmpDM:duration>0</xmpDM:duration>",
                                         marker ("-1", "Before"), marker ("soon", "Word"), "<xmpDM:name>No time</xmpDM:name>", "" })
                   + xmpTrack ("48000", { marker ("1", "A"), marker ("2", "B") }) + xmpTrack ("f0", { marker ("1", "C") })
                   + "<rdf:li/><rdf:li><xmpDM:trackName>No markers</xmpDM:trackName></rdf:li>"));
    EXPECT_TRUE (read.read);
    EXPECT_EQ (read.markers, (Markers { { 2.0, "Chorus" }, { 0.0, "" } }));
    EXPECT_EQ (read.ranges, 1) << "a duration, even of 0, makes a range";
    // Four come from the first track: "-1", "soon", the one without a time and the empty one. Two
    // more come from the track whose rate has no f, and one from the track with rate f0. List
    // items without markers add nothing.
    EXPECT_EQ (read.unknownUnits, 7) << "negative, wordy and missing start times, an empty marker and the tracks without a usable rate";
}

// The whole packet is read once first, so the failures below come from the damage and not from the
// fixture.
TEST (AuditionMarkers, ThePacketParsesOnlyWhole)
{
    const auto packet = xmpPacket (xmpTrack ("f48000", { marker ("48000", "One") }));
    EXPECT_EQ (tonvik::readAuditionMarkers (packet).markers, (Markers { { 1.0, "One" } }));

    const struct
    {
        const char* what;
        std::string text;
    } unreadable[] = {
        { "empty", "" },
        { "broken tag", packet.substr (0, packet.size() - 40) },
        { "no packet end", "<?xpacket begin=\"\"<x:xmpmeta/>" },
    };
    for (const auto& c : unreadable)
    {
        const auto read = tonvik::readAuditionMarkers (c.text);
        EXPECT_FALSE (read.read) << c.what;
        EXPECT_TRUE (read.markers.empty()) << c.what;
        // Both counts start at zero and are not negative, so a sum of 0 shows that each is 0.
        EXPECT_EQ (read.ranges + read.unknownUnits, 0) << c.what;
    }
}

// Colons in attribute values, comments, CDATA and text must survive, or "Bridge 1:2" would come
// out changed. Low rates keep the sums simple: 3 at f1 is 3.0 seconds and 1 at f2 is 0.5. The
// second Tracks element lies one level deeper and is found all the same.
TEST (AuditionMarkers, OnlyNamesLoseTheirColons)
{
    const auto packet = "<x:xmpmeta x:note='at 00:00:01' xmlns:x=\"a:b\"><!-- a:b --><xmpDM:Tracks><rdf:Bag>"
                      + xmpTrack ("f1", { marker ("3", "Bridge 1:2") + "<x:extra><![CDATA[c:d]]></x:extra>" })
                      + "</rdf:Bag></xmpDM:Tracks><deep><xmpDM:Tracks><rdf:Bag>" + xmpTrack ("f2", { marker ("1", "Nested") })
                      + "</rdf:Bag></xmpDM:Tracks></deep></x:xmpmeta>";
    const auto read = tonvik::readAuditionMarkers (packet);
    EXPECT_TRUE (read.read);
    EXPECT_EQ (read.markers, (Markers { { 3.0, "Bridge 1:2" }, { 0.5, "Nested" } }));
}

TEST (AuditionMarkers, MarkersWrittenAsAttributesAreNotRead)
{
    // Only the element form of a marker is read; an attribute form counts as a marker of unknown unit.
    const auto packet = xmpPacket ("<rdf:li><xmpDM:frameRate>f48000</xmpDM:frameRate><xmpDM:markers><rdf:Seq>"
                                   "<rdf:li xmpDM:startTime=\"48000\" xmpDM:name=\"A\"/></rdf:Seq></xmpDM:markers></rdf:li>");
    const auto read = tonvik::readAuditionMarkers (packet);
    EXPECT_TRUE (read.markers.empty());
    EXPECT_EQ (read.unknownUnits, 1);
}
} // namespace
