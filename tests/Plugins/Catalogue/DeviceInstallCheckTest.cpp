#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/DeviceInstallCheck.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

using State = DeviceInstallState;
using Reason = DeviceInstallReason;

struct Expected
{
    const char* what;
    ProjectDevice device;
    State state;
    Reason reason = Reason::none;
    InstalledFiles files = {};
};

void expectChecked (const InstalledPluginScan& scan, const std::vector<Expected>& cases)
{
    std::vector<ProjectDevice> devices;
    for (const auto& c : cases)
        devices.push_back (c.device);
    std::vector<Reason> reasons { Reason::wavesShell };
    std::vector<InstalledFiles> files { { "stale" } };
    const auto states = checkDeviceInstallations (devices, scan, &reasons, &files);
    ASSERT_EQ (states.size(), cases.size());
    ASSERT_EQ (reasons.size(), cases.size());
    ASSERT_EQ (files.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ (states[i], cases[i].state) << cases[i].what;
        EXPECT_EQ (reasons[i], cases[i].reason) << cases[i].what;
        EXPECT_EQ (files[i], cases[i].files) << cases[i].what;
    }
}

const std::string serumId = "vst3:56535458536572736572756D00000000";
const std::string dir = "/Library/Audio/Plug-Ins/";

TEST (DeviceInstallCheck, BeforeTheFirstScanOnlyBuiltInDevicesAreKnown)
{
    expectChecked (InstalledPluginScan {}, {
        { "vst3", device ("vst3", "Serum", serumId), State::unknown, Reason::notScanned },
        { "au", device ("au", "Alchemy", "au:aumu:Alch:CamA"), State::unknown, Reason::notScanned },
        { "unknown", device ("unknown", "Pad"), State::unknown, Reason::notScanned },
        { "built in", device ("builtin", "EQ Eight", "builtin:ableton:eq8"), State::builtIn },
    });
    EXPECT_TRUE (checkDeviceInstallations ({}, scanOf ({}), nullptr, nullptr).empty());
}

