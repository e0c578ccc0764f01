/*
 * Follows plugin states from the plan into the archive, where each written state becomes a device
 * element and, if it has settings, a file of its own that the element points to. The tests cover
 * the order of devices and files, how a plugin's id and format appear in the XML, and the reason
 * given for each state left out. They write through writtenDawProject, which hands back the
 * result, the file and the parsed project together.
 */
#include "ExportWriterFixtures.h"

#include "Export/DawProject/DawProjectWriter.h"

#include <gtest/gtest.h>

#include <regex>

using namespace writerTest;

namespace
{
// Gathers the devices of all Devices lists into one. The pointers belong to the project document
// and are valid only while it lives.
std::vector<juce::XmlElement*> devicesOf (juce::XmlElement& project)
{
    std::vector<juce::XmlElement*> devices;

    for (auto* list : allNamed (project, "Devices"))
        for (auto* device : list->getChildIterator())
            devices.push_back (device);

    return devices;
}
} // namespace

// States are ordered by slot, and those sharing a slot keep the plan's order. A and C both have
// slot 2 and A comes first in the plan, so slots 2, 0, 2, 1 come out as B, D, A, C.
TEST (DawProjectPlugins, StatesGoInSlotOrderAndTheirFilesBeforeTheSamples)
{
    const auto sample = wavFile (freshFolder ("plugin-samples").getChildFile ("loop.wav"), 2.0);
    auto p = plan();
    // An audio track that also has plugins, so that one archive holds both state files and a
    // sample.
    auto keys = track ("Keys", "k", "audio");
    keys.audioSections = { section (sample, 0, 4, 0, 2) };
    p.tracks = { keys };
    p.pluginStates = { pluginState ("k", 2, "vst3", "A", { 'A' }), pluginState ("k", 0, "vst3", "B", { 'B' }),
                       pluginState ("k", 2, "clap", "C", { 'C' }), pluginState ("k", 1, "vst2", "D", { 'D' }) };
    // Index 3 is D, the vst2 state. Its kind decides the file extension, here .fxp.
    p.pluginStates[3].stateKind = "fxp";

    const auto w = writtenDawProject (p);
    ASSERT_EQ (w.result.error, "");
    EXPECT_EQ (w.result.pluginsWritten, 4);
    std::vector<juce::String> names;

    for (auto* device : devicesOf (*w.project))
        names.push_back (device->getStringAttribute ("deviceName"));

    EXPECT_EQ (names, (std::vector<juce::String> { "B", "D", "A", "C" }));

    const auto entries = zipEntries (w.file);
    // Four states, one sample and the two XML documents.
    ASSERT_EQ (entries.size(), 7);
    // File names are 32 lowercase hex digits, not the plugin's name. regex_match has to match the
    // whole entry, so a deeper folder or a second extension would fail.
    const std::regex statePath ("plugins/[0-9a-f]{32}\\.(vstpreset|fxp|clap-preset)");
    const char* extensions[] = { "vstpreset", "fxp", "vstpreset", "clap-preset" };
    const char contents[] = { 'B', 'D', 'A', 'C' };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (std::regex_match (entries[i].toStdString(), statePath)) << entries[i];
        EXPECT_TRUE (entries[i].endsWith (extensions[i])) << entries[i];
        EXPECT_EQ (zipEntryText (w.file, entries[i]), juce::String::charToString (contents[i]));
        // Ties the two halves together: device i must point to entry i, the file whose single byte
        // was checked above.
        EXPECT_EQ (devicesOf (*w.project)[(size_t) i]->getChildByName ("State")->getStringAttribute ("path"), entries[i]);
    }

    EXPECT_TRUE (entries[4].startsWith ("audio/sample_"));
    EXPECT_EQ (entries[5], "project.xml");
    expectSchemaValid (w.file);
}

