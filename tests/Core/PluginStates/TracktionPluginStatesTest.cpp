/*
 * Checks how the plugins of a Tracktion edit are turned into export states, one for each device,
 * holding either usable settings or the reason there are none. The Edit helper collects devices
 * with their PLUGIN attributes, builds the XML tree from them and passes both lists to
 * tracktionPluginStates, where entries at the same position belong together. VST3 plugins are
 * stored with two hashes in place of a class id, so their tests also run the id recovery. Results
 * are compared with files from the fixture builders or, for a repaired bank, from
 * writeVstBankChunk.
 */
#include "Core/PluginStates/TracktionPluginStates.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/PluginStates/Vst3ClassIdRecovery.h"
#include "Core/PluginStates/VstProgramFiles.h"
#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// A JUCE-built plugin's class id, which the edit stores only as its two hashes.
const Vst3ClassIdBytes juceBuiltId { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'T', 'v', 'k', '3', 'M', 'a', 'n', 'u' };
// The same sixteen bytes in stored order; the last eight are the letters "Tvk3" and "Manu".
const std::string juceBuiltHex = "ABCDEF019182FAEB54766B334D616E75";

std::string hex8 (std::uint32_t value)
{
    char text[9];
    std::snprintf (text, sizeof text, "%x", value);
    return text;
}

/** The state text a JUCE host keeps for a VST3 plugin: "VC2!", a size and the XML with its blocks. */
std::string vst3StateText (const Bytes& component, const Bytes* controller)
{
    // The text is encoded twice: each block by itself inside the XML, then the whole with its
    // head.
    std::string xml = "<?xml version=\"1.0\"?><VST3PluginState><IComponent>" + juceBase64 (component) + "</IComponent>";
    // A null controller leaves the element out, which is not the same as an element with an empty
    // block.
    if (controller != nullptr)
        xml += "<IEditController>" + juceBase64 (*controller) + "</IEditController>";
    xml += "</VST3PluginState>";
    Bytes bytes = bytesOf ("VC2!");
    // The size counts the XML alone, without the eight bytes of head before it.
    appendLe (bytes, xml.size(), 4);
    appendText (bytes, xml);
    return juceBase64 (bytes);
}

// Call add for each plugin first, then states. The lists devices, where and pending grow together,
// so one index means the same plugin in all three.
struct Edit
{
    XmlNode root = xmlElement ("EDIT");
    std::vector<ProjectDevice> devices;
    std::vector<std::string> where;

    /** A plugin on track 1 (or in the rack list), with the device the edit's reading would give. */
    void add (std::string format, std::string pluginId, AttributeList attributes, bool inRack = false,
              std::optional<std::int32_t> slot = 0)
    {
        ProjectDevice device;
        device.trackDawId = "track1";
        device.slot = slot;
        device.format = std::move (format);
        device.pluginId = std::move (pluginId);
        device.name = "Synth";
        device.role = "instrument";
        devices.push_back (device);
        where.push_back (inRack ? "RACKS" : "TRACK");
        pending.push_back (xmlElement ("PLUGIN", std::move (attributes)));
    }

    /** The finished tree and each device's PLUGIN element in it. */
    std::vector<ExportPluginState> states()
    {
        // The children are replaced and the pending elements copied, so a second call builds the
        // same tree again instead of adding to it.
        root.children = { xmlElement ("TRACK"), xmlElement ("RACKS", {}, { xmlElement ("RACK") }) };
        for (std::size_t i = 0; i < pending.size(); ++i)
            (where[i] == "RACKS" ? root.children[1].children[0] : root.children[0]).children.push_back (pending[i]);
        // Pointers are taken only after every element is in the tree, because a later push_back
        // could move the earlier ones and leave their pointers dangling.
        std::vector<const XmlNode*> elements;
        std::size_t onTrack = 0, inRack = 0;
        // Two counters find each element again in its own place: for track, rack, track they give
        // track child 0, rack child 0, track child 1.
        for (const auto& place : where)
            elements.push_back (place == "RACKS" ? &root.children[1].children[0].children[inRack++] : &root.children[0].children[onTrack++]);
        return tracktionPluginStates (root, devices, elements);
    }

    std::vector<XmlNode> pending;
};

