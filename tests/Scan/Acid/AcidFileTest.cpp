/*
 * Writes small ACID projects, and mostly their audio too, into fresh folders and reads them back
 * through ProjectScan::readAnyProjectFile. The tests share readAt, which returns the scan result
 * together with the converted tree, so one read can be checked for its error, its project fields
 * and its File elements. What lies beside the project or inside its .acd-zip decides whether the
 * clip's audio is found or listed as missing. The last test covers files that must be refused with
 * an exact message.
 */
#include "Core/Formats/Acid/AcidWriter.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
namespace w = tonvik::test::acid;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::writtenFile;

struct Read
{
    ProjectScan::FileResult result;
    tonvik::XmlNode tree;

    const tonvik::XmlNode* file() const { return tonvik::test::firstNamed (tree, "File"); }

    // A tree without a File element and a File without the attribute both give "(none)", so a test
    // can compare text directly and never follows a null pointer.
    std::string attribute (const char* name) const
    {
        const auto* value = file() != nullptr ? file()->findAttribute (name) : nullptr;
        return value != nullptr ? *value : "(none)";
    }
};

Read readAt (const fs::path& path)
{
    Read read;
    // Both pointers are null, so neither sample folders nor a choice table can supply audio in
    // these tests.
    read.result = ProjectScan::readAnyProjectFile (fileOf (path), nullptr, nullptr, "p1", &read.tree);
    return read;
}

tonvik::test::Bytes beat()
{
    return tonvik::test::pcmWav ({ 1, 2, 44100, 16 }, 88200);
}

TEST (AcidFile, ProjectWithItsAudioBeside)
{
    const auto folder = freshFolder ("acid");
    writtenFile (folder / "Beat.wav", beat());
    writtenFile (folder / "Song.acd", w::drumsAndKeys());
    const auto read = readAt (folder / "Song.acd");
    ASSERT_EQ (read.result.error, "");
    const auto& project = read.result.project;
    EXPECT_EQ (read.attribute ("path"), (folder / "Beat.wav").string());
    EXPECT_EQ (read.attribute ("external"), "true");
    EXPECT_EQ (project.devices.size(), 2u);
    EXPECT_TRUE (project.missingSamples.empty());
    // The findings are one text, so the absence of the prefix "acid_" shows that no finding with
    // such a code was reported.
    EXPECT_EQ (project.importFindings.find ("acid_"), std::string::npos) << project.importFindings;
    ASSERT_EQ (project.sampleAnalyses.size(), 1u);
    EXPECT_TRUE (project.sampleAnalyses[0].second.headerDuration.known) << project.sampleAnalyses[0].second.headerDuration.reason;
}

TEST (AcidFile, ArchiveHoldingTheAudio)
{
    const auto folder = freshFolder ("acidzip");
    // The upper-case .ACD entry must be accepted as the project. Audio from the archive keeps its
    // entry name as path and has no "external" attribute, unlike the full path of a file on disk.
    writtenFile (folder / "Song.acd-zip", tonvik::test::zipOf ({ { "Song.ACD", w::drumsAndKeys() }, { "Beat.wav", beat() } }));
    const auto read = readAt (folder / "Song.acd-zip");
    ASSERT_EQ (read.result.error, "");
    EXPECT_EQ (read.attribute ("path"), "Beat.wav");
    EXPECT_EQ (read.attribute ("external"), "(none)");
    ASSERT_EQ (read.result.project.sampleAnalyses.size(), 1u);
    EXPECT_TRUE (read.result.project.sampleAnalyses[0].second.headerDuration.known);

    // An entry in a folder is not found by the clip's file name: the disk comes next.
    writtenFile (folder / "Other.acd-zip", tonvik::test::zipOf ({ { "Song.acd", w::drumsAndKeys() }, { "loops/Beat.wav", beat() } }));
    const auto other = readAt (folder / "Other.acd-zip");
    ASSERT_EQ (other.result.error, "");
    // Neither lookup can succeed: the entry is named loops/Beat.wav, and the folder on disk holds
    // only the two archives. The clip then gets no File element.
    EXPECT_EQ (other.file(), nullptr);
    ASSERT_EQ (other.result.project.missingSamples.size(), 1u);
}

