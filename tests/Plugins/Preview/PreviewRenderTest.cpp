// Sound previews and whole tracks rendered through the test plugins in real render children.
#include "Plugins/HostingSupport.h"
#include "Plugins/SourceProjects.h"

#include "Core/PluginStates/VstPreset.h"
#include "Plugins/Hosting/PluginChildProcess.h"
#include "Plugins/Preview/PreviewCache.h"
#include "Plugins/Preview/PreviewRender.h"
#include "Support/LogCapture.h"
#include "TestPlugins/TestPluginKeys.h"

#include <gtest/gtest.h>

#include <thread>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

// A complete render request with a cache folder of its own, so that no test finds the previews of
// another. A test changes only the fields it is about and then calls `run`, as often as it likes.
struct Render
{
    Render()
    {
        input.cacheFolder = previewCacheDirectory (freshJuceFolder ("data"));
        input.pluginFile = testSynth();
        input.instrument.format = "vst3";
        input.instrument.pluginId = "vst3:00000000000000000000000000000000";
        input.instrument.name = "TonvikTestSynth";
        // With the default sound no project is needed. A test of a track's own settings must turn
        // this off and fill in `project` and `track`.
        input.defaultState = true;
        input.tempo = "120";
        play ({ { 0, 0.4, 60, 100 } });
        // The render child is the real program, so these tests cover its command line and exit
        // codes too.
        input.program = tonvikProgram().getFullPathName().toStdString();
    }

    // Replaces the notes and always sets the window back to one second, so a test that needs
    // another length must set it after this call.
    void play (std::vector<PreviewNote> notes)
    {
        input.window.notes = std::move (notes);
        input.window.lengthSeconds = 1;
    }

    PreviewRenderResult run()
    {
        // The callback runs when a render child starts. A preview taken from the cache leaves
        // `starts` as it was.
        return renderPreviewSound (input, cancel, [this] { ++starts; });
    }

    /** What the cache folder holds besides finished previews. */
    juce::StringArray leftOver() const
    {
        // A finished preview is named by 64 lower-case hex digits, perhaps followed by "-loop".
        // Only the part before the first "-" is tested for hex digits, since the letters of "loop"
        // would fail; the length is tested on the whole name without its extension.
        juce::StringArray names;
        for (const auto& file : input.cacheFolder.findChildFiles (juce::File::findFilesAndDirectories, false))
            if (! file.getFileNameWithoutExtension().upToFirstOccurrenceOf ("-", false, false).containsOnly ("0123456789abcdef")
                || file.getFileNameWithoutExtension().length() < 64)
                names.add (file.getFileName());
        return names;
    }

    PreviewRenderInput input;
    // Shared, because both the render and a second thread that cancels it use the flag. It stays
    // set once stored, so later runs of the same object would be cancelled as well.
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>> (false);
    int starts = 0;
};

// Clears the test overrides for free space and time limit when the test ends. They are set through
// free functions and outlive a test body, and a destructor also runs when an ASSERT leaves the
// test early.
struct Seams
{
    ~Seams()
    {
        setPreviewFreeSpaceForTest ({});
        setPreviewTimeLimitForTest ({});
    }
};

// Tells whether the real disk has room for a render. The renderer makes the same demand, so on a
// full disk the tests would fail for a reason that is not theirs; they skip themselves.
bool enoughSpace (const juce::File& folder)
{
    if (folder.getBytesFreeOnVolume() > previewFreeBytesNeeded)
        return true;
    std::cout << "Skipped: the test disk has less than 500 MiB free\n";
    return false;
}

