/*
 * Checks how the picture of a plugin's window is made by a child program, cached and scaled, and
 * how the settings that program loads are found in a source project. The Look fixture builds a
 * project, a plugin bundle and a cache folder; a test writes a shell script with script(), runs it
 * through make() and then reads arguments() and leftOver(). The script gets the plugin, the
 * settings file and the output file as its three arguments. Where a test swaps the project file it
 * must renew the checksum too, or the attempt stops before the script runs. The last tests cover
 * fitting pictures into a box and trimming the cache folder.
 */
#include "Plugins/SourceProjects.h"

#include "Core/PluginIds/StudioOneAuPluginId.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/Hosting/PluginLook.h"
#include "Plugins/Hosting/PluginLookPictures.h"
#include "Support/LogCapture.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

juce::File fileOf (const fs::path& path)
{
    return juce::File (path.string());
}

/** Writes a text file, making its folders first. */
void put (const juce::File& file, const juce::String& text)
{
    // A fatal failure here returns from put() alone: the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (text));
}

bool writePng (const juce::File& file, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    // The Graphics object is a temporary that is gone at the end of this statement, so the drawing
    // is complete before the image is written.
    juce::Graphics (image).fillAll (juce::Colours::orange);
    // A FileOutputStream on an existing file appends to it, so an older picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

/** A source project of one track "t1" playing the synth, its installed bundle and a cache
    folder with the picture program's script. */
struct Look
{
    Look()
    {
        const auto bytes = dawProjectWithSynth();
        const auto file = sourceFile ("Song.dawproject", bytes);
        input.lookFolder = fileOf (freshFolder ("data")).getChildFile ("look_cache");
        input.lookFolder.createDirectory();
        input.pluginFile = fileOf (freshFolder ("plugins")).getChildFile ("Synth.vst3");
        // The bundle is a folder, and this file in it is the binary whose size and time enter the
        // cache key.
        put (input.pluginFile.getChildFile ("Contents/MacOS/Synth"), "code");
        input.project.id = 7;
        input.project.name = "Song";
        input.project.path = file.string();
        input.project.format = "dawproject";
        // Must be the checksum of the very bytes written above; with another one makePluginLook
        // answers that the project changed.
        input.project.checksum = sha256Hex (bytes.data(), bytes.size());
        input.track.id = 70;
        input.track.dawId = "t1";
        input.track.slot = 0;
        input.track.name = "Keys";
        input.track.instrument.format = "vst3";
        input.track.instrument.pluginId = std::string ("vst3:") + synthClassId;
        input.track.instrument.name = "Synth";
        // The list takes a copy of the track as it is now. Tests that change input.track
        // afterwards leave this entry as it was.
        input.project.tracks = { input.track };
        writePng (input.lookFolder.getChildFile ("made.png"), 40, 30);
    }

    /** The picture program's part: the arguments it got are kept in "arguments". */
    void script (const std::string& body)
    {
        // "$3" is the output file in an attempt folder inside the cache folder, so taking dirname
        // twice leads to the cache folder: look_cache/attempt/out.png gives look_cache. The
        // arguments are written before the body runs, so they are kept even if the body exits or
        // kills itself. The last parameters ask for no byte order mark and for plain line feeds,
        // as a shell would take a carriage return as part of a command.
        input.lookFolder.getChildFile ("look.sh").replaceWithText ("printf '%s\\n' \"$@\" > \"$(dirname \"$(dirname \"$3\")\")/arguments\"\n"
                                                                       + juce::String (body) + "\n",
                                                                   false, false, "\n");
    }

    juce::StringArray arguments() const
    {
        // printf ends the last argument with a line break too; untrimmed, it would give an extra
        // empty entry. A file that was never written gives an empty list.
        return juce::StringArray::fromLines (input.lookFolder.getChildFile ("arguments").loadFileAsString().trimEnd());
    }

    /** What the cache folder holds besides the test's own files. */
    juce::StringArray leftOver() const
    {
        juce::StringArray names;
        // The search does not go into subfolders, so an attempt folder left behind shows up as one
        // name. A finished picture is listed as well, since its name is not among the four left
        // out.
        for (const auto& entry : input.lookFolder.findChildFiles (juce::File::findFilesAndDirectories, false))
            if (! juce::StringArray { "look.sh", "arguments", "made.png", "state" }.contains (entry.getFileName()))
                names.add (entry.getFileName());
        return names;
    }

    PluginLookResult make()
    {
        // Never set, so the run goes on until the script ends or the attempt fails.
        const std::atomic<bool> cancel { false };
        return makePluginLook (input, cancel);
    }

    PluginLookInput input;
};

// The key is a text of ten lines, compared here line by line in order. Changing a field, its place
// or its number format changes the file name, and pictures cached under the old name are no longer
// found.
TEST (PluginLook, TheCacheKeyNamesSourceTrackSlotPluginAndBinary)
{
    Look look;
    const auto binary = look.input.pluginFile.getChildFile ("Contents/MacOS/Synth");
    auto lines = juce::StringArray::fromLines (juce::String (previewCacheText (pluginLookCacheInput (look.input))));
    juce::StringArray expected { juce::String (look.input.project.checksum), "t1", "0", juce::String ("vst3:") + synthClassId,
                                 juce::String (binary.getSize()), juce::String (binary.getLastModificationTime().toMilliseconds()),
                                 "2", "0.000000000000", "0", "plugin-window" };
    EXPECT_EQ (lines, expected);
    const auto withSlot = pluginLookPicture (look.input);
    EXPECT_EQ (withSlot.getParentDirectory(), look.input.lookFolder);
    // ".png" takes 4 of the 68 characters, which leaves 64, the length of a SHA-256 checksum in
    // hex.
    EXPECT_EQ (withSlot.getFileName().length(), 68);
    EXPECT_TRUE (withSlot.getFileName().endsWith (".png"));

    // A track without a slot writes "unknown" and not "0", so it does not share a picture with the
    // track's slot 0.
    look.input.track.slot.reset();
    lines = juce::StringArray::fromLines (juce::String (previewCacheText (pluginLookCacheInput (look.input))));
    EXPECT_EQ (lines[2], "unknown");
    const auto withoutSlot = pluginLookPicture (look.input);
    look.input.track.slot = 1;
    EXPECT_NE (pluginLookPicture (look.input), withSlot);
    EXPECT_NE (withoutSlot, withSlot);

    // The text grows from 4 to 8 bytes, so the size line of the key differs even if both writes
    // fall into the same millisecond.
    binary.replaceWithText ("new code");
    look.input.track.slot = 0;
    EXPECT_NE (pluginLookPicture (look.input), withSlot) << "a changed binary gives a new picture";
}

// For a bundle the answer is the file inside it that holds the code; for a path that is no bundle
// it is the path itself.
TEST (PluginLook, ThePluginBinaryIsTheFileThatStandsForIt)
{
    const auto folder = fileOf (freshFolder ("binaries"));
    const auto mac = folder.getChildFile ("Mac.vst3");
    // "b" is written before "a", so the expected "a" comes from the order of names and not from
    // the order of creation.
    put (mac.getChildFile ("Contents/MacOS/b"), "b");
    put (mac.getChildFile ("Contents/MacOS/a"), "a");
    EXPECT_EQ (previewPluginBinary (mac), mac.getChildFile ("Contents/MacOS/a"));

    const auto native = folder.getChildFile ("Native.vst3");
    put (native.getChildFile ("Contents/x86_64-linux/Native.so"), "so");
    EXPECT_EQ (previewPluginBinary (native), native.getChildFile ("Contents/x86_64-linux/Native.so"));

    // This file is never created: the path comes back although nothing exists there.
    const auto bare = folder.getChildFile ("Bare.clap");
    EXPECT_EQ (previewPluginBinary (bare), bare);
}

TEST (PluginLook, APictureIsMadeOnceAndCachedWithoutLeftovers)
{
    Look look;
    LogCapture log;
    // The script copies the settings file to "state", where it outlives the attempt folder, and
    // then puts a real PNG at the output path.
    look.script ("cp \"$2\" \"$(dirname \"$(dirname \"$3\")\")/state\"; cp \"$(dirname \"$(dirname \"$3\")\")/made.png\" \"$3\"");
    const auto made = look.make();
    EXPECT_EQ (made.message, "");
    EXPECT_EQ (made.picture, pluginLookPicture (look.input));
    EXPECT_TRUE (made.picture.existsAsFile());

    const auto arguments = look.arguments();
    ASSERT_EQ (arguments.size(), 3);
    EXPECT_EQ (arguments[0], look.input.pluginFile.getFullPathName());
    EXPECT_TRUE (arguments[1].endsWith (".vstpreset"));
    EXPECT_TRUE (arguments[2].endsWith (".png"));
    EXPECT_TRUE (juce::File (arguments[1]).getParentDirectory().isAChildOf (look.input.lookFolder))
        << "the settings go into a folder of the data folder, not the shared temporary folder";
    // The settings file has the length of a preset built from the same class id and component that
    // the synth in the project holds.
    EXPECT_EQ (look.input.lookFolder.getChildFile ("state").getSize(), static_cast<juce::int64> (Vst3File { synthClassId, bytesOf ("component") }.build().size()));
    EXPECT_EQ (look.leftOver(), juce::StringArray { made.picture.getFileName() }) << "no settings, output or attempt folder is left";
    // The text searched for stops before the duration, which differs from run to run.
    EXPECT_EQ (log.count ("Look | Synth | outcome 0 | exit 0 | signal 0 | ms "), 1) << log.lines().joinIntoString ("\n");

    // If the program ran again, this script would give a message and no picture. The unchanged
    // picture and the log count of 1 show that the cached file was returned before any start.
    look.script ("exit 1");
    EXPECT_EQ (look.make().picture, made.picture) << "the cached picture comes without a run";
    EXPECT_EQ (log.count ("Look | "), 1);
}

// Runs real child processes, so that the way from the exit status to the message is covered as a
// whole; the table test below checks messageFor alone.
TEST (PluginLook, EachWayTheProgramEndsHasItsMessage)
{
    Look look;
    LogCapture log;
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        { "exit 0", "The picture could not be made." },
        { "exit 1", "The plugin could not be loaded" },
        { "exit 3", "The plugin did not draw its window." },
        { "exit 9", "The picture could not be made." },
        { "kill -SEGV $$", "The plugin crashed" },
    };
    // One fixture serves all five cases, because a failed attempt stores nothing that could answer
    // the next one. That is also why the log holds five lines at the end.
    for (const auto& c : cases)
    {
        look.script (c.script);
        const auto result = look.make();
        EXPECT_EQ (result.message, c.message) << c.script;
        EXPECT_EQ (result.picture, juce::File()) << c.script;
        EXPECT_TRUE (look.leftOver().isEmpty()) << c.script << ": " << look.leftOver().joinIntoString (" ");
    }
    // Exit code 0 is not enough for success: the script wrote no picture, so the run is logged
    // with outcome 2 and not 0.
    EXPECT_EQ (log.count ("Look | Synth | outcome 2 | exit 0 | signal 0"), 1);
    // The shell kills itself with SIGSEGV, which is signal 11; there is no exit code then and -1
    // is logged.
    EXPECT_EQ (log.count ("Look | Synth | outcome 3 | exit -1 | signal 11"), 1);
    EXPECT_EQ (log.count ("Look | "), 5) << "one line per run";
}

