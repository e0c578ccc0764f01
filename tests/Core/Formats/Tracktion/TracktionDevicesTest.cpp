/*
 * Checks which devices readTracktionDevices finds in an edit, in which order and with which
 * identity. Each test assembles edit text from the fixture helpers, devicesOf parses it and runs
 * the reader, and the list is compared with expected values, mostly built by device. The tests
 * share no state. A test that also inspects the source elements has to own the parsed tree,
 * because the reader hands out pointers into it.
 */
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Core/Formats/Tracktion/TracktionDevices.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::tracktion;

/** A block whose layout lists an output bus only, in the memory-block text that JUCE hosts write. */
std::string layoutText (bool withInput)
{
    std::vector<std::uint8_t> block { 'L', 'A', 'Y', 'O', 'U', 'T', 0, 0, 1, 1, 'O', 'U', 'T', 'P', 'U', 'T', 'S', 0, 2, 1 };
    // The appended name is the one difference between the two blocks, so the role cases below turn
    // on it alone: without it the expected role is instrument, with it there is none.
    if (withInput)
        for (const char c : std::string ("INPUTS"))
            block.push_back (static_cast<std::uint8_t> (c));
    constexpr std::string_view alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    // The text starts with the byte count in decimal and a dot, then holds six bits per character.
    // The 20-byte block has 160 bits, so 27 characters follow the dot and the last carries only 4
    // bits; the 26-byte block needs 35.
    std::string text = std::to_string (block.size()) + ".";
    for (std::size_t start = 0; start < 8 * block.size(); start += 6)
    {
        int value = 0;
        // Bits are taken lowest first and fill the value from its lowest bit, so one character can
        // straddle two bytes. The second bound stops the last group at the end of the block, where
        // the missing bits stay 0.
        for (std::size_t k = 0; k < 6 && start + k < 8 * block.size(); ++k)
            value |= ((block[(start + k) / 8] >> ((start + k) % 8)) & 1) << k;
        text += alphabet[static_cast<std::size_t> (value)];
    }
    return text;
}

