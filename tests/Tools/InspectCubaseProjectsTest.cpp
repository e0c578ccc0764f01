/*
 * Checks what the inspection and the scan tool report for Cubase projects. The first test inspects
 * a folder in one run and compares the line of each file, then scans the same folder and reads the
 * totals from the last line of output. The second test checks those totals for a folder of songs.
 * The third asks for the devices and the plugin states of one file in two separate runs and
 * demands that both listings agree.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <sstream>

namespace
{
using namespace tonvik::test;

// The order of a directory iterator is unspecified, so the sort, which minds upper and lower case,
// gives the tool the same argument order on each machine. The extension must be exactly ".cpr".
juce::StringArray cubaseFiles (const std::filesystem::path& folder)
{
    juce::StringArray files;
    for (const auto& file : std::filesystem::directory_iterator (folder))
        if (file.path().extension() == ".cpr")
            files.add (juce::String (file.path().string()));
    files.sort (false);
    return files;
}

// The line must carry a "file" text, as it is dereferenced without a check. The result is the bare
// file name, the form in which the cutOff map holds its keys.
std::string fileName (const tonvik::JsonValue& line)
{
    return std::filesystem::path (*tonvik::jsonString (line.member ("file"))).filename().string();
}

/** One project saved by six versions: what the inspection prints agrees wherever the files do. */
TEST (InspectCubaseProjects, TheSixSavesOfOneProjectAgree)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    const auto files = cubaseFiles (folder);
    // Six readable saves and two cut-off ones. A file added to the folder changes this number and
    // the totals further down.
    ASSERT_EQ (files.size(), 8);

    const auto [output, exitCode] = inspect (files);
    // Two failed files are enough for exit code 1, although the other six are read and printed in
    // the same run.
    EXPECT_EQ (exitCode, 1); // the two cut-off files
    const std::map<std::string, std::string> cutOff {
        { "fgimian-Truncated Project (Version).cpr", "Cubase file not readable: Archive byte 60: file is cut off" },
        { "fgimian-Truncated Project (Plugin GUID).cpr", "Cubase file not readable: Archive byte 3315: file is cut off" },
    };

    std::istringstream lines (output);
    int examples = 0;
    // The output holds one JSON document per line, so it is split at line ends before parsing.
    for (std::string text; std::getline (lines, text);)
    {
        const auto read = tonvik::readJson (text.data(), text.size());
        ASSERT_TRUE (read.value) << read.error << ": " << text;
        const auto& line = *read.value;
        const auto name = fileName (line);
        SCOPED_TRACE (name);
        // A cut-off file still gets its own line, with the error text and a diagnosis in place of
        // project data. The continue keeps it out of the examples count and away from the project
        // checks.
        if (cutOff.contains (name))
        {
            EXPECT_EQ (*tonvik::jsonString (line.member ("errorCode")), cutOff.at (name));
            EXPECT_TRUE (tonvik::jsonString (line.member ("diagnosis"))->starts_with ("size "));
            continue;
        }
        ++examples;
        // The field has to be present and hold a JSON null; it is not simply left out on success.
        EXPECT_EQ (line.member ("error")->kind, tonvik::JsonValue::Kind::null) << text;
        EXPECT_EQ (*tonvik::jsonString (line.member ("format")), "cubase");
        EXPECT_EQ (*tonvik::jsonString (line.member ("tempo")), "120");
        EXPECT_EQ (*tonvik::jsonString (line.member ("timeSignature")), "4/4");
        // Its three tracks hold no parts, so they come without clips; no markers either.
        EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 3);
        for (const auto* count : { "clips", "notes", "audioClips", "markers" })
            EXPECT_EQ (tonvik::jsonInteger (line.member (count)), 0) << count;
        // The file saved by SX 3 lists 7 devices, the other five list 9.
        EXPECT_EQ (tonvik::jsonInteger (line.member ("devices")), name.find ("SX3") != std::string::npos ? 7 : 9);
        EXPECT_TRUE (line.member ("findings")->items.empty()) << text;
    }
    // Together with the 8 files above this proves that both cut-off names were met: 8 - 2 = 6.
    EXPECT_EQ (examples, 6);

    const auto [scanned, scanExit] = runTool (TONVIK_SCAN, { juce::String (folder.string()) });
    // The summary is the last line. The trim must come first, because with a line end still at the
    // back the part after the last "\n" would be empty.
    auto last = juce::String (scanned).trim().fromLastOccurrenceOf ("\n", false, false);
    // The parser gets a pointer into the string's own memory, so the string is kept in a named
    // variable and not used as a temporary.
    const auto summary = tonvik::readJson (last.toRawUTF8(), last.getNumBytesAsUTF8());
    ASSERT_TRUE (summary.value) << scanned;
    EXPECT_EQ (tonvik::jsonInteger (summary.value->member ("read")), 6);
    EXPECT_EQ (tonvik::jsonInteger (summary.value->member ("failed")), 2);
}

