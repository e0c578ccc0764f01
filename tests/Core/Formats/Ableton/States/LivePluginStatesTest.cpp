/*
 * Checks how the plugin settings in a Live set become states that can be stored: VST3 as preset
 * files, VST2 as banks with a head, Audio Units by their own reader. Tests enter at three depths:
 * a whole file's bytes, the devices of one track, or a single device node. A running byte total is
 * passed by reference through the readers, so earlier states decide whether later ones still fit.
 * A state that cannot be carried is still listed, with a reason and no bytes. The last test holds
 * the states against the device records read from the same set.
 */
#include "Core/Formats/Ableton/LiveDevices.h"
#include "Core/Formats/Ableton/States/LiveStateReaders.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/Formats/Ableton/LiveStateFixtures.h"

#include <algorithm>

namespace tonvik::test
{
namespace
{
using namespace ableton;

// Shared by the tests for the budget of a whole set and for the limit of one state, as both
// refusals give the same reason.
const std::string sizeLimit = "Plugin settings exceed the size limit";

// Searches depth first, the node itself included, and returns the first match in document order,
// or null. The pointer leads into the caller's tree, so a text can be swapped in place, but it
// holds only while the child lists around it stay unchanged.
XmlNode* findMutable (XmlNode& node, std::string_view name)
{
    if (node.name == name)
        return &node;
    for (auto& child : node.children)
        if (auto* found = findMutable (child, name))
            return found;
    return nullptr;
}

// The total goes in and out: the caller sets what is already used up and reads afterwards what the
// track's states have added.
std::vector<ExportPluginState> trackStates (const XmlNode& track, std::uint64_t& total)
{
    std::vector<ExportPluginState> out;
    appendTrackDevices (track, "als_track_0", total, out);
    return out;
}

std::vector<std::uint8_t> expectedPreset (const std::string& classId, std::vector<std::uint8_t> component,
                                          std::vector<std::uint8_t> controller)
{
    std::vector<std::uint8_t> out;
    // The last value says that a controller part exists, which has to be so even when its bytes
    // are empty, or the expected file would lack that chunk.
    EXPECT_TRUE (writeVstPreset ({ classId, std::move (component), std::move (controller), true }, out));
    return out;
}

TEST (LivePluginStates, BytesThatHoldNoTextSetGiveNoStates)
{
    const auto plugin = deviceTrack ("AudioTrack", "1", vst3Device ({}));
    const auto good = packedSet ("<Tracks>" + plugin + "</Tracks>");
    const auto states = readAbletonPluginStates (good.data(), good.size());
    ASSERT_EQ (states.size(), 1u);
    // A set kept unpacked gives what its packed copy gives; without its declaration it is none.
    const auto unpacked = bytesOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + liveSetText ("<Tracks>" + plugin + "</Tracks>"));
    EXPECT_EQ (readAbletonPluginStates (unpacked.data(), unpacked.size()), states);

