/*
 * Checks the two functions that tell a user what an export leaves behind. The device rows are
 * worked out from a source project and an export plan, so the helpers build just enough of both
 * and flatten the result to one string per row. The feature bands depend on the target, the source
 * format and what is known of the tempo, and are flattened the same way. Whole lists can then be
 * compared, order included, and a failure prints readable text.
 */
#include "Plugins/ExportSounds/ExportFeatures.h"
#include "Plugins/ExportSounds/ExportUnlistedPlugins.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
// The default track "t1" is the one named "Bass" in planWith, so a device built from a name alone
// is expected with "track Bass" as its place.
ProjectDevice deviceOf (std::string name, std::optional<std::string> track = "t1", std::string format = "vst3")
{
    ProjectDevice device;
    device.name = std::move (name);
    device.trackDawId = std::move (track);
    device.format = std::move (format);
    return device;
}

Project projectOf (std::string format, std::vector<ProjectDevice> devices)
{
    Project project;
    project.sourceFormat = std::move (format);
    project.devices = std::move (devices);
    return project;
}

// The key "t2" occurs twice on purpose: the first such track has no name, the second has one. A
// lookup that went on to the second would show its name where the tests expect an empty place.
tonvikExport::Plan planWith (std::vector<std::string> stateNames)
{
    tonvikExport::Plan plan;
    plan.tracks.resize (3);
    plan.tracks[0].id = "t1";
    plan.tracks[0].name = "Bass";
    plan.tracks[1].id = "t2";
    plan.tracks[2].id = "t2";
    plan.tracks[2].name = "Second of the same key";
    for (auto& name : stateNames)
    {
        plan.pluginStates.push_back ({});
        plan.pluginStates.back().deviceName = std::move (name);
    }
    return plan;
}

// An empty place leaves the trailing " | " standing, which is why some expected strings end in a
// separator and a space.
std::vector<std::string> shown (const std::vector<tonvikExport::Omitted>& rows)
{
    std::vector<std::string> out;
    for (const auto& row : rows)
        out.push_back (row.item + " | " + row.reason + " | " + row.where);
    return out;
}

TEST (ExportUnlistedPlugins, DevicesWithoutAStateAreListedWithWhy)
{
    // The plan holds one "Verb" state, so the first Verb is covered and the second is listed. The
    // nameless device appears as "Plugin", and the built-in Organ gets a reason of its own.
    // Organ's track has no name, Comp has no track and Delay's key is not in the plan, so these
    // three show no place.
    const std::vector<ProjectDevice> devices { deviceOf ("Verb"), deviceOf ("Verb"), deviceOf (""), deviceOf ("Organ", "t2", "builtin"),
                                               deviceOf ("Comp", std::nullopt), deviceOf ("Delay", "gone") };
    const auto rows = unlistedDeviceRows (projectOf ("reaper", devices), planWith ({ "Verb" }));
    EXPECT_EQ (shown (rows),
               (std::vector<std::string> {
                   "Verb | Plugin settings are missing | track Bass",
                   "Plugin | Plugin settings are missing | track Bass",
                   "Organ | Built-in device of the source DAW cannot be written | ",
                   "Comp | Plugin settings are missing | ",
                   "Delay | Plugin settings are missing | ",
               }))
        << "one state of a name covers one device of it, the first";

    // The same kind of gap gets another reason for this source format: "cannot be read" instead of
    // "are missing".
    EXPECT_EQ (shown (unlistedDeviceRows (projectOf ("mixcraft", { deviceOf ("Verb"), deviceOf ("Synth", "t2") }), planWith ({}))),
               (std::vector<std::string> { "Verb | Plugin settings cannot be read | track Bass", "Synth | Plugin settings cannot be read | " }))
        << "the first track of the key has no name";

    // Six devices and no states would give rows, but a count of omitted plugin devices in the plan
    // suppresses the whole list.
    auto omitted = planWith ({});
    omitted.omittedPluginDevices = 3;
    EXPECT_TRUE (unlistedDeviceRows (projectOf ("reaper", devices), omitted).empty()) << "the notice says it all";
}

using exportFeatures::Target;
using exportFeatures::Tempo;

// A note is joined with " / " and left out when empty, so an expected string without a slash also
// asserts that the item has no note.
std::vector<std::string> band (Target target, std::string_view format, Tempo tempo, int count, bool fits, bool several)
{
    std::vector<std::string> out;
    for (const auto& item : exportFeatures::forExport (target, format, tempo, count, fits, several))
        out.push_back (std::to_string (item.level) + " " + item.label + (item.note.empty() ? "" : " / " + item.note));
    return out;
}