TEST (DeviceInstallCheck, FindsDevicesByIdentifierOrByName)
{
    const auto scan = scanOf ({
        installed ("vst3", "Serum.vst3", "Xfer Records", serumId),
        installed ("vst3", "Renamed Bundle.vst3", "Maker", "vst3:00000000000000000000000000000001"),
        installed ("vst2", "Serum.vst", "Xfer Records"),
        installed ("vst2", "Valhalla Room.vst"),
        installed ("au", "Alchemy.component", "Camel Audio", "au:aumu:Alch:CamA"),
        installed ("clap", "Vital.clap"),
    });
    expectChecked (scan, {
        { "VST3 by class id", device ("vst3", "Serum", serumId), State::installed, Reason::none, { dir + "vst3/Serum.vst3" } },
        { "VST3 by class id under another bundle name", device ("vst3", "Old Name", "vst3:00000000000000000000000000000001"),
          State::installed, Reason::none, { dir + "vst3/Renamed Bundle.vst3" } },
        { "VST3 by format and name", device ("vst3", "SERUM", "vst3:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), State::installed,
          Reason::none, { dir + "vst3/Serum.vst3" } },
        { "VST2 by the last part of a Windows path", device ("vst2", "Whatever", "vst2:1", "", "C:\\VST\\Serum_x64.dll"),
          State::installed, Reason::none, { dir + "vst2/Serum.vst" } },
        { "VST2 by a forward-slash path", device ("vst2", "x", "", "", "/plugins/Valhalla Room.dll"), State::installed,
          Reason::none, { dir + "vst2/Valhalla Room.vst" } },
        { "VST2 without a file name, by its name", device ("vst2", "valhalla room"), State::installed, Reason::none,
          { dir + "vst2/Valhalla Room.vst" } },
        { "CLAP by name", device ("clap", "Vital"), State::installed, Reason::none, { dir + "clap/Vital.clap" } },
        { "Audio Unit by id", device ("au", "Alchemy", "au:aumu:Alch:CamA"), State::installed, Reason::none,
          { dir + "au/Alchemy.component" } },
        { "Audio Unit not installed", device ("au", "Other", "au:aumu:Othr:Mkr1"), State::missing },
        { "not installed", device ("vst3", "Diva"), State::missing },
        { "a format of its own", device ("aax", "Serum", "aax:1:2:3"), State::unknown },
    });
}

TEST (DeviceInstallCheck, AudioUnitsNeedTheirListAndAWellFormedId)
{
    auto scan = scanOf ({ installed ("au", "Alchemy.component", "", "au:aumu:Alch:CamA") });
    const std::vector<Expected> malformed {
        { "16 characters", device ("au", "Alchemy", "au:aumu:Alch:Cam"), State::unknown },
        { "18 characters", device ("au", "Alchemy", "au:aumu:Alch:CamAA"), State::unknown },
        { "a fourth colon", device ("au", "Alchemy", "au:aumu:Alch:C:mA"), State::unknown },
        { "empty", device ("au", "Alchemy"), State::unknown },
    };
    expectChecked (scan, malformed);

    scan.audioUnitsChecked = false;
    expectChecked (scan, { { "not listed", device ("au", "Alchemy", "au:aumu:Alch:CamA"), State::unknown } });
}

TEST (DeviceInstallCheck, DevicesOfUnknownFormat)
{
    const auto scan = scanOf ({
        installed ("vst3", "Serum.vst3", "Xfer Records", serumId),
        installed ("vst2", "Pad.vst", "Maker"),
        installed ("au", "Pad.component", "Maker"),
        installed ("vst2", "Comp.vst", "One"),
        installed ("vst3", "Comp.vst3", "Two"),
    });
    expectChecked (scan, {
        { "a VST3 class id that is installed", device ("unknown", "Serum", serumId), State::installed, Reason::none,
          { dir + "vst3/Serum.vst3" } },
        { "a VST3 id and one maker under its name", device ("unknown", "Pad", "vst3:1"), State::installed, Reason::none,
          { dir + "vst2/Pad.vst", dir + "au/Pad.component" } },
        { "a VST3 id and two makers under its name", device ("unknown", "Comp", "vst3:2"), State::unknown,
          Reason::formatUnknown },
        { "another id", device ("unknown", "Pad", "vst2:5"), State::unknown, Reason::formatUnknown },
    });
}

TEST (DeviceInstallCheck, PluginsInstalledInAnotherFormat)
{
    expectChecked (scanOf ({ installed ("vst3", "Serum.vst3", "Xfer Records", serumId) }), {
        { "VST2 installed as VST3", device ("vst2", "Serum", "vst2:1", "Xfer Records"), State::otherFormat, Reason::none,
          { dir + "vst3/Serum.vst3" } },
    });

    expectChecked (scanOf ({ installed ("vst3", "Serum.vst3", "xfer records", serumId) }), {
        { "makers differing only in case", device ("vst2", "Serum", "vst2:1", "Xfer Records"), State::otherFormat,
          Reason::none, { dir + "vst3/Serum.vst3" } },
    });

    // A bundle of another maker is not listed, though its name makes the state.
    const auto otherMaker = scanOf ({ installed ("vst3", "Serum.vst3", "Someone Else") });
    expectChecked (otherMaker, {
        { "the device names no maker", device ("vst2", "Serum", "vst2:1"), State::otherFormat, Reason::none,
          { dir + "vst3/Serum.vst3" } },
    });
    expectChecked (otherMaker, {
        { "the two name different makers", device ("vst2", "Serum", "vst2:1", "Xfer Records"), State::otherFormat },
    });

    // Two plugins of other formats share the name: the bundle belongs to neither.
    expectChecked (scanOf ({ installed ("clap", "Comp.clap") }), {
        { "first of two", device ("vst2", "Comp", "vst2:1", "One"), State::missing },
        { "second of two", device ("vst3", "Comp", "vst3:1", "Two"), State::missing },
    });
}

TEST (DeviceInstallCheck, WavesShellsHideTheirPlugins)
{
    const auto shell = installed ("vst3", "WaveShell1-VST3 14.0.vst3", "Waves");
    expectChecked (scanOf ({ shell }), {
        { "missing VST3 behind a VST3 shell", device ("vst3", "CLA-76"), State::unknown, Reason::wavesShell },
        { "missing VST2 beside a VST3 shell", device ("vst2", "CLA-76"), State::missing },
        { "the shell's own name", device ("vst3", "WaveShell1-VST3 14.0"), State::unknown, Reason::wavesShell },
    });
}

TEST (DeviceInstallCheck, ABundleFoundTwiceIsListedOnce)
{
    auto twice = installed ("vst3", "Serum.vst3", "Xfer Records", serumId);
    const auto scan = scanOf ({ twice, twice });
    expectChecked (scan, { { "two classes of one bundle", device ("vst3", "Serum", serumId), State::installed, Reason::none,
                             { dir + "vst3/Serum.vst3" } } });

    // Without the optional lists only the states come back.
    const auto states = checkDeviceInstallations ({ device ("vst3", "Serum", serumId) }, scan, nullptr, nullptr);
    EXPECT_EQ (states, (std::vector<State> { State::installed }));
}
} // namespace
} // namespace tonvik
