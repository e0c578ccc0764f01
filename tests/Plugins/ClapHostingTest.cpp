// The CLAP module, host, instance and format, on the test CLAP loaded into this process.
#include "HostingSupport.h"

#include "Plugins/Clap/ClapHost.h"
#include "Plugins/Clap/ClapInstance.h"
#include "Plugins/Clap/ClapModule.h"
#include "Plugins/Clap/ClapPluginFormat.h"
#include "Plugins/Vst3/Vst3BinaryPath.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <thread>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

/** The test CLAP's call counters, read through a handle of our own that keeps it loaded. */
struct ClapCounters
{
    // A second dlopen of the same file gives the image that is already loaded, so the counters
    // read here are the ones a module's own load changes. Without this reference the library could
    // be unloaded between two cases and its counters would start again.
    void* library = ::dlopen (TONVIK_TEST_CLAP, RTLD_NOW | RTLD_LOCAL);
    // The symbol is looked up and read anew on each call, so a value kept by a test is a snapshot
    // that later values can be compared with.
    int initCalls() const { return *static_cast<int*> (::dlsym (library, "tonvik_test_clap_init_calls")); }
    int deinitCalls() const { return *static_cast<int*> (::dlsym (library, "tonvik_test_clap_deinit_calls")); }
    ~ClapCounters() { ::dlclose (library); }
};

std::unique_ptr<ClapInstance> instanceOf (const char* id)
{
    auto module = std::make_unique<ClapModule> (testClap());
    // The descriptor belongs to the module's library, so the module is handed on to the instance
    // together with it. An id the module does not know gives null here; the instance is still
    // made, but it is not valid.
    const auto* descriptor = module->descriptor (id);
    return std::make_unique<ClapInstance> (std::move (module), descriptor, 44100.0, 512);
}

TEST (ClapModule, LoadsOnlyAFileWithAnEntryThatInitialisesAndGivesAFactory)
{
    const ClapCounters counters;
    ASSERT_NE (counters.library, nullptr);
    const auto folder = freshJuceFolder ("clap");
    const auto text = folder.getChildFile ("text.clap");
    text.replaceWithText ("not a library");

    // The two numbers are the calls a case should add. A file whose initialisation fails is not
    // deinitialised (1 and 0), but one that initialised and then gives no factory must be (1 and
    // 1).
    struct Case
    {
        const char* what;
        juce::File file;
        const char* variable;
        int inits, deinits;
    };
    const Case cases[] = {
        { "no library", text, nullptr, 0, 0 },
        { "no entry", vst3LinuxBinaryOf (testSynth()), nullptr, 0, 0 },
        { "no initialisation", testClap(), "TONVIK_TEST_CLAP_INIT_FAILS", 1, 0 },
        { "no factory", testClap(), "TONVIK_TEST_CLAP_NO_FACTORY", 1, 1 },
        { "loaded", testClap(), nullptr, 1, 1 },
    };
    for (const auto& c : cases)
    {
        // The counters run on for as long as the library stays loaded, so a case is judged by the
        // difference from its start and not by the totals.
        const auto inits = counters.initCalls(), deinits = counters.deinitCalls();
        {
            // Declared before the module and therefore destroyed after it, so the variable is set
            // for the module's whole life. The inner block has to end before the counters are read
            // again, because a loaded module may deinitialise as late as in its destructor.
            std::unique_ptr<ScopedVariable> variable (c.variable != nullptr ? new ScopedVariable (c.variable, "1") : nullptr);
            const ClapModule module (c.file);
            EXPECT_EQ (module.isLoaded(), std::string (c.what) == "loaded") << c.what;
            EXPECT_EQ (module.factory() != nullptr, module.isLoaded()) << c.what;
        }
        EXPECT_EQ (counters.initCalls() - inits, c.inits) << c.what;
        EXPECT_EQ (counters.deinitCalls() - deinits, c.deinits) << c.what;
    }

    // The descriptor is found by its exact id; a miss gives null, not the nearest match.
    const ClapModule module (testClap());
    ASSERT_NE (module.descriptor ("org.tonvik.test.synth"), nullptr);
    EXPECT_STREQ (module.descriptor ("org.tonvik.test.synth")->name, "Tonvik Test Synth");
    EXPECT_EQ (module.descriptor ("org.tonvik.test.Synth"), nullptr) << "letter case matters";
    EXPECT_EQ (module.descriptor (""), nullptr);
}

