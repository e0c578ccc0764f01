#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Maschine/MaschineReader.h"

#include <gtest/gtest.h>

using namespace maschinebytes;

namespace
{
tonvik::MaschineRead readProject (const Project& project)
{
    const auto bytes = file (project);
    return tonvik::readMaschine (bytes.data(), bytes.size());
}
} // namespace

TEST (MaschineReader, ReadsTheSongProject)
{
    const auto read = readProject (songProject());
    ASSERT_TRUE (read.document) << read.error;
    const auto& d = *read.document;
    EXPECT_EQ (d.version, "3.7.0");
    EXPECT_EQ (d.head.archiveVersion, 20);
    EXPECT_EQ (d.head.tempo, 120);
    EXPECT_EQ (d.head.numerator, 4);
    EXPECT_EQ (d.head.denominator, 4);
    ASSERT_EQ (d.patterns.size(), 2u);
    EXPECT_EQ (d.patterns[0].id, 2000);
    EXPECT_EQ (d.patterns[0].name, "P1");
    EXPECT_EQ (d.patterns[0].length, 3840);
    EXPECT_EQ (d.patterns[0].slots[1].sound, 1100);
    EXPECT_EQ (d.patterns[0].slots[1].list, 200);
    EXPECT_FALSE (d.patterns[0].slots[2].list);
    ASSERT_EQ (d.notes.size(), 3u);
    EXPECT_EQ (d.notes.at (100).size(), 3u);
    EXPECT_EQ (d.notes.at (200).size(), 2u);
    EXPECT_EQ (d.notes.at (200)[1].start, 2880);
    EXPECT_EQ (d.notes.at (100)[1].velocity, 127);
    ASSERT_EQ (d.sounds.size(), 2u);
    EXPECT_EQ (d.sounds.at (1000).name, "Kick");
    EXPECT_EQ (d.sounds.at (1100).name, "Snare");
    EXPECT_EQ (d.sounds.at (1000).samples, std::vector<std::string> { "/abs/kick.wav" });
    EXPECT_EQ (d.sounds.at (1100).samples, std::vector<std::string> { "//Samples/Snare.wav" });
    EXPECT_EQ (d.sounds.at (1000).volume, 0.75);
    EXPECT_EQ (d.sounds.at (1000).pan, 0.0);
    ASSERT_EQ (d.groups.size(), 1u);
    EXPECT_EQ (d.groups[0].sounds, (std::vector<std::int64_t> { 1000, 1100 }));
    EXPECT_EQ (d.groups[0].name, "Drums");
    EXPECT_EQ (d.groups[0].volume, 0.75);
    ASSERT_TRUE (d.scenes);
    ASSERT_EQ (d.scenes->size(), 1u);
    EXPECT_EQ ((*d.scenes)[0].id, 3000);
    EXPECT_EQ ((*d.scenes)[0].name, "Verse");
    EXPECT_EQ ((*d.scenes)[0].patterns, std::vector<std::int64_t> { 2000 });
    ASSERT_TRUE (d.sections);
    ASSERT_EQ (d.sections->size(), 1u);
    EXPECT_EQ ((*d.sections)[0].scene, 3000);
    EXPECT_EQ ((*d.sections)[0].length, 9600);
}
