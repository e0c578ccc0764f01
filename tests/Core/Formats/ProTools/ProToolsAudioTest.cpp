#include "Core/Formats/ProTools/ProToolsAudio.h"
#include "Core/Formats/ProTools/ProToolsReader.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;

TEST (ProToolsAudio, ResolvedByTheExactNameOfTheFirstDiskFile)
{
    const std::vector<ProToolsAudioFile> files { { "Kick.wav" }, { std::nullopt }, { "kick.wav" }, { "" } };
    const std::vector<ProToolsDiskFile> disk { { "kick.wav", "/s/Audio Files/kick.wav" }, { "Kick.wav", "/s/Audio Files/Kick.wav" },
                                               { "Kick.wav", "/s/Audio Files/second" } };
    const std::vector<ProToolsAudioReference> references { { 0, 0, 0 }, { 0, 1, 1 }, { 0, 2, 2 }, { 0, 3, 3 }, { 0, 4, 9 } };
    const auto resolutions = resolveProToolsAudio (references, files, disk);
    ASSERT_EQ (resolutions.size(), references.size());
    EXPECT_EQ (resolutions[0].path, "/s/Audio Files/Kick.wav") << "case counts; the first of equal names";
    EXPECT_EQ (resolutions[1].path, "") << "a file without a name";
    EXPECT_EQ (resolutions[2].path, "/s/Audio Files/kick.wav");
    EXPECT_EQ (resolutions[3].path, "") << "an empty name is no disk file's";
    EXPECT_EQ (resolutions[4].path, "") << "an index past the list";
    for (const auto& resolution : resolutions)
        EXPECT_FALSE (resolution.header);
}

TEST (ProToolsAudio, ReaderRefusesOnlyAnEmptySession)
{
    const std::uint8_t byte = 0;
    EXPECT_EQ (readProTools (&byte, 0).error, "Pro Tools reader: empty session file");
    EXPECT_EQ (readProTools (nullptr, 0).error, "Pro Tools reader: empty session file");
    const auto read = readProTools (&byte, 1);
    ASSERT_TRUE (read.document);
    EXPECT_FALSE (read.document->contentDecoded);
}
} // namespace