    auto binary = good;
    // Overwrites the two bytes that mark a gzip file, and two more, while the packed data behind
    // them stays whole.
    binary[0] = 0xAB, binary[1] = 0x1E, binary[2] = 0x56, binary[3] = 0x78;
    // A gzip file ends with a checksum and the unpacked length, four bytes each. Cutting four
    // bytes removes the length alone, and even that makes the file count as broken.
    const Bytes truncated (good.begin(), good.end() - 4);
    // The bytes fail at different stages: some are neither gzip nor declared XML, some break off,
    // some unpack to text that is no XML, and one unpacks to good XML with the tracks directly
    // under the root.
    const Bytes cases[] {
        bytesOf ("JUNK\n"),
        bytesOf (liveSetText ("<Tracks>" + plugin + "</Tracks>")),
        truncated,
        buildGzip ({ .content = bytesOf ("not xml") }),
        buildGzip ({ .content = bytesOf ("<Ableton><Tracks>" + plugin + "</Tracks></Ableton>") }),
        binary,
    };
    for (const auto& bytes : cases)
        EXPECT_TRUE (readAbletonPluginStates (bytes.data(), bytes.size()).empty()) << bytes.size();
    // A length of zero gives no states whether or not the pointer is null.
    EXPECT_TRUE (readAbletonPluginStates (good.data(), 0).empty());
    EXPECT_TRUE (readAbletonPluginStates (nullptr, 0).empty());
}

TEST (LivePluginStates, TheSetFileMayHaveAtMost256MiB)
{
    // A gzip file of exactly the limit plus one: its stored file name fills the room, so the
    // set inside unpacks just as from a small file.
    const auto content = bytesOf (liveSetText ("<Tracks>" + deviceTrack ("AudioTrack", "1", vst3Device ({})) + "</Tracks>"));
    const auto deflated = deflateRaw (content);
    const std::size_t length = maxLiveSetFileBytes + 1;
    // The filling of 'a' becomes the stored file name, which makes the file as long as needed
    // without adding to the unpacked content.
    Bytes file (length, 'a');
    // A gzip header of ten bytes: two bytes of mark, method 8 for deflate, then flag 8, which says
    // that a file name follows, ended by a zero byte.
    const std::uint8_t head[] { 0x1f, 0x8b, 8, 8, 0, 0, 0, 0, 0, 3 };
    std::copy (std::begin (head), std::end (head), file.begin());
    // The packed data is placed from the back, right before the eight bytes of the trailer. The
    // zero byte written just before it ends the name; without it the reader would take packed data
    // for part of the name.
    const auto at = length - 8 - deflated.size();
    file[at - 1] = 0;
    std::copy (deflated.begin(), deflated.end(), file.begin() + static_cast<std::ptrdiff_t> (at));
    // The trailer holds the checksum of the unpacked content first and its length second.
    Bytes trailer;
    put32 (trailer, crcOf (content));
    put32 (trailer, static_cast<std::uint32_t> (content.size()));
    std::copy (trailer.begin(), trailer.end(), file.end() - 8);

    // Refused for the length of the file alone, as the content is small and intact.
    EXPECT_TRUE (readAbletonPluginStates (file.data(), length).empty());
    // The same file one name byte shorter.
    std::copy (std::begin (head), std::end (head), file.begin() + 1);
    // Reading from the second byte gives a file of exactly the limit. The header was written again
    // one byte later, over the first letter of the name, so data and trailer could stay where they
    // were.
    EXPECT_EQ (readAbletonPluginStates (file.data() + 1, length - 1).size(), 1u);
}

TEST (LivePluginStates, Vst3StatesBecomePresets)
{
    // Each of the four fields is a signed 32-bit number and becomes eight hex digits: -1 gives
    // FFFFFFFF, 16 gives 00000010 and 2147483647 gives 7FFFFFFF. The processor text mixes upper
    // and lower case and has blanks and line breaks between its digits, none of which may reach
    // the bytes.
    const auto states = statesOfDevice (vst3Device ({ .fields = { "0", "-1", "16", "2147483647" }, .name = "",
                                                      .presetName = "Comp Preset", .deviceType = "1",
                                                      .processor = "\n\t\t0A 0b\r\n\t\t0C\n", .switchText = switchedTo ("false") }));
    ASSERT_EQ (states.size(), 1u);
    const auto& state = states[0];
    EXPECT_EQ (state.trackKey, "als_track_0");
    EXPECT_EQ (state.trackIndex, 0);
    EXPECT_EQ (state.format, "vst3");
    EXPECT_EQ (state.stateKind, "vstpreset");
    EXPECT_EQ (state.pluginId, "vst3:00000000FFFFFFFF000000107FFFFFFF");
    // With an empty plugin name the preset's name is used instead.
    EXPECT_EQ (state.deviceName, "Comp Preset");
    EXPECT_EQ (state.role, "instrument");
    EXPECT_EQ (state.enabled, false);
    EXPECT_EQ (state.reason, "");
    EXPECT_EQ (state.vendor, "");
    EXPECT_EQ (state.fileName, "");
    // The controller's chunk is there, empty, when the set stores none.
    EXPECT_EQ (state.stateBytes, expectedPreset ("00000000FFFFFFFF000000107FFFFFFF", { 0x0A, 0x0B, 0x0C }, {}));
    // Reading the preset back tells an empty controller chunk from an absent one, as both would
    // have zero controller bytes.
    VstPreset back;
    ASSERT_TRUE (readVstPreset (state.stateBytes.data(), state.stateBytes.size(), back));
    EXPECT_TRUE (back.hasController);

    // Device type 3 leaves the role empty, where type 1 above gave an instrument. The class id
    // comes from the fixture's default fields 1 to 4.
    const auto withController = statesOfDevice (vst3Device ({ .name = "Comp", .deviceType = "3", .controller = "FF00",
                                                              .switchText = switchedTo ("true") }));
    ASSERT_EQ (withController.size(), 1u);
    EXPECT_EQ (withController[0].deviceName, "Comp");
    EXPECT_EQ (withController[0].role, "");
    EXPECT_EQ (withController[0].enabled, true);
    EXPECT_EQ (withController[0].stateBytes, expectedPreset ("00000001000000020000000300000004", { 0x0A, 0x0B, 0x0C }, { 0xFF, 0x00 }));
}

TEST (LivePluginStates, Vst3StatesThatCannotBeCarried)
{
    const std::string badId = "Ableton VST3 class identifier is invalid";
    const std::string badProcessor = "Ableton VST3 processor state is missing or invalid";
    const std::string badController = "Ableton VST3 controller state is invalid";
    // The id cases lie just outside the range of a signed 32-bit number, or have letters, two
    // signs or a blank behind the number, or lack a field. For the two states the digits must be
    // hex and come in pairs. A processor state that is absent or blank is an error, whereas the
    // controller may be left out.
    const std::pair<Vst3Fixture, std::string> cases[] {
        { { .fields = { "1", "2", "3", "2147483648" } }, badId },
        { { .fields = { "1", "2", "3", "-2147483649" } }, badId },
        { { .fields = { "1", "2", "3", "12ab" } }, badId },
        { { .fields = { "1", "2", "3", "" } }, badId },
        { { .fields = { "1", "2", "3", "+-3" } }, badId },
        { { .fields = { "1", "2", "3", "4 " } }, badId },
        { { .fields = { "1", "2", "3" } }, badId },
        { { .withUid = false }, badId },
        { { .processor = "ABC" }, badProcessor },
        { { .processor = "0G" }, badProcessor },
        { { .processor = " \n " }, badProcessor },
        { { .processor = std::nullopt }, badProcessor },
        { { .controller = "00 0x" }, badController },
        { { .controller = "000" }, badController },
    };
    for (const auto& [fixture, reason] : cases)
    {
        const auto states = statesOfDevice (vst3Device (fixture));
        ASSERT_EQ (states.size(), 1u) << reason;
        EXPECT_EQ (states[0].reason, reason) << vst3Device (fixture);
        EXPECT_TRUE (states[0].stateBytes.empty());
        // The plugin id is lost only when the class id itself is bad. With a bad processor or
        // controller state the id is still given, so the plugin can be named.
        EXPECT_EQ (states[0].pluginId.empty(), reason == badId) << vst3Device (fixture);
        EXPECT_EQ (states[0].deviceName, "Comp");
    }
    // Blanks before a word and either sign are what Live's own reading allows.
    const auto signs = statesOfDevice (vst3Device ({ .fields = { " +1", "\t-2147483648", "0010", "-0" } }));
    ASSERT_EQ (signs.size(), 1u);
    EXPECT_EQ (signs[0].pluginId, "vst3:00000001800000000000000A00000000");
}

TEST (LivePluginStates, TheBudgetIsSharedByEveryStateOfASet)
{
    const auto big = [] (std::size_t bytes) { return vst3Device ({ .processor = std::string (2 * bytes, '7') }); };
    const auto track = parsed (deviceTrack ("AudioTrack", "1", big (500000) + big (400000)));
    // 500000 more bytes would make 268500000, which is over the limit, while 400000 make
    // 268400000, which fits. The refused state adds nothing to the total, so a smaller one behind
    // it can still be carried. The total grows by the bare settings, without the bytes that the
    // preset file puts around them.
    std::uint64_t total = 268000000;
    const auto states = trackStates (track, total);
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].reason, sizeLimit);
    EXPECT_TRUE (states[0].stateBytes.empty());
    EXPECT_EQ (states[1].reason, "");
    EXPECT_EQ (total, 268400000u);

    // A VST2 bank may use the last bytes; its file's head then carries the total past the
    // limit, and nothing of any kind fits any more.
    const auto left = maxPluginStatesTotalBytes - 1000;
    // The 2000 digits are 1000 bytes and use up exactly what is left. The file's head adds 160
    // bytes, so the state has 1160 bytes and the total ends 160 above the limit. The three devices
    // behind it are tiny, yet each is refused.
    const auto after = parsed (deviceTrack ("AudioTrack", "1", vst2Device ({ .buffer = std::string (2000, 'E') }) + vst3Device ({ .processor = "00" })
                                                                   + auDevice ({}) + vst2Device ({ .buffer = "0102" })));
    total = left;
    const auto past = trackStates (after, total);
    ASSERT_EQ (past.size(), 4u);
    EXPECT_EQ (past[0].reason, "");
    EXPECT_EQ (past[0].stateBytes.size(), 1160u);
    EXPECT_EQ (total, maxPluginStatesTotalBytes + 160);
    for (std::size_t i = 1; i < past.size(); ++i)
        EXPECT_EQ (past[i].reason, sizeLimit) << past[i].format;
    // The total is unsigned, so simply subtracting it from the limit would wrap round to a huge
    // number once it has gone past. The answer has to be zero.
    EXPECT_EQ (budgetLeft (total), 0u);
}

