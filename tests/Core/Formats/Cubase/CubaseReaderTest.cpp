#include "Core/Formats/Cubase/CubaseReader.h"

#include "ArchiveWriter.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace
{
using namespace std::string_literals;
using namespace tonvik::test::cubase;
using tonvik::readCubase;

tonvik::CubaseReadResult readBytes (const Bytes& bytes)
{
    return readCubase (bytes.data(), bytes.size());
}

TEST (CubaseReader, NameAndVersionComeFromTheVersionArchive)
{
    for (const int w : { 4, 8 })
    {
        SCOPED_TRACE (w);
        const Bytes arrangement (16, 0);
        const auto first = readBytes (projectFile (w, { { "Version", "PAppVersion", versionArchive (w, "Nuendo", "12.0.70") },
                                                        { "Arrangement1", "PArrangement", arrangement } }));
        ASSERT_TRUE (first.document) << first.error;
        EXPECT_TRUE (first.error.empty());
        EXPECT_EQ (first.document->application, "Nuendo");
        EXPECT_EQ (first.document->version, "12.0.70");
        EXPECT_FALSE (first.document->barOffset);
        EXPECT_TRUE (first.document->tracks.empty());

        // Older files keep the version last.
        const auto last = readBytes (projectFile (w, { { "Arrangement1", "PArrangement", arrangement },
                                                       { "Version", "PAppVersion", versionArchive (w, "Cubase SX", "3.1.1") } }));
        ASSERT_TRUE (last.document) << last.error;
        EXPECT_EQ (last.document->application, "Cubase SX");
        EXPECT_EQ (last.document->version, "3.1.1");
    }

    const auto none = readBytes (projectFile (4, { { "Arrangement1", "PArrangement", {} } }));
    ASSERT_TRUE (none.document);
    EXPECT_FALSE (none.document->application);
}

TEST (CubaseReader, ContainerFailuresComeWithADiagnosisOfTheHead)
{
    const auto good = projectFile (4, { { "Version", "PAppVersion", versionArchive (4, "Cubase", "13.0.10") } });
    auto wrongHead = good;
    wrongHead[8] = 'X';
    auto cut = good;
    cut.resize (cut.size() - 1);
    auto noRoot = good;
    noRoot[12] = 'X';

    const std::vector<std::pair<std::string, Bytes>> cases { { "not a Cubase project container", wrongHead },
                                               { "not a Cubase project container", Bytes (good.begin(), good.begin() + 11) },
                                               { "Container byte 46: chunk is cut off", cut },
                                               { "Container byte 12: ROOT chunk expected", noRoot } };
    for (const auto& [error, bytes] : cases)
    {
        const auto read = readBytes (bytes);
        EXPECT_FALSE (read.document);
        EXPECT_EQ (read.error, error);
        EXPECT_TRUE (read.diagnosis.starts_with ("size " + std::to_string (bytes.size()) + " | head ")) << read.diagnosis;
        EXPECT_EQ (read.diagnosis.find (" | recent"), std::string::npos);
        EXPECT_EQ (read.diagnosis.find (" | last marker"), std::string::npos);
    }
}

TEST (CubaseReader, AnArchiveFailureShowsWhereReadingStopped)
{
    ArchiveWriter a;
    a.open ("PAppVersion");
    a.u32 (100).raw ("Cubase");
    a.close();
    const auto bytes = projectFile (4, { { "Version", "PAppVersion", a.bytes } });
    const auto read = readBytes (bytes);
    EXPECT_FALSE (read.document);
    EXPECT_EQ (read.error, "Archive byte 30: file is cut off");
    EXPECT_NE (read.diagnosis.find (" | recent PAppVersion@26..36"), std::string::npos) << read.diagnosis;
    EXPECT_NE (read.diagnosis.find (" | last marker at file byte 54 | bytes from 22 "), std::string::npos) << read.diagnosis;
}

TEST (CubaseReader, TheRealProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    const std::map<std::string, std::pair<std::string, std::string>> versions {
        { "fgimian-Example Project (Cubase SX3).cpr", { "Cubase SX", "3.1.1" } },
        { "fgimian-Example Project (Cubase 5 64-bit).cpr", { "Cubase", "5.5.3" } },
        { "fgimian-Example Project (Cubase 7 64-bit).cpr", { "Cubase", "7.0.7" } },
        { "fgimian-Example Project (Cubase 9.5).cpr", { "Cubase", "9.5.50" } },
        { "fgimian-Example Project (Cubase 11).cpr", { "Cubase", "11.0.41" } },
        { "fgimian-Example Project (Cubase 14).cpr", { "Cubase", "14.0.30" } },
    };

    int read = 0;
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".cpr")
            continue;
        SCOPED_TRACE (name);
        const auto bytes = tonvik::test::readBytes (file.path());
        const auto result = readCubase (bytes.data(), bytes.size());
        if (name.starts_with ("fgimian-Truncated"))
        {
            EXPECT_FALSE (result.document);
            EXPECT_TRUE (result.error.starts_with ("Container byte ")) << result.error;
            EXPECT_TRUE (result.diagnosis.starts_with ("size " + std::to_string (bytes.size()) + " | head 52494646"));
            EXPECT_EQ (result.diagnosis.find (" | recent"), std::string::npos);
            EXPECT_EQ (result.diagnosis.find (" | last marker"), std::string::npos);
            continue;
        }
        ASSERT_TRUE (result.document) << result.error;
        ASSERT_TRUE (versions.contains (name));
        EXPECT_EQ (result.document->application, versions.at (name).first);
        EXPECT_EQ (result.document->version, versions.at (name).second);
        EXPECT_EQ (result.document->devices.size(), result.document->deviceBlobs.size());
        ++read;
    }
    EXPECT_EQ (read, 6);
}
} // namespace
