// The plugin states an export reads from a Live set belong to the devices the scan stored for
// the same set: same track key, same slot.

#include "Core/Formats/Ableton/LiveStateFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

/** Every state of the file has a device of the same track and slot among the scan's records. */
void expectStatesOnDevices (const fs::path& file, std::size_t expectedStates)
{
    const SampleChoiceTable noChoices;
    const auto scanned = ProjectScan::readAnyProjectFile (juce::File (file.string()), nullptr, &noChoices, {});
    const auto bytes = readBytes (file);
    const auto states = tonvik::readAbletonPluginStates (bytes.data(), bytes.size());
    EXPECT_EQ (states.size(), expectedStates) << file;
    if (! states.empty())
    {
        ASSERT_EQ (scanned.error, "") << file;
    }
    for (const auto& state : states)
    {
        const auto& devices = scanned.project.devices;
        EXPECT_TRUE (std::any_of (devices.begin(), devices.end(), [&] (const tonvik::ProjectDevice& device) {
            return device.trackDawId == state.trackKey && device.slot == state.trackIndex && device.format == state.format;
        })) << file << ": " << state.trackKey << "/" << state.trackIndex;
    }
}

TEST (LivePluginStatesFile, StatesMatchTheScannedDevices)
{
    const auto folder = freshFolder ("states");
    const auto set = folder / "Plugins.als";
    const auto body = "<Tracks>"
                      + deviceTrack ("MidiTrack", "1", "<Eq8/>" + rackOf ("InstrumentGroupDevice", "", { { "A", vst3Device ({}) }, { "B", "<Delay/>" + auDevice ({}) } }))
                      + deviceTrack ("AudioTrack", "2", "<MxDeviceAudioEffect/>" + vst2Device ({})) + "</Tracks>";
    writeBytes (set, packedSet (body));
    expectStatesOnDevices (set, 3);
}

TEST (LivePluginStatesFile, RealSets)
{
    TONVIK_REQUIRE_FIXTURES (folder, "ableton-als");
    for (const auto& entry : fs::directory_iterator (folder))
        if (entry.path().extension() == ".als")
            expectStatesOnDevices (entry.path(), 0);
}
} // namespace
