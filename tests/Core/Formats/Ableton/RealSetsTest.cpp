// The real Live sets of the shared fixtures, converted and checked the way a scan reads them.

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "LiveSetFixtures.h"
#include "Support/TestSupport.h"

#include <algorithm>

namespace tonvik::test
{
namespace
{
struct ReadSet
{
    AbletonConversion conversion;
    DawProjectReadResult checked;
};

ReadSet readSet (const std::filesystem::path& file)
{
    const auto bytes = readBytes (file);
    const auto unpacked = unpackGzip (bytes.data(), bytes.size());
    EXPECT_TRUE (unpacked.error.empty()) << unpacked.error;
    const auto read = readXml (unpacked.bytes->data(), unpacked.bytes->size());
    EXPECT_TRUE (read.root);
    ReadSet set;
    set.conversion = convertAbleton (*read.root, file.string());
    EXPECT_EQ (set.conversion.error, "") << file;
    if (set.conversion.project)
        set.checked = readDawProject (*set.conversion.project);
    return set;
}

std::string joinedErrors (const std::vector<std::string>& errors)
{
    std::string out;
    for (const auto& error : errors)
        out += error + "\n";
    return out;
}

tonvik::Project modelOf (const ReadSet& set)
{
    return toProjectModel (*set.checked.project, nullptr, { "/x.als", "ableton", std::string (64, 'a'), 0, 0 });
}

class RealLiveSets : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P (RealLiveSets, ConvertPassTheCheckAndBecomeProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "ableton-als");
    const auto [file, tempo] = GetParam();
    const auto set = readSet (folder / file);
    ASSERT_TRUE (set.checked.project) << joinedErrors (set.checked.errors);
    const auto project = modelOf (set);
    EXPECT_EQ (project.applicationName, "Ableton Live");
    // The tempo that plays from the start is the curve's, not the fixed value beside it; the
    // pathological set steps away from its start event at beat 0.
    EXPECT_EQ (project.tempo, tempo);
    EXPECT_EQ (project.timeSigNum, "4");
    EXPECT_EQ (project.tracks.size(), 2u);
    EXPECT_EQ (project.tracks.back().dawId, "als_main_track");
}

INSTANTIATE_TEST_SUITE_P (Fixtures, RealLiveSets,
                          ::testing::Values (std::pair { "dawtool-example-120.als", "120" }, std::pair { "dawtool-automation.als", "60" },
                                             std::pair { "dawtool-automation-pathological.als", "120.699997" },
                                             std::pair { "dawtool-L12-automation.als", "60" }));

TEST (RealLiveSets, LiveEightNotesAndWhatTheSetCannotSay)
{
    TONVIK_REQUIRE_FIXTURES (folder, "ableton-als");
    const auto set = readSet (folder / "dawtool-live8-patch-markers-auto.als");
    ASSERT_TRUE (set.checked.project) << joinedErrors (set.checked.errors);
    const auto project = modelOf (set);

    std::size_t notes = 0;
    for (const auto& clip : project.clips)
        for (const auto& content : clip.contents)
            notes += content.notes.size();
    EXPECT_EQ (notes, 1975u);
    EXPECT_EQ (project.tracks.size(), 20u);
    EXPECT_EQ (project.markers.size(), 2u);

    // Live 8 notes carry neither probability nor velocity deviation.
    std::vector<std::string> details;
    for (const auto& finding : withCode (set.conversion.findings, "notenattribut_unbekannt"))
        details.push_back (finding.detail);
    EXPECT_EQ (details, (std::vector<std::string> { "Probability fehlt: 1089", "VelocityDeviation fehlt: 1089", "Probability: 886",
                                                    "VelocityDeviation: 886" }));
    // Live 8 keeps the song tempo as the events of the master chain's tempo.
    EXPECT_TRUE (withCode (set.conversion.findings, "tempo_nicht_lesbar").empty());
    EXPECT_EQ (project.tempo, "95.3");
    EXPECT_EQ (project.timeSigNum, "4");
    EXPECT_EQ (project.timeSigDen, "4");
    EXPECT_TRUE (project.tempoAutomated);
    // The course as read: the start value twice (before the song and at beat 0), then the changes.
    std::vector<std::string> changes;
    for (const auto& change : project.tempoChanges)
        if (change.kind == "tempo")
            changes.push_back (change.time.value_or ("-") + " " + change.tempo.value_or ("-") + " " + change.form.value_or ("-"));
    EXPECT_EQ (changes, (std::vector<std::string> { "0 95.3 jump", "0 95.3 ramp", "4 138.3 ramp", "200 160 jump" }));

    // Its fixed mixer values are each parameter's one event, the main track's in its master chain.
    std::size_t withLevels = 0;
    for (const auto& track : project.tracks)
        withLevels += track.volume && track.pan ? 1 : 0;
    EXPECT_EQ (withLevels, project.tracks.size());
    const auto main = std::find_if (project.tracks.begin(), project.tracks.end(), [] (const Track& t) { return t.dawId == "als_main_track"; });
    ASSERT_NE (main, project.tracks.end());
    EXPECT_EQ (main->volume, "1");
    EXPECT_EQ (main->pan, "0.5");
    EXPECT_EQ (project.tracks.front().volume, "0.4120975137");
}
} // namespace
} // namespace tonvik::test
