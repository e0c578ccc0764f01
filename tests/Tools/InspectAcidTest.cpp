/*
 * Runs the inspect tool on a small ACID project and checks its JSON line and exit code. The intact
 * fixture must give the expected counts and no findings, and the same bytes with one more at the
 * end must be refused.
 */
#include "Core/AudioFixtures.h"
#include "Core/Formats/Acid/AcidWriter.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

// When jsonString finds no string, a marker text comes back, so a comparison fails with a readable
// message. Tempo therefore passes only as the JSON string "120", while the counts are read as
// integers.
std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

TEST (InspectAcid, DrumsAndKeysWithTheirLoop)
{
    const auto folder = freshFolder ("acid");
    writeBytes (folder / "Beat.wav", pcmWav ({ 1, 2, 44100, 16 }, 88200));
    writeBytes (folder / "Song.acd", acid::drumsAndKeys());
    const auto file = (folder / "Song.acd").string();

    const auto [output, exitCode] = inspect ({ file });
    ASSERT_EQ (exitCode, 0) << output;
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << output;
    const auto& line = *read.value;
    EXPECT_EQ (text (line.member ("format")), "acid");
    EXPECT_EQ (text (line.member ("tempo")), "120");
    EXPECT_EQ (text (line.member ("timeSignature")), "4/4");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("audioClips")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("notes")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("samples")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("devices")), 2);
    EXPECT_TRUE (line.member ("findings")->items.empty()) << output;
}

TEST (InspectAcid, AFileThatIsNoProjectFails)
{
    const auto folder = freshFolder ("acidbad");
    auto bytes = acid::drumsAndKeys();
    // This surplus byte is the whole difference from the project the test above reads, so the
    // refusal can be put down to it alone.
    bytes.push_back (0);
    writeBytes (folder / "Song.acd", bytes);
    const auto [output, exitCode] = inspect ({ (folder / "Song.acd").string() });
    EXPECT_EQ (exitCode, 1);
    EXPECT_NE (output.find ("ACID file not readable: not an ACID project"), std::string::npos) << output;
}
} // namespace
