// The export window's instrument card over the real test plugins: the facts the background
// readers learn, the class id a choice asks for, and the default state the target needs.
#include "App/AppTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "App/Export/ExportInstrumentControl.h"
#include "Core/PluginIds/PluginNameKey.h"
#include "Core/PluginStates/StockInstruments.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Library/Writing/WriteQueue.h"
#include "Plugins/ExportSounds/ExportInstrumentState.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tonvik::test
{
namespace
{
// The name keeps its file ending, so the tests look items up under names such as "Broken.vst3".
// nameKey is derived from that same name and has to be set after it.
InstalledPlugin bundle (const char* format, const juce::File& file)
{
    InstalledPlugin p;
    p.format = format;
    p.name = file.getFileName().toStdString();
    p.nameKey = pluginNameKey (p.name);
    p.path = file.getFullPathName().toStdString();
    return p;
}

class InstrumentCardPlugins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TONVIK_REQUIRE_DISPLAY();
        lib = std::make_unique<OpenLibrary>();
        // The readers' cache files and the state file are looked for beside the library's
        // database, so a fresh library also means an empty cache.
        dataFolder = lib->library.databaseFile().getParentDirectory();
        window.setSize (900, 700);
        window.setVisible (true);
        // As a scan of the plugin folders lists them: no identity, vendor or kind yet.
        scan = InstalledPluginScan {};
        scan->pluginsChecked = scan->audioUnitsChecked = true;
        // The VST3 comes first and the CLAP file second. preparedWithChild() relies on this order,
        // because its resize (1) keeps the first entry.
        scan->plugins = { bundle ("vst3", juce::File (TONVIK_TEST_SYNTH_VST3)), bundle ("clap", juce::File (TONVIK_TEST_CLAP)) };
    }

    void TearDown() override
    {
        // The control goes first, then jobs left in the pool are told to stop and waited for, up
        // to 5 seconds. Both calls also work when SetUp ended early and no control was made.
        control.reset();
        pool.removeAllJobs (true, 5000);
    }

    /** `program` runs the children; the built program unless given. */
    ExportInstrumentControl& prepared (ExportFormat format, const juce::File& program = {})
    {
        window.format = format;
        // The new control is built before the assignment destroys an earlier one. A test that
        // prepares twice therefore resets `control` itself first, so that two controls never share
        // the window.
        control = std::make_unique<ExportInstrumentControl> (window, lib->config, scan, dataFolder, lib->library.databaseFile(), pool,
                                                             [this] { ++changes; });
        // Set before prepare(), because the background reading that starts there runs this program
        // as its child. An empty juce::File means that the caller gave none.
        control->executable = program != juce::File() ? program : tonvikExecutable();
        control->prepare();
        return *control;
    }

    /** Prepared for DAWproject with one VST3, whose state reads run `script` as their child;
        `chosen` names that VST3. */
    ExportInstrumentControl& preparedWithChild (const juce::String& script)
    {
        const auto child = dataFolder.getChildFile ("state-child");
        // The line ending is given because JUCE writes "\r\n" by default, and a carriage return
        // after "#!/bin/sh" would keep the script from starting.
        child.replaceWithText ("#!/bin/sh\n" + script + "\n", false, false, "\n");
        EXPECT_TRUE (child.setExecutePermission (true));
        // With the CLAP file gone there are no descriptors to read, so a card that shows reading
        // later points to the state read.
        scan->plugins.resize (1);
        auto& made = prepared (ExportFormat::dawProject);
        pumpMessagesFor (300);
        // The script goes to the state read alone; control->executable keeps the program that
        // prepared() gave it.
        control->stateRead().executable = child;
        chosen.format = "vst3";
        // Made up in the shape of a real id, "vst3:" and 32 hex digits. The script takes the place
        // of the program, so no class has to answer to it.
        chosen.pluginId = "vst3:0123456789ABCDEF0123456789ABCDEF";
        chosen.name = juce::File (TONVIK_TEST_SYNTH_VST3).getFileName().toStdString();
        return made;
    }

    /** The program, but every CLAP file takes it `seconds` longer to describe. */
    juce::File slowChild (const char* seconds)
    {
        const auto slow = dataFolder.getChildFile ("slow-child");
        // The sleep comes just for the first argument --clap-describe. After it, exec puts the
        // real program into the same process with its arguments unchanged, so ending the child
        // ends the program and not a shell around it.
        slow.replaceWithText (juce::String ("#!/bin/sh\nif [ \"$1\" = --clap-describe ]; then sleep ") + seconds + "; fi\nexec '"
                                  + tonvikExecutable().getFullPathName() + "' \"$@\"\n",
                              false, false, "\n");
        EXPECT_TRUE (slow.setExecutePermission (true));
        return slow;
    }

    // Items are added as reads finish, so an index can soon point to another item. Look it up
    // right before each choose(); -1 means that no item has the name.
    int indexOf (const juce::String& name)
    {
        const auto& items = window.instrumentCard().getItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].name == name)
                return (int) i;
        return -1;
    }

    // The pointer leads into the card's own list and must not be kept while messages are pumped.
    // The tests ask again for each check and take nullptr as proof that an item is absent.
    const ExportInstrumentItem* item (const juce::String& name)
    {
        const auto at = indexOf (name);
        return at < 0 ? nullptr : &window.instrumentCard().getItems()[(size_t) at];
    }

    juce::File stateFile() const { return exportInstrumentStateFile (dataFolder); }

    bool readingEnds()
    {
        // Messages are pumped instead of sleeping, because results reach the card on the message
        // thread. The long limit leaves room for child processes that load real plugins.
        return pumpMessagesUntil ([this] { return ! window.instrumentCard().isReading(); }, 30000);
    }

    // Members are destroyed in reverse order, so the control goes before the pool, the scan, the
    // window and the library it was built over. Keep `control` below them.
    std::unique_ptr<OpenLibrary> lib;
    juce::File dataFolder;
    ExportWindow window;
    std::optional<InstalledPluginScan> scan;
    // One thread, so the jobs run one after another and a slow one holds up those behind it.
    juce::ThreadPool pool { 1 };
    std::unique_ptr<ExportInstrumentControl> control;
    ExportInstrumentChoice chosen;
    int changes = 0;
};