TEST (PreviewRender, RendersIntoTheCacheAndFindsItThere)
{
    Render r;
    if (! enoughSpace (r.input.cacheFolder.getParentDirectory()))
        GTEST_SKIP();
    // Capturing starts before the run, because the line checked below is written during it.
    LogCapture log;
    const auto first = r.run();
    ASSERT_EQ (first.error, "");
    EXPECT_FALSE (first.cached);
    EXPECT_EQ (r.starts, 1);
    EXPECT_EQ (first.file, r.input.cacheFolder.getChildFile (juce::String (first.cacheKey) + ".wav"));
    const auto facts = wavFacts (first.file);
    EXPECT_EQ (facts.rate, 44100);
    EXPECT_EQ (facts.channels, 2);
    EXPECT_EQ (facts.bits, 16);
    // A valid header alone would not show that the plugin played; the level shows that the file is
    // not silent.
    EXPECT_GT (facts.rms, 0.001);
    EXPECT_TRUE (log.contains ("Preview | render | TonvikTestSynth | outcome 0 | exit 0 | signal 0 | ms "));
    EXPECT_EQ (r.leftOver(), juce::StringArray());

    // The key: the plugin's default sound, the binary's size and date, revision 4, the tempo before the bars.
    const auto binary = previewPluginBinary (testSynth());
    PreviewCacheInput key { "default", "default", "default", r.input.instrument.pluginId, binary.getSize(),
                            binary.getLastModificationTime().toMilliseconds(), 4, 8, 120, {} };
    // The content hash covers the notes as text, one line each with start, length, key and
    // velocity. 0.4 is written with 17 digits, so the smallest change of a time gives another key.
    const std::string notes = "0:0.40000000000000002:60:100\n";
    key.content = sha256Hex (notes.data(), notes.size());
    EXPECT_EQ (first.cacheKey, previewCacheKey (key));
    // The fields above name 8 bars before tempo 120, but the text puts the tempo first. The order
    // matters because the key is made from this text: swapping two lines would orphan every cached
    // preview.
    EXPECT_NE (previewCacheText (key).find ("\n4\n120.000000000000\n8\n"), std::string::npos);

    const auto again = r.run();
    EXPECT_TRUE (again.cached);
    EXPECT_EQ (again.file, first.file);
    EXPECT_EQ (r.starts, 1) << "no child for a cached preview";

    r.input.instrument.name = "Renamed";
    EXPECT_EQ (r.run().cacheKey, first.cacheKey) << "the name is not part of the sound";
    // The tempo counts even though the notes are given in seconds and have not changed.
    r.input.tempo = "121";
    EXPECT_NE (r.run().cacheKey, first.cacheKey);

    // A loop keeps the same key with "-loop", and lasts the window's length.
    r.input.tempo = "120";
    r.input.loop = true;
    // 0.25 s at 44100 frames a second are exactly 11025 frames. A loop must have this exact
    // length, or it would drift on each repeat.
    r.input.window.lengthSeconds = 0.25;
    const auto loop = r.run();
    ASSERT_EQ (loop.error, "");
    EXPECT_EQ (loop.cacheKey, first.cacheKey + "-loop");
    EXPECT_EQ (wavFacts (loop.file).frames, 11025);
    EXPECT_EQ (r.leftOver(), juce::StringArray());
}