TEST (LivePluginStates, StateSizesHoldAtTheirLimits)
{
    // One state holds at most 32 MiB; a text of more digits than that does not even convert.
    auto track = parsed (deviceTrack ("AudioTrack", "1", vst3Device ({ .processor = "01", .controller = "" })));
    // The reference stays valid through the loop, so the long text is replaced in the parsed tree
    // and no huge set has to be parsed for each case.
    auto& controller = findMutable (track, "ControllerState")->text;
    // Processor and controller share one limit. The processor holds one byte, so the controller
    // may have one byte less than the limit; with a full limit of its own the pair is one byte too
    // big. Two digits more and the text is refused before the sizes are added up, with another
    // reason.
    const std::pair<std::size_t, std::string> vst3Cases[] {
        { 2 * (maxPluginStateBytes - 1), "" },
        { 2 * maxPluginStateBytes, sizeLimit },
        { 2 * maxPluginStateBytes + 2, "Ableton VST3 controller state is invalid" },
    };
    for (const auto& [digits, reason] : vst3Cases)
    {
        controller.assign (digits, 'A');
        std::uint64_t total = 0;
        const auto states = trackStates (track, total);
        ASSERT_EQ (states.size(), 1u);
        EXPECT_EQ (states[0].reason, reason) << digits;
        // A state that fits counts with both parts together, and a refused one counts nothing.
        EXPECT_EQ (total, reason.empty() ? maxPluginStateBytes : 0) << digits;
    }
    controller.clear();

    // The VST2 and Audio Unit readers draw their lines one digit apart.
    auto vst2 = parsed (vst2Device ({}));
    auto au = parsed (auDevice ({}));
    auto& vst2Text = findMutable (vst2, "Buffer")->text;
    auto& auText = findMutable (au, "Buffer")->text;
    // At the limit both texts still convert. The VST2 state is carried, while the Audio Unit's
    // bytes are no settings of its plugin. One digit more is already too long for the Audio Unit
    // reader, but the VST2 reader takes it as an odd number of digits. Two digits more are too
    // long for both.
    const std::tuple<std::size_t, std::string, std::string> cases[] {
        { maxStateHexDigits, "", "Plugin settings do not match the plugin" },
        { maxStateHexDigits + 1, "Ableton VST2 state is invalid", sizeLimit },
        { maxStateHexDigits + 2, sizeLimit, sizeLimit },
    };
    for (const auto& [digits, vst2Reason, auReason] : cases)
    {
        vst2Text.assign (digits, 'B');
        auText.assign (digits, 'C');
        // Both readers add to the same total within a round, and starting at zero leaves enough
        // room for the two states, so only the limit for one state is tested.
        std::uint64_t total = 0;
        const auto vst2State = pluginState (vst2, total);
        EXPECT_EQ (vst2State.reason, vst2Reason) << digits;
        // The 160 bytes of the head come on top and do not count towards the limit of the single
        // state.
        EXPECT_EQ (vst2State.stateBytes.size(), vst2Reason.empty() ? maxPluginStateBytes + 160 : 0);
        EXPECT_EQ (pluginState (au, total).reason, auReason) << digits;
    }
}

