/*
 * Reads C64 SID tunes through the common project entry point and checks errors, metadata, scenes
 * and findings. Small tunes assembled in memory cover the exact cases; the fixture tunes are
 * compared with what tonvik::readPsid finds in their headers. The last test holds that header
 * reader itself against the output of sidplayfp, so the values the fixture test relies on have an
 * outside check. Findings are parsed back from their JSON text by helpers that the tests share.
 */
#include "Core/Formats/C64/PsidFile.h"
#include "Core/Formats/C64/SidTunes.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;
using namespace tonvik::test::sid;

// Starts every error that comes from reading a SID file; an unknown extension is refused earlier
// and has no such start.
const std::string prefix = "SID file could not be read: ";

ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {}, tree);
}

fs::path writeTune (const fs::path& folder, const std::string& name, const Tune& tune)
{
    const auto path = folder / name;
    const auto bytes = tuneBytes (tune);
    // Goes through iterators to fill the container type that writeBytes takes.
    writeBytes (path, { bytes.begin(), bytes.end() });
    return path;
}

/** The findings array text as (code, count) pairs, in order. */
std::vector<std::pair<std::string, std::int64_t>> findingsOf (const tonvik::Project& project)
{
    std::vector<std::pair<std::string, std::int64_t>> findings;
    const auto parsed = juce::JSON::parse (juce::String (project.importFindings));
    // Text that does not parse to an array leaves the list empty. The count passes through
    // juce::int64 because that is the integer type a juce::var converts to, and a finding without
    // a count gives 0.
    if (const auto* array = parsed.getArray())
        for (const auto& finding : *array)
            findings.emplace_back (finding["code"].toString().toStdString(), static_cast<std::int64_t> (static_cast<juce::int64> (finding["count"])));
    return findings;
}

/** The detail of the first finding with the code, empty without one. */
std::string detailOf (const tonvik::Project& project, const std::string& code)
{
    // The parsed value owns the array, so it must stay alive while the loop uses the pointer into
    // it.
    const auto parsed = juce::JSON::parse (juce::String (project.importFindings));
    if (const auto* array = parsed.getArray())
        for (const auto& finding : *array)
            if (finding["code"].toString().toStdString() == code)
                return finding["detail"].toString().toStdString();
    return {};
}

// Returns 0 for an absent code, so a test can state with one comparison that a finding must not be
// there.
std::int64_t countOf (const tonvik::Project& project, const std::string& code)
{
    for (const auto& [found, count] : findingsOf (project))
        if (found == code)
            return count;
    return 0;
}

// Each case stops at a different point: opening the file, header length, kind of data, search for
// notes and choice of reader by extension.
TEST (SidFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("sid-failures");
    Tune mus;
    // Bit 0 of the PSID flags marks MUS data, which is what this case is refused for.
    mus.flags = 0x05;
    // 0x60 is the 6502 instruction RTS, so the play routine returns at once and never touches the
    // sound chip.
    Tune silent = playTune (code ({ { 0x60 } }));
    writeBytes (folder / "short.sid", { 'P', 'S', 'I' });
    writeBytes (folder / "text.str", { 'x' });
    // Building the table also writes the two tunes, so their fields must be set before this point.
    // missing.sid is the one file never written.
    const std::pair<fs::path, std::string> cases[] {
        { folder / "missing.sid", prefix + "The SID file could not be read" },
        { folder / "short.sid", prefix + "SID header is too short" },
        { writeTune (folder, "mus.sid", mus), prefix + "SIDplayer MUS data is not supported" },
        { writeTune (folder, "silent.sid", silent), prefix + "The SID file contains no readable notes" },
        { folder / "text.str", "Unbekannte Endung: text.str" },
    };
    for (const auto& [path, error] : cases)
    {
        const auto result = readPath (path);
        EXPECT_EQ (result.error, error) << path;
        EXPECT_EQ (result.project, tonvik::Project()) << path;
    }
}

TEST (SidFile, ATuneBecomesAProjectWithItsMetadata)
{
    const auto folder = freshFolder ("sid-tune");
    auto tune = playTune (countingPlay());
    tune.songs = 2;
    // 0xE9 is the Latin-1 code of an accented e. The project holds UTF-8, where the same letter is
    // the two bytes C3 A9 expected below.
    tune.name = Tune::text ("Caf\xE9");
    tune.author = {};
    const auto path = writeTune (folder, "tune.sid", tune);
    tonvik::XmlNode tree;
    const auto result = readPath (path, &tree);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "c64");
    EXPECT_EQ (project.path, path.string());
    EXPECT_EQ (project.applicationName, "SID");
    EXPECT_EQ (project.applicationVersion, "PSID 2");
    EXPECT_EQ (project.title, "Caf\xC3\xA9");
    EXPECT_FALSE (project.artist.has_value()) << "an empty author gives no artist";
    EXPECT_EQ (project.comment, "Released: 1987");
    EXPECT_EQ (project.tracks.size(), 1u);
    EXPECT_EQ (project.tracks[0].name, "SID 1");
    // Two songs give one scene, since the first song is not counted as a scene.
    EXPECT_EQ (project.scenes.size(), 1u);
    EXPECT_EQ (tree.name, "Project");

    const auto findings = findingsOf (project);
    // The length is assumed for each of the two songs, which gives that finding its count of 2.
    EXPECT_EQ (findings, (std::vector<std::pair<std::string, std::int64_t>> {
                             { "The notes were transcribed from playback and do not sound like the original", 1 },
                             { "The project tempo is unknown", 1 },
                             { "The song length was assumed; later notes may be missing", 2 } }));
    // Looks at the raw text because findingsOf leaves the detail out.
    EXPECT_NE (project.importFindings.find (R"("detail":"2")"), std::string::npos) << project.importFindings;
}