TEST_F (InstrumentCardPlugins, VendorsAndClapInstrumentsArriveInTheBackgroundAndStayCached)
{
    const auto synth = juce::File (TONVIK_TEST_SYNTH_VST3).getFileName();
    prepared (ExportFormat::reaper);
    ASSERT_NE (item (synth), nullptr);
    EXPECT_EQ (item (synth)->pluginId, "") << "nothing is learned on the message thread";
    EXPECT_EQ (item ("Tonvik Test Synth"), nullptr);

    // The wait includes both cache files because the second opening below depends on them. Waiting
    // for the items alone could move on before the files are written.
    const auto vendors = dataFolder.getChildFile ("vst3_vendors.tsv"), claps = dataFolder.getChildFile ("clap_descriptors.tsv");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return item (synth) != nullptr && item (synth)->pluginId.isNotEmpty()
                                                  && item ("Tonvik Test Synth") != nullptr && vendors.existsAsFile()
                                                  && claps.existsAsFile(); },
                                    30000));
    // Five characters of "vst3:" and 32 hex digits of the class id, 37 in all.
    EXPECT_EQ (item (synth)->pluginId.length(), 5 + 32);
    EXPECT_TRUE (item (synth)->pluginId.startsWith ("vst3:"));
    EXPECT_EQ (item (synth)->displayVendor, "Tonvik Tests");
    EXPECT_EQ (item ("Tonvik Test Synth")->pluginId, "clap:org.tonvik.test.synth");
    EXPECT_NE (item ("Tonvik Test Mono"), nullptr);
    EXPECT_EQ (item ("Tonvik Test Effect"), nullptr) << "an effect inside the CLAP file is no instrument";

    // Live takes neither the CLAP instruments nor asks for their descriptors.
    window.format = ExportFormat::abletonLive;
    // The bare window has no owner here to pass the change on, so the test sets the window's
    // format and then tells the control.
    control->formatChanged (ExportFormat::abletonLive);
    EXPECT_EQ (item ("Tonvik Test Synth"), nullptr);
    ASSERT_NE (item (synth), nullptr);

    // A later opening over a fresh scan knows everything at once from the cache files.
    control.reset();
    scan->plugins.resize (2);
    prepared (ExportFormat::flStudio);
    // No messages are pumped after prepared(), so these facts cannot have been delivered by a
    // background reader.
    ASSERT_NE (item (synth), nullptr);
    EXPECT_TRUE (item (synth)->pluginId.startsWith ("vst3:"));
    EXPECT_EQ (item (synth)->displayVendor, "Tonvik Tests");
    EXPECT_NE (item ("Tonvik Test Synth"), nullptr);
}