TEST (ExportFeatures, FilesTakeNotesAndAudioOnly)
{
    // The list is complete: three known tempo changes are passed in, yet no tempo row comes out
    // for this target.
    EXPECT_EQ (band (Target::midiAndAudioFiles, "ableton", Tempo::knownChanges, 3, true, false),
               (std::vector<std::string> { "0 MIDI notes", "0 Audio as WAV", "2 Plugins", "2 Instruments", "2 Mixer settings" }));
}

TEST (ExportFeatures, FlStudioLogicAndReaperBands)
{
    const auto flStudio = band (Target::flStudio, "ableton", Tempo::knownChanges, 4, false, false);
    // Must be fatal, as the lines below index up to 8 and would read past the end of a shorter
    // list.
    ASSERT_EQ (flStudio.size(), 9u);
    EXPECT_EQ (flStudio[0], "0 Tracks");
    EXPECT_EQ (flStudio[4], "1 Tempo with 4 changes, time signature / Tempo changes from 60 to 180 BPM and time signature changes come "
                            "along. Outside that range FL Studio keeps the start tempo.");
    // Ten characters take in the space after the label. That space comes from the " / " joiner, so
    // this also checks that a note follows.
    EXPECT_EQ (flStudio[5].substr (0, 10), "1 Plugins ");
    EXPECT_EQ (flStudio[6], "1 Instruments / Drum samples become Sampler channels. Audio Unit, VST3 and CLAP instruments come along with "
                            "their settings, as far as the source allows. Other instruments become 3x Osc.");
    EXPECT_EQ (flStudio[7], "1 Volume and pan / Each track's volume and pan come along. Automated faders keep their default position.");
    EXPECT_EQ (flStudio[8], "2 Mixer settings");
    // Differs from the first call only in that the tempo fits: the level drops from 1 to 0 and the
    // range note goes.
    EXPECT_EQ (band (Target::flStudio, "ableton", Tempo::knownChanges, 4, true, false)[4], "0 Tempo with 4 changes, time signature");
    EXPECT_EQ (band (Target::flStudio, "mixcraft", Tempo::noChanges, -1, true, false)[6],
               "1 Instruments / Drum samples become Sampler channels. Other instruments become 3x Osc.");

    // Unreadable changes keep the tempo at level 1 even though the tempo is said to fit.
    const auto logic = band (Target::logic, "bitwig", Tempo::unreadableChanges, -1, true, false);
    EXPECT_EQ (logic[4], "1 Tempo: start tempo only / Tonvik cannot read this project's tempo changes precisely.");
    EXPECT_EQ (logic[5], "2 Plugins / Audio Unit effects from Ableton and DAWproject come along with their settings. VST, CLAP and MIDI "
                         "effects are omitted.");
    EXPECT_EQ (logic[6], "2 Instruments / Audio Unit instruments from Ableton and DAWproject come along with their settings. VST and "
                         "CLAP instruments are omitted.");
    EXPECT_EQ (band (Target::logic, "dawproject", Tempo::noChanges, 0, true, false)[5].substr (0, 2), "1 ");

    // With several projects the texts speak of projects in general. Plugins are level 1 here,
    // while a single "c64" project gets level 2 in the next test.
    const auto reaper = band (Target::reaper, "c64", Tempo::knownChanges, -1, true, true);
    EXPECT_EQ (reaper[4], "1 Tempo: unknown tempo changes use the starting tempo / Known tempo changes come along. Projects whose tempo "
                          "changes Tonvik cannot read get their starting tempo; the export report names each one.");
    EXPECT_EQ (reaper[5], "1 Plugins / Plugins whose settings Tonvik can read come along. DAW-specific effects are omitted. The export "
                          "report lists each missing plugin.");
    EXPECT_EQ (reaper[6], "2 Instruments");
    EXPECT_EQ (reaper[7].substr (0, 16), "1 Volume and pan");
}

TEST (ExportFeatures, SingleProjectsGoByTheirFormat)
{
    // A count of -1 drops the number from the label: "with changes" here, against "with 4 changes"
    // for a count of 4.
    const auto fromC64 = band (Target::ableton, "c64", Tempo::knownChanges, -1, true, false);
    EXPECT_EQ (fromC64[4], "0 Tempo with changes, time signature");
    EXPECT_EQ (fromC64[5].substr (0, 10), "2 Plugins ");
    EXPECT_EQ (fromC64[7], "2 Volume and pan") << "no track levels are read from it";

    const auto dawProject = band (Target::dawProject, "reaper", Tempo::noChanges, 0, true, false);
    EXPECT_EQ (dawProject[4], "0 Tempo, time signature");
    EXPECT_EQ (dawProject[5].substr (0, 10), "1 Plugins ");
    EXPECT_EQ (dawProject[6], "1 Instruments / Instrument for tracks without their own plugin");
}
} // namespace
} // namespace tonvik
