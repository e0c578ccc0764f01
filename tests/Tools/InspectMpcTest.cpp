#include "Core/Formats/Mpc/MpcWriter.h"
#include "Core/JsonReader.h"
#include "Core/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

TEST (InspectMpc, AnArchiveWithItsFindingsAndTheirDetails)
{
    const auto folder = freshFolder ("mpc inspect");
    const auto p = mpc::Project::song();
    std::vector<ZipFixtureEntry> entries { { "Song.xpj", p.xpj() }, { "Song_[ProjectData]\\All Sequences & Songs.xal", p.xal() },
                                           { "Song_[ProjectData]\\Loop.wav", {} } };
    for (const auto& [name, bytes] : p.data)
        entries.push_back ({ "Song_[ProjectData]\\" + name, bytes });
    writeBytes (folder / "Song.xpa", buildZip ({ entries }));

    const auto [output, exitCode] = inspect ({ (folder / "Song.xpa").string() });
    ASSERT_EQ (exitCode, 0) << output;
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << output;
    const auto& line = *read.value;
    EXPECT_EQ (text (line.member ("format")), "mpc");
    EXPECT_EQ (text (line.member ("tempo")), "120");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("scenes")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("samples")), 0);
    const auto& findings = line.member ("findings")->items;
    ASSERT_FALSE (findings.empty()) << output;
    EXPECT_EQ (text (findings[0].member ("code")), "mpc_archiv_samples");
    EXPECT_EQ (text (findings[0].member ("detail")), "WAV-Dateien im Archiv");
    EXPECT_EQ (tonvik::jsonInteger (findings[0].member ("count")), 1);
}
} // namespace
