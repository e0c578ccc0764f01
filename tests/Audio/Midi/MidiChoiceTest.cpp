/*
 * Covers the choice between the built-in generator and a MIDI device, first as free functions and
 * then through MidiSetup, which reads and stores it. The functions turn a saved text and the
 * present device list into a target, a device and a notice for the user. MidiSetup combines them
 * with the settings and FakeMidiPorts, whose list a test may change while the setup is alive. An
 * empty identifier stands for Automatic throughout, and a chosen device that is missing is
 * reported rather than replaced.
 */
#include "Audio/AudioTestSupport.h"
#include "Audio/FakeMidiPorts.h"

#include "Audio/Midi/MidiChoice.h"
#include "Audio/Midi/MidiSetup.h"

using tonvikMidi::Target;

namespace
{
juce::MidiDeviceInfo device (const char* name, const char* id)
{
    return { name, id };
}
} // namespace

TEST (MidiChoice, OnlyTheTwoExactTextsNameATarget)
{
    struct Case
    {
        const char* text;
        bool synthAvailable;
        Target target;
        bool notice;
    };
    // An exact text wins even when the generator is missing, so "synth" without one stays synth.
    // Anything else gets the same default as an empty text, synth if available and midi if not,
    // but a text that is not empty also brings the notice. Case and trailing spaces count, so
    // "synth " is not recognised.
    const Case cases[] = {
        { "synth", true, Target::synth, false }, { "midi", true, Target::midi, false },
        { "synth", false, Target::synth, false }, { "", true, Target::synth, false },
        { "", false, Target::midi, false },       { "Synth", true, Target::synth, true },
        { "MIDI", false, Target::midi, true },     { "synth ", true, Target::synth, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (tonvikMidi::resolveTarget (c.text, c.synthAvailable), c.target) << c.text;
        EXPECT_EQ (tonvikMidi::targetNotice (c.text).isNotEmpty(), c.notice) << c.text;
    }
    EXPECT_EQ (tonvikMidi::targetNotice ("Synth"), "The saved playback choice could not be read.");
}

TEST (MidiChoice, AutomaticPrefersAWavetableAndNeverTheLoopback)
{
    struct Case
    {
        const char* what;
        juce::Array<juce::MidiDeviceInfo> devices;
        const char* identifier;
        const char* resolved;
    };
    // With no identifier, a wavetable synth wins over its place in the list, then comes the first
    // device that is not the loopback. The loopback is used when chosen by identifier. A chosen
    // device that is gone resolves to nothing, even with a wavetable synth present.
    const Case cases[] = {
        { "second has the wavetable", { device ("USB MIDI", "a"), device ("Microsoft gs wavetable synth", "b") }, "", "b" },
        { "no wavetable: the first", { device ("USB MIDI", "a"), device ("Piano", "b") }, "", "a" },
        { "loopback passed over", { device ("Midi Through Port-0", "t"), device ("Piano", "b") }, "", "b" },
        { "only the loopback", { device ("Midi Through Port-0", "t") }, "", "" },
        { "nothing", {}, "", "" },
        { "chosen and present", { device ("USB MIDI", "a"), device ("Piano", "b") }, "b", "b" },
        { "chosen loopback", { device ("Midi Through Port-0", "t") }, "t", "t" },
        { "chosen and gone: no other", { device ("GS Wavetable", "a") }, "gone", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (tonvikMidi::resolveDevice (c.devices, c.identifier).identifier, juce::String (c.resolved)) << c.what;
        // The notice belongs to a broken choice. Automatic finding no device also resolves to
        // nothing, but stays silent.
        const bool gone = juce::String (c.identifier).isNotEmpty() && juce::String (c.resolved).isEmpty();
        EXPECT_EQ (tonvikMidi::deviceNotice (c.devices, c.identifier),
                   gone ? juce::String ("The MIDI device you chose is no longer available.") : juce::String())
            << c.what;
    }
}

TEST (MidiChoice, TheMenuStartsWithAutomatic)
{
    const juce::Array<juce::MidiDeviceInfo> devices { device ("One", "1"), device ("Two", "2") };
    EXPECT_EQ (tonvikMidi::deviceChoices (devices), juce::StringArray ({ "Automatic", "One", "Two" }));
    EXPECT_EQ (tonvikMidi::deviceChoices ({}), juce::StringArray ("Automatic"));
    // Entry 0 is Automatic, so menu index 2 is devices[1]. Indexes outside the menu, here 3 and
    // -1, give the empty identifier and so mean Automatic too.
    const std::pair<int, const char*> choices[] = { { 0, "" }, { 1, "1" }, { 2, "2" }, { 3, "" }, { -1, "" } };
    for (const auto& [index, identifier] : choices)
        EXPECT_EQ (tonvikMidi::identifierForChoice (devices, index), juce::String (identifier)) << index;
}

TEST (MidiChoice, OnlyMidiTargetsGoToTheDevice)
{
    // The flag says whether the generator can be used and matters for the synth target alone. A
    // synth target without it gives no output at all instead of moving to a MIDI device.
    EXPECT_EQ (chooseOutputKind (Target::midi, false), OutputKind::midiDevice);
    EXPECT_EQ (chooseOutputKind (Target::midi, true), OutputKind::midiDevice);
    EXPECT_EQ (chooseOutputKind (Target::synth, true), OutputKind::soundGenerator);
    EXPECT_EQ (chooseOutputKind (Target::synth, false), OutputKind::none);
}

struct MidiSetupTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_EQ (settings.opened, "");
        // Neither name is a wavetable synth or the loopback, so Automatic resolves to the first,
        // "usb".
        ports.devices = { device ("USB MIDI", "usb"), device ("Piano", "piano") };
    }

    tonvik::test::SettingsLibrary settings;
    tonvik::test::FakeMidiPorts ports;
};

