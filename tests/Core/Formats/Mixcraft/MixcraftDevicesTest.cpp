/*
 * Passes hand-built device lists straight to readMixcraftDevices, with no file around them, and
 * checks the devices and the damage it reports. Damage comes in two forms: a count of stretches in
 * the list that had to be passed over, and the names of devices whose settings do not fit. The
 * last test stands apart and checks move assignment of ProjectDevice alone.
 */
#include "Core/Formats/Mixcraft/MixcraftDevices.h"
#include "MixcraftWriter.h"

#include <gtest/gtest.h>

namespace
{
namespace w = tonvik::test::mixcraft;

// Without a track the devices belong to the named channel; with one they get the id
// "mixcraft_track_" plus its number. Damage goes into a local that is dropped unless the caller
// passes its own.
std::vector<tonvik::ProjectDevice> devicesOf (const w::Bytes& listBlock, std::optional<std::size_t> track = std::nullopt,
                                              const std::string& channel = "Master", tonvik::MixcraftDeviceDamage* damage = nullptr)
{
    std::vector<tonvik::ProjectDevice> devices;
    tonvik::MixcraftDeviceDamage unused;
    // The length is little-endian from byte 4 on, so 2C 01 00 means 300. The fourth length byte is
    // not read, which suits lists below 16 MiB. The size passed on is the stated one, not that of
    // the vector, so tests can change it.
    const std::size_t size = listBlock[4] | (listBlock[5] << 8) | (listBlock[6] << 16);
    tonvik::readMixcraftDevices (listBlock.data() + 8, size, track, channel, devices, damage != nullptr ? *damage : unused);
    return devices;
}

TEST (MixcraftDevices, EffectSlotsCountUnnamedDevices)
{
    // The unnamed device in the middle is not returned but still takes slot 1, so Delay is in slot
    // 2.
    const auto devices = devicesOf (w::devices ("EfxL", { { "Reverb", 1 }, { "", 1 }, { "Delay", 0 } }), 0, "");
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_EQ (devices[0].name, "Reverb");
    EXPECT_EQ (devices[0].slot, 0);
    EXPECT_EQ (devices[0].enabled, true);
    EXPECT_EQ (devices[0].format, "unknown");
    EXPECT_EQ (devices[0].role, "audioFX");
    EXPECT_EQ (devices[0].trackDawId, "mixcraft_track_0");
    EXPECT_EQ (devices[0].channel, "");
    EXPECT_EQ (devices[1].slot, 2);
    EXPECT_EQ (devices[1].enabled, false);
    EXPECT_TRUE (devices[1].pluginId.empty() && devices[1].vendor.empty());
}

TEST (MixcraftDevices, InstrumentsAndInstrumentEffectsHaveNoSlot)
{
    // A state of 2 does not count as switched on, unlike the 1 used above.
    const auto instruments = devicesOf (w::devices ("EisL", { { "Piano", 2 } }), 3, "");
    ASSERT_EQ (instruments.size(), 1u);
    EXPECT_EQ (instruments[0].trackDawId, "mixcraft_track_3");
    EXPECT_EQ (instruments[0].role, "instrument");
    EXPECT_FALSE (instruments[0].slot);
    EXPECT_FALSE (instruments[0].enabled);
    // The type of the list decides the role: Eifx gives effects like EfxL does, but without a
    // slot.
    const auto effects = devicesOf (w::devices ("Eifx", { { "Chorus" } }));
    ASSERT_EQ (effects.size(), 1u);
    EXPECT_EQ (effects[0].role, "audioFX");
    EXPECT_FALSE (effects[0].slot);
    EXPECT_EQ (effects[0].channel, "Master");
    EXPECT_FALSE (effects[0].trackDawId);
}

// Where a list stops fitting, the walk goes on at the next whole device and counts the damage;
// what it read stays, and a device whose settings do not fit their length keeps its name.
TEST (MixcraftDevices, ADamagedListKeepsWhatCanStillBeRead)
{
    auto longerBefore = w::list ("EisL", { w::block ("EfxI", w::Bytes (32, 0)), w::device ({ "Piano" }), w::device ({ "Chorus" }) });
    // Skips the 8 byte list head, the 4 byte type and the 4 byte tag of the inner block to reach
    // its length. The stated length grows from 32 to 128 and so reaches into Piano, which must
    // still be found.
    longerBefore[8 + 4 + 4] = 0x80; // the first block states more than it holds
    auto wipedHead = w::devices ("EfxL", { { "A" }, { "B" }, { "C" } });
    // The second device starts after the list head, the type and the whole first device. Wiping
    // its 8 byte head loses B, while A and C stay.
    const auto secondAt = 8 + 4 + w::device ({ "A" }).size();
    std::fill (wipedHead.begin() + static_cast<std::ptrdiff_t> (secondAt), wipedHead.begin() + static_cast<std::ptrdiff_t> (secondAt) + 8, 0);
    auto overrun = w::devices ("EfxL", { { "Good" } });
    overrun.resize (overrun.size() - 4);
    // The list length is lowered to match the cut, so that the device overruns the list and not
    // the list its buffer. Rewriting the low byte is enough as long as taking 4 off does not
    // borrow from the next one: 0x1D8 becomes 0x1D4.
    overrun[4] = static_cast<std::uint8_t> (overrun.size() - 8);

    const struct
    {
        const char* what;
        w::Bytes list;
        std::vector<std::string> names;
        std::uint64_t stretches;
        // A device listed here can also be in names: Bad is still returned, and its stretch count
        // is 0.
        std::vector<std::string> damagedDevices;
    } cases[] = {
        { "a block that states a longer length", longerBefore, { "Piano", "Chorus" }, 1, {} },
        { "a device whose head was wiped", wipedHead, { "A", "C" }, 1, {} },
        { "settings longer than they state", w::devices ("EfxL", { { "Good" }, { "Bad", 1, 5, 1 } }), { "Good", "Bad" }, 0, { "Bad" } },
        { "a device too short to name itself", w::list ("EfxL", { w::block ("EfxD", w::Bytes (100, 0)) }), {}, 1, {} },
        { "an unnamed device too short for its settings", w::list ("EfxL", { w::block ("EfxD", w::Bytes (463, 0)) }), {}, 1, {} },
        { "a device that runs past its list", overrun, {}, 1, {} },
        { "bytes that hold no block", w::list ("EfxL", { w::Bytes (7, 1) }), {}, 1, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts fresh for each case so that damage from one list cannot show up in the next.
        tonvik::MixcraftDeviceDamage damage;
        std::vector<std::string> names;
        for (const auto& device : devicesOf (c.list, std::nullopt, "Master", &damage))
            names.push_back (device.name);
        EXPECT_EQ (names, c.names);
        EXPECT_EQ (damage.listStretches, c.stretches);
        EXPECT_EQ (damage.devices, c.damagedDevices);
    }

    // The buffer holds at least the 4 byte type, even when the stated size is smaller. For sizes 0
    // to 3 the reader must therefore go by the size and not by the tag it could see. Sizes 4 to 11
    // leave at most 7 bytes, one short of a block head.
    for (std::size_t size = 0; size < 12; ++size)
    {
        std::vector<std::uint8_t> payload { 'E', 'f', 'x', 'L' };
        payload.resize (std::max<std::size_t> (size, 4), 0);
        std::vector<tonvik::ProjectDevice> devices;
        tonvik::MixcraftDeviceDamage damage;
        tonvik::readMixcraftDevices (payload.data(), size, std::nullopt, "Master", devices, damage);
        EXPECT_TRUE (devices.empty()) << size;
    }
    // Other blocks in the list are skipped.
    tonvik::MixcraftDeviceDamage damage;
    EXPECT_EQ (devicesOf (w::list ("EfxL", { w::block ("Junk", w::Bytes (3, 0)), w::device ({ "A" }) }), std::nullopt, "Master", &damage).size(), 1u);
    // Passing over a whole block with another tag is not damage.
    EXPECT_EQ (damage.listStretches, 0u);
}

TEST (MixcraftDevices, NamesAreWindows1252UpToAZeroOrAllSixtyEightBytes)
{
    // The byte FC is ü in Windows-1252 and becomes C3 BC in UTF-8. The name of 70 characters comes
    // back as 68, the full field with no closing zero.
    const auto devices = devicesOf (w::devices ("EfxL", { { "Fl\xFC" "gel" }, { std::string (70, 'x') } }));
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_EQ (devices[0].name, "Fl\xC3\xBCgel");
    EXPECT_EQ (devices[1].name, std::string (68, 'x'));
}

TEST (MixcraftDevices, MoveAssignmentEmptiesWhatTheSourceLacks)
{
    tonvik::ProjectDevice target;
    target.trackDawId = "mixcraft_track_1";
    target.slot = 4;
    target.role = "instrument";
    target.enabled = true;
    target.name = "Old";
    tonvik::ProjectDevice source;
    source.name = "New";
    source.format = "unknown";
    // Values set in the target but absent in the source must be cleared. Otherwise a device moved
    // over an old one would keep its track, slot or role.
    target = std::move (source);
    EXPECT_FALSE (target.trackDawId);
    EXPECT_FALSE (target.slot);
    EXPECT_FALSE (target.role);
    EXPECT_FALSE (target.enabled);
    EXPECT_EQ (target.name, "New");
    EXPECT_EQ (target.format, "unknown");
}
} // namespace