// The exit code counts only together with the status "failed". Code 1 with "failed" means a plugin
// that could not be loaded, while code 1 with "done" gets the general message.
TEST (PluginLook, MessagesGoByStatusAndExitCode)
{
    using Status = Vst3RenderProbeResult;
    const struct
    {
        int status, exitCode;
        const char* message;
    } cases[] = {
        { Status::failed, 1, "The plugin could not be loaded" },
        { Status::failed, 3, "The plugin did not draw its window." },
        { Status::failed, 0, "The picture could not be made." },
        { Status::signalled, -1, "The plugin crashed" },
        { Status::timedOut, -1, "The plugin did not respond. It may need a login or a licence." },
        { Status::notStarted, -1, "The picture could not be made." },
        { Status::done, 1, "The picture could not be made." },
    };
    for (const auto& c : cases)
    {
        Vst3RenderProbeResult result;
        result.status = c.status;
        result.exitCode = c.exitCode;
        EXPECT_EQ (messageFor (result), c.message) << c.status << " " << c.exitCode;
    }
}

// Each attempt gets a copy of the input with one thing wrong, so each message can be traced to a
// single cause.
TEST (PluginLook, AttemptsThatStopBeforeTheProgram)
{
    Look look;
    look.script ("exit 0");
    // Set before the call: a cancelled attempt returns neither picture nor message, so the caller
    // has nothing to show as an error.
    const std::atomic<bool> cancelled { true };
    const auto stopped = makePluginLook (look.input, cancelled);
    EXPECT_EQ (stopped.message, "");
    EXPECT_EQ (stopped.picture, juce::File());

    auto notInstalled = look.input;
    notInstalled.pluginFile = juce::File();
    const std::atomic<bool> running { false };
    EXPECT_EQ (makePluginLook (notInstalled, running).message, "The plugin could not be loaded");

    auto noFolder = look.input;
    // A path below "made.png", which is a file, so no folder can be created there.
    noFolder.lookFolder = look.input.lookFolder.getChildFile ("made.png").getChildFile ("inside");
    EXPECT_EQ (makePluginLook (noFolder, running).message, "The picture could not be made.");

    auto changed = look.input;
    changed.project.checksum = std::string (64, '0');
    EXPECT_EQ (makePluginLook (changed, running).message, "Source project changed or is unavailable");
    // The script writes "arguments" before anything else, so a missing file shows that it was not
    // started with this cache folder.
    EXPECT_FALSE (look.input.lookFolder.getChildFile ("arguments").exists()) << "the program never ran";
}