TEST_F (MidiSetupTest, ChoicesAreStoredAfterTheOwnerWasWarned)
{
    MidiSetup setup (settings.config, ports);
    EXPECT_EQ (setup.target(), Target::synth) << "the generator exists here";
    EXPECT_EQ (setup.chosenDescription(), "Built-in sound generator");

    std::vector<juce::String> warnedWith;
    // Records the choice as the setup reports it during the call. The first entry still says synth
    // and the second still has no identifier, which proves that the callback runs before the value
    // changes.
    setup.onBeforeChange = [&] { warnedWith.push_back (setup.chosenIdentifier() + "/" + (setup.target() == Target::midi ? "midi" : "synth")); };
    setup.chooseTarget (Target::midi);
    setup.chooseDevice ("piano");
    EXPECT_EQ (warnedWith, (std::vector<juce::String> { "/synth", "/midi" })) << "warned before each change";
    EXPECT_EQ (setup.chosenDescription(), "Piano");
    EXPECT_EQ (settings.stored ("playback_target"), "midi");
    EXPECT_EQ (settings.stored ("midi_output_device"), "piano");

    // A second setup on the same settings stands for the next start of the program.
    MidiSetup later (settings.config, ports);
    EXPECT_EQ (later.target(), Target::midi);
    EXPECT_EQ (later.resolveDevice().identifier, "piano");
    EXPECT_EQ (later.notice(), "");

    later.chooseDevice ("");
    EXPECT_EQ (later.resolveDevice().identifier, "usb") << "Automatic";
    // The setup asks for the devices anew, so the emptied list takes effect without rebuilding it.
    // With no device to name, the description falls back to "Automatic".
    ports.devices.clear();
    EXPECT_EQ (later.chosenDescription(), "Automatic");
}

TEST_F (MidiSetupTest, AnUnpluggedDeviceIsNotReplacedAndIsExplained)
{
    settings.store ("midi_output_device", "piano");
    settings.store ("playback_target", "Synth");
    MidiSetup setup (settings.config, ports);
    // Removes "Piano" after the setup was built, as when it is unplugged during a session.
    ports.devices.remove (1);

    EXPECT_EQ (setup.resolveDevice().identifier, "");
    EXPECT_EQ (setup.notice(), "The saved playback choice could not be read. The MIDI device you chose is no longer available.")
        << "also while the generator is the target";
    EXPECT_EQ (setup.target(), Target::synth);

    // Choosing a target replaces the unreadable text, so its half of the notice goes. The device
    // half stays, because the device is still missing.
    setup.chooseTarget (Target::midi);
    EXPECT_EQ (setup.chosenDescription(), "");
    EXPECT_EQ (setup.notice(), "The MIDI device you chose is no longer available.");
}