TEST (TracktionPluginStates, EachPluginGetsItsStateOrItsReason)
{
    const auto bank = vst2BankChunk (1234, bytesOf ("opaque"));
    // The header some hosts write: no size, version 1, the chunk size at its place.
    auto unsized = bank;
    // Offset 4 is the byte size and 12 the version. With size 0, version 1 is accepted and
    // rebuilt, while the same bytes with version 2 are refused.
    pokeBe (unsized, 4, 0, 4);
    pokeBe (unsized, 12, 1, 4);
    auto version2 = unsized;
    pokeBe (version2, 12, 2, 4);

    const auto wordHash = hex8 (classIdWordHash (juceBuiltId)), byteHash = hex8 (classIdByteHash (juceBuiltId, false));
    const auto component = bytesOf ("component"), controller = bytesOf ("controller");
    const auto withBoth = vst3StateText (component, &controller), componentOnly = vst3StateText (component, nullptr);
    // A proper head around XML without a component block, which counts as missing settings rather
    // than wrong ones.
    Bytes noComponentState = bytesOf ("VC2!");
    appendLe (noComponentState, 4, 4);
    appendText (noComponentState, "<x/>");

    Edit edit;
    edit.add ("vst2", "vst2:1234", { { "state", juceBase64 (bank) } });
    edit.add ("vst2", "vst2:1234", { { "state", juceBase64 (unsized) } });
    edit.add ("vst2", "vst2:1234", { { "state", juceBase64 (version2) } });
    edit.add ("vst2", "vst2:1234", {});
    edit.add ("vst2", "1234", { { "state", juceBase64 (bank) } });
    edit.add ("vst2", "vst2:1234", { { "state", juceBase64 (bytesOf ("short")) } });
    // The identifier "au:x" is replaced by one made from the three codes inside the preset.
    edit.add ("au", "au:x", { { "state", juceBase64 (bytesOf (auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz")))) } });
    edit.add ("au", "au:x", { { "state", "not juce" } });
    edit.add ("vst3", "", { { "uid", byteHash }, { "uniqueId", wordHash }, { "state", withBoth } });
    edit.add ("vst3", "", { { "uid", byteHash }, { "uniqueId", wordHash }, { "state", componentOnly } });
    // Recovery needs both hashes; here one is absent, and in the next entry both are present but
    // fit no id.
    edit.add ("vst3", "", { { "uid", byteHash }, { "state", withBoth } });
    edit.add ("vst3", "", { { "uid", "1" }, { "uniqueId", "1" }, { "state", withBoth } });
    edit.add ("vst3", "", { { "uid", byteHash }, { "uniqueId", wordHash }, { "state", juceBase64 (noComponentState) } });
    edit.add ("vst3", "", { { "uid", byteHash }, { "uniqueId", wordHash }, { "state", juceBase64 (bytesOf ("VST3 other state")) } });
    edit.add ("lv2", "lv2:x", {});
    // The settings in these last two are good. The place alone refuses them: the first is in the
    // rack list, the second has no slot on its track.
    edit.add ("vst2", "vst2:1234", { { "state", juceBase64 (bank) } }, true);
    edit.add ("vst2", "vst2:1234", { { "state", juceBase64 (bank) } }, false, std::nullopt);

    // In the order of the add calls above; an empty reason means that the state was taken.
    const std::vector<std::string> reasons {
        "", "", "Plugin settings do not match the plugin", "Plugin settings are missing", "Plugin identifier is invalid",
        "Plugin settings do not match the plugin", "", "Plugin settings are missing", "", "", "Plugin identifier is invalid",
        "Plugin identifier is invalid", "Plugin settings are missing", "Plugin settings are missing", "Plugin format is not supported",
        "Plugin is in a rack or on a clip", "Plugin is in a rack or on a clip",
    };
    const auto states = edit.states();
    ASSERT_EQ (states.size(), reasons.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ (states[i].reason, reasons[i]) << "plugin " << i;

    EXPECT_EQ (states[0].stateBytes, bank) << "a bank with its size is used as it is";
    EXPECT_EQ (states[0].stateKind, "fxb");
    Bytes rebuilt;
    // The chunk starts at 160: 28 bytes of head, 128 of current program and reserved zeros, and 4
    // of chunk size. The 7 and 5 are the plugin version and current program that the fixture
    // writes.
    ASSERT_TRUE (writeVstBankChunk (1234, 7, 5, std::span<const std::uint8_t> (bank).subspan (160), rebuilt));
    EXPECT_EQ (states[1].stateBytes, rebuilt) << "plugin id, version and current program come from the old header";
    EXPECT_EQ (states[6].pluginId, "au:61756D75636461627A79785742414C4B");
    EXPECT_EQ (states[8].pluginId, "vst3:" + juceBuiltHex);
    EXPECT_EQ (states[9].pluginId, "vst3:" + juceBuiltHex) << "the same plugin again";
    EXPECT_EQ (states[8].trackKey, "track1");
}

TEST (TracktionPluginStates, Vst3StatesBecomePresetsWithTheControllerWhenThereIsOne)
{
    const auto wordHash = hex8 (classIdWordHash (juceBuiltId)), byteHash = hex8 (classIdByteHash (juceBuiltId, false));
    const auto component = bytesOf ("component"), controller = bytesOf ("controller");
    Edit edit;
    edit.add ("vst3", "", { { "uid", byteHash }, { "uniqueId", wordHash }, { "state", vst3StateText (component, &controller) } });
    edit.add ("vst3", "", { { "uid", byteHash }, { "uniqueId", wordHash }, { "state", vst3StateText (component, nullptr) } });
    const auto states = edit.states();
    ASSERT_EQ (states.size(), 2u);

    Vst3File both;
    both.classId = juceBuiltHex;
    both.component = component;
    both.controller = controller;
    EXPECT_EQ (states[0].stateBytes, both.build());
    Vst3File alone = both;
    alone.controller.clear();
    // Clearing the controller is not enough: with the count left at 2 the file would still list an
    // empty "Cont" chunk.
    alone.chunks = 1;
    EXPECT_EQ (states[1].stateBytes, alone.build());
    EXPECT_EQ (states[1].stateKind, "vstpreset");
}

TEST (TracktionPluginStates, OtherRootsAndUnevenListsGiveNothing)
{
    Edit edit;
    edit.add ("lv2", "lv2:x", {});
    // This call also fills the tree, so the element used below exists only after it.
    ASSERT_EQ (edit.states().size(), 1u);

    // Only the root's name differs here, so the empty result comes from that alone.
    auto other = edit.root;
    other.name = "EDITCLIP";
    EXPECT_TRUE (tracktionPluginStates (other, edit.devices, { &edit.root.children[0].children[0] }).empty());
    // One device with no element, or with a null one, gives an empty list rather than a state with
    // a reason.
    EXPECT_TRUE (tracktionPluginStates (edit.root, edit.devices, {}).empty());
    EXPECT_TRUE (tracktionPluginStates (edit.root, edit.devices, { nullptr }).empty());
}
} // namespace