TEST (PluginLook, ACancelledRunStopsTheProgramAndLeavesNothing)
{
    Look look;
    look.script ("sleep 30");
    // Declared before the future: the future of std::async waits for its thread when it is
    // destroyed, and the thread still needs this flag until then.
    std::atomic<bool> cancel { false };
    auto stopper = std::async (std::launch::async, [&] {
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        cancel.store (true);
    });
    const auto started = juce::Time::getMillisecondCounter();
    const auto result = makePluginLook (look.input, cancel);
    // The script would take 30 seconds and the flag is set after 0.3, so less than 5 means that
    // the program was stopped and not waited for. The counter is unsigned, so the difference stays
    // right even if it wraps in between.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
    EXPECT_EQ (result.message, "");
    EXPECT_EQ (result.picture, juce::File());
    EXPECT_TRUE (look.leftOver().isEmpty());
}

// An Audio Unit is named to the program by its type, subtype and manufacturer instead of by a
// file, and its settings are handed over as a property list.
TEST (PluginLook, AudioUnitsArePassedByIdentifierWithAPropertyList)
{
    const auto guid = *studioOneAuGuid (fourCc ("aumu"), fourCc ("Keys"), fourCc ("Makr"));
    ZipFixture zip;
    zip.entries.push_back ({ "project.xml", bytesOf (R"(<Project version="1.0"><Application name="Bitwig Studio" version="5"/><Structure>)"
                                                     R"(<Track id="t1"><Channel><Devices><AuPlugin deviceID=")" + guid
                                                     + R"(" deviceName="Keys" deviceRole="instrument"><State path="plugins/keys.aupreset"/>)"
                                                       "</AuPlugin></Devices></Channel></Track></Structure></Project>") });
    // The entry name must equal the path in the State element above; the settings are looked up by
    // it.
    zip.entries.push_back ({ "plugins/keys.aupreset", bytesOf (auPresetXml (fourCc ("aumu"), fourCc ("Keys"), fourCc ("Makr"))) });
    const auto bytes = buildZip (zip);

    Look look;
    // Replaces the project the fixture wrote, at the same path. The checksum in the next line has
    // to follow it.
    writeBytes (fs::path (look.input.project.path), bytes);
    look.input.project.checksum = sha256Hex (bytes.data(), bytes.size());
    look.input.track.instrument.format = "au";
    look.input.track.instrument.pluginId = "au:aumu:Keys:Makr";
    look.script ("cp \"$(dirname \"$(dirname \"$3\")\")/made.png\" \"$3\"");
    EXPECT_EQ (look.make().message, "");
    const auto arguments = look.arguments();
    ASSERT_EQ (arguments.size(), 3);
    // The fixture's pluginFile still points to Synth.vst3; the format "au" decides that the
    // identifier is passed in its place.
    EXPECT_EQ (arguments[0], "AudioUnit:Synths/aumu,Keys,Makr");
    EXPECT_TRUE (arguments[1].endsWith (".plist"));
}