// Goes through the folders in PATH order and returns the first match. Empty entries are skipped,
// as they would turn into a path relative to the working directory.
std::optional<fs::path> programOnPath (const std::string& name)
{
    const auto* path = std::getenv ("PATH");
    if (path == nullptr)
        return std::nullopt;
    std::stringstream folders (path);
    for (std::string folder; std::getline (folders, folder, ':');)
        if (! folder.empty() && fs::exists (fs::path (folder) / name))
            return fs::path (folder) / name;
    return std::nullopt;
}

/** The "Key : value" lines that a SID player prints about a tune. */
std::map<std::string, std::string> playerFacts (const fs::path& player, const fs::path& tune)
{
    juce::ChildProcess child;
    std::map<std::string, std::string> facts;
    // Runs the player for one second with its sound written to /dev/null. If it does not start,
    // the map stays empty and the caller's check on that fails.
    if (! child.start (juce::StringArray { player.string(), "-v", "-t1", "-w/dev/null", tune.string() }))
        return facts;
    // The output is read before the wait, because a child that fills its pipe blocks until
    // somebody reads it.
    const auto output = child.readAllProcessOutput().toStdString();
    child.waitForProcessToFinish (20000);
    std::string lastKey;
    std::stringstream lines (output);
    for (std::string line; std::getline (lines, line);)
    {
        // The player draws its frame with a carriage return inside each line.
        if (const auto cut = line.rfind ('\r'); cut != std::string::npos)
            line = line.substr (cut + 1);
        // The key may hold only letters and spaces, so the first colon ends it and later colons
        // stay in the value. "| Title : Song |" gives "Title" and "Song", with the padding and the
        // closing bar removed.
        static const std::regex row (R"(^\|\s*([A-Za-z ]*?)\s*:\s*(.*?)\s*\|?\s*$)");
        std::smatch match;
        if (! std::regex_search (line, match, row))
            continue;
        // A row with a blank key continues the one above and is stored under that key with a plus,
        // such as "Addresses+". Further continuation rows share this key, so the last one stays.
        const auto key = match[1].str().empty() ? lastKey + "+" : match[1].str();
        facts[key] = match[2].str();
        // Keeps the last named key without the plus, so a second continuation row does not become
        // "Addresses++".
        lastKey = match[1].str().empty() ? lastKey : key;
    }
    return facts;
}

// Gives four upper-case digits behind a dollar sign, so 0x3F becomes "$003F". The mask keeps the
// value to 16 bits, and with that the text always fits the buffer.
std::string hex4 (unsigned value)
{
    char text[8];
    std::snprintf (text, sizeof text, "$%04X", value & 0xFFFF);
    return text;
}