TEST (AcidFile, UnfoundAudioIsAMissingSample)
{
    const auto folder = freshFolder ("acidmissing");
    writtenFile (folder / "Song.acd", w::drumsAndKeys());
    const auto read = readAt (folder / "Song.acd");
    ASSERT_EQ (read.result.error, "");
    // The detail counts two causes apart, here 1 file not found and 0 unreadable headers. The
    // searched text stops before the object's closing brace, so further fields would not break the
    // check.
    EXPECT_NE (read.result.project.importFindings.find (
                   "{\"code\":\"acid_audio_ohne_tonquelle\",\"detail\":\"Datei nicht gefunden: 1; Kopf nicht lesbar: 0\""),
               std::string::npos)
        << read.result.project.importFindings;
    ASSERT_EQ (read.result.project.missingSamples.size(), 1u);
    EXPECT_EQ (read.result.project.missingSamples[0].expectedPath, (folder / "Beat.wav").string());

    // A reference that is no audio file is not looked for at all.
    writtenFile (folder / "Mid.acd", w::file ({ w::projectChunk (11), w::tempoList (24576, 500000, 4, 4),
                                                w::list (w::kTracks, { w::list (w::kTrack, { w::head64 ("C:\\x\\Keys.mid", "K"),
                                                                                             w::clipList ({ {} }) }) }) }));
    // No Keys.mid exists in the folder, so an empty list shows that the reference was skipped, not
    // that it was found.
    const auto mid = readAt (folder / "Mid.acd");
    ASSERT_EQ (mid.result.error, "");
    EXPECT_TRUE (mid.result.project.missingSamples.empty());
}

TEST (AcidFile, TwoClipsOfOneFileShareItsHeader)
{
    const auto folder = freshFolder ("acidtwice");
    writtenFile (folder / "Beat.wav", beat());
    writtenFile (folder / "Song.acd", w::file ({ w::projectChunk (11), w::tempoList (24576, 500000, 4, 4),
                                                 w::list (w::kTracks, { w::list (w::kTrack, { w::head64 ("C:\\a\\Beat.wav", "A"),
                                                                                              w::list (w::kTrackExtra, { w::clipList ({ {}, { 24576 } }) }) }) }) }));
    const auto read = readAt (folder / "Song.acd");
    ASSERT_EQ (read.result.error, "");
    const auto* lane = tonvik::test::firstNamed (read.tree, "Clips");
    ASSERT_NE (lane, nullptr);
    ASSERT_EQ (lane->children.size(), 2u);
    // Sharing must not cost a clip its audio: both clips carry their own Audio element, while the
    // analysis is kept once per path.
    for (const auto& clip : lane->children)
        EXPECT_NE (tonvik::firstChild (clip, "Audio"), nullptr);
    EXPECT_EQ (read.result.project.sampleAnalyses.size(), 1u);
}

TEST (AcidFile, BadFiles)
{
    const auto folder = freshFolder ("acidbad");
    auto sizeOff = w::drumsAndKeys();
    // The 8 bytes at offset 16 now hold one less than the real length, so a file otherwise intact
    // is refused for its size alone.
    w::put (sizeOff, 16, sizeOff.size() - 1, 8);
    struct Case
    {
        const char* name;
        tonvik::test::Bytes bytes;
        const char* error;
    };
    // The second case shows that an .acd in a subfolder of the archive counts as well, so the
    // reader refuses to choose between the two. The third is an archive with no entries.
    const std::vector<Case> cases {
        { "size.acd", sizeOff, "ACID file not readable: not an ACID project" },
        { "two.acd-zip", tonvik::test::zipOf ({ { "Song.ACD", w::drumsAndKeys() }, { "Loops/Beat.acd", w::drumsAndKeys() } }),
          "ACID file not readable: more than one .acd file in the .acd-zip" },
        { "none.acd-zip", tonvik::test::zipOf ({}), "ACID file not readable: .acd-zip without an .acd file" },
    };
    for (const auto& c : cases)
    {
        writtenFile (folder / c.name, c.bytes);
        EXPECT_EQ (readAt (folder / c.name).result.error, c.error) << c.name;
    }
}
} // namespace