TEST (PreviewRender, TellsWhatWentWrongAndLeavesNoFile)
{
    Render r;
    if (! enoughSpace (r.input.cacheFolder.getParentDirectory()))
        GTEST_SKIP();
    const Seams seams;
    // Two seconds keep the hanging plugin from holding up the test for the real limit.
    setPreviewTimeLimitForTest (2000);
    struct Case
    {
        const char* what;
        int key;
        juce::File plugin;
        const char* error;
    };
    // The folders follow the layout of a VST3 bundle on Linux, so the failure comes from loading
    // the binary and not from failing to find it.
    const auto badBundle = freshJuceFolder ("bad").getChildFile ("Broken.vst3");
    badBundle.getChildFile ("Contents/x86_64-linux").createDirectory();
    badBundle.getChildFile ("Contents/x86_64-linux/Broken.so").replaceWithText ("not code");
    // The test synth chooses its way to fail by the key it is played, so three rows differ only in
    // the note. The bad bundle fails while loading, before any note, so an ordinary key will do.
    const std::vector<Case> cases {
        { "the guarded crash", testplugins::crashKey, testSynth(), "The plugin could not be loaded" },
        { "death past the guard", testplugins::signalKey, testSynth(), "The plugin crashed" },
        { "a hang", testplugins::hangKey, testSynth(), "The plugin did not respond. It may need a login or a licence." },
        { "a bad bundle", 60, badBundle, "The plugin could not be loaded" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LogCapture log;
        // The plugin changes from case to case, while format, id and name stay as the fixture set
        // them. That is why the log line names the test synth even for the broken bundle.
        r.input.pluginFile = c.plugin;
        r.play ({ { 0, 0.2, c.key, 100 } });
        const auto result = r.run();
        EXPECT_EQ (result.error, c.error);
        EXPECT_FALSE (result.file.exists());
        EXPECT_EQ (r.leftOver(), juce::StringArray());
        EXPECT_TRUE (log.contains ("Preview | render | TonvikTestSynth | outcome "));
    }

    r.input.pluginFile = testSynth();
    r.play ({ { 0, 0.2, 61, 100 } });
    // One byte less than needed must already be refused, before anything is left in the cache
    // folder.
    setPreviewFreeSpaceForTest ([] (const juce::File&) { return previewFreeBytesNeeded - 1; });
    EXPECT_EQ (r.run().error, "Not enough free space for the preview");
    setPreviewFreeSpaceForTest ({});
    EXPECT_EQ (r.leftOver(), juce::StringArray());

    // Cancelled while the child runs: nothing is said and nothing is left.
    r.play ({ { 0, 0.2, testplugins::hangKey, 100 } });
    // The limit is raised far above the 500 ms after which the run is cancelled, so that the
    // hanging child is ended by the cancel and cannot be reported as not responding.
    setPreviewTimeLimitForTest (30000);
    std::thread stopper ([&] { std::this_thread::sleep_for (std::chrono::milliseconds (500)); r.cancel->store (true); });
    const auto cancelled = r.run();
    stopper.join();
    EXPECT_EQ (cancelled.error, "");
    EXPECT_EQ (r.leftOver(), juce::StringArray());
    // `leftOver` passes over finished previews. This count includes them, so it also shows that no
    // failed or cancelled run was stored as a good one.
    EXPECT_EQ (r.input.cacheFolder.findChildFiles (juce::File::findFiles, false).size(), 0);
}

/** A DAWproject whose track "t1" plays the test synth with its default settings at `level`. */
struct SynthProject
{
    // Lets the program write the synth's default state, changes the level byte in it and packs the
    // preset into a project archive. Any failure returns early and leaves `file` empty. Google
    // Test's fatal assertions cannot be used in a constructor, so the test has to check `file`
    // itself.
    explicit SynthProject (int level)
    {
        const auto folder = freshJuceFolder ("state");
        const auto presetFile = folder.getChildFile ("default.vstpreset");
        PluginChildProcess child (programWith ({ "--vst3-default-state", path (testSynth()), path (presetFile) }),
                                  PluginChildProcess::Output::discarded);
        if (! child.waitForEnd (60000) || child.exitCode() != 0)
            return;
        juce::MemoryBlock block;
        presetFile.loadFileAsData (block);
        VstPreset preset;
        if (! readVstPreset (static_cast<const std::uint8_t*> (block.getData()), block.getSize(), preset))
            return;
        const std::vector<std::uint8_t> marker { 'T', 'V', 'K', 'S' };
        // The level is found by searching for the four marker bytes and not by a fixed offset, so
        // it does not matter what comes before them in the component state.
        const auto at = std::search (preset.component.begin(), preset.component.end(), marker.begin(), marker.end());
        if (at == preset.component.end())
            return;
        // The marker fills places 0 to 3, so place 4 is the byte right after it. An int above 255
        // would lose its upper bits here.
        at[4] = (std::uint8_t) level;
        std::vector<std::uint8_t> bytes;
        writeVstPreset (preset, bytes);
        // Three names must agree with the code below: the track id with `dawId`, the state path
        // with the name of the archive entry, and the device id with the class id of the preset.
        const std::string xml = R"(<Project version="1.0"><Application name="Bitwig Studio" version="5"/><Structure>)"
                                R"(<Track id="t1"><Channel><Devices><Vst3Plugin deviceID=")"
                              + preset.classId
                              + R"(" deviceName="Synth" deviceRole="instrument"><State path="plugins/synth.vstpreset"/></Vst3Plugin>)"
                                "</Devices></Channel></Track></Structure></Project>";
        ZipFixture zip;
        zip.entries.push_back ({ "project.xml", bytesOf (xml) });
        zip.entries.push_back ({ "plugins/synth.vstpreset", bytes });
        const auto archive = buildZip (zip);
        file = sourceFile ("Song.dawproject", archive).string();
        project.id = 1;
        project.name = "Song";
        project.path = file;
        project.format = "dawproject";
        // Taken from the same bytes that were written to disk, so the renderer finds the project
        // unchanged.
        project.checksum = sha256Hex (archive.data(), archive.size());
        track.id = 2;
        track.dawId = "t1";
        track.slot = 0;
        track.name = "Keys";
        instrument.format = "vst3";
        // The id comes from the preset itself. The renderer compares the two and refuses settings
        // that belong to another plugin.
        instrument.pluginId = "vst3:" + preset.classId;
        instrument.name = "TonvikTestSynth";
        track.instrument = instrument;
    }

    std::string file;
    SoundSourceProject project;
    SoundSourceTrack track;
    ExportInstrumentChoice instrument;
};