TEST (SidFile, FixturesReadOrFailWithTheirText)
{
    TONVIK_REQUIRE_FIXTURES (shared, "sid");

    // The only error a fixture tune may end with, apart from the BASIC file handled by name below.
    const std::set<std::string> failureTexts { prefix + "The SID file contains no readable notes" };
    // Files not listed here must report no extra chip at all; the lookup below falls back to 0.
    const std::map<std::string, std::int64_t> extraChips { { "tunes-Phat_Frog_2SID.sid", 1 }, { "sidplayer-fallinginlove.sid", 1 },
                                                           { "tunes-Hope_3SID.sid", 2 } };
    int read = 0;
    for (const auto& entry : fs::directory_iterator (shared))
    {
        const auto name = entry.path().filename().string();
        const auto extension = entry.path().extension().string();
        if (extension == ".mus" || name == "SOURCES.md")
            continue;
        const auto result = readPath (entry.path());
        if (extension != ".sid")
        {
            EXPECT_EQ (result.error, "Unbekannte Endung: " + name);
            continue;
        }
        // Handled before the header is read on its own, as that read is required to succeed for
        // all tunes that get past this point.
        if (name == "tunes-Othello_BASIC.sid")
        {
            EXPECT_EQ (result.error, prefix + "RSID C64 BASIC files are not supported");
            continue;
        }
        const auto bytes = readBytes (entry.path());
        // Reads the header separately, so the project can be compared with the file's own values
        // instead of a table kept by hand.
        const auto psid = tonvik::readPsid (bytes.data(), bytes.size());
        ASSERT_TRUE (psid.file.has_value()) << name << ": " << psid.error;
        if (! result.error.empty())
        {
            EXPECT_TRUE (failureTexts.contains (result.error)) << name << ": " << result.error;
            continue;
        }
        ++read;
        const auto& project = result.project;
        EXPECT_EQ (project.applicationName, "SID") << name;
        EXPECT_EQ (project.applicationVersion, "PSID " + std::to_string (psid.file->version)) << name;
        EXPECT_LE (project.tracks.size(), 6u) << name;
        // The first song is no scene, and songs without notes are left out, so 16 songs can give
        // at most 15 scenes.
        EXPECT_LE (project.scenes.size(), static_cast<std::size_t> (psid.file->songs - 1)) << name;
        EXPECT_EQ (project.title, psid.file->name) << name;
        EXPECT_EQ (project.artist, psid.file->author) << name;
        EXPECT_EQ (project.comment, "Released: " + psid.file->released) << name;
        const auto extra = extraChips.find (name);
        EXPECT_EQ (countOf (project, "An additional SID chip was not read"), extra == extraChips.end() ? 0 : extra->second) << name;
        EXPECT_EQ (countOf (project, "The project tempo is unknown"), 1) << name;
        if (name == "tunes-Cyberdyne_Warrior.sid")
        {
            EXPECT_EQ (psid.file->songs, 16);
            EXPECT_GT (project.scenes.size(), 1u);
        }
        // Its tunes gate every voice in the init and play their melodies by the frequency.
        if (name == "tunes-Ms_Pacman.sid")
        {
            EXPECT_EQ (project.scenes.size(), 3u);
        }
        // Tunes 6 to 12 are sound effects of noise hits.
        if (name == "tunes-Double_Dragon.sid")
        {
            // Tunes 2 to 5 make the four scenes: the first tune is no scene, and 6 to 12 strike no
            // note.
            EXPECT_EQ (project.scenes.size(), 4u);
            EXPECT_EQ (detailOf (project, "Songs that strike no note were left out"), "6, 7, 8, 9, 10, 11, 12");
        }
    }
    // Without this the test could pass with every tune ending in the accepted failure above.
    EXPECT_GE (read, 10);
}

// Compares what readPsid takes from each header with the player's printed facts. Tunes that
// readPsid refuses are passed over here.
TEST (SidFile, HeadersAgreeWithASidPlayer)
{
    TONVIK_REQUIRE_FIXTURES (shared, "sid");
    const auto player = programOnPath ("sidplayfp");
    if (! player)
        GTEST_SKIP() << "sidplayfp is not installed";

    for (const auto& entry : fs::directory_iterator (shared))
    {
        if (entry.path().extension() != ".sid")
            continue;
        const auto name = entry.path().filename().string();
        const auto bytes = readBytes (entry.path());
        const auto read = tonvik::readPsid (bytes.data(), bytes.size());
        if (! read.file)
            continue;
        const auto& file = *read.file;
        // Not const, because the lookups below use operator[]. A row the player did not print then
        // reads as empty text and shows up as a mismatch.
        auto facts = playerFacts (*player, entry.path());
        ASSERT_FALSE (facts.empty()) << name;
        EXPECT_EQ (facts["Title"], file.name) << name;
        EXPECT_EQ (facts["Author"], file.author) << name;
        EXPECT_EQ (facts["Released"], file.released) << name;
        EXPECT_NE (facts["File format"].find (file.isRsid ? "(RSID)" : "(PSID)"), std::string::npos) << name;
        // The open bracket closes off the number of songs; without it "1/1" would also match a
        // line that says "1/16".
        const auto tuneOf = "(tune " + std::to_string (file.startSong) + "/" + std::to_string (file.songs) + "[";
        EXPECT_NE (facts["Playlist"].find (tuneOf), std::string::npos) << name << ": " << facts["Playlist"];
        const std::map<int, std::string> clocks { { 0, "UNKNOWN" }, { 1, "PAL" }, { 2, "NTSC" } };
        // Other clock values are not compared, as the table has no text for them.
        if (clocks.contains (file.clockKind))
        {
            EXPECT_EQ (facts["Song Speed"], clocks.at (file.clockKind)) << name;
        }
        EXPECT_NE (facts["Addresses"].find ("INIT = " + hex4 (file.initAddress)), std::string::npos) << name;
        // The range ends at the last byte loaded, hence the minus one: 0x200 bytes at $1000 give
        // "$1000-$11FF".
        const auto load = hex4 (file.loadAddress) + "-" + hex4 (static_cast<unsigned> (file.loadAddress + file.data.size() - 1));
        EXPECT_NE (facts["Addresses+"].find ("LOAD   = " + load), std::string::npos) << name << ": " << facts["Addresses+"];
        EXPECT_NE (facts["Addresses+"].find ("PLAY = " + hex4 (file.playAddress)), std::string::npos) << name;
        // A play speed is compared only for PSID files with a play address, where the player calls
        // the routine at the rate the header sets. startSong counts from 1 and usesCiaTimer from
        // 0, so one is taken off.
        if (! file.isRsid && file.playAddress != 0)
        {
            EXPECT_EQ (facts["Play speed"].starts_with ("CIA"), file.usesCiaTimer (file.startSong - 1)) << name;
        }
    }
}
} // namespace
