/*
 * Checks the tracker reader on module files from the shared fixtures, with libopenmpt and its
 * command line player as the second opinion. A table of expected types, trackers and channel
 * counts drives the reading and conversion test and the comparison with what openmpt123 prints.
 * The sample decoder is tested through sound: a compressed module is rewritten with our decoded
 * audio, and both versions must render alike. The tests need the fixture folder, and the
 * comparison with the player is skipped where openmpt123 gives no output.
 */
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/TrackerConversion.h"
#include "Core/Formats/Tracker/TrackerModule.h"
#include "Core/Formats/Tracker/TrackerSampleWav.h"
#include "Core/Formats/Tracker/TrackerSong.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>

namespace
{
using namespace tonvik::test;

/** The nine files of the shared fixtures that carry a tracker extension, with what their
    SOURCES.md says of them. */
struct RealModule
{
    const char* file;
    const char* type;
    const char* tracker;
    std::uint32_t channels;
};

constexpr RealModule realModules[] = {
    { "tecnoballz-high-score.mod", "mod", "Generic ProTracker or compatible", 4 },
    { "freedroid-starpaws.mod", "mod", "Generic MOD-compatible Tracker", 6 },
    { "open-invaders-hiscore.mod", "mod", "Generic ProTracker or compatible", 4 },
    { "tuxtype-game3.mod", "mod", "Generic ProTracker or compatible", 4 },
    { "njam-dali.xm", "xm", "rst's SoundTracker", 4 },
    { "njam-ritam.s3m", "s3m", "Scream Tracker 3.20 (SB)", 16 },
    { "pingus-gd-matth.it", "it", "Impulse Tracker 2.14p1", 4 },
    { "pingus-success_2.it", "it", "ModPlug Tracker 1.09 - 1.16", 5 },
    { "biniax2-biniax_common02.it", "it", "ModPlug Tracker 1.09 - 1.16", 4 },
};

TEST (RealModules, EveryFixtureLoadsAndConvertsWithItsTrackerAndChannels)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    for (const auto& real : realModules)
    {
        const auto bytes = readBytes (folder / real.file);
        const auto read = tonvik::readTrackerSong (bytes.data(), bytes.size());
        ASSERT_TRUE (read.song) << real.file << ": " << read.error;
        const auto& song = *read.song;
        EXPECT_EQ (song.type, real.type) << real.file;
        EXPECT_EQ (song.tracker, real.tracker) << real.file;
        EXPECT_EQ (song.channelCount, real.channels) << real.file;
        EXPECT_FALSE (song.playedRows.empty()) << real.file;
        EXPECT_FALSE (song.samples.empty()) << real.file;

        const auto conversion = tonvik::convertTracker (song);
        ASSERT_TRUE (conversion.project) << real.file;
        // The structure is taken by its position, as the project's third child. The channel count
        // is an upper limit for its children, not their exact number.
        const auto& structure = conversion.project->children[2];
        EXPECT_LE (structure.children.size(), real.channels) << real.file;
        for (const auto& sample : conversion.instrumentSamples)
            EXPECT_TRUE (tonvik::trackerSampleSlot (sample.path)) << real.file << ": " << sample.path;
    }
}

TEST (RealModules, TheContentDecidesTheTypeNotTheName)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    // Spelling out std::pair in the first entry fixes the element type, to which the bare braces
    // of the second are converted.
    for (const auto& [file, type] : { std::pair { "powermanga-music_menu.zik", "xm" }, { "pachi-stage2.stm", "s3m" } })
    {
        const auto bytes = readBytes (folder / file);
        const auto read = tonvik::readTrackerSong (bytes.data(), bytes.size());
        ASSERT_TRUE (read.song) << file;
        EXPECT_EQ (read.song->type, type) << file;
    }
}

/** The lines "Name...: value" of `openmpt123 --info`, or nothing when the program is absent. */
std::map<std::string, std::string> oracleInfo (const std::filesystem::path& file)
{
    std::map<std::string, std::string> info;
    // The shell starts even where the program is missing, so popen succeeds then too. The shell's
    // complaint goes to /dev/null, no line matches and the map stays empty.
    const auto command = "openmpt123 --info '" + file.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str(), "r"), pclose);
    if (pipe == nullptr)
        return info;
    char line[512];
    // Letters, a run of dots, a colon and a space: "Channels...: 4" gives the name Channels and
    // the value 4. Lines of another form are ignored.
    const std::regex field ("^([A-Za-z]+)\\.*: (.*)$");
    while (std::fgets (line, sizeof line, pipe.get()) != nullptr)
    {
        std::string text (line);
        // The line end has to go first: regex_match wants the whole text, and the dot in the
        // pattern matches no line break.
        while (! text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        std::smatch match;
        if (std::regex_match (text, match, field))
            info[match[1]] = match[2];
    }
    return info;
}

