/*
 * Checks two steps of the Digital Performer import on small hand-made inputs. The audio step takes
 * references with one resolution each, adds Audio elements to the tree in place and appends to the
 * findings list it is given. The reader step is checked on its first byte and its shortest length.
 */
#include "Core/Formats/DigitalPerformer/DpAudio.h"
#include "Core/Formats/DigitalPerformer/DpReader.h"
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;

XmlNode twoClips()
{
    return *readXml (std::string_view (R"(<Project><Arrangement><Lanes><Clips track="t1"><Clip/><Clip/></Clips></Lanes></Arrangement></Project>)")).root;
}

// Descends through Arrangement, Lanes and Clips, so the index counts the Clip elements of the only
// track.
const XmlNode& clipAt (const XmlNode& tree, std::size_t clip)
{
    return tree.children[0].children[0].children[0].children[clip];
}

TEST (DpAudio, ResolvedFilesJoinEveryClipThatPlaysThem)
{
    auto tree = twoClips();
    std::vector<ImportFinding> findings { { "earlier", "", 1 } };
    const std::vector<DpConversion::AudioReference> references {
        { "a.wav", "", "", { { 0, 0 }, { 0, 1 }, { 0, 5 } } },
        { "b.wav", "", "", { { 0, 0 }, { 3, 0 } } },
        { "c.wav", "", "", { { 0, 1 } } },
    };
    const std::vector<DpAudioResolution> resolutions {
        { "/a.wav", AudioHeader { "wav", "pcm", 48000, 2, 48000, 16 } },
        { "", std::nullopt },
        { "/c.wav", AudioHeader { "wav", "pcm", 0, 2, 48000, 16 } },
    };
    // b.wav has no path and names two places, c.wav has zero frames and names one, so 2 + 1 = 3
    // places are reported. The place { 0, 5 } of a.wav has no clip but is not counted, because its
    // file was resolved.
    EXPECT_EQ (applyDpAudio (references, resolutions, tree, findings), "");

    for (std::size_t clip : { 0u, 1u })
    {
        const auto& audio = clipAt (tree, clip).children;
        ASSERT_EQ (audio.size(), 1u) << "a header without frames is no usable file";
        EXPECT_EQ (audio[0].name, "Audio");
        // 48000 frames at 48000 per second last 1.
        EXPECT_EQ (*audio[0].findAttribute ("duration"), "1");
        EXPECT_EQ (*audio[0].findAttribute ("channels"), "2");
        ASSERT_EQ (audio[0].children.size(), 1u);
        EXPECT_EQ (*audio[0].children[0].findAttribute ("path"), "/a.wav");
        EXPECT_EQ (*audio[0].children[0].findAttribute ("external"), "true");
    }
    // Every place of an unresolved reference counts, also one that names no clip.
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "earlier", "", 1 }, { "md_audio_ohne_datei", "3", 3 } }));

    // Three references against one resolution give an error text and no finding.
    findings.clear();
    EXPECT_EQ (applyDpAudio (references, { resolutions[0] }, tree, findings), "Digital Performer audio references and resolutions differ");
    EXPECT_TRUE (findings.empty());
}

TEST (DpReader, FirstByteAndLength)
{
    // Ten bytes are just enough; the same data given as nine is refused.
    const std::vector<std::uint8_t> document { 8, 0, 1, 2, 3, 4, 5, 6, 7, 9 };
    EXPECT_TRUE (looksLikeDigitalPerformer (document.data(), 10));
    EXPECT_FALSE (looksLikeDigitalPerformer (document.data(), 9));
    EXPECT_FALSE (looksLikeDigitalPerformer (nullptr, 10));
    auto other = document;
    other[0] = 9;
    EXPECT_FALSE (looksLikeDigitalPerformer (other.data(), other.size()));
    EXPECT_EQ (readDigitalPerformer (other.data(), other.size()).error, "Not a Digital Performer project");
    EXPECT_TRUE (readDigitalPerformer (document.data(), document.size()).document);
}
} // namespace
