/*
 * Checks what a song reveals about its plugins and its sampler files. The first test places
 * plugins in instruments, track chains, a group and a nested device, and compares the resulting
 * list and the parallel list of source elements. The second matches archive entries to samples by
 * the numbers in their paths and follows tracks, key ranges and the count of samples without data.
 * Both repeat the reading with an older document version, where fewer places are searched. Results
 * are flattened to text joined by "|", so one comparison covers all the fields written out.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Renoise/RenoiseDevices.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace renoise = tonvik::renoise;

// Element whose text sits one level down in "Value", the form the plugin fields below use, apart
// from the type.
std::string valued (const char* name, const std::string& text) { return element (name, element ("Value", text)); }

// The first parameter ends in an underscore because the name `element` would hide the function
// called in the body.
std::string plugin (const char* element_, const std::string& type, const std::string& identifier, const std::string& display,
                    const std::string& active = "1.0")
{
    return element (element_, element ("PluginType", type) + valued ("PluginIdentifier", identifier) + valued ("PluginDisplayName", display)
                                  + valued ("IsActive", active));
}

// Order: track, channel, slot, format, role, enabled, name, plugin id, vendor. "-" stands for an
// optional without a value, while an empty text field leaves nothing between the bars. The enabled
// state has three outcomes: "1.0" gives on, "false" gives off, and "maybe" gives "-".
std::string described (const tonvik::ProjectDevice& device)
{
    return device.trackDawId.value_or ("-") + "|" + device.channel + "|" + (device.slot ? std::to_string (*device.slot) : "-") + "|" + device.format
         + "|" + device.role.value_or ("-") + "|" + (device.enabled ? (*device.enabled ? "on" : "off") : "-") + "|" + device.name + "|"
         + device.pluginId + "|" + device.vendor;
}

TEST (RenoiseDevices, PluginsOfInstrumentsAndTrackChainsAreListedWithTheirElements)
{
    // The two kinds of chain differ in nesting: an instrument's sample generator holds a list of
    // chains, a track a single list of devices.
    const auto chainOf = [] (const std::string& devices) { return element ("DeviceChains", element ("DeviceChain", element ("Devices", devices))); };
    const auto trackChain = [] (const std::string& devices) { return element ("FilterDevices", element ("Devices", devices)); };
    // A plugin inside another device. It is listed with the track around it but without a slot,
    // since it has no place of its own in the track's chain.
    const auto doofer = element ("DooferDevice", element ("DeviceChain", element ("Devices", plugin ("AudioPluginDevice", "VST", "7", "Inner"))));

    SongSpec spec;
    // The display name splits at its colons: "AU: Maker: Synth" gives the vendor Maker and the
    // name Synth, "VST: Delay" only a name, and "Solo Synth" stays whole.
    spec.instruments = element ("Instruments",
                                element ("Instrument", element ("PluginGenerator", plugin ("PluginDevice", "AU", "aumu Synt Make", "AU: Maker: Synth"))
                                                           + element ("SampleGenerator", chainOf (plugin ("AudioPluginDevice", "VST", "1234", "VST: Delay", "false"))))
                                    + element ("Instrument", element ("PluginGenerator", plugin ("PluginDevice", "VST3", "ABCDEF", "Solo Synth", "maybe"))));
    // The slot equals the number of devices in front, built-in ones included: Verb comes after a
    // mixer and an equalizer and gets 2. Extra spaces are trimmed, so "AU:  Dist" becomes Dist and
    // "VST:   " has no name left.
    const auto trackDevices = element ("TrackMixerDevice", "") + element ("EqualizerDevice", "") + plugin ("AudioPluginDevice", "VST3", "11", "VST3: Acme: Verb")
                            + plugin ("AudioPluginDevice", "AU", "aufx Dist Acme", "AU:  Dist") + doofer + plugin ("AudioPluginDevice", "VST", "8", "")
                            + plugin ("AudioPluginDevice", "VST", "9", "VST:   ");
    // A group gives its name as the channel and no track id. The type LADSPA is listed as
    // "unknown", and its identifier does not reach the plugin id.
    const auto groupDevices = element ("GroupTrackMixerDevice", "") + plugin ("AudioPluginDevice", "LADSPA", "x", "Comp");
    spec.tracks = element ("Tracks", sequencerTrack ("One", trackChain (trackDevices))
                                         + element ("SequencerGroupTrack", element ("Name", "Group") + trackChain (groupDevices)));
    const auto song = songOf (spec);
    std::vector<const tonvik::XmlNode*> nodes;
    // The list holds, for each instrument, the tracks that play it. Instrument 0 has one track,
    // which goes to its Synth but not to the Delay in its sample chain.
    const auto devices = renoise::readDevices (song, { { "renoise_track_0" }, { "renoise_track_0", "renoise_track_1" } }, &nodes);
    std::vector<std::string> texts;
    for (const auto& device : devices)
        texts.push_back (described (device));
    EXPECT_EQ (texts, (std::vector<std::string> {
                          "renoise_track_0||-|au|instrument|on|Synth|au:aumu Synt Make|Maker",
                          "-||-|vst2|audioFX|off|Delay||",
                          "-||-|vst3|instrument|-|Solo Synth|vst3:ABCDEF|",
                          "renoise_track_0||2|vst3|audioFX|on|Verb|vst3:11|Acme",
                          "renoise_track_0||3|au|audioFX|on|Dist|au:aufx Dist Acme|",
                          "renoise_track_0||-|vst2|audioFX|on|Inner||",
                          "-|Group|1|unknown|audioFX|on|Comp||",
                      }))
        << "an instrument played by two tracks has no track; plugins without a name are left out";
    // Both lists run in step: `nodes[i]` is the element behind `devices[i]`, and a plugin that is
    // left out adds to neither. The nodes point into `song`, which therefore stays in a variable.
    ASSERT_EQ (nodes.size(), devices.size());
    EXPECT_EQ (nodes[0]->name, "PluginDevice");
    EXPECT_EQ (nodes[3]->name, "AudioPluginDevice");
    EXPECT_EQ (renoise::textOf (*renoise::firstChild (*nodes[3], "PluginIdentifier"), "Value"), "11");

    spec.docVersion = 52;
    // Of the seven devices above, the two instrument plugins, Synth and Solo Synth, drop out. An
    // empty track list and a null node list are both accepted.
    EXPECT_EQ (renoise::readDevices (songOf (spec), {}, nullptr).size(), 5u) << "before version 53 instrument plugins sit in PluginProperties";
}

TEST (RenoiseDevices, ArchiveSamplesBelongToTheirInstrumentAndSampleByNumber)
{
    SongSpec spec;
    const auto sample = [] (const std::string& name, const std::string& more = "") { return element ("Sample", element ("Name", name) + more); };
    const auto mapping = [] (const char* start, const char* end) { return element ("Mapping", element ("NoteStart", start) + element ("NoteEnd", end)); };
    // Numbers by position: Kick 0, Alias 1, Snare 2, Hat 3, Missing 4, and an unnamed sample 5.
    // The range of Snare, from -1 to 2.5, gives no key at either end.
    const auto drums = sample ("Kick", mapping ("36", "36")) + sample ("Alias", element ("IsAlias", "true")) + sample ("Snare", mapping ("-1", "2.5"))
                     + sample ("Hat", mapping ("40", "41")) + sample ("Missing") + sample ("");
    // The samples carry no mapping themselves; the split map gives sample 1, High, the keys 60 to
    // 127 and says nothing about Low.
    const auto split = element ("SampleGenerator", element ("Samples", sample ("Low") + sample ("High")))
                     + element ("SampleSplitMap", element ("NoteOnMappings", element ("NoteOnMapping", element ("SampleIndex", "1") + element ("NoteStart", "60")
                                                                                                          + element ("NoteEnd", "127"))));
    spec.instruments = element ("Instruments", element ("Instrument", element ("Name", "Drums") + element ("SampleGenerator", element ("Samples", drums)))
                                                   + element ("Instrument", element ("Name", "Old") + element ("Samples", sample ("Pad")))
                                                   + element ("Instrument", element ("Name", "Split") + split));
    auto song = songOf (spec);
    // Paths are matched by number, not by text: "Instrument000/Sample003" is instrument 0, sample
    // 3, despite the extra zeros. The bare folder entry matches nothing.
    song.sampleDataEntries = {
        "SampleData/",
        "SampleData/Instrument00 (Drums)/Sample00 (Kick).wav",
        "SampleData/Instrument00 (Drums)/Sample02 (Snare).flac",
        "SampleData/Instrument000/Sample003 (Hat).flac",
        "SampleData/Instrument00 (Drums)/Sample04.flac",
        "SampleData/Instrument01 (Old)/Sample00 (Pad).wav",
        "SampleData/Instrument02 (Split)/Sample00 (Low).wav",
        "SampleData/Instrument02 (Split)/Sample01 (High).wav",
    };
    tonvik::FindingTally findings;
    // A track list is given for instrument 0 alone. Its samples appear once for each of the two
    // tracks; those of the other instruments appear once, without a track.
    const auto samples = renoise::instrumentSamples (song, { { "renoise_track_1", "renoise_track_3" } }, findings);
    std::vector<std::string> texts;
    // With neither key set, the range reads "---": two placeholders around the dash.
    for (const auto& s : samples)
        texts.push_back (s.path + "|" + s.trackDawId.value_or ("-") + "|" + s.part + "|" + (s.keyLow ? std::to_string (*s.keyLow) : "-") + "-"
                         + (s.keyHigh ? std::to_string (*s.keyHigh) : "-") + "|" + s.archive.value_or ("?") + "|" + s.device);
    EXPECT_EQ (texts, (std::vector<std::string> {
                          "SampleData/Instrument00 (Drums)/Sample00 (Kick).wav|renoise_track_1|Drums|36-36|SampleData/Instrument00 (Drums)/Sample00 (Kick).wav|renoise_sampler",
                          "SampleData/Instrument00 (Drums)/Sample00 (Kick).wav|renoise_track_3|Drums|36-36|SampleData/Instrument00 (Drums)/Sample00 (Kick).wav|renoise_sampler",
                          "SampleData/Instrument00 (Drums)/Sample02 (Snare).flac|renoise_track_1|Drums|---|SampleData/Instrument00 (Drums)/Sample02 (Snare).flac|renoise_sampler",
                          "SampleData/Instrument00 (Drums)/Sample02 (Snare).flac|renoise_track_3|Drums|---|SampleData/Instrument00 (Drums)/Sample02 (Snare).flac|renoise_sampler",
                          "SampleData/Instrument000/Sample003 (Hat).flac|renoise_track_1|Drums|40-41|SampleData/Instrument000/Sample003 (Hat).flac|renoise_sampler",
                          "SampleData/Instrument000/Sample003 (Hat).flac|renoise_track_3|Drums|40-41|SampleData/Instrument000/Sample003 (Hat).flac|renoise_sampler",
                          "SampleData/Instrument01 (Old)/Sample00 (Pad).wav|-|Old|---|SampleData/Instrument01 (Old)/Sample00 (Pad).wav|renoise_sampler",
                          "SampleData/Instrument02 (Split)/Sample00 (Low).wav|-|Split|---|SampleData/Instrument02 (Split)/Sample00 (Low).wav|renoise_sampler",
                          "SampleData/Instrument02 (Split)/Sample01 (High).wav|-|Split|60-127|SampleData/Instrument02 (Split)/Sample01 (High).wav|renoise_sampler",
                      }))
        << "an alias counts for the numbering; a number running into the extension names no sample; a split map gives what the samples do not";
    EXPECT_EQ (findings, (tonvik::FindingTally { { "renoise_sample_ohne_daten", 1 } })) << "Missing; the unnamed sample counts nothing";

    spec.docVersion = 40;
    song = songOf (spec);
    // `songOf` builds a new song from the spec, so the archive entries set on the previous one
    // have to be given again.
    song.sampleDataEntries = { "SampleData/Instrument01 (Old)/Sample00 (Pad).wav" };
    // The first call left a count of 1 in the tally, which would make the check for an empty one
    // fail.
    findings.clear();
    const auto older = renoise::instrumentSamples (song, {}, findings);
    // Old keeps its samples directly in the instrument, and these are still read in version 40.
    // Drums and Split have no archive entries here, yet they raise no finding because their
    // samples are not looked at.
    ASSERT_EQ (older.size(), 1u);
    EXPECT_EQ (older[0].part, "Old");
    EXPECT_TRUE (findings.empty()) << "before version 53 the samples inside a sample generator are not read";
}
} // namespace