// Pass keep whenever elements is passed: the collected pointers lead into the tree, which
// otherwise dies when this function returns.
std::vector<ProjectDevice> devicesOf (const std::string& children, std::vector<const XmlNode*>* elements = nullptr,
                                      XmlNode* keep = nullptr)
{
    const auto text = editText (children);
    auto tree = readTracktionTree (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
    EXPECT_TRUE (tree.root);
    std::vector<ProjectDevice> devices;
    // EXPECT_TRUE records the failure but does not leave the function, so this return is what
    // prevents dereferencing an absent root.
    if (! tree.root)
        return devices;
    // The move has to come before the read, so that the pointers are taken from the node the
    // caller owns.
    if (keep != nullptr)
    {
        *keep = std::move (*tree.root);
        readTracktionDevices (*keep, devices, elements);
    }
    else
        readTracktionDevices (*tree.root, devices, elements);
    return devices;
}

// Role, vendor, fileName and enabled are not parameters; they keep their defaults unless a test
// sets them on the result.
ProjectDevice device (std::optional<std::string> track, std::string channel, std::optional<std::int32_t> slot, std::string format,
                      std::string name, std::string pluginId)
{
    ProjectDevice d;
    d.trackDawId = std::move (track);
    d.channel = std::move (channel);
    d.slot = slot;
    d.format = std::move (format);
    d.name = std::move (name);
    d.pluginId = std::move (pluginId);
    return d;
}

TEST (TracktionDevices, SkippedProcessorsStillUseTheirSlots)
{
    // The volume and level plugins give no device but take slots 0 and 2, which puts the synth at
    // 1 and the reverb at 3. The unnamed hosted plugin takes 4 and the untyped FILTER 5, while the
    // automation curve is no processor and takes none.
    const auto devices = devicesOf (track ("<PLUGIN type=\"volume\"/><PLUGIN type=\"vst\" name=\"Synth\" filename=\"/p/Synth.vst3\"/>"
                                           "<PLUGIN type=\"level\"/><PLUGIN type=\"reverb\" enabled=\"0\"/><AUTOMATIONCURVE/>"
                                           "<PLUGIN type=\"vst\" name=\"\" filename=\"x.dll\"/><FILTER/>"));
    auto synth = device ("tracktion_track_0", "", 1, "vst3", "Synth", "");
    synth.fileName = "/p/Synth.vst3";
    // A disabled plugin stays in the list with enabled cleared; it is not dropped.
    auto reverb = device ("tracktion_track_0", "", 3, "builtin", "reverb", "builtin:tracktion:reverb");
    reverb.enabled = false;
    const auto untyped = device ("tracktion_track_0", "", 5, "builtin", "", "builtin:tracktion:");
    EXPECT_EQ (devices, (std::vector<ProjectDevice> { synth, reverb, untyped })) << "a hosted plugin without a name gives none";
}

TEST (TracktionDevices, HostedPluginIdentities)
{
    // The uid is read as hexadecimal and written in decimal: 41424344 becomes 1094861636 and ff
    // becomes 255. Zero, a non-hex digit, nine digits or 9ABCDEF0 with its top bit set leave the
    // id empty but keep the format. An Audio Unit needs three codes of four characters after any
    // path, so "Dly" spoils the whole id.
    const struct
    {
        std::string attributes;
        std::string format, pluginId;
        std::optional<std::string> role;
    } cases[] = {
        { "filename=\"C:\\P\\Big.VST3\"", "vst3", "", std::nullopt },
        { "filename=\"Delay.dll\" uid=\"41424344\"", "vst2", "vst2:1094861636", std::nullopt },
        { "filename=\"Delay.vst\" uid=\"9ABCDEF0\"", "vst2", "", std::nullopt },
        { "filename=\"Delay.so\" uid=\"0\"", "vst2", "", std::nullopt },
        { "filename=\"Delay.so\" uid=\"12345G\"", "vst2", "", std::nullopt },
        { "filename=\"Delay.so\" uid=\"123456789\"", "vst2", "", std::nullopt },
        { "filename=\"Delay.so\" uid=\"ff\"", "vst2", "vst2:255", std::nullopt },
        { "filename=\"AudioUnit:Effects/aufx,Dly1,Mfr1\"", "au", "au:aufx:Dly1:Mfr1", "audioFX" },
        { "filename=\"AudioUnit:aumu,Syn1,Mfr1\"", "au", "au:aumu:Syn1:Mfr1", "instrument" },
        { "filename=\"AudioUnit:Effects/aufx,Dly1\"", "au", "", std::nullopt },
        { "filename=\"AudioUnit:Effects/aufx,Dly,Mfr1\"", "au", "", std::nullopt },
        { "filename=\"Thing.component\"", "unknown", "", std::nullopt },
        { "filename=\"Synth.vst3\" base64:layout=\"" + layoutText (false) + "\"", "vst3", "", "instrument" },
        { "filename=\"Synth.vst3\" base64:layout=\"" + layoutText (true) + "\"", "vst3", "", std::nullopt },
        { "filename=\"Synth.dll\" uid=\"1\" base64:layout=\"" + layoutText (false) + "\"", "vst2", "vst2:1", "instrument" },
    };
    for (const auto& c : cases)
    {
        const auto devices = devicesOf (track ("<PLUGIN type=\"vst\" name=\"P\" manufacturer=\"M\" " + c.attributes + "/>"));
        // This has to be an ASSERT, since the checks below index the first device.
        ASSERT_EQ (devices.size(), 1u) << c.attributes;
        EXPECT_EQ (devices[0].format, c.format) << c.attributes;
        EXPECT_EQ (devices[0].pluginId, c.pluginId) << c.attributes;
        EXPECT_EQ (devices[0].role, c.role) << c.attributes;
        EXPECT_EQ (devices[0].vendor, "M");
    }
}

TEST (TracktionDevices, RacksClipsFoldersAndMaster)
{
    // Declared in the test so that both outlive devicesOf and the pointers can still be followed
    // at the end.
    std::vector<const XmlNode*> elements;
    XmlNode root;
    const auto devices = devicesOf (
        "<RACKS><RACK id=\"r1\"><PLUGININSTANCE><PLUGIN type=\"old\"/></PLUGININSTANCE></RACK>"
        "<RACK id=\"r1\"><PLUGININSTANCE><PLUGIN type=\"comp\"/></PLUGININSTANCE><FILTERINSTANCE><FILTER type=\"eq\"/>"
        "<PLUGIN type=\"rack\" rackType=\"r1\"/></FILTERINSTANCE></RACK><RACK id=\"\"/></RACKS>"
            + track ("<MIDICLIP><PLUGIN type=\"arp\"/></MIDICLIP><PLUGIN type=\"delay\"/><PLUGIN type=\"delay\"/>"
                     "<PLUGIN type=\"rack\" rackType=\"r1\"/><PLUGIN type=\"rack\" rackType=\"nowhere\"/>")
            + "<FOLDERTRACK name=\"Drums\"><PLUGIN type=\"bus\"/>" + track ("<AUDIOCLIP><FILTER type=\"pitch\"/></AUDIOCLIP>")
            + "</FOLDERTRACK><MASTERPLUGINS><PLUGIN type=\"limiter\"/></MASTERPLUGINS>",
        &elements, &root);
    // The type is copied, not moved, into the name, because the same call also reads it to form
    // the id and the order of argument evaluation is not fixed.
    const auto builtin = [] (std::optional<std::string> track, std::string channel, std::optional<std::int32_t> slot, std::string type)
    {
        return device (std::move (track), std::move (channel), slot, "builtin", type, "builtin:tracktion:" + type);
    };
    // A plugin inside a clip has no slot. Both processors of the rack share slot 2, the place of
    // the instance that names it. Folder and master plugins have no track id and are told apart by
    // channel name.
    EXPECT_EQ (devices, (std::vector<ProjectDevice> {
                            builtin ("tracktion_track_0", "", std::nullopt, "arp"),
                            builtin ("tracktion_track_0", "", 0, "delay"),
                            builtin ("tracktion_track_0", "", 1, "delay"),
                            builtin ("tracktion_track_0", "", 2, "comp"),
                            builtin ("tracktion_track_0", "", 2, "eq"),
                            builtin (std::nullopt, "Drums", 0, "bus"),
                            builtin ("tracktion_track_1", "", std::nullopt, "pitch"),
                            builtin (std::nullopt, "Master", 0, "limiter"),
                        }))
        << "the later rack of an id is used, a rack inside it and an unknown rack give nothing";
    ASSERT_EQ (elements.size(), devices.size());
    // Elements run parallel to devices. For a rack the pointer must lead to the plugin inside it,
    // as the type has to be "comp" and not "rack".
    for (std::size_t i = 0; i < devices.size(); ++i)
        EXPECT_EQ (*elements[i]->findAttribute ("type"), devices[i].name) << i;
}
} // namespace
