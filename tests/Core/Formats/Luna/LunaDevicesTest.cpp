/*
 * Checks how the effects stored in a LUNA session become devices and plugin states. Sessions are
 * put together in memory from the helpers for tracks, effects and buses, handed to deviceFor or
 * readLunaPluginStates, and the results are compared with tables of expected values; withBankSize
 * is tried on plain byte buffers. The sessions share one fixed set of tracks, so a case varies
 * only in its effect. The last test follows the settings bytes from an effect to a finished state
 * or to a state that carries a reason instead.
 */
#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Luna/LunaDevices.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "LunaSessions.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::luna;

// Tracks a and m, of types 0 and 1, can carry devices, while v, of type 2, stands for the kind
// that yields none. Since the set is fixed, an effect with another track id, such as gone, is on a
// lost track.
tonvik::LunaSession sessionWith (std::vector<tonvik::LunaEffect> effects)
{
    tonvik::LunaSession session;
    session.tracks = { track ("a", 0), track ("m", 1), track ("v", 2) };
    session.effects = std::move (effects);
    return session;
}

// The track uid stays empty and the type is 66, so only the bus fields place the effect. Bus types
// 0 and 1 give a device when the bus has a name; type 2 gives none.
tonvik::LunaEffect onBus (const std::string& pluginId, std::int64_t busType, const std::string& busName = "Bus A")
{
    auto e = effect ("", pluginId, 66);
    e.busType = busType;
    e.busName = busName;
    return e;
}

TEST (LunaDevices, DevicesOnTracksAndBuses)
{
    const auto session = sessionWith ({});
    // The slot is the type less 70: 72 gives slot 2 and 70 gives slot 0, while 65 to 67 give no
    // slot. A VST2 code is read as a big-endian number, so UAD2 is 0x55414432, or 1430340658. An
    // identifier of the wrong length, such as 31 hex digits or the three letters UAD, still gives
    // a device, but with an empty pluginId.
    const struct
    {
        tonvik::LunaEffect effect;
        std::string expected; // track|channel|slot|format|role|pluginId, or "none"
    } cases[] = {
        { effect ("a", "com.uaudio.vst3.0123456789abcdef0123456789ABCDEF", 72), "luna_track_a||2|vst3|audioFX|vst3:0123456789abcdef0123456789ABCDEF" },
        { effect ("m", "com.ABCD.au.aumu_WXYZ", 65), "luna_track_m|||au|instrument|au:aumu:WXYZ:ABCD" },
        { effect ("a", "com.ABC.au.aumu_WXYZ", 66), "luna_track_a|||au|audioFX|" },
        { effect ("a", "com.x.vst3.0123456789abcdef0123456789abcde", 67), "luna_track_a|||vst3||" },
        { effect ("a", "com.universal_audio_inc.vst.UAD2", 70), "luna_track_a||0|vst2|audioFX|vst2:1430340658" },
        { effect ("a", std::string ("com.universal_audio_inc.vst.") + std::string (4, '\0'), 74), "luna_track_a||4|vst2|audioFX|vst2:0" },
        { effect ("a", "com.universal_audio_inc.vst.UAD", 74), "luna_track_a||4|vst2|audioFX|" },
        { effect ("a", "uaudio_pultec", 71), "luna_track_a||1|builtin|audioFX|builtin:luna:uaudio_pultec" },
        { effect ("a", "org.other.plug", 66), "luna_track_a|||unknown|audioFX|" },
        { effect ("a", "uaudio_pultec", 66, ""), "none" },
        { effect ("gone", "uaudio_pultec", 66), "none" },
        { effect ("v", "uaudio_pultec", 66), "none" },
        { onBus ("uaudio_pultec", 1), "|Bus A||builtin||builtin:luna:uaudio_pultec" },
        { onBus ("uaudio_pultec", 0), "|Bus A||builtin||builtin:luna:uaudio_pultec" },
        { onBus ("uaudio_pultec", 2), "none" },
        { onBus ("uaudio_pultec", 1, ""), "none" },
        { onBus ("uaudio_neve_console", 1), "none" },
    };
    for (const auto& c : cases)
    {
        const auto device = tonvik::luna::deviceFor (session, c.effect);
        // Absent optionals are printed as empty text, so this comparison cannot tell an absent
        // role or track from an empty one.
        const auto shown = device ? device->trackDawId.value_or ("") + "|" + device->channel + "|"
                                        + (device->slot ? std::to_string (*device->slot) : "") + "|" + device->format + "|"
                                        + device->role.value_or ("") + "|" + device->pluginId
                                  : "none";
        EXPECT_EQ (shown, c.expected) << c.effect.pluginId;
        if (device)
        {
            EXPECT_EQ (device->name, c.effect.pluginName);
        }
    }
}