TEST (ClapHost, OffersItsFourExtensionsAndAnswersForItsPlugin)
{
    ClapHost host;
    // The record is the C struct a plugin gets to see. A plugin passes it back with each call, and
    // self leads from it to the ClapHost again.
    const auto* record = host.host();
    EXPECT_EQ (ClapHost::self (record), &host);
    EXPECT_EQ (ClapHost::self (nullptr), nullptr);
    EXPECT_STREQ (record->name, "Tonvik");
    EXPECT_EQ (record->clap_version.major, 1u);

    for (const char* offered : { "clap.log", "clap.thread-check", "clap.state", "clap.params" })
        EXPECT_NE (record->get_extension (record, offered), nullptr) << offered;
    // Null is how a CLAP host says that it lacks an extension. An empty name and a null name get
    // the same answer as an unknown one.
    for (const char* missing : { "clap.audio-ports", "clap.gui", "clap.timer-support", "clap.latency", "" })
        EXPECT_EQ (record->get_extension (record, missing), nullptr) << missing;
    EXPECT_EQ (record->get_extension (record, nullptr), nullptr);
    EXPECT_EQ (ClapHost::extension (nullptr, "clap.log"), nullptr);

    // Nothing is expected of these three calls except that they return; they show that the
    // function pointers of the offered struct are filled in.
    const auto* params = static_cast<const clap_host_params_t*> (record->get_extension (record, "clap.params"));
    params->rescan (record, 1);
    params->clear (record, 0, 1);
    params->request_flush (record);

    // Reading the request also clears it: false at first, true once after the plugin asked, then
    // false again. One request can thus cause only one restart.
    EXPECT_FALSE (host.restartRequested());
    record->request_restart (record);
    EXPECT_TRUE (host.restartRequested());
    EXPECT_FALSE (host.restartRequested()) << "answered once";

    const auto* threads = static_cast<const clap_host_thread_check_t*> (record->get_extension (record, "clap.thread-check"));
    EXPECT_TRUE (threads->is_main_thread (record)) << "the test runs on the message thread";
    EXPECT_FALSE (threads->is_audio_thread (record));
    // The audio-thread answer follows this flag: the same test thread was not the audio thread a
    // moment ago and is now. The main-thread answer depends on the real thread, which is why a
    // second one is started below.
    host.setAudioThread (true);
    EXPECT_TRUE (threads->is_audio_thread (record));
    // Starts as true so that the check fails if the thread never writes to it. The join comes
    // before the read, so the two do not race.
    bool offMain = true;
    std::thread ([&] { offMain = threads->is_main_thread (record); }).join();
    EXPECT_FALSE (offMain);

    // Two calls are made and one line is expected: a null message is dropped without a trace. The
    // capture has to exist before the calls.
    LogCapture log;
    const auto* logger = static_cast<const clap_host_log_t*> (record->get_extension (record, "clap.log"));
    logger->log (record, 3, nullptr);
    logger->log (record, 3, "hello");
    EXPECT_EQ (log.lines(), juce::StringArray ({ "CLAP | hello" }));
}

