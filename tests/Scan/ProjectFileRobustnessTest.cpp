// Damaged project files through the whole read, the way a scan meets them: every outcome must be
// a result (a project or one error text), never a crash or a hang.
#include "Scan/Road/ProjectFile.h"

#include "Scan/Samples/SampleChoiceTable.h"

#include "Core/ArchiveFixtures.h"
#include "Core/AudioFixtures.h"
#include "Core/Formats/FlStudio/FlpBytes.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace
{
using namespace tonvik::test;

// One track holds three clips: notes, an audio file packed in the archive, and an external audio
// file at a path that isn't in the archive, so the damage can hit each kind of clip.
const std::string project = R"(<Project version="1.0"><Application name="Test" version="1"/>)"
                            R"(<Transport><Tempo id="tempo" unit="bpm" value="120"/></Transport>)"
                            R"(<Structure><Track id="t1" name="One"/></Structure>)"
                            R"(<Arrangement><Lanes timeUnit="beats"><Lanes track="t1"><Clips>)"
                            R"(<Clip time="0" duration="4"><Notes><Note time="0" duration="1" key="60" vel="0.5"/></Notes></Clip>)"
                            R"(<Clip time="4" duration="4"><Audio duration="1" channels="1" sampleRate="8000">)"
                            R"(<File path="audio/a.wav"/></Audio></Clip>)"
                            R"(<Clip time="8" duration="4"><Audio duration="1" channels="1" sampleRate="8000">)"
                            R"(<File path="/nowhere/b.wav" external="true"/></Audio></Clip>)"
                            R"(</Clips></Lanes></Lanes></Arrangement></Project>)";

// The same method number goes to all three entries. In ZIP, 0 means stored and 8 means deflated.
Bytes goodArchive (std::uint16_t method)
{
    return buildZip ({ { { "project.xml", bytesOf (project), method },
                         { "metadata.xml", bytesOf ("<MetaData><Title>T</Title></MetaData>"), method },
                         { "audio/a.wav", pcmWav ({ 1, 1, 8000, 16 }, 800), method } } });
}

// The bytes come in by value, so the caller's good copy stays whole for the next round. The
// generator comes in by reference and moves on, so repeating a late round means replaying the
// earlier ones from the same seed.
Bytes mutated (Bytes bytes, std::mt19937& random)
{
    // Gives 1 to 8 edits: a remainder of 0 gives one, 7 gives eight.
    const auto edits = 1 + random() % 8;
    // A cut at position 0 leaves nothing, and the remainder by size below would then divide by
    // zero, so an empty buffer ends the loop early.
    for (std::uint32_t i = 0; i < edits && ! bytes.empty(); ++i)
    {
        const auto at = random() % bytes.size();
        switch (random() % 4)
        {
            // Flipping one bit always changes the byte, while the overwrite in the next case can
            // happen to write the old value.
            case 0: bytes[at] ^= static_cast<std::uint8_t> (1u << (random() % 8)); break;
            case 1: bytes[at] = static_cast<std::uint8_t> (random()); break;
            // The position is below the size, so this always shortens the data. With 10 bytes and
            // position 4, the first 4 stay.
            case 2: bytes.resize (at); break;
            default: bytes.insert (bytes.begin() + static_cast<std::ptrdiff_t> (at), static_cast<std::uint8_t> (random())); break;
        }
    }
    return bytes;
}

// Accepts either outcome but holds each to its own rules, so callers need not know which damage
// was fatal. The text in what names the round in a failure message.
void expectAResult (const ProjectScan::FileResult& result, const std::string& what, const char* format = "dawproject")
{
    if (result.error.empty())
    {
        EXPECT_EQ (result.project.sourceFormat, format) << what;
        // Only the length of the checksum is checked here, not its value.
        EXPECT_EQ (result.project.sourceChecksum.size(), 64u) << what;
    }
    else
    {
        // A failed read must hand back a default project, so nothing half read can travel along
        // with an error.
        EXPECT_EQ (result.project, tonvik::Project()) << what << ": " << result.error;
        EXPECT_EQ (result.error.find ('\n'), std::string::npos) << what << ": one line";
    }
}

// Runs 400 rounds for each of four seeds, 1600 reads in all, each starting from an undamaged
// archive.
TEST (ProjectFileRobustness, MutatedArchivesGiveAResult)
{
    const SampleChoiceTable noChoices;
    const auto folder = freshFolder ("mutated");
    const auto file = folder / "Damaged.dawproject";
    int read = 0;
    for (const std::uint32_t seed : { 1u, 2u, 3u, 4u })
    {
        std::mt19937 random (seed);
        // Seeds 1 and 3 use stored entries, 2 and 4 deflated ones. In stored entries a flipped bit
        // lands directly in the XML or audio; in deflated ones it hits the compressed stream.
        const auto good = goodArchive (seed % 2 == 0 ? 8 : 0);
        for (int round = 0; round < 400; ++round)
        {
            writeBytes (file, mutated (good, random));
            const auto result = ProjectScan::readAnyProjectFile (juce::File (file.string()), nullptr, &noChoices, "uid");
            expectAResult (result, "seed " + std::to_string (seed) + " round " + std::to_string (round));
            read += result.error.empty() ? 1 : 0;
        }
    }
    // Single flipped bytes in stored entries often leave a readable project: both paths ran.
    EXPECT_GT (read, 0);
}

/** An FL Studio song with something of every part: channels, a pattern with notes and curves, the
    playlist, an audio clip whose file is there, a marker, the mixer and a plugin. */
Bytes goodFlStudioSong()
{
    auto item = flItem (0, 20480, 1, 960, false, 0.0f, 1000.0f);
    // Braces make this one byte with the value 1. Parentheses would take the 1 as a length and
    // give a single zero byte.
    Bytes routing { 1 };
    return Flp (96)
        .version ("20.8.4.2576")
        .event (156, 120000)
        .event (64, 0)
        .event (21, 2)
        .utf16 (201, "MIDI Out")
        .utf16 (203, "Lead")
        .event (104, 1)
        .event (64, 1)
        .event (21, 4)
        .utf16 (196, "audio/a.wav")
        .event (65, 1)
        .utf16 (193, "Verse")
        .data (224, flNote (0, 0, 96, 60, 100) + flNote (96, 0, 96, 64, 90))
        .data (223, flPoint (0, 1, 128, 0, 64) + flPoint (48, 4, 0, 0, 100))
        .data (233, flItem (0, 20480, 20481, 384) + item)
        .event (148, 96)
        .utf16 (205, "Drop")
        .utf16 (204, "Drums")
        .data (236, {})
        .data (235, {})
        .data (236, {})
        .data (235, routing)
        .bytes();
}

// One generator runs through all 1500 rounds, so a round's damage depends on every round before
// it.
TEST (ProjectFileRobustness, MutatedFlStudioSongsGiveAResult)
{
    const SampleChoiceTable noChoices;
    const auto folder = freshFolder ("mutated fl");
    // Written once and left undamaged beside the song, at the relative path the song names, so
    // only the song file varies between rounds.
    writeBytes (folder / "audio" / "a.wav", pcmWav ({ 1, 1, 8000, 16 }, 800));
    const auto file = folder / "Damaged.flp";
    const auto good = goodFlStudioSong();
    int read = 0;
    std::mt19937 random (7);
    for (int round = 0; round < 1500; ++round)
    {
        writeBytes (file, mutated (good, random));
        const auto result = ProjectScan::readAnyProjectFile (juce::File (file.string()), nullptr, &noChoices, "uid");
        expectAResult (result, "round " + std::to_string (round), "flstudio");
        read += result.error.empty() ? 1 : 0;
    }
    // If every damaged song were refused, the success branch of expectAResult would never have run
    // and the test would prove half as much.
    EXPECT_GT (read, 0);
}

// Unlike the tests above, there is no valid project to start from, so each round must end in an
// error.
TEST (ProjectFileRobustness, RandomBytesUnderEveryExtension)
{
    // Besides project extensions, the list has an unknown one, an empty one and one in capitals.
    const std::array extensions { "dawproject", "als", "sng", "all", "logicx", "luna", "rpp", "song", "flp", "xyz", "", "DAWPROJECT" };
    const SampleChoiceTable noChoices;
    const auto folder = freshFolder ("random");
    std::mt19937 random (20240611);
    for (int round = 0; round < 400; ++round)
    {
        // Parentheses give a length, here 0 to 2047, so an empty file is possible too. The
        // four-byte marks below are therefore written only when they fit.
        Bytes bytes (random() % 2048);
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t> (random());
        // Some rounds start like an archive or a GoatTracker song, so the content tests see both answers.
        if (round % 3 == 0 && bytes.size() >= 4)
            bytes[0] = 'P', bytes[1] = 'K', bytes[2] = 3, bytes[3] = 4;
        // In rounds divisible by 15 both marks apply and this later one wins: round 15 starts with
        // GTS5, not PK.
        if (round % 5 == 0 && bytes.size() >= 4)
            bytes[0] = 'G', bytes[1] = 'T', bytes[2] = 'S', bytes[3] = '5';
        const std::string extension = extensions[random() % extensions.size()];
        // An empty extension gets a name without a dot, while "als" gives "f.als". Later rounds
        // with the same extension write over the same file.
        const auto file = folder / (extension.empty() ? std::string ("noextension") : "f." + extension);
        writeBytes (file, bytes);
        const auto result = ProjectScan::readAnyProjectFile (juce::File (file.string()), nullptr, &noChoices, {});
        // expectAResult alone would accept a successful read, so the error is demanded here first.
        // The call after it then checks the empty project and the single line.
        EXPECT_FALSE (result.error.empty()) << file;
        expectAResult (result, file.string());
    }
}
} // namespace