/** The songs' parts bring their tracks into the library, with the plugins the reader placed on
    them and their channels beside. */
TEST (InspectCubaseProjects, TheSongsAreScannedIntoTheLibrary)
{
    TONVIK_REQUIRE_FIXTURES (songs, "cubase-songs");
    const auto [scanned, scanExit] = runTool (TONVIK_SCAN, { juce::String (songs.string()) });
    auto last = juce::String (scanned).trim().fromLastOccurrenceOf ("\n", false, false);
    const auto summary = tonvik::readJson (last.toRawUTF8(), last.getNumBytesAsUTF8());
    ASSERT_TRUE (summary.value) << scanned;
    // This folder has no cut-off files: all 4 are read, none fails.
    EXPECT_EQ (tonvik::jsonInteger (summary.value->member ("read")), 4) << scanned;
    EXPECT_EQ (tonvik::jsonInteger (summary.value->member ("failed")), 0) << scanned;
}

/** From Cubase 4.5 on, every plugin the export would carry sits on its track or mixer channel;
    the rack's instrument and SX 3's plugins on none. Both listings give each plugin one format. */
TEST (InspectCubaseProjects, DevicesSitOnTheTracksAndChannelsTheirStatesName)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    TONVIK_REQUIRE_FIXTURES (more, "cubase-more");
    auto files = cubaseFiles (folder);
    files.addArray (cubaseFiles (more));
    for (const auto& file : files)
    {
        // The name picks the example saves. It passes over the truncated files, for which the exit
        // code of 0 demanded below would not hold.
        if (! file.contains ("Example"))
            continue;
        SCOPED_TRACE (file);
        const bool sx3 = file.contains ("SX3");
        const auto [devicesOut, devicesExit] = inspect ({ "--devices", file });
        ASSERT_EQ (devicesExit, 0);
        const auto devices = tonvik::readJson (devicesOut.data(), devicesOut.size());
        ASSERT_TRUE (devices.value) << devicesOut;
        const auto [statesOut, statesExit] = inspect ({ "--plugin-states", file });
        ASSERT_EQ (statesExit, 0);
        const auto states = tonvik::readJson (statesOut.data(), statesOut.size());
        ASSERT_TRUE (states.value) << statesOut;

        // A multiset keeps duplicates, so a plugin listed twice in one output and once in the
        // other makes the comparison fail.
        std::multiset<std::tuple<std::string, std::string, std::string>> placed, stated;
        for (const auto& device : devices.value->member ("devices")->items)
        {
            const auto name = *tonvik::jsonString (device.member ("name"));
            const auto* track = tonvik::jsonString (device.member ("track"));
            // This holds in both directions: a device lacks a track exactly when the file is from
            // SX 3 or the device is Hive.
            EXPECT_EQ (track == nullptr, sx3 || name == "Hive") << name;
            // A device without a track is entered with an empty text, since the states listing
            // gives such a plugin an empty trackKey and the two sets could not match otherwise.
            placed.insert ({ name, track != nullptr ? *track : "", *tonvik::jsonString (device.member ("format")) });
        }
        for (const auto& state : states.value->member ("states")->items)
            stated.insert ({ *tonvik::jsonString (state.member ("deviceName")), *tonvik::jsonString (state.member ("trackKey")),
                             *tonvik::jsonString (state.member ("format")) });
        EXPECT_EQ (placed, stated);
        if (sx3)
        {
            // The same instrument is listed as vst2 in the SX 3 save and as vst3 in the later
            // ones.
            EXPECT_EQ (placed.count ({ "Hive", "", "vst2" }), 1u);
            continue;
        }
        EXPECT_EQ (placed.count ({ "Omnisphere", "cubase_track_1", "vst3" }), 1u);
        EXPECT_EQ (placed.count ({ "StudioEQ", "cubase_track_0", "builtin" }), 1u);
        EXPECT_EQ (placed.count ({ "Hive", "", "vst3" }), 1u);
    }
}
} // namespace