TEST (LivePluginStates, StatesSitWhereTheirDevicesDo)
{
    const auto plugins = vst3Device ({ .switchText = switchedTo ("true") });
    // Racks take no slot of their own, but the devices in their chains do. On the first track
    // Reverb, the Max device and the empty plugin hold slots 0 to 2, so the plugin in the rack
    // gets 3, although the empty one gives no state. PreHearTrack uses up no track number, so the
    // audio track is als_track_1.
    const auto body = "<Tracks>"
                      + deviceTrack ("MidiTrack", "1", "<Reverb/><MxDeviceAudioEffect/><PluginDevice><PluginDesc/></PluginDevice>"
                                                      + rackOf ("AudioEffectGroupDevice", switchedTo ("false"), { { "Wet", plugins } }))
                      + "<PreHearTrack/>"
                      + deviceTrack ("AudioTrack", "2", vst2Device ({ .uniqueId = "" })
                                                        + rackOf ("InstrumentGroupDevice", switchedTo ("true"),
                                                                  { { "Bass", "<Operator/>" + vst2Device ({}) }, { "Keys", auDevice ({}) } }))
                      + "</Tracks><MasterTrack><DeviceChain><Devices>" + plugins + "</Devices></DeviceChain></MasterTrack>";
    const auto states = statesOfSet (body);
    AbletonConversion conversion;
    readAbletonDevices (liveSet (body), conversion);

    std::vector<std::string> seen;
    for (const auto& state : states)
        seen.push_back (state.trackKey + "/" + std::to_string (state.trackIndex) + " " + state.format + " "
                        + (state.enabled ? (*state.enabled ? "on" : "off") : "-"));
    // The first plugin is switched on but reads as off, since the rack around it is off. A rack
    // that is on does not make up for a plugin without a switch of its own, which stays without a
    // value.
    EXPECT_EQ (seen, (std::vector<std::string> { "als_track_0/3 vst3 off", "als_track_1/0 vst2 -", "als_track_1/2 vst2 -",
                                                 "als_track_1/3 au -", "als_main_track/0 vst3 on" }));

    // Each state has the track key, slot, format and switch of its device's record.
    for (const auto& state : states)
        EXPECT_TRUE (std::any_of (conversion.devices.begin(), conversion.devices.end(), [&] (const ProjectDevice& device) {
            return device.trackDawId == state.trackKey && device.slot == state.trackIndex && device.format == state.format
                && device.enabled == state.enabled;
        })) << state.trackKey << "/" << state.trackIndex;
}
} // namespace
} // namespace tonvik::test