TEST (ClapHost, ACallbackRunsOnTheMessageThreadOnlyWhileItsHostLives)
{
    // A C function pointer takes only a lambda without captures, so the counter has to be static.
    // It is set back to zero below because a static keeps its value when the test is repeated in
    // one process.
    static int calls = 0;
    clap_plugin_t plugin {};
    plugin.on_main_thread = [] (const clap_plugin_t*) { ++calls; };

    calls = 0;
    auto host = std::make_unique<ClapHost>();
    host->setPlugin (&plugin);
    host->host()->request_callback (host->host());
    EXPECT_EQ (calls, 0) << "posted, not called";
    EXPECT_TRUE (pumpMessagesUntil ([] { return calls == 1; }, 2000));

    // The message is already in the queue when the host is destroyed, and the pumping gives it
    // time to arrive. The plugin struct outlives the host, so a wrong call would show as a count
    // of 2.
    host->host()->request_callback (host->host());
    host.reset();
    pumpMessagesFor (100);
    EXPECT_EQ (calls, 1) << "a request made just before the host went calls nothing";
}

TEST (ClapInstance, TakesOnlyInstrumentsWithoutInputAndOneOrTwoOutputs)
{
    struct Case
    {
        const char* id;
        bool valid;
        int inputs, outputs;
    };
    // The channel counts are reported for a refused plugin as well: the effect is not valid, yet
    // it shows its 2 inputs and 2 outputs. An unknown id gives zeros.
    const Case cases[] = { { "org.tonvik.test.synth", true, 0, 2 }, { "org.tonvik.test.mono", true, 0, 1 },
                           { "org.tonvik.test.effect", false, 2, 2 }, { "org.tonvik.test.tab", false, 0, 0 },
                           { "org.tonvik.none", false, 0, 0 } };
    for (const auto& c : cases)
    {
        const auto instance = instanceOf (c.id);
        EXPECT_EQ (instance->isValid(), c.valid) << c.id;
        EXPECT_EQ (instance->mainInputChannels(), c.inputs) << c.id;
        EXPECT_EQ (instance->mainOutputChannels(), c.outputs) << c.id;
        // A refused plugin still exists and can be looked at; only the id that is not in the
        // module has no plugin at all.
        EXPECT_EQ (instance->lookPlugin() != nullptr, std::string (c.id) != "org.tonvik.none") << c.id;
        // JUCE sees one output bus and no input bus whatever ports the plugin has, even when the
        // instance is not valid.
        EXPECT_EQ (instance->getBusCount (false), 1);
        EXPECT_EQ (instance->getBusCount (true), 0);
    }
    EXPECT_EQ (instanceOf ("org.tonvik.test.synth")->getName(), "Tonvik Test Synth");
}

TEST (ClapInstance, PlaysNoteEventsAndCyclesOnARestartRequest)
{
    LogCapture log;
    auto synth = instanceOf ("org.tonvik.test.synth");
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    // A new juce::AudioBuffer has undefined contents, so silence here means that processBlock
    // wrote the zeros itself instead of leaving the buffer alone.
    synth->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f) << "silent before it is prepared";

    synth->prepareToPlay (44100.0, 512);
    EXPECT_EQ (log.count ("CLAP | activate"), 1);
    // The controller event stands before the note at the same sample, and the note must still
    // sound.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    synth->processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.1f);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 512), buffer.getMagnitude (1, 0, 512));

    midi.clear();
    // The event's position has to reach the plugin exactly. The note sounds for samples 0 to 99,
    // and the remaining 412 (512 - 100) are exactly zero.
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 0), 100); // a note-off
    synth->processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 100), 0.1f);
    EXPECT_EQ (buffer.getMagnitude (0, 100, 412), 0.0f);

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 3, (juce::uint8) 100), 0); // the test plugin asks for a restart
    // The request comes while the block is being processed, but it is carried out after the block.
    // The count goes from the 1 of prepareToPlay to 2.
    synth->processBlock (buffer, midi);
    EXPECT_EQ (log.count ("CLAP | activate"), 2) << "deactivated and activated again after the block";
    EXPECT_EQ (log.count ("on the audio thread"), 0) << "activation runs with the audio-thread flag clear";
    EXPECT_EQ (log.count ("process off the audio thread"), 0);

    // From here on a note-on must have no effect, and processBlock again has to write silence
    // itself.
    synth->releaseResources();
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    synth->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f) << "released: silent";

    auto mono = instanceOf ("org.tonvik.test.mono");
    mono->prepareToPlay (44100.0, 512);
    // Cleared so that nothing left in the buffer can pass for the mono plugin's sound. The note-on
    // that the released synth ignored is still in midi and now plays here.
    buffer.clear();
    mono->processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.1f);
    // The plugin fills one channel, and the instance has to serve both of the buffer. The samples
    // are copies, so they are compared exactly, and the assertion stops at the first one that
    // differs.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << "the mono channel is copied at " << i;
}