TEST_F (InstrumentCardPlugins, ChoosingAVst3WithoutIdentityAsksItsClassAndReadsItsDefaultStateForDawProject)
{
    // An empty folder with the right ending is listed like a bundle but holds no module that could
    // name its class.
    const auto broken = dataFolder.getChildFile ("Broken.vst3");
    ASSERT_TRUE (broken.createDirectory());
    scan->plugins.push_back (bundle ("vst3", broken));
    auto& choice = prepared (ExportFormat::dawProject);
    auto& card = window.instrumentCard();

    // No bundle answers: the item is marked and nothing is chosen.
    ASSERT_GE (indexOf ("Broken.vst3"), 0);
    EXPECT_FALSE (choice.choose (indexOf ("Broken.vst3")));
    ASSERT_NE (item ("Broken.vst3"), nullptr);
    EXPECT_FALSE (item ("Broken.vst3")->selectable);
    EXPECT_EQ (card.shownPluginId(), "");
    EXPECT_EQ (changes, 0);

    const auto synth = juce::File (TONVIK_TEST_SYNTH_VST3).getFileName();
    // The test has pumped no messages since prepared(), so the item still lacks its id and
    // choose() must get the class id before it returns.
    ASSERT_TRUE (choice.choose (indexOf (synth)));
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (card.shownPluginId().startsWith ("vst3:"));
    EXPECT_EQ (card.shownPluginId().length(), 5 + 32);
    EXPECT_EQ (item (synth)->pluginId, card.shownPluginId());
    ASSERT_TRUE (waitUntilWritten (lib->library));
    // The setting goes through the library's write queue; read before the wait above, it could
    // still hold the old text.
    EXPECT_TRUE (lib->config.readText ("export_instrument_choice").contains (card.shownPluginId()));
    EXPECT_TRUE (card.isReading());

    ASSERT_TRUE (readingEnds());
    EXPECT_FALSE (card.isUnavailable());
    EXPECT_FALSE (readExportInstrumentState (stateFile(), card.shownPluginId().toStdString()).empty())
        << "the default state of the chosen class lands in the data folder";
    EXPECT_EQ (choice.choiceFor (ExportFormat::dawProject).pluginId, card.shownPluginId().toStdString());

    // Only DAWproject needs a VST3's settings; the state kept there ends the need at once.
    window.format = ExportFormat::reaper;
    control->formatChanged (ExportFormat::reaper);
    EXPECT_FALSE (card.isReading());
    window.format = ExportFormat::dawProject;
    control->formatChanged (ExportFormat::dawProject);
    EXPECT_FALSE (card.isReading());
    EXPECT_FALSE (control->stateRead().isReading()) << "no child for a state already there";
}

TEST_F (InstrumentCardPlugins, AClapInstrumentForAClapTargetGetsItsDefaultState)
{
    auto& choice = prepared (ExportFormat::reaper);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return item ("Tonvik Test Synth") != nullptr; }, 30000));
    // The descriptor read has to be over before the choice. Otherwise the next readingEnds() could
    // be satisfied by this read and say nothing about the state.
    ASSERT_TRUE (readingEnds());
    ASSERT_TRUE (choice.choose (indexOf ("Tonvik Test Synth")));
    EXPECT_EQ (window.instrumentCard().shownPluginId(), "clap:org.tonvik.test.synth");
    // The "vst3" passed in does not decide the answer once an instrument is chosen: the chosen one
    // is a CLAP, so "clap" comes back.
    EXPECT_EQ (choice.selectedFormatFor ("vst3"), "clap");
    ASSERT_TRUE (readingEnds());
    EXPECT_FALSE (readExportInstrumentState (stateFile(), "clap:org.tonvik.test.synth").empty());
    EXPECT_EQ (choice.choiceFor (ExportFormat::reaper).format, "clap");
    // Live takes no CLAP, so the same choice comes out empty for it while REAPER still gets it.
    EXPECT_TRUE (choice.choiceFor (ExportFormat::abletonLive).pluginId.empty());
}

