// Real exports made by other programs must pass the check unchanged and convert whole.

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/DawTree/DawProjectPluginStates.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/Sha256.h"
#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"

#include "DawCheckFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace tonvik
{
namespace
{
// Reads one entry of an archive held in memory and parses it as XML. A failed read or parse marks
// the test as failed but still returns, so callers must test the result before dereferencing it.
std::optional<XmlNode> entryTree (const std::vector<unsigned char>& archive, std::string_view name)
{
    const auto entry = readZipEntry (archive.data(), archive.size(), name);
    EXPECT_TRUE (entry.error.empty()) << name << ": " << entry.error;

    if (! entry.bytes)
        return std::nullopt;

    auto read = readXml (entry.bytes->data(), entry.bytes->size());
    EXPECT_TRUE (read.errors.empty()) << name << ": " << test::joined (read.errors);
    // The root is a member of a local, so a plain return would copy the whole tree; the move hands
    // it over.
    return std::move (read.root);
}

// Walks the raw XML, whereas test::countNamed walks the checked tree. The conversion test uses
// this one, so the model is compared with what the file holds and not with what the check left.
int countNamed (const XmlNode& node, std::string_view name)
{
    int count = node.name == name ? 1 : 0;

    for (const auto& child : node.children)
        count += countNamed (child, name);

    return count;
}

// Adds to the counters without resetting them, so the caller starts both at 0. It descends into
// inner clips: a clip that holds two plain clips adds 3 to clipCount.
void countClips (const std::vector<Clip>& clips, int& clipCount, int& noteCount)
{
    for (const auto& clip : clips)
    {
        ++clipCount;

        for (const auto& content : clip.contents)
            noteCount += (int) content.notes.size();

        countClips (clip.innerClips, clipCount, noteCount);
    }
}

// An archive and the numbers of Track, Clip and Note elements its checked tree must hold, at
// whatever depth they stand.
struct ExportCase
{
    const char* file;
    int tracks;
    int clips;
    int notes;
};
} // namespace

TEST (DawProjectExports, ArchivesPassTheCheck)
{
    TONVIK_REQUIRE_FIXTURES (folder, "dawproject");

    // Counts as the archives' SOURCES.md observes them; clips include those inside scene slots.
    const ExportCase cases[] = {
        { "opendaw-audio-regions.dawproject", 2, 2, 0 },
        { "opendaw-automation.dawproject", 3, 1, 0 },
        { "opendaw-note-regions.dawproject", 5, 3, 25 },
        { "perivar-testfile.dawproject", 6, 5, 40 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto path = folder / c.file;

        if (! std::filesystem::exists (path))
        {
            // A failure with continue leaves the remaining archives to be checked; an ASSERT here
            // would return from the whole test.
            ADD_FAILURE() << "missing fixture " << path;
            continue;
        }

        const auto archive = test::readBytes (path);
        const auto project = entryTree (archive, "project.xml");
        const auto metadata = entryTree (archive, "metadata.xml");
        ASSERT_TRUE (project && metadata);

        const auto result = readDawProject (*project, &*metadata);
        EXPECT_TRUE (result.errors.empty()) << test::joined (result.errors);
        ASSERT_TRUE (result.project.has_value());
        EXPECT_TRUE (result.metadata.has_value());
        EXPECT_TRUE (result.tempoMapComplete);
        // This is the root's own list of findings; the counts below go through the whole tree.
        EXPECT_TRUE (result.project->findings.empty()) << "nothing in a real export should be dropped";

        EXPECT_EQ (test::countNamed (*result.project, "Track"), c.tracks);
        EXPECT_EQ (test::countNamed (*result.project, "Clip"), c.clips);
        EXPECT_EQ (test::countNamed (*result.project, "Note"), c.notes);
    }
}

TEST (DawProjectExports, BareProjectFilePassesTheCheck)
{
    TONVIK_REQUIRE_FIXTURES (folder, "dawproject");
    const auto path = folder / "bitwig-readme-example.project.xml";

    ASSERT_TRUE (std::filesystem::exists (path)) << "missing fixture " << path;

    const auto bytes = test::readBytes (path);
    const auto read = readXml (bytes.data(), bytes.size());
    ASSERT_TRUE (read.root.has_value()) << test::joined (read.errors);

    // Without a metadata argument the result must carry no metadata either, yet the project still
    // has to pass.
    const auto result = readDawProject (*read.root);
    EXPECT_TRUE (result.errors.empty()) << test::joined (result.errors);
    ASSERT_TRUE (result.project.has_value());
    EXPECT_FALSE (result.metadata.has_value());
    EXPECT_NE (test::findFirst (*result.project, "Audio"), nullptr);
}

// Follows each archive from raw XML through the check to the model, then compares the model's
// counts with the raw XML, so an element lost in either step shows as a difference.
TEST (DawProjectExports, ArchivesConvertWhole)
{
    TONVIK_REQUIRE_FIXTURES (folder, "dawproject");

    // The automation export automates a volume and a pan, which the model does not carry.
    const std::pair<const char*, const char*> cases[] = {
        { "opendaw-audio-regions.dawproject", "[]" },
        { "opendaw-automation.dawproject", R"([{"code":"automation_nicht_uebernommen","detail":"Automation Pan"},)"
                                           R"({"code":"automation_nicht_uebernommen","detail":"Automation Volume"}])" },
        { "opendaw-note-regions.dawproject", "[]" },
        { "perivar-testfile.dawproject", "[]" },
    };

    for (const auto& [file, findings] : cases)
    {
        SCOPED_TRACE (file);
        const auto path = folder / file;

        if (! std::filesystem::exists (path))
        {
            ADD_FAILURE() << "missing fixture " << path;
            continue;
        }

        const auto archive = test::readBytes (path);
        const auto xml = entryTree (archive, "project.xml");
        const auto metadataXml = entryTree (archive, "metadata.xml");
        ASSERT_TRUE (xml && metadataXml);

        const auto checked = readDawProject (*xml, &*metadataXml);
        ASSERT_TRUE (checked.project.has_value());

        const SourceFacts source { path.string(), "dawproject", sha256Hex (archive.data(), archive.size()),
                                   0, (std::int64_t) archive.size() };
        const auto project = toProjectModel (*checked.project, checked.metadata ? &*checked.metadata : nullptr, source);

        int clips = 0, notes = 0;
        countClips (project.clips, clips, notes);

        // The model's tracks are one flat list, while countNamed finds Track elements at every
        // depth, so nested tracks have to appear in that list too.
        EXPECT_EQ ((int) project.tracks.size(), countNamed (*xml, "Track"));
        EXPECT_EQ (clips, countNamed (*xml, "Clip"));
        EXPECT_EQ (notes, countNamed (*xml, "Note"));
        // The analyses match the top-level clips in number; inner clips are not part of this
        // count.
        EXPECT_EQ (project.clipAnalyses.size(), project.clips.size());
        // The findings are compared as one text, so their order matters too: Pan comes before
        // Volume.
        EXPECT_EQ (project.importFindings, findings);
        EXPECT_TRUE (project.applicationName.has_value());
        EXPECT_FALSE (project.calcs.empty());

        // Plugin states are read from the archive's bytes, not from the checked tree, and an empty
        // error is all that is asked here.
        const auto states = readDawProjectPluginStates (archive.data(), archive.size());
        EXPECT_EQ (states.error, "");
    }
}
} // namespace tonvik