TEST (LunaDevices, EnabledFromTheEnabledAndPowerValues)
{
    const auto session = sessionWith ({});
    // A 0 in either value switches the device off, even where enabled is absent. True needs a 1 in
    // both; a missing partner or the value 2 leaves the result open.
    const struct
    {
        std::optional<std::int64_t> enabled, power;
        std::optional<bool> result;
    } cases[] = {
        { 1, 1, true },  { 1, std::nullopt, std::nullopt }, { 2, 1, std::nullopt }, { std::nullopt, 0, false },
        { 0, 1, false }, { 1, 0, false },                   { std::nullopt, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
    {
        auto e = effect ("a", "uaudio_pultec", 66);
        e.enabled = c.enabled;
        e.power = c.power;
        EXPECT_EQ (tonvik::luna::deviceFor (session, e)->enabled, c.result);
    }
}

TEST (LunaDevices, BankSizeIsFilledWhereLunaLeftItZero)
{
    // The 40 at offset 156 fits the buffer, because 160 bytes in front of the data plus 40 make
    // 200. The size at offset 4 then becomes 200 less the first 8 bytes.
    Bytes bank (200, 0);
    pokeBe (bank, 156, 40, 4);
    auto filled = tonvik::luna::withBankSize (bank);
    EXPECT_EQ (tonvik::readBe32 (filled.data() + 4), 192u);
    EXPECT_EQ (std::vector<std::uint8_t> (filled.begin() + 8, filled.end()), std::vector<std::uint8_t> (bank.begin() + 8, bank.end()));

    // Three buffers have to come back as they are: 39 no longer adds up to 200, a size field that
    // is not zero is kept, and 159 bytes end before the field at 156 is complete.
    auto other = bank;
    pokeBe (other, 156, 39, 4);
    auto sized = bank;
    sized[5] = 1;
    for (const auto& unchanged : { other, sized, Bytes (159, 0) })
        EXPECT_EQ (tonvik::luna::withBankSize (unchanged), unchanged);
}

TEST (LunaDevices, PluginStatesCarryTheSettings)
{
    Vst3File preset;
    // The class id is in upper case and the effect's identifier in lower case. They still count as
    // the same plugin, and the state shows the upper-case form.
    preset.classId = "0123456789ABCDEF0123456789ABCDEF";
    preset.component = bytesOf ("state");
    auto vst3 = effect ("a", "com.maker.vst3.0123456789abcdef0123456789abcdef", 70, "Comp");
    vst3.chunk = preset.build();
    auto bank = vst2BankChunk (fourCc ("UAD2"), bytesOf ("chunk"));
    // With the size field zeroed, the check on states[1] below can show that it gets filled in.
    pokeBe (bank, 4, 0, 4);
    auto vst2 = effect ("a", "com.universal_audio_inc.vst.UAD2", 66, "Delay");
    vst2.chunk = bank;
    auto au = effect ("m", "com.Wxyz.au.aumu_abcd", 65, "Synth");
    const auto auXml = auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz"));
    au.chunk = bytesOf (auXml);
    auto otherAu = effect ("m", "com.Wxyz.au.aumu_efgh", 66, "Other");
    // These settings name abcd while the identifier says efgh, which leads to the mismatch reason.
    otherAu.chunk = au.chunk;
    auto failed = vst3;
    // The chunk is still a complete preset, so this shows that a stored error wins over the
    // settings.
    failed.chunkError = "Plugin settings exceed 32 MB";
    auto empty = vst3;
    empty.chunk.clear();
    auto shortId = effect ("a", "com.maker.vst3.0123456789abcdef0123456789abcde", 66, "Short");
    shortId.chunk = preset.build();
    // For deviceFor four zero characters are a full code and give vst2:0, but a state for them
    // ends with the invalid identifier reason.
    auto zeroId = effect ("a", std::string ("com.universal_audio_inc.vst.") + std::string (4, '\0'), 66, "Zero");
    zeroId.chunk = bank;
    auto builtin = effect ("a", "uaudio_pultec", 66, "EQ");
    builtin.chunk = bytesOf ("x");
    auto bus = onBus ("uaudio_pultec", 1);
    auto cueBus = onBus ("uaudio_pultec", 2);
    cueBus.pluginName = "Cue EQ";
    // With neither a device nor a name this effect is dropped, whereas the cue bus above keeps a
    // state through its name alone.
    auto nameless = onBus ("uaudio_pultec", 2);
    nameless.pluginName = "";
    auto lost = effect ("gone", "uaudio_pultec", 66, "Lost");

    const auto states = tonvik::readLunaPluginStates (
        sessionWith ({ vst3, vst2, au, otherAu, failed, empty, shortId, zeroId, builtin, bus, cueBus, nameless, lost }));
    const struct
    {
        const char* deviceName;
        std::string reason;
        std::string trackKey;
        // An empty text means that the loop does not compare the id.
        std::string pluginId;
    } expected[] = {
        { "Comp", "", "luna_track_a", "vst3:0123456789ABCDEF0123456789ABCDEF" },
        { "Delay", "", "luna_track_a", "vst2:" + std::to_string (fourCc ("UAD2")) },
        { "Synth", "", "luna_track_m", "" },
        { "Other", std::string (tonvik::settingsMismatchReason), "luna_track_m", "" },
        { "Comp", "Plugin settings exceed 32 MB", "luna_track_a", "" },
        { "Comp", std::string (tonvik::settingsMissingReason), "luna_track_a", "" },
        { "Short", std::string (tonvik::invalidIdentifierReason), "luna_track_a", "" },
        { "Zero", std::string (tonvik::invalidIdentifierReason), "luna_track_a", "" },
        { "EQ", std::string (tonvik::formatNotSupportedReason), "luna_track_a", "" },
        { "Plug", std::string (tonvik::notOnSingleTrackReason), "", "" },
        { "Cue EQ", std::string (tonvik::notOnSingleTrackReason), "", "" },
    };
    // Both arrays are read by index from here on, so a wrong count has to end the test at once,
    // which ASSERT does and EXPECT would not.
    ASSERT_EQ (states.size(), std::size (expected)) << "a nameless effect and one on a lost track give no state";
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        EXPECT_EQ (states[i].deviceName, expected[i].deviceName) << i;
        EXPECT_EQ (states[i].reason, expected[i].reason) << i;
        EXPECT_EQ (states[i].trackKey, expected[i].trackKey) << i;
        if (! expected[i].pluginId.empty())
        {
            EXPECT_EQ (states[i].pluginId, expected[i].pluginId) << i;
        }
    }
    EXPECT_EQ (states[0].trackIndex, 0) << "the slot of type 70";
    EXPECT_EQ (states[1].stateKind, "fxb");
    EXPECT_EQ (tonvik::readBe32 (states[1].stateBytes.data() + 4), bank.size() - 8) << "the bank's size was filled in";
    EXPECT_EQ (states[2].format, "au");
    EXPECT_EQ (states[2].role, "instrument");
    EXPECT_TRUE (tonvik::auCodesMatch ("au:aumu:abcd:Wxyz", states[2].pluginId));
    EXPECT_EQ (states[9].format, "builtin") << "a bus device keeps its identity";
    EXPECT_EQ (states[9].pluginId, "");
    EXPECT_EQ (states[10].format, "") << "without a device only the name is known";
}
} // namespace