TEST_F (InstrumentCardPlugins, APickMadeWhileClapFilesAreReadStaysThePickAfterThem)
{
    // The CLAP file is described slowly, and the settings' writer is held: when the read ends,
    // the setting still holds the choice from before the pick.
    auto& choice = prepared (ExportFormat::reaper, slowChild ("0.5"));
    pumpMessagesFor (100);
    ASSERT_EQ (item ("Tonvik Test Synth"), nullptr) << "the CLAP file is still being read";

    // Shared with the posted job, which may outlive this function if an assertion returns early.
    // In that case the job's own limit of 20 seconds lets the writer go on.
    auto release = std::make_shared<juce::WaitableEvent>();
    auto held = std::make_shared<juce::WaitableEvent>();
    lib->library.writeQueue()->post ([release, held] (TonvikDatabase&)
                                     {
                                         held->signal();
                                         release->wait (20000);
                                         return juce::String();
                                     },
                                     {}, WriteQueue::Safety::Rebuildable);
    // From here on the writer is known to be busy, so the pick made below cannot reach the stored
    // setting until `release` is signalled.
    ASSERT_TRUE (held->wait (5000));

    const auto& stock = stockInstrumentsOf ("reaper");
    ASSERT_FALSE (stock.empty());
    ASSERT_TRUE (choice.choose (0));
    const auto picked = window.instrumentCard().shownPluginId();
    EXPECT_TRUE (picked.startsWith ("stock:")) << picked;

    const bool read = pumpMessagesUntil ([&] { return item ("Tonvik Test Synth") != nullptr; }, 30000);
    // Taken while the writer is still held, so a correct value cannot come from the stored
    // setting. The assertion on `read` waits until after the signal, since returning before it
    // would leave the writer blocked.
    const auto shownAfter = window.instrumentCard().shownPluginId();
    release->signal();
    ASSERT_TRUE (read);
    EXPECT_EQ (shownAfter, picked) << "the read's end put back the choice from before the pick";
    EXPECT_EQ (choice.choiceFor (ExportFormat::reaper).pluginId, picked.toStdString());
    ASSERT_TRUE (waitUntilWritten (lib->library));
    EXPECT_TRUE (lib->config.readText ("export_instrument_choice").contains (picked));
}

