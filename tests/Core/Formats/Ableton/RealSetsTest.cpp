// The real Live sets of the shared fixtures, converted and checked the way a scan reads them.

#include "Core/DawProjectCheck.h"
#include "Core/GzipReader.h"
#include "Core/ModelConversion.h"
#include "LiveSetFixtures.h"
#include "Support/TestSupport.h"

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

class RealLiveSets : public ::testing::TestWithParam<const char*> {};

TEST_P (RealLiveSets, ConvertPassTheCheckAndBecomeProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "ableton-als");
    const auto set = readSet (folder / GetParam());
    ASSERT_TRUE (set.checked.project) << joinedErrors (set.checked.errors);
    const auto project = toProjectModel (*set.checked.project, nullptr, { "/x.als", "ableton", std::string (64, 'a'), 0, 0 });
    EXPECT_EQ (project.applicationName, "Ableton Live");
    EXPECT_TRUE (project.tempo.has_value());
    EXPECT_FALSE (project.tracks.empty());
}

INSTANTIATE_TEST_SUITE_P (Fixtures, RealLiveSets,
                          ::testing::Values ("dawtool-example-120.als", "dawtool-automation.als",
                                             "dawtool-automation-pathological.als", "dawtool-L12-automation.als",
                                             "dawtool-live8-patch-markers-auto.als"));
} // namespace
} // namespace tonvik::test
