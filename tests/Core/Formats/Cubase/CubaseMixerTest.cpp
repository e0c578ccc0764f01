/*
 * Checks how a mixer channel's volume, pan, mute state, role and name are read from Cubase archive
 * bytes. Helpers write minimal byte sequences with `ArchiveWriter`, and the tests pass them to a
 * reading function together with the range to read. Expected values that are empty optionals
 * matter as much as numbers: they say the bytes give no answer. The last test runs on real project
 * files instead and looks for where channels start.
 */
#include "Core/Formats/Cubase/CubaseMixer.h"

#include "ArchiveWriter.h"
#include "ExampleProjects.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
using namespace std::string_literals;
using tonvik::test::cubase::ArchiveWriter;
using tonvik::test::cubase::Bytes;

// The leading four bytes count the name with its closing zero: 7 for "Volume", 12 for
// "AnchorValue", 15 for "Output Channel". The `s` suffix keeps the embedded zeros, at which a
// plain C string would end. The literals are split because a hex escape takes every hex digit
// after it: "\x0C" joined to "AnchorValue" would swallow the 'A'.
const auto volumeHead = "\0\0\0\x07" "Volume\0" "\0\x02" "\0\x06" "\0\0\0\x02" "\0\0\0\x06" "Value\0" "\0\x04"s;
const auto anchorHead = "\0\0\0\x0C" "AnchorValue\0" "\0\x04"s;
const auto pannerComponent = "audioComponent\0" "\0\x02" "\0\x07"s;
const auto channelEnd = "\0\0\0\x0F" "Output Channel\0"s;

/** A channel with a fader and `panners` standard panner sections; section i stores the pan
    i / 100. */
Bytes channel (double raw, double anchor, int panners, bool multiPanner = false)
{
    ArchiveWriter a;
    a.raw ("VST Multitrack").raw (volumeHead).real (raw).raw (anchorHead).real (anchor);
    if (multiPanner)
        a.raw ("MultiPanner");
    // Each section holds a different pan, so the pan that comes back tells which section was read:
    // 0.08 means section 8, counted from 0.
    for (int i = 0; i < panners; ++i)
    {
        a.raw ("Standard Panner").zeros (3).raw (pannerComponent).u32 (4);
        const auto bits = std::bit_cast<std::uint32_t> (static_cast<float> (i) / 100.0f);
        // The float goes out lowest byte first, whatever the byte order of the machine.
        for (int b = 0; b < 4; ++b)
            a.u8 (static_cast<std::uint8_t> (bits >> (8 * b)));
    }
    a.raw (channelEnd);
    return a.bytes;
}

tonvik::CubaseChannelLevels levelsOf (const Bytes& bytes, bool nuendo, bool version16)
{
    return tonvik::cubaseChannelLevels (bytes.data(), 0, bytes.size(), nuendo, version16);
}