TEST_F (InstrumentCardPlugins, ARememberedClapInstrumentIsCheckedUntilTheFileHoldingItIsRead)
{
    // Remembered at an earlier opening; the descriptors are not known here yet.
    ExportInstrumentChoice remembered;
    remembered.format = "clap";
    remembered.pluginId = "clap:org.tonvik.test.synth";
    remembered.name = "Tonvik Test Synth";
    remembered.vendor = "Tonvik Tests";
    saveExportInstrumentChoice (lib->config, remembered, "vst3");
    ASSERT_TRUE (waitUntilWritten (lib->library));

    auto& choice = prepared (ExportFormat::reaper, slowChild ("1"));
    // The card belongs to the window and not to the control, so this reference stays good when the
    // control is replaced further down.
    const auto& card = window.instrumentCard();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return card.isChecking(); }, 5000)) << card.titleText();
    EXPECT_EQ (card.titleText(), "Checking whether Tonvik Test Synth is installed");
    EXPECT_FALSE (card.titleIsWarning()) << "not said to be missing while it may still be found";
    EXPECT_TRUE (choice.checkingChoice());
    // While the check runs, a run would get the instrument marked as not installed. That is why
    // the end of the check must call the change callback, which the count below proves.
    EXPECT_TRUE (choice.choiceFor (ExportFormat::reaper).notInstalled) << "what a run would take now";

    const auto changesBefore = changes;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! choice.checkingChoice(); }, 30000));
    EXPECT_FALSE (card.isChecking());
    EXPECT_FALSE (card.isNotInstalled());
    EXPECT_EQ (choice.choiceFor (ExportFormat::reaper).pluginId, remembered.pluginId);
    ASSERT_TRUE (readingEnds()) << "its default state is read next";
    EXPECT_EQ (card.titleText(), "Tonvik Test Synth");
    EXPECT_GT (changes, changesBefore) << "a run prepared during the read is prepared again";

    // An instrument that no CLAP file holds is missing once the files are read.
    control.reset();
    // With the cache file left in place the descriptors would be known at the opening, and the
    // checking state might not be seen.
    ASSERT_TRUE (dataFolder.getChildFile ("clap_descriptors.tsv").deleteFile());
    remembered.pluginId = "clap:org.tonvik.test.gone";
    remembered.name = "Gone Synth";
    saveExportInstrumentChoice (lib->config, remembered, "vst3");
    ASSERT_TRUE (waitUntilWritten (lib->library));
    auto& again = prepared (ExportFormat::reaper, slowChild ("0.5"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return card.isChecking(); }, 5000)) << card.titleText();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! again.checkingChoice(); }, 30000));
    EXPECT_TRUE (card.isNotInstalled());
    EXPECT_EQ (card.titleText(), "Gone Synth not found");
    EXPECT_TRUE (again.choiceFor (ExportFormat::reaper).notInstalled);
}

TEST_F (InstrumentCardPlugins, AnotherChoiceStopsARunningReadWithinItsBoundAndDropsItsResult)
{
    // A child that never ends, so that only the stop can end the read.
    auto& choice = preparedWithChild ("exec sleep 60");
    // Started directly with the made-up choice instead of through choose(), so the read does not
    // depend on a plugin answering for its class.
    control->stateRead().readIfNeeded (window, chosen, scan, dataFolder);
    ASSERT_TRUE (window.instrumentCard().isReading());
    pumpMessagesFor (200);

    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE (choice.choose (-1));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - before).count();
    // The time allowed is the bound for stopping the child plus 150 ms of slack. The child sleeps
    // for 60 seconds, so waiting for its natural end would fail here.
    EXPECT_LT (waited, InstrumentStateRead::stopWaitMs + 150);
    EXPECT_FALSE (control->stateRead().isReading());

    // Leaves time for a late result to arrive. If it were not dropped, the card would show it by
    // now.
    pumpMessagesFor (500);
    EXPECT_FALSE (window.instrumentCard().isReading());
    EXPECT_FALSE (window.instrumentCard().isUnavailable()) << "the stopped read's failure is not shown";
}

TEST_F (InstrumentCardPlugins, AskingAgainForTheStateBeingReadKeepsTheRunningRead)
{
    // Each start of the child leaves a line; a restart would delete the state file the first
    // read may just have written.
    const auto starts = dataFolder.getChildFile ("child-starts");
    // The line is appended before exec, so the file appears as soon as the child runs, and the
    // number of lines is the number of starts.
    auto& choice = preparedWithChild ("echo started >> '" + starts.getFullPathName() + "'\nexec sleep 60");
    control->stateRead().readIfNeeded (window, chosen, scan, dataFolder);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return starts.existsAsFile(); }, 10000));
    control->stateRead().readIfNeeded (window, chosen, scan, dataFolder);
    pumpMessagesFor (300);
    EXPECT_TRUE (window.instrumentCard().isReading());
    EXPECT_TRUE (control->stateRead().isReading());
    juce::StringArray lines;
    lines.addLines (starts.loadFileAsString().trim());
    EXPECT_EQ (lines.size(), 1) << "the second request started another child";

    // Choosing nothing stops the read, so the sleeping child does not stay behind after the test.
    ASSERT_TRUE (choice.choose (-1));
    EXPECT_FALSE (control->stateRead().isReading());
}
} // namespace
} // namespace tonvik::test