TEST (PreviewRender, PlaysTheTracksSettingsAndChecksForSound)
{
    Render r;
    if (! enoughSpace (r.input.cacheFolder.getParentDirectory()))
        GTEST_SKIP();
    const SynthProject silent (0);
    ASSERT_FALSE (silent.file.empty());
    // From here on the sound comes from the project's state and no longer from the plugin's
    // default.
    r.input.defaultState = false;
    r.input.project = silent.project;
    r.input.track = silent.track;
    r.input.instrument = silent.instrument;
    // With level 0 the child renders without trouble, but the result is silent. That counts as an
    // error, and the silent file must not stay in the cache.
    EXPECT_EQ (r.run().error, "No sound came out. The plugin may be in demo mode, need a login, or lack content.");
    EXPECT_EQ (r.leftOver(), juce::StringArray());

    // The notes and the plugin are the same as before. Only the level byte in the project's state
    // differs, so the sound proves that this state reached the plugin.
    const SynthProject loud (200);
    r.input.project = loud.project;
    r.input.track = loud.track;
    const auto heard = r.run();
    EXPECT_EQ (heard.error, "");
    EXPECT_GT (wavFacts (heard.file).rms, 0.01);
    EXPECT_EQ (r.leftOver(), juce::StringArray());

    r.input.track.slot.reset();
    EXPECT_EQ (r.run().cacheKey == heard.cacheKey, false) << "a track without a slot is keyed \"unknown\"";

    // The file changed after the library read it.
    r.input.track.slot = 0;
    // Only the recorded checksum changes, while the archive stays as it was. The mismatch alone is
    // enough to refuse it.
    r.input.project.checksum = std::string (64, '0');
    EXPECT_EQ (r.run().error, "Source project changed or is unavailable");
    // Settings of another plugin.
    r.input.project = loud.project;
    // The choice and the track's own instrument get the same foreign id, so they still agree with
    // each other and only the class id inside the preset differs.
    r.input.instrument.pluginId = "vst3:" + std::string (32, 'F');
    r.input.track.instrument = r.input.instrument;
    EXPECT_EQ (r.run().error, "The preset data belongs to a different plugin");
}