TEST (ClapInstance, SavesAndLoadsItsPluginState)
{
    auto synth = instanceOf ("org.tonvik.test.synth");
    // The state is the plugin's own bytes with nothing wrapped around them: four letters and one
    // value byte.
    juce::MemoryBlock state;
    synth->getStateInformation (state);
    EXPECT_EQ (state, juce::MemoryBlock ("TVKC@", 5));

    // Only the fifth byte differs from the state saved above, so reading the state back shows that
    // the loaded value really took effect.
    const std::uint8_t louder[] = { 'T', 'V', 'K', 'C', 200 };
    EXPECT_TRUE (synth->loadState (louder, 5));
    synth->getStateInformation (state);
    EXPECT_EQ (state, juce::MemoryBlock (louder, 5));
    // The plugin's refusal, a negative size and a null pointer all come back as the same false, so
    // a caller cannot tell from the result which of them it was.
    EXPECT_FALSE (synth->loadState ("TVKX!", 5)) << "the plugin's own answer";
    EXPECT_FALSE (synth->loadState (louder, -1));
    EXPECT_FALSE (synth->loadState (nullptr, 5));

    auto mono = instanceOf ("org.tonvik.test.mono");
    // The block is filled beforehand because an empty one could not show whether it was touched. A
    // caller that reuses a block must not take its contents for a newly saved state here.
    juce::MemoryBlock untouched ("keep", 4);
    mono->getStateInformation (untouched);
    EXPECT_EQ (untouched, juce::MemoryBlock ("keep", 4)) << "no state extension: the block stays";
    EXPECT_FALSE (mono->loadState (louder, 5));
}