// The device in this project has no State element. The dash holds the second place, so the output
// file stays the third argument and the script can go on using "$3".
TEST (PluginLook, APluginWithoutSettingsGetsADashAndNoFile)
{
    ZipFixture zip;
    zip.entries.push_back ({ "project.xml", bytesOf (std::string (R"(<Project version="1.0"><Application name="Bitwig Studio" version="5"/><Structure>)")
                                                     + R"(<Track id="t1"><Channel><Devices><Vst3Plugin deviceID=")" + synthClassId
                                                     + R"(" deviceName="Synth" deviceRole="instrument"/></Devices></Channel></Track></Structure></Project>)") });
    const auto bytes = buildZip (zip);
    Look look;
    writeBytes (fs::path (look.input.project.path), bytes);
    look.input.project.checksum = sha256Hex (bytes.data(), bytes.size());
    look.script ("cp \"$(dirname \"$(dirname \"$3\")\")/made.png\" \"$3\"");
    EXPECT_EQ (look.make().message, "");
    EXPECT_EQ (look.arguments()[1], "-");
}

// A state is chosen by track, format and slot, and is then held against the instrument's plugin
// id. What fails in the choice gives "No preset data was found", what fails in the comparison
// gives "belongs to a different plugin".
TEST (ExportSoundState, TheSoundOfATrackMustBeItsInstrumentsOwn)
{
    // "t1" plays the synth; "t2" holds it twice (slots 0 and 1) and an instrument left without settings.
    Vst3File other;
    other.classId = synthClassId;
    other.component = bytesOf ("second");
    // This is the opening tag alone; each use below adds its own State element and the closing
    // tag.
    const std::string device = std::string (R"(<Vst3Plugin deviceID=")") + synthClassId + R"(" deviceName="Synth" deviceRole="instrument">)";
    ZipFixture zip;
    zip.entries.push_back ({ "project.xml", bytesOf (std::string (R"(<Project version="1.0"><Application name="Bitwig Studio" version="5"/><Structure>)")
                                                     + R"(<Track id="t1"><Channel><Devices>)" + device + R"(<State path="a.vstpreset"/></Vst3Plugin>)"
                                                     + R"(</Devices></Channel></Track><Track id="t2"><Channel><Devices>)" + device
                                                     + R"(<State path="a.vstpreset"/></Vst3Plugin>)" + device + R"(<State path="b.vstpreset"/></Vst3Plugin>)"
                                                     + R"(</Devices></Channel></Track><Track id="t3"><Channel><Devices>)" + device
                                                     + R"(<State path="missing.vstpreset"/></Vst3Plugin></Devices></Channel></Track></Structure></Project>)") });
    // "missing.vstpreset" gets no entry in the archive, which is what makes "t3" fail with the
    // reader's own reason.
    zip.entries.push_back ({ "a.vstpreset", Vst3File { synthClassId, bytesOf ("component") }.build() });
    zip.entries.push_back ({ "b.vstpreset", other.build() });
    const auto bytes = buildZip (zip);

    SoundSourceProject project;
    project.path = sourceFile ("Song.dawproject", bytes).string();
    project.format = "dawproject";
    project.checksum = sha256Hex (bytes.data(), bytes.size());
    ExportInstrumentChoice synth;
    synth.format = "vst3";
    synth.pluginId = std::string ("vst3:") + synthClassId;

    // These three are copies of the synth with a single field changed: the letter case of the id,
    // the id itself, or the format.
    const auto lower = [&] { auto c = synth; c.pluginId = "vst3:0123456789abcdef0123456789abcdef"; return c; }();
    const auto stranger = [&] { auto c = synth; c.pluginId = "vst3:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"; return c; }();
    const auto clap = [&] { auto c = synth; c.format = "clap"; return c; }();
    struct Case
    {
        // An empty component means that no state may come back, and the reason must then say why.
        const char* name;
        std::string dawId;
        std::optional<std::int32_t> slot;
        ExportInstrumentChoice instrument;
        std::string component, reason;
    };
    // Without a slot a track is read only if one state fits: "t1" holds one and gives it, while
    // "t2" holds two of the same plugin and gives none. With slot 1 "t2" is clear again and gives
    // "second".
    const std::vector<Case> cases {
        { "its own synth", "t1", 0, synth, "component", "" },
        { "without a slot", "t1", std::nullopt, synth, "component", "" },
        { "class ids compare without letter case", "t1", 0, lower, "component", "" },
        { "another VST3 takes the track's only state", "t1", 0, stranger, "", "The preset data belongs to a different plugin" },
        { "another format", "t1", 0, clap, "", "No preset data was found for this track" },
        { "another track", "t9", 0, synth, "", "No preset data was found for this track" },
        { "another slot", "t1", 4, synth, "", "No preset data was found for this track" },
        { "the second slot", "t2", 1, synth, "second", "" },
        { "two alike without a slot", "t2", std::nullopt, synth, "", "Cannot be matched to the file" },
        { "the reader's own reason", "t3", 0, synth, "", "Plugin state file is missing" },
    };
    for (const auto& c : cases)
    {
        SoundSourceTrack track;
        track.dawId = c.dawId;
        track.slot = c.slot;
        const auto sound = readExportSound (project, track, c.instrument);
        EXPECT_EQ (sound.reason, juce::String (c.reason)) << c.name;
        // The whole preset file is compared, not just the component inside it.
        if (! c.component.empty())
            EXPECT_EQ (sound.state, (Vst3File { synthClassId, bytesOf (c.component) }.build())) << c.name;
        else
            EXPECT_TRUE (sound.state.empty()) << c.name;
    }

    SoundSourceTrack first;
    first.dawId = "t1";
    // The project and track are valid here, so the empty reason comes from the flag alone.
    const std::atomic<bool> stopped { true };
    EXPECT_EQ (readExportSound (project, first, synth, &stopped).reason, "") << "a cancelled read says nothing";
    project.format = "mixcraft";
    EXPECT_EQ (readExportSound (project, first, synth).reason, "No preset data was found for this track");
    // The format is put back first, so that the wrong checksum is the only thing left to fail.
    project.format = "dawproject";
    project.checksum = std::string (64, '0');
    EXPECT_EQ (readExportSound (project, first, synth).reason, "Source project changed or is unavailable");
}

// Here the owner is read from the settings themselves, without a project: the class id in a VST3
// preset, the three codes in an Audio Unit's property list and the id in the head of a CLAP
// preset.
TEST (ExportSoundState, SettingsMustBeThoseOfTheInstrumentsPlugin)
{
    const auto vst3 = Vst3File { synthClassId, bytesOf ("component") }.build();
    // The codes are four characters read as one big-endian number. "aumu" is 0x61756D75, or
    // 1635085685; "Keys" gives 1264941427 and "Makr" gives 1298230130.
    const std::string auText = "<plist><dict><key>type</key><integer>1635085685</integer><key>subtype</key><integer>1264941427</integer>"
                               "<key>manufacturer</key><integer>1298230130</integer></dict></plist>";
    const Bytes au (auText.begin(), auText.end());
    // With no state the preset is its head alone.
    const auto clapPreset = [] (const std::string& id, const std::string& state)
    {
        // For an empty state one byte "x" is written and then taken off again below, which leaves
        // the head with nothing after it.
        const std::string written = state.empty() ? "x" : state;
        Bytes bytes;
        // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
        // a value.
        EXPECT_TRUE (writeClapPreset (id, std::span (reinterpret_cast<const std::uint8_t*> (written.data()), written.size()), bytes));
        if (state.empty())
            bytes.pop_back();
        return bytes;
    };
    struct Case
    {
        const char* format;
        std::string pluginId;
        Bytes state;
        bool matches;
    };
    // The refused ids are close to the right ones: a class id of 31 digits instead of 32, a
    // manufacturer code of three letters, and "Mako" for "Makr". A CLAP preset without state is
    // refused although its id is right.
    const std::vector<Case> cases {
        { "vst3", std::string ("vst3:") + synthClassId, vst3, true },
        { "vst3", "vst3:0123456789abcdef0123456789abcdef", vst3, true },
        { "vst3", "vst3:0123456789ABCDEF0123456789ABCDE", vst3, false },
        { "au", "au:aumu:Keys:Makr", au, true },
        { "au", "au:aumu:Keys:Mak", au, false },
        { "au", "au:aumu:Keys:Mako", au, false },
        { "clap", "clap:com.maker.synth", clapPreset ("com.maker.synth", "state"), true },
        { "clap", "clap:com.maker.synth", clapPreset ("com.maker.synth", ""), false },
        { "clap", "clap:com.maker.other", clapPreset ("com.maker.synth", "state"), false },
        { "stock", "stock:reaper:reasynth", vst3, false },
    };
    for (const auto& c : cases)
    {
        ExportInstrumentChoice instrument;
        instrument.format = c.format;
        instrument.pluginId = c.pluginId;
        EXPECT_EQ (exportSoundStateMatchesPlugin (c.state, instrument), c.matches) << c.pluginId;
    }
}

// The smaller of the two scale factors decides, so the whole picture fits and keeps its shape.
TEST (PluginLookPictures, PicturesAreFittedDownNeverUp)
{
    const juce::Image large (juce::Image::RGB, 1600, 1200, true);
    // The factors are 800/1600 = 0.5 and 500/1200 = 0.4167. The smaller one gives 666.7 by 500,
    // rounded to 667 by 500.
    EXPECT_EQ (fitted (large, 800, 500).getBounds(), juce::Rectangle<int> (0, 0, 667, 500));
    const juce::Image tall (juce::Image::RGB, 1, 4000, true);
    // 88/4000 would make the width 0.022 pixels; it is held at 1, as an image of width 0 would not
    // be valid.
    EXPECT_EQ (fitted (tall, 80, 88).getBounds(), juce::Rectangle<int> (0, 0, 1, 88));
    const juce::Image small (juce::Image::RGB, 40, 30, true);
    EXPECT_EQ (fitted (small, 80, 88).getPixelData(), small.getPixelData()) << "the same picture, not a copy";
    EXPECT_FALSE (fitted (juce::Image(), 80, 88).isValid());

    const auto file = fileOf (freshFolder ("pictures")).getChildFile ("window.png");
    ASSERT_TRUE (writePng (file, 1600, 1200));
    const auto shown = preparePluginLookPictures (file, { 0, 0, 800, 500 }, 1.0f);
    EXPECT_EQ (shown.window.getBounds(), juce::Rectangle<int> (0, 0, 667, 500));
    // 1600 goes down to 80, a twentieth, and so 1200 becomes 60.
    EXPECT_EQ (shown.thumbnail.getBounds(), juce::Rectangle<int> (0, 0, 80, 60));
    // A scale of 2 doubles the box to 1600 by 1000 pixels. The height then decides with 1000/1200,
    // which gives a width of 1333.
    EXPECT_EQ (preparePluginLookPictures (file, { 0, 0, 800, 500 }, 2.0f).window.getBounds(), juce::Rectangle<int> (0, 0, 1333, 1000));
    EXPECT_EQ (preparePluginLookThumbnail (file).getBounds(), juce::Rectangle<int> (0, 0, 80, 60));

    // A file that cannot be decoded gives invalid images, which callers have to check for before
    // drawing.
    const auto text = file.getSiblingFile ("text.png");
    text.replaceWithText ("no picture");
    EXPECT_FALSE (preparePluginLookPictures (text, { 0, 0, 800, 500 }, 1.0f).window.isValid());
    EXPECT_FALSE (preparePluginLookPictures (text, { 0, 0, 800, 500 }, 1.0f).thumbnail.isValid());
    EXPECT_FALSE (preparePluginLookThumbnail (text).isValid());
}

// Trimming goes by modification time, oldest first, until both the number and the total size are
// within their limits.
TEST (PreviewCache, TheOldestPicturesGoBeyondFiftyFilesOr200MiB)
{
    const auto folder = fileOf (freshFolder ("cache"));
    const auto start = juce::Time::getCurrentTime() - juce::RelativeTime::days (1);
    for (int i = 0; i < 53; ++i)
    {
        // The newest file has its ending in capitals. With it there are 53 pictures, so 00, 01 and
        // 02 must go; if it were not counted, 02 would stay.
        const auto file = folder.getChildFile (juce::String::formatted ("%02d", i) + (i == 52 ? ".PNG" : ".png"));
        file.replaceWithText ("x");
        // Files written in one loop could share a time, so each gets its own, one minute after the
        // one before.
        file.setLastModificationTime (start + juce::RelativeTime::minutes (i));
    }
    folder.getChildFile ("keep.txt").replaceWithText ("x");
    // A folder with a picture's name is neither counted nor removed.
    folder.getChildFile ("folder.png").createDirectory();
    trimPreviewCache (folder, ".png");
    EXPECT_FALSE (folder.getChildFile ("00.png").exists());
    EXPECT_FALSE (folder.getChildFile ("02.png").exists());
    EXPECT_TRUE (folder.getChildFile ("03.png").exists());
    EXPECT_TRUE (folder.getChildFile ("52.PNG").exists());
    EXPECT_TRUE (folder.getChildFile ("keep.txt").exists());
    EXPECT_TRUE (folder.getChildFile ("folder.png").isDirectory());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.png;*.PNG"), 50);

    const auto large = fileOf (freshFolder ("large"));
    for (int i = 0; i < 3; ++i)
    {
        const auto file = large.getChildFile (juce::String (i) + ".png");
        file.create();
        // Three files of 90 MiB make 270, which is over the limit; without the oldest 180 are
        // left.
        fs::resize_file (file.getFullPathName().toStdString(), 90 * 1024 * 1024); // sparse: takes no room
        // Set after the resize, which itself changes the modification time.
        file.setLastModificationTime (start + juce::RelativeTime::minutes (i));
    }
    trimPreviewCache (large, ".png");
    EXPECT_FALSE (large.getChildFile ("0.png").exists());
    EXPECT_TRUE (large.getChildFile ("1.png").exists() && large.getChildFile ("2.png").exists()) << "180 MiB stay";
}
} // namespace
} // namespace tonvik