TEST (WholeTrackRender, WritesTheTargetOrAFreeNameBesideIt)
{
    Render r;
    const auto folder = freshJuceFolder ("sounds");
    if (! enoughSpace (folder))
        GTEST_SKIP();
    LogCapture log;
    std::vector<double> progress;
    // The last note ends at 0.25 + 1.25 = 1.5 s, which is the song length in the log line below.
    // The one-second window that `play` sets does not shorten a whole track.
    r.play ({ { 0, 0.5, 60, 100 }, { 0.25, 1.25, 64, 100 } });
    // Set by hand, to see that the flag is passed on to the result.
    r.input.window.truncated = true;
    const auto target = folder.getChildFile ("Keys.wav");
    const auto done = renderWholeTrackSound (r.input, target, r.cancel,
                                             [&] (std::optional<double> p) { if (p) progress.push_back (*p); }, 2);
    ASSERT_EQ (done.error, "");
    EXPECT_EQ (done.file, target);
    EXPECT_TRUE (done.truncated);
    // A whole track goes to the place the user named and not into the cache, so it has no key.
    EXPECT_EQ (done.cacheKey, "");
    EXPECT_EQ (wavFacts (target).channels, 2);
    EXPECT_TRUE (log.contains ("Preview | whole track | TonvikTestSynth | outcome 0 | notes 2 | song s 1.5 | ms "));
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1) << "only the target stays";

    // A target that cannot be deleted (a folder with a file in it) stays; the render lands beside it.
    const auto stuck = folder.getChildFile ("Take 1.wav");
    stuck.getChildFile ("inside").create();
    const auto beside = renderWholeTrackSound (r.input, stuck, r.cancel, {}, 2);
    EXPECT_EQ (beside.file.getFileName(), "Take 1_2.wav");
    const auto named = renderWholeTrackSound (r.input, folder.getChildFile ("Keys"), r.cancel, {}, 2);
    EXPECT_EQ (named.file.getFileName(), "Keys") << "a file without extension is replaced when it can be";

    // The number goes straight after the name, but behind an underscore when the name ends in a
    // digit: "Bass" gives "Bass2", while "Take 1" above gives "Take 1_2" and not "Take 12". The
    // given name itself is never the answer, even when it is free, as here.
    EXPECT_EQ (freeSiblingName (folder.getChildFile ("Bass.wav")).getFileName(), "Bass2.wav");

    // The flag is set before the call, so the result has no file and the target is not created.
    r.cancel->store (true);
    EXPECT_EQ (renderWholeTrackSound (r.input, folder.getChildFile ("Never.wav"), r.cancel, {}, 2).file, juce::File());
    EXPECT_FALSE (folder.getChildFile ("Never.wav").exists());
}

// Only the argument list is built, so none of these paths has to exist. The child reads its
// arguments by position, and their order must match what the program expects.
TEST (PreviewRender, CommandsNameTheModeAndTheProgress)
{
    PreviewRenderInput input;
    input.pluginFile = juce::File ("/plugins/Synth.clap");
    input.instrument.format = "clap";
    // The order is mode, plugin, preset, notes, output, seconds and progress file. The mode
    // follows the instrument's format, and the seconds are written with six decimals.
    const auto argv = renderCommand (input, "/bin/tonvik", juce::File ("/c/s.clap-preset"), juce::File ("/c/n.notes"), juce::File ("/c/w.wav"),
                                     juce::File ("/c/p.progress"), 95.5);
    EXPECT_EQ (argv, (std::vector<std::string> { "/bin/tonvik", "--clap-render", "/plugins/Synth.clap", "/c/s.clap-preset", "/c/n.notes",
                                                 "/c/w.wav", "95.500000", "/c/p.progress" }));
    // An Audio Unit is named by its id and not by a file. The default sound puts "-" in the place
    // of the preset, so that the later arguments keep their positions. Without seconds and a
    // progress file, the list simply ends after the output.
    input.instrument.format = "au";
    input.instrument.pluginId = "au:aumu:Bass:Make";
    input.defaultState = true;
    EXPECT_EQ (renderCommand (input, "/bin/tonvik", {}, juce::File ("/c/n.notes"), juce::File ("/c/w.wav"), {}, 0),
               (std::vector<std::string> { "/bin/tonvik", "--au-render", "au:aumu:Bass:Make", "-", "/c/n.notes", "/c/w.wav" }));
    EXPECT_EQ (presetExtension ("au"), ".plist");
    EXPECT_EQ (presetExtension ("vst3"), ".vstpreset");
}
} // namespace
} // namespace tonvik