TEST (ClapPluginFormat, ListsDescriptionsAndLogsWhyAnInstanceCannotBeMade)
{
    ClapPluginFormat format;
    // Only the file's ending is looked at, in any letter case; these paths need not exist.
    EXPECT_TRUE (format.fileMightContainThisPluginType ("/x/Some.CLAP"));
    EXPECT_FALSE (format.fileMightContainThisPluginType ("/x/Some.vst3"));
    EXPECT_EQ (format.getNameOfPluginFromIdentifier ("/x/Some.clap"), "Some");

    juce::OwnedArray<juce::PluginDescription> found;
    // The listing has all four plugins of the file, also those an instance cannot be made of.
    // Whether one fits is decided only when an instance is created.
    format.findAllTypesForFile (found, testClap().getFullPathName());
    ASSERT_EQ (found.size(), 4);
    const std::tuple<const char*, const char*, const char*, bool> expected[] = {
        { "org.tonvik.test.synth", "Tonvik Test Synth", "Instrument", true },
        { "org.tonvik.test.mono", "Tonvik Test Mono", "Instrument", true },
        { "org.tonvik.test.effect", "Tonvik Test Effect", "Fx", false },
        { "org.tonvik.test.tab", "Tonvik\tTab", "Midi", false },
    };
    for (int i = 0; i < 4; ++i)
    {
        const auto& [id, name, category, instrument] = expected[i];
        // The CLAP id travels in descriptiveName, and that field is what finds the plugin again
        // when an instance is made. The numeric uniqueId is the hash of the same text.
        EXPECT_EQ (found[i]->descriptiveName, id);
        EXPECT_EQ (found[i]->name, name);
        EXPECT_EQ (found[i]->category, category);
        EXPECT_EQ (found[i]->isInstrument, instrument);
        EXPECT_EQ (found[i]->pluginFormatName, "CLAP");
        // The listing shows 2 outputs for each plugin, even for the mono one, whose instance has a
        // main output of 1 channel. The number is therefore no measure of the real ports.
        EXPECT_EQ (found[i]->numOutputChannels, 2);
        EXPECT_EQ (found[i]->uniqueId, juce::String (id).hashCode());
        EXPECT_EQ (found[i]->fileOrIdentifier, testClap().getFullPathName());
    }
    EXPECT_EQ (found[3]->manufacturerName, "");

    LogCapture log;
    juce::String error;
    // A copy of a good description in which only the id is changed. The file itself loads and the
    // search for the id fails, while the log still shows the name carried over from the copy.
    auto unknown = *found[0];
    unknown.descriptiveName = "org.tonvik.none";
    EXPECT_EQ (format.createInstanceFromDescription (unknown, 44100.0, 512, error), nullptr);
    EXPECT_EQ (error, ClapPluginFormat::couldNotLoad);
    EXPECT_EQ (format.createInstanceFromDescription (*found[2], 44100.0, 512, error), nullptr);
    // The second refusal replaces the text of the first one in the same string.
    EXPECT_EQ (error, ClapPluginFormat::unsupportedShape);
    EXPECT_EQ (log.lines(), juce::StringArray ({ "CLAP | CLAP plugin could not be loaded | Tonvik Test Synth",
                                                 "CLAP | CLAP must have no main input and a main output with one or two "
                                                 "channels | Tonvik Test Effect" }));

    auto made = format.createInstanceFromDescription (*found[0], 44100.0, 512, error);
    ASSERT_NE (made, nullptr);
    // The string still held the last refusal, so this also shows that a success empties it.
    EXPECT_TRUE (error.isEmpty());
    // An instance describes itself with its real ports, here no inputs, and with the same id in
    // descriptiveName, so its description can be used to create it again.
    juce::PluginDescription own;
    made->fillInPluginDescription (own);
    EXPECT_EQ (own.descriptiveName, "org.tonvik.test.synth");
    EXPECT_EQ (own.numOutputChannels, 2);
    EXPECT_EQ (own.numInputChannels, 0);

    juce::PluginDescription untouched;
    untouched.name = "kept";
    // A missing descriptor and one without a name both leave the description exactly as it was.
    fillClapPluginDescription (untouched, nullptr, testClap());
    clap_plugin_descriptor_t nameless {};
    nameless.id = "x";
    fillClapPluginDescription (untouched, &nameless, testClap());
    EXPECT_EQ (untouched.name, "kept");
}

TEST (ClapPluginFormat, SearchesTheUsualFoldersAndClapPath)
{
    const auto folder = freshJuceFolder ("clap-path");
    folder.getChildFile ("deep/A.clap").create();
    folder.getChildFile ("B.clap").create();
    folder.getChildFile ("C.vst3").create();
    // Three entries, of which two count: the relative path is dropped, while "/nowhere" stays
    // although the test creates nothing there. Together with the two usual folders, which come
    // first, that makes 4 paths.
    const ScopedVariable clapPath ("CLAP_PATH", (folder.getFullPathName() + ":relative/path:/nowhere").toStdString());
    ClapPluginFormat format;
    const auto paths = format.getDefaultLocationsToSearch();
    ASSERT_EQ (paths.getNumPaths(), 4);
    EXPECT_EQ (paths[0], juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".clap"));
    EXPECT_EQ (paths[1], juce::File ((machinePluginRoot() / "usr/lib/clap").string()));
    EXPECT_EQ (paths[2], folder);
    EXPECT_EQ (paths[3], juce::File ("/nowhere"));

    // Without recursion only B.clap is found. With it A.clap in the subfolder comes in too, which
    // makes 2, and C.vst3 never counts.
    auto flat = format.searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false);
    EXPECT_EQ (flat, juce::StringArray ({ folder.getChildFile ("B.clap").getFullPathName() }));
    auto deep = format.searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), true);
    deep.sort (false);
    EXPECT_EQ (deep.size(), 2);
}
} // namespace
} // namespace tonvik