TEST (CubaseMixer, FaderScalesAndPannerLayouts)
{
    // Volume follows from the anchor in dB as 10^(dB / 20): -6 gives 0.50119. An anchor of 0
    // counts as full level when the raw value is the zero point of the fader's own product, 25856
    // for Cubase and 24517 for Nuendo. Pan depends on the number of sections: 20 and 40 give
    // section 8, 32 gives section 16 with `version16` set, and 0 or 21 give none.
    const struct
    {
        const char* what;
        double raw;
        double anchor;
        int panners;
        bool nuendo;
        bool version16;
        std::optional<double> volume;
        std::optional<double> pan;
    } cases[] {
        { "-6 dB", 1000.0, -6.0, 20, false, false, 0.50119, 0.08 },
        { "below -144 dB is silence", 1000.0, -150.0, 40, false, false, 0.0, 0.08 },
        { "below -260 dB is unknown", 1000.0, -261.0, 0, false, false, std::nullopt, std::nullopt },
        { "6.5 dB is beyond Cubase's fader", 1000.0, 6.5, 0, false, false, std::nullopt, std::nullopt },
        { "6.5 dB on Nuendo's fader", 1000.0, 6.5, 0, true, false, 2.11349, std::nullopt },
        { "0 dB at Cubase's raw zero", 25856.0, 0.0, 0, false, false, 1.0, std::nullopt },
        { "0 dB at Nuendo's raw zero on Cubase", 24517.0, 0.0, 0, false, false, std::nullopt, std::nullopt },
        { "0 dB at Nuendo's raw zero", 24517.0, 0.0, 0, true, false, 1.0, std::nullopt },
        { "32 sections before Cubase 16", 25856.0, 0.0, 32, false, false, 1.0, std::nullopt },
        { "32 sections of Cubase 16", 25856.0, 0.0, 32, false, true, 1.0, 0.16 },
        { "21 sections", 25856.0, 0.0, 21, false, false, 1.0, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto levels = levelsOf (channel (c.raw, c.anchor, c.panners), c.nuendo, c.version16);
        ASSERT_EQ (levels.volume.has_value(), c.volume.has_value());
        if (c.volume)
        {
            // The expected volumes are rounded to five decimals, hence a wider tolerance than for
            // the pan, which is off just by its storage as a float.
            EXPECT_NEAR (*levels.volume, *c.volume, 1e-5);
        }
        ASSERT_EQ (levels.pan.has_value(), c.pan.has_value());
        if (c.pan)
        {
            EXPECT_NEAR (*levels.pan, *c.pan, 1e-6);
        }
    }

    // Nuendo's and Cubase 16's multi panner is not read as a pan; the volume still is.
    const auto multi = levelsOf (channel (1000.0, -6.0, 20, true), true, false);
    EXPECT_FALSE (multi.pan);
    EXPECT_TRUE (multi.volume);
    EXPECT_TRUE (levelsOf (channel (25856.0, 0.0, 20, true), false, false).pan);
}

// Builds a member list for the mute test: a value becomes an integer member, type code 1 with
// eight bytes; an empty optional becomes a text member, type code 8, which the reader has to step
// over. The order is kept as given.
Bytes memberList (const std::vector<std::pair<std::string, std::optional<std::uint64_t>>>& members)
{
    ArchiveWriter a;
    a.u16 (20).string ("Channel").zeros (8).u32 (static_cast<std::uint32_t> (members.size()));
    for (const auto& [name, value] : members)
    {
        a.string (name + '\0');
        if (value)
            a.u16 (1).be (*value, 8);
        else
            a.u16 (8).string ("text\0"s);
    }
    return a.bytes;
}

TEST (CubaseMixer, MuteIsTheSoloFlagBeforeTheMeterSelection)
{
    // The answer hangs on the order: a SoloFlag of 1 ahead of VUSelect means muted, VUSelect
    // reached first means not muted. A flag of 0, a list without VUSelect and an empty list leave
    // it unknown rather than false.
    const struct
    {
        Bytes bytes;
        std::optional<bool> muted;
    } cases[] {
        { memberList ({ { "Name", std::nullopt }, { "SoloFlag", 1 }, { "VUSelect", 0 } }), true },
        { memberList ({ { "Name", std::nullopt }, { "VUSelect", 0 }, { "SoloFlag", 1 } }), false },
        { memberList ({ { "SoloFlag", 0 }, { "VUSelect", 0 } }), std::nullopt },
        { memberList ({ { "SoloFlag", 1 }, { "Name", std::nullopt } }), std::nullopt },
        { memberList ({}), std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (tonvik::cubaseChannelMuted (c.bytes.data(), 0, c.bytes.size()), c.muted);

    // A nested list is skipped by its type; an unknown element code ends the reading.
    ArchiveWriter list;
    list.u16 (20).string ("Channel").zeros (8).u32 (2);
    list.string ("Inserts\0"s).u16 (2);
    // Position of the second byte of the element code written next, kept so that the code can be
    // changed from 6 to 9 further down.
    const auto elementCode = list.size() + 1;
    list.u16 (6).u32 (1).string ("Slot\0"s).u16 (4).real (1.0);
    list.string ("VUSelect\0"s).u16 (1).be (0, 8);
    EXPECT_EQ (tonvik::cubaseChannelMuted (list.bytes.data(), 0, list.bytes.size()), false);
    // With the nested list's size no longer known, VUSelect behind it cannot be reached, so the
    // false from above turns into no answer.
    list.bytes[elementCode] = 9;
    EXPECT_EQ (tonvik::cubaseChannelMuted (list.bytes.data(), 0, list.bytes.size()), std::nullopt);
}

// Writes a channel with its type, its own bus when given, an output to bus 99 and a name stored
// with two closing zeros. The length 6 counts those zeros, yet they must not show up in "FX 1".
Bytes mixerChannel (std::uint64_t type, std::optional<std::uint64_t> bus)
{
    ArchiveWriter a;
    a.raw ("\0\0\0\x05" "Type\0" "\0\x01"s).be (type, 8);
    if (bus)
        a.raw ("OwnInputBus").zeros (4).raw ("Bus UID\0" "\0\x01"s).be (*bus, 8);
    a.raw ("OutputBusValue\0" "\0\x02" "\0\x06" "\0\0\0\x01" "\0\0\0\x06" "Value\0" "\0\x01"s).be (99, 8);
    a.raw ("VST Multitrack\0"s).raw ("String\0" "\0\x08"s).u32 (6).raw ("FX 1\0\0"s);
    return a.bytes;
}

TEST (CubaseMixer, MixerChannelsByType)
{
    // Type 2 makes a submix and type 6 an effect; an empty role stands for a channel that must be
    // left out, either for its type or because it has no bus UID.
    const struct
    {
        std::uint64_t type;
        std::optional<std::uint64_t> bus;
        std::string role;
    } cases[] { { 2, 7, "submix" }, { 6, 7, "effect" }, { 1, 7, "" }, { 6, std::nullopt, "" } };

    for (const auto& c : cases)
    {
        const auto bytes = mixerChannel (c.type, c.bus);
        tonvik::CubaseDocument document;
        tonvik::CubaseTrackChannel reader (bytes.data(), bytes.size(), 4);
        reader.readMixer (0, bytes.size(), bytes.size(), document);
        if (c.role.empty())
        {
            EXPECT_TRUE (document.mixerChannels.empty());
            continue;
        }
        ASSERT_EQ (document.mixerChannels.size(), 1u);
        const auto& channel = document.mixerChannels[0];
        EXPECT_EQ (channel.role, c.role);
        EXPECT_EQ (channel.id, "cubase_bus_7");
        EXPECT_EQ (channel.name, "FX 1");
        EXPECT_EQ (channel.destination, 99u);
        // No automation track follows the channel, so its levels are not taken as fixed.
        EXPECT_FALSE (channel.volume);
    }
}

TEST (CubaseMixer, AutomationDecidesWhetherLevelsAreFixed)
{
    ArchiveWriter a;
    const auto track = a.declare ("MAutomationTrack");
    a.integer (4).u16 (0).u16 (0);
    const auto automated = a.size();
    a.classReference (track).integer (2).u8 (0).u8 (0);
    const auto plainEnd = a.size();
    a.declare ("MParamEvent");
    a.integer (0);

    const auto classes = tonvik::cubaseAutomationClasses (a.bytes.data(), a.size(), 4);
    ASSERT_EQ (classes.automationTracks.size(), 1u);
    EXPECT_TRUE (classes.automationTracks[0].full);
    ASSERT_EQ (classes.paramEvents.size(), 1u);

    // Levels count as fixed just for the range that holds the plain automation track alone.
    // Including the param event after `plainEnd`, or passing an empty range in which no automation
    // track is found, counts as automated.
    EXPECT_FALSE (tonvik::cubaseTrackAutomated (a.bytes.data(), automated, plainEnd, 4, classes));
    EXPECT_TRUE (tonvik::cubaseTrackAutomated (a.bytes.data(), automated, a.size(), 4, classes));
    EXPECT_TRUE (tonvik::cubaseTrackAutomated (a.bytes.data(), plainEnd, plainEnd, 4, classes));
    a.bytes[automated + 9] = 1;
    EXPECT_TRUE (tonvik::cubaseTrackAutomated (a.bytes.data(), automated, plainEnd, 4, classes));
}

TEST (CubaseMixer, ChannelStartsOfTheRealProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    for (const auto& [name, bytes] : tonvik::test::cubase::exampleProjects (folder))
    {
        SCOPED_TRACE (name);
        const auto starts = tonvik::findCubaseChannelStarts (bytes.data(), bytes.size());
        if (name.find ("SX3") != std::string::npos)
        {
            EXPECT_TRUE (starts.empty());
            EXPECT_FALSE (tonvik::cubaseMasterChannel (bytes.data(), bytes.size(), starts));
            continue;
        }
        std::vector<std::pair<std::string, bool>> found;
        for (const auto& start : starts)
            found.emplace_back (start.name, start.output);
        const std::vector<std::pair<std::string, bool>> expected { { "Acid Bass", false }, { "Solo Vocalist", false },
                                                                   { "FX 1-Reverb", false }, { "Stereo Out", true }, { "Hive", true } };
        // Names are compared in sorted copies because their order in the file is not part of what
        // is checked; `starts` itself has to come in ascending position.
        auto sortedFound = found;
        auto sortedExpected = expected;
        std::sort (sortedFound.begin(), sortedFound.end());
        std::sort (sortedExpected.begin(), sortedExpected.end());
        EXPECT_EQ (sortedFound, sortedExpected);
        EXPECT_TRUE (std::is_sorted (starts.begin(), starts.end(), [] (const auto& x, const auto& y) { return x.position < y.position; }));
    }
}
} // namespace
