/*
 * Feeds small zip archives built in memory to the reader that turns a DAWproject archive into one
 * XML tree for the project and an optional one for the metadata. The tests separate three
 * outcomes: both trees present, a finding that leaves the project usable, and an error text that
 * leaves no project. Fixtures go through readArchive, except for input that is not a zip at all.
 */
#include "Core/DawTree/DawProjectArchive.h"
#include "Core/Bytes/ZipReader.h"

#include "Core/ArchiveFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

const std::string projectText = R"(<Project version="1.0"><Application name="Test" version="1"/></Project>)";
const std::string metadataText = "<MetaData><Title>Song</Title></MetaData>";

tonvik::DawProjectArchive readArchive (const ZipFixture& fixture)
{
    // The zip bytes live only until this function returns, so the tests look at a result whose
    // source buffer is already gone. The trees and texts in it must own their data.
    const auto bytes = buildZip (fixture);
    return tonvik::readDawProjectArchive (bytes.data(), bytes.size());
}

TEST (DawProjectArchive, ProjectAndMetadataTrees)
{
    const auto archive = readArchive ({ { { "metadata.xml", bytesOf (metadataText) }, { "project.xml", bytesOf (projectText) } } });
    ASSERT_EQ (archive.error, "");
    ASSERT_TRUE (archive.project);
    EXPECT_EQ (archive.project->name, "Project");
    ASSERT_TRUE (archive.metadata);
    EXPECT_EQ (archive.metadata->children.at (0).text, "Song");
    EXPECT_TRUE (archive.findings.empty());

    // An archive without metadata.xml is complete: no error, just no metadata tree.
    const auto bare = readArchive ({ { { "project.xml", bytesOf (projectText), 0 } } });
    ASSERT_EQ (bare.error, "");
    EXPECT_FALSE (bare.metadata);
}

TEST (DawProjectArchive, MetadataThatIsNotXmlBecomesAFinding)
{
    // Unparsable metadata costs only the metadata. The damaged metadata.xml in the next test,
    // which cannot even be unpacked, fails the whole read.
    const auto archive = readArchive ({ { { "project.xml", bytesOf (projectText) }, { "metadata.xml", bytesOf ("<MetaData>") } } });
    ASSERT_EQ (archive.error, "");
    EXPECT_TRUE (archive.project);
    EXPECT_FALSE (archive.metadata);
    ASSERT_EQ (archive.findings.size(), 1u);
    EXPECT_EQ (archive.findings[0].code, "liedangaben_nicht_lesbar");
    EXPECT_FALSE (archive.findings[0].detail.empty()) << "the XML reader's first problem";
    EXPECT_FALSE (archive.findings[0].count);
}

TEST (DawProjectArchive, EachFailureHasItsText)
{
    const ZipFixtureEntry project { "project.xml", bytesOf (projectText) };
    const ZipFixtureEntry badCrc { "project.xml", bytesOf (projectText), 8, {}, {}, 1234 };
    struct Case
    {
        const char* what;
        ZipFixture fixture;
        std::string errorStart;
    };
    // The entry name is matched with its case, so Project.xml does not count. Texts ending in a
    // colon are followed by the underlying cause, which is why only their start is compared.
    const Case cases[] = {
        { "only a Project.xml", { { { "Project.xml", bytesOf (projectText) } } }, "Archiv enthaelt project.xml nicht" },
        { "project.xml damaged", { { badCrc } }, "project.xml nicht lesbar: " },
        { "project.xml not XML", { { { "project.xml", bytesOf ("<Project>") } } }, "project.xml ist kein lesbares XML: " },
        { "empty project.xml", { { { "project.xml", {} } } }, "project.xml ist kein lesbares XML: " },
        { "metadata.xml damaged", { { project, { "metadata.xml", bytesOf (metadataText), 8, {}, {}, 99 } } }, "metadata.xml nicht lesbar: " },
    };
    for (const auto& c : cases)
    {
        const auto archive = readArchive (c.fixture);
        EXPECT_TRUE (archive.error.starts_with (c.errorStart)) << c.what << ": " << archive.error;
        EXPECT_FALSE (archive.project) << c.what;
    }

    const std::string notZip = "this is no zip archive";
    const auto archive = tonvik::readDawProjectArchive (reinterpret_cast<const std::uint8_t*> (notZip.data()), notZip.size());
    // Asking the zip reader directly gives the expected text, so its wording can change without
    // touching this test.
    const auto directory = tonvik::readZipDirectory (notZip.data(), notZip.size());
    EXPECT_EQ (archive.error, directory.error) << "the zip reader's reason, unchanged";
    EXPECT_FALSE (archive.error.empty());
}
} // namespace