// An empty element name in a row means that the state must be left out, and then omitted holds the
// expected line. Otherwise the element and deviceId are compared.
TEST (DawProjectPlugins, WhatIsWrittenAndWhyTheRestIsLeftOut)
{
    struct Case
    {
        const char* what;
        tonvik::ExportPluginState state;
        juce::String element;
        juce::String deviceId;
        std::string omitted;
    };
    auto vst3 = pluginState ("k", 0, "vst3", "Synth", { 1 }, "instrument");
    vst3.pluginId = "vst3:0123456789ABCDEF0123456789ABCDEF";
    vst3.enabled = false;
    // Copied after the id and the enabled flag are set, so it differs from vst3 in its id alone.
    auto foreignPrefix = vst3;
    foreignPrefix.pluginId = "vst2:1234";
    auto au = pluginState ("k", 0, "au", "Filter");
    // Only the leading "au:" is removed; the colons inside the rest belong to the id and stay.
    au.pluginId = "au:aufx:filt:acme";
    // No bytes and no settingsNote: without a note to explain the gap, missing settings cause the
    // plugin to be left out.
    auto missing = pluginState ("k", 0, "vst3", "Empty", {});
    auto unknownFormat = pluginState ("k", 0, "vst", "Old");
    // With no device name the omitted line falls back to the track's name, which is why "Keys"
    // appears twice in it.
    auto unnamed = pluginState ("k", 0, "vst3", "");
    auto noRole = pluginState ("k", 0, "vst3", "Roleless", { 1 }, "");
    auto ownReason = pluginState ("k", 0, "vst3", "Big");
    ownReason.reason = "Plugin settings exceed the size limit";
    const Case cases[] = {
        { "a VST3 state loses its prefix", vst3, "Vst3Plugin", "0123456789ABCDEF0123456789ABCDEF", "" },
        { "another format's prefix stays", foreignPrefix, "Vst3Plugin", "vst2:1234", "" },
        { "an Audio Unit", au, "AuPlugin", "aufx:filt:acme", "" },
        { "no settings and no note", missing, "", "", "Empty | Plugin settings are missing | track Keys" },
        { "an unknown format, bytes or not", unknownFormat, "", "", "Old | Plugin format is not supported | track Keys" },
        { "no device name", unnamed, "", "", "Keys | Plugin name is unknown | track Keys" },
        { "no role", noRole, "", "", "Roleless | Plugin role or identifier is unknown | track Keys" },
        { "the state's own reason", ownReason, "", "", "Big | Plugin settings exceed the size limit | track Keys" },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        p.tracks = { track ("Keys", "k") };
        p.pluginStates = { c.state };
        const auto w = writtenDawProject (p);
        const auto devices = devicesOf (*w.project);
        EXPECT_EQ (allNamed (*w.project, "Devices").size(), 1u) << c.what << ": Devices is written even when empty";

        if (c.element.isNotEmpty())
        {
            ASSERT_EQ (devices.size(), 1u) << c.what;
            EXPECT_EQ (devices[0]->getTagName(), c.element) << c.what;
            EXPECT_EQ (devices[0]->getStringAttribute ("deviceID"), c.deviceId) << c.what;
            // The role is copied to the element unchanged.
            EXPECT_EQ (devices[0]->getStringAttribute ("deviceRole"), juce::String (c.state.role)) << c.what;
            EXPECT_EQ (w.result.pluginsWritten, 1) << c.what;
        }
        else
        {
            EXPECT_TRUE (devices.empty()) << c.what;
            EXPECT_EQ (w.result.pluginsOmitted, 1) << c.what;
            EXPECT_EQ (texts (w.result.omitted), std::vector<std::string> { c.omitted }) << c.what;
        }
    }

    // A device of the source DAW is left out, listed and counted as any plugin is.
    {
        auto p = plan();
        p.tracks = { track ("Keys", "k") };
        // The reason already set on the state is reported, not the writer's own text for a format
        // it does not support.
        auto js = pluginState ("k", 0, "builtin", "3BandEQ");
        js.reason = "REAPER plugin format is not supported";
        p.pluginStates = { js };
        const auto w = writtenDawProject (p);
        EXPECT_EQ (w.result.pluginsOmitted, 1);
        EXPECT_EQ (w.result.otherOmitted, 0);
        EXPECT_EQ (texts (w.result.omitted), std::vector<std::string> { "3BandEQ | REAPER plugin format is not supported | track Keys" });
    }

    // The vst3 state was switched off above. It is still written as a device, with the flag as a
    // child element.
    auto p = plan();
    p.tracks = { track ("Keys", "k") };
    p.pluginStates = { vst3 };
    const auto w = writtenDawProject (p);
    const auto* enabled = devicesOf (*w.project)[0]->getChildByName ("Enabled");
    ASSERT_NE (enabled, nullptr);
    EXPECT_EQ (enabled->getStringAttribute ("value"), "false");
    expectSchemaValid (w.file);
}

// Both names that could label the omitted line are empty, the device's and the track's. The entry
// is still made, and its place stays empty rather than reading "track" with no name after it.
TEST (DawProjectPlugins, AStateWithoutADeviceNameOnAnUnnamedTrackHasNoPlace)
{
    auto p = plan();
    p.tracks = { track ("", "k") };
    p.pluginStates = { pluginState ("k", 0, "vst3", "") };
    const auto w = writtenDawProject (p);
    ASSERT_EQ (w.result.omitted.size(), 1u);
    EXPECT_EQ (w.result.omitted[0].item, "");
    EXPECT_EQ (w.result.omitted[0].where, "");
}
