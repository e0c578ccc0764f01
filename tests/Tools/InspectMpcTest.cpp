/*
 * Builds sample projects in two storage forms, a zip archive and a gzip-packed file with a text
 * header before its JSON, and checks the summary the inspection tool prints for them. The fixture
 * builders supply valid content, which the tests then arrange, extend or break. Both readable
 * projects carry something worth reporting, so the findings are checked down to detail and count.
 * The broken ones must still yield parsable JSON that holds one common error text.
 */
#include "Core/Formats/Mpc/Mpc3Writer.h"
#include "Core/Formats/Mpc/MpcWriter.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

// When jsonString gives no string, a placeholder is returned, so a comparison fails with a
// readable value instead of reading through a null pointer.
std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

TEST (InspectMpc, AnArchiveWithItsFindingsAndTheirDetails)
{
    const auto folder = freshFolder ("mpc inspect");
    const auto p = mpc::Project::song();
    // The entry names use backslashes as separators, so the reader has to find the project's data
    // folder in that spelling too. Loop.wav is empty: its presence alone is enough for the finding
    // below.
    std::vector<ZipFixtureEntry> entries { { "Song.xpj", p.xpj() }, { "Song_[ProjectData]\\All Sequences & Songs.xal", p.xal() },
                                           { "Song_[ProjectData]\\Loop.wav", {} } };
    // The song's remaining data files go into the same folder as the sequence list.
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
    // The WAV file in the archive is not counted as a sample; it is reported as a finding with
    // count 1 instead.
    EXPECT_EQ (tonvik::jsonInteger (line.member ("samples")), 0);
    const auto& findings = line.member ("findings")->items;
    ASSERT_FALSE (findings.empty()) << output;
    EXPECT_EQ (text (findings[0].member ("code")), "mpc_archiv_samples");
    EXPECT_EQ (text (findings[0].member ("detail")), "WAV-Dateien im Archiv");
    EXPECT_EQ (tonvik::jsonInteger (findings[0].member ("count")), 1);
}

TEST (InspectMpc, AnMpc3ProjectWithScenesOfSequencesAndMatrixRows)
{
    namespace m = mpc3;
    const auto folder = freshFolder ("mpc3 inspect");
    // The extra fields give a matrix clip its own start, end and loop state, which the clips
    // inside the sequences below are built without.
    const auto row = [] (const std::string& key) { return m::clip (key, { m::note (0) }, R"("startPulses":0,"endPulses":960,"loop":false)"); };
    // The matrix holds its rows in two shapes: first an object with a name, a tempo and clips,
    // then a bare array of clips. Two of the four sequences have no number, and the numbered ones
    // stand out of order, 3 before 1.
    writeBytes (folder / "Song.xpj",
                m::file (R"("version":12,"masterTempoEnabled":false,"sequences":)"
                         + m::array ({ m::sequence (3, "C", { m::clip ("Drums", { m::note (0) }) }), m::sequence (1, "A", { m::clip ("Drums", { m::note (0) }) }),
                                       m::sequence (std::nullopt, "X", { m::clip ("Drums", { m::note (0) }) }),
                                       m::sequence (std::nullopt, "Y", { m::clip ("Drums", { m::note (0) }) }) })
                         + R"(,"sharedClipMatrixData":[{"name":"A","optionalTempo":100,"clips":[)" + row ("Drums") + "]},[" + row ("Drums")
                         + R"(]],"tracks":[{"name":"Drums"}],"samples":[])"));

    const auto [output, exitCode] = inspect ({ (folder / "Song.xpj").string() });
    ASSERT_EQ (exitCode, 0) << output;
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << output;
    const auto& line = *read.value;
    EXPECT_EQ (text (line.member ("format")), "mpc");
    EXPECT_EQ (text (line.member ("application")), "MPC 3.3.0.0");
    // Four sequences and two matrix rows make 6 scenes.
    EXPECT_EQ (tonvik::jsonInteger (line.member ("scenes")), 6);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 1);
    const auto& findings = line.member ("findings")->items;
    ASSERT_EQ (findings.size(), 1u) << output;
    EXPECT_EQ (text (findings[0].member ("code")), "mpc_tempo_je_sequenz");
    // The 100 comes from the optionalTempo of row A. The detail names two values while the count
    // is 4, so the count is not the number of tempos listed.
    EXPECT_EQ (text (findings[0].member ("detail")), "100 BPM, ? BPM");
    EXPECT_EQ (tonvik::jsonInteger (findings[0].member ("count")), 4);
}

TEST (InspectMpc, DamagedMpc3Projects)
{
    const auto folder = freshFolder ("mpc3 inspect damaged");
    const auto gzipOf = [] (const std::string& content) { return buildGzip ({ .content = bytesOf (content) }); };
    // The name serves both as the file name and as the label of a failed check.
    const struct
    {
        const char* name;
        // The bytes break at successive stages: a gzip stream cut off after its first bytes, a
        // header that stops after four lines with no body, a header with CRLF line ends, JSON that
        // is never closed, and valid JSON whose root is an array instead of an object.
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "NoGzip.xpj", { 0x1F, 0x8B, 0x00 } },
        { "FourLines.xpj", gzipOf ("ACVS\n3\nSerialisableProjectData\njson\n") },
        { "Returns.xpj", gzipOf ("ACVS\r\n3\r\nSerialisableProjectData\r\njson\r\nLinux\r\n{}") },
        { "Broken.xpj", gzipOf (mpc3::header + "{") },
        { "Array.xpj", gzipOf (mpc3::header + "[]") },
    };
    for (const auto& c : cases)
    {
        writeBytes (folder / c.name, c.bytes);
        const auto [output, exitCode] = inspect ({ (folder / c.name).string() });
        const auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << c.name << ": " << output;
        EXPECT_EQ (text (read.value->member ("errorCode")), "MPC file not readable: the MPC 3 project is damaged or saved in a form Tonvik does not know")
            << c.name;
    }
}
} // namespace