// Turns minutes and seconds around a colon into seconds: "02:05.500" gives 2 * 60 + 5.5 = 125.5.
double seconds (const std::string& duration)
{
    const auto colon = duration.find (':');
    return std::stod (duration.substr (0, colon)) * 60 + std::stod (duration.substr (colon + 1));
}

TEST (RealModules, TheCommandLinePlayerAgreesOnLayoutAndLength)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    if (oracleInfo (folder / realModules[0].file).empty())
        GTEST_SKIP() << "openmpt123 is not installed (scripts/setup installs it)";

    for (const auto& real : realModules)
    {
        const auto info = oracleInfo (folder / real.file);
        const auto bytes = readBytes (folder / real.file);
        const auto song = tonvik::readTrackerSong (bytes.data(), bytes.size()).song.value();
        // at() throws for a name the player did not print, so a changed output format fails the
        // test instead of passing unnoticed.
        EXPECT_EQ (std::to_string (song.channelCount), info.at ("Channels")) << real.file;
        EXPECT_EQ (std::to_string (song.patterns.size()), info.at ("Patterns")) << real.file;
        EXPECT_LE (song.samples.size(), std::stoul (info.at ("Samples"))) << real.file;
        for (const auto& row : song.playedRows)
            ASSERT_LT (row.order, std::stoul (info.at ("Orders"))) << real.file;
        // A row is a quarter of a beat: 64 rows at 125 bpm are 16 beats, or 7.68 seconds. One bpm
        // value cannot give the length of a song whose tempo changes, so those are left out.
        if (! song.tempoChanges)
        {
            EXPECT_NEAR (song.playedRows.size() * 0.25 * 60 / song.bpm, seconds (info.at ("Duration")), 0.002) << real.file;
        }
    }
}

/** Renders the first seconds of a module as the library plays it. */
std::vector<float> rendered (const Bytes& module)
{
    tonvik::tracker::SilentLog log;
    openmpt::module player (module.data(), module.size(), log, {});
    std::vector<float> sound (44100 * 8);
    // The buffer has room for eight seconds of mono sound. read returns the frames it made, so a
    // shorter module gives a shorter vector and not a silent tail.
    sound.resize (player.read (44100, sound.size(), sound.data()));
    return sound;
}

TEST (RealModules, CompressedSamplesDecodeToWhatTheLibraryPlays)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    const auto original = readBytes (folder / "pingus-gd-matth.it");

    // The same module with every compressed sample stored plain from our decoding: it plays
    // exactly as the original only when the decoding is the library's.
    auto plain = original;
    // These little-endian counts from the IT header are needed to find the sample offsets, which
    // lie behind the order list and the instrument offsets.
    const std::size_t orders = original[0x20] | (original[0x21] << 8);
    const std::size_t instruments = original[0x22] | (original[0x23] << 8);
    const std::size_t samples = original[0x24] | (original[0x25] << 8);
    int compressed = 0;
    for (std::size_t n = 1; n <= samples; ++n)
    {
        // With 10 orders and 2 instruments, the offset of sample 3 is stored at 192 + 10 + 8 + 8 =
        // 218.
        const auto at = 0xc0 + orders + 4 * instruments + 4 * (n - 1);
        // The top byte is widened before its shift: as an int, a byte of 0x80 or more would reach
        // the sign bit and end up as a huge offset.
        const std::size_t header = original[at] | (original[at + 1] << 8) | (original[at + 2] << 16) | (static_cast<std::size_t> (original[at + 3]) << 24);
        if ((original[header + 0x12] & 0x08) == 0)
            continue;
        const auto sample = tonvik::tracker::loadTrackerSample (original.data(), original.size(), static_cast<std::int32_t> (n));
        ASSERT_TRUE (sample) << n;
        ASSERT_EQ (sample->channels, 1) << "the fixture's samples are mono";
        // The new offset is the file's size before the audio is appended, so it has to be written
        // first. Appending at the end leaves the other offsets valid.
        patch32 (plain, header + 0x48, static_cast<std::uint32_t> (plain.size()));
        appendBytes (plain, sample->pcm);
        plain[header + 0x12] &= static_cast<std::uint8_t> (~0x08);
        plain[header + 0x2e] = 0x01;
        ++compressed;
    }
    ASSERT_GT (compressed, 0) << "the fixture holds compressed samples";
    const auto sound = rendered (original);
    // Two silent renderings would be equal too, so the comparison below means something only if
    // there is sound.
    EXPECT_TRUE (std::any_of (sound.begin(), sound.end(), [] (float value) { return value != 0; }));
    EXPECT_EQ (rendered (plain), sound);
}
} // namespace
