/*
 * Checks how fader and pan positions become level texts, and when a strip's levels reach a track.
 * The first test calls the conversions directly. The second changes the sample project one way at
 * a time and reads it back through tracksOf, where any doubt about which strip or record is meant
 * must leave the level unset.
 */
#include "Core/Formats/Sonar/SonarLevels.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Formats/Sonar/SonarWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace w = tonvik::test::sonar;

// Positions outside 0 to 1 and NaN give no text, and neither does 0.4, although it lies inside the
// range. Negative zero must give "0", not "-0".
TEST (SonarLevels, FaderAndPanTexts)
{
    const std::pair<double, std::optional<std::string>> faders[] = {
        { 1.0, "2" },         { 0.7952755905511811, "1" }, { 0.45425, "0.315174" }, { 0.6, "0.516254" },
        { 0.4, std::nullopt }, { 0.0, "0" },                { -0.0, "0" },          { 1.0000001, std::nullopt },
        { -0.1, std::nullopt }, { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
    };
    for (const auto& [position, text] : faders)
        EXPECT_EQ (tonvik::sonarFaderLinear (position), text) << position;
    EXPECT_EQ (tonvik::sonarPanNormalized (0.5), "0.5");
    EXPECT_EQ (tonvik::sonarPanNormalized (-0.0), "0");
    EXPECT_FALSE (tonvik::sonarPanNormalized (-0.1));
    EXPECT_FALSE (tonvik::sonarPanNormalized (1.5));
}

// Goes through bytes and the full reader, so the matching of strips to tracks is tested as a
// whole.
std::vector<tonvik::SonarTrack> tracksOf (const w::Project& project)
{
    const auto bytes = w::write (project);
    auto read = tonvik::readSonar (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    return read.document ? read.document->tracks : std::vector<tonvik::SonarTrack> {};
}

TEST (SonarLevels, OnlyUnambiguousStripsSetLevels)
{
    auto project = w::vocalAndKeys();
    project.version = "24.0";
    EXPECT_FALSE (tracksOf (project)[1].volume) << "version 24 has no levels";

    for (const auto* version : { "22.1", "23", "32.0" })
    {
        project.version = version;
        EXPECT_TRUE (tracksOf (project)[1].volume) << version;
    }

    auto twoStrips = w::vocalAndKeys();
    twoStrips.strips.push_back ({ "Vocal", 8, {}, {}, {} });
    // The second strip gets a volume record of its own, so the shared name is the only thing left
    // in doubt.
    twoStrips.parameters.push_back ({ 8, 46, 0.5 });
    EXPECT_FALSE (tracksOf (twoStrips)[1].volume) << "two strips named like the track";

    // Parameter records name their strip by number, so a record for 7 could belong to "Vocal" or
    // "Keys".
    auto sameNumber = w::vocalAndKeys();
    sameNumber.strips.push_back ({ "Keys", 7, {}, {}, {} });
    EXPECT_FALSE (tracksOf (sameNumber)[1].volume) << "two strips of one number";

    // Doubt is judged per parameter: the second record for 46 removes the volume, while the single
    // pan record still counts.
    auto twice = w::vocalAndKeys();
    twice.parameters.push_back ({ 7, 46, 0.3 });
    const auto tracks = tracksOf (twice);
    EXPECT_FALSE (tracks[1].volume) << "two volume records";
    EXPECT_EQ (tracks[1].pan, 0.5);

    auto twoTracks = w::vocalAndKeys();
    twoTracks.tracks.push_back ({ "Vocal", {} });
    EXPECT_FALSE (tracksOf (twoTracks)[1].volume) << "two tracks named like the strip";
}
} // namespace
