// The caches of what loading installed plugins taught, and the readers that fill them from
// child processes of the program.
#include "HostingSupport.h"

#include "Plugins/Clap/ClapDescriptorReader.h"
#include "Plugins/Hosting/PluginFingerprint.h"
#include "Plugins/Vst3/Vst3FactoryClassId.h"
#include "Plugins/Vst3/Vst3VendorReader.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

/** Gives the file another modification time, as a rebuild does. */
void rebuild (const juce::File& file, long seconds)
{
    // The first entry is the access time and the second the modification time. The content stays
    // as it is, so tests that call this rely on the fingerprint following the time.
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
}

// Makes a plain file that no loader accepts as a plugin. That is enough for a cache entry, which
// needs a path and a fingerprint.
juce::File plainPlugin (const juce::File& folder, const char* name, const char* content = "code")
{
    const auto file = folder.getChildFile (name);
    file.replaceWithText (content);
    return file;
}

// Reading forgives mixed line ends, missing fields and extra fields; saving then writes a single
// form.
TEST (Vst3VendorCache, ReadsItsFileLeniently)
{
    const auto folder = freshJuceFolder ("vendors");
    const auto a = plainPlugin (folder, "A.vst3").getFullPathName();
    const auto b = plainPlugin (folder, "B.vst3").getFullPathName();
    const auto c = plainPlugin (folder, "C.vst3").getFullPathName();
    const auto file = folder.getChildFile ("vst3_vendors.tsv");
    // The text mixes CR LF, LF and a lone CR as line ends. It names B twice, gives C no more than
    // two fields, and gives A a fingerprint that its file does not have.
    writeExactly (file, b + "\t" + fileFingerprint (juce::File (b)) + "\told\tinstrument\t?\r\n" + "only a path\n" + c + "\t"
                          + fileFingerprint (juce::File (c)) + "\r" + b + "\t" + fileFingerprint (juce::File (b))
                          + "\tMaker\teffect\t00112233445566778899AABBCCDDEEFF\textra\n" + a + "\tstale:1\tOld\tmidi\t?\n");

    Vst3VendorReader cache (file);
    juce::String value;
    EXPECT_TRUE (cache.find (b, value));
    EXPECT_EQ (value, "Maker") << "the last line of a path wins";
    EXPECT_EQ (cache.kind (b), "effect");
    EXPECT_EQ (cache.classId (b), "00112233445566778899AABBCCDDEEFF");
    EXPECT_TRUE (cache.isKnown (b));

    EXPECT_TRUE (cache.find (c, value)) << "a path and a fingerprint make a valid entry";
    EXPECT_EQ (value, "");
    EXPECT_FALSE (cache.isKnown (c)) << "without kind and class id";
    // The entry is there but its fingerprint does not match the file, so it must not answer for
    // the plugin that is installed now.
    EXPECT_FALSE (cache.find (a, value)) << "another binary";
    EXPECT_TRUE (cache.known (a).isEmpty());

    cache.save();
    // A's entry is written back although find() refused it: being out of date hides an entry but
    // does not remove it. The sixth field "extra" is no list of classes and is gone.
    EXPECT_EQ (file.loadFileAsString(), a + "\tstale:1\tOld\tmidi\t?\r\n" + b + "\t" + fileFingerprint (juce::File (b))
                                            + "\tMaker\teffect\t00112233445566778899AABBCCDDEEFF\r\n" + c + "\t"
                                            + fileFingerprint (juce::File (c)) + "\t\t\t\r\n")
        << "sorted by path, five fields on every line; a line of one field is dropped";
}

TEST (Vst3VendorCache, StoresOnlyWhatBelongsToTheCurrentBinary)
{
    const auto folder = freshJuceFolder ("vendors");
    const auto plugin = plainPlugin (folder, "Synth.vst3");
    const auto path = plugin.getFullPathName();
    Vst3VendorReader cache (folder.getChildFile ("vst3_vendors.tsv"));

    // Kind and class id hang on an entry that set() makes, so the vendor has to be stored first.
    cache.setKind (path, "instrument");
    EXPECT_TRUE (cache.kind (path).isEmpty()) << "setKind makes no entry";

    // The TAB inside becomes a space and the ends are trimmed, since a raw TAB or line break would
    // split the line in the file.
    cache.set (path, " Maker\tInc.\n", "?");
    EXPECT_EQ (cache.known (path), "Maker Inc.");
    EXPECT_TRUE (cache.classId (path).isEmpty()) << "\"?\" is no class id";
    // An empty kind is stored as "?", which means asked without an answer. That is enough for
    // isKnown(), so the plugin is not asked again.
    cache.setKind (path, "");
    EXPECT_EQ (cache.kind (path), "?");
    EXPECT_TRUE (cache.isKnown (path));
    cache.setKind (path, "instrument");
    cache.set (path, "Maker", "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ (cache.kind (path), "instrument") << "a valid entry keeps its kind";
    EXPECT_EQ (cache.classId (path), "00112233445566778899AABBCCDDEEFF");

    // Changes the fingerprint, so from here on the entry belongs to a binary that is no longer
    // there.
    rebuild (plugin, 1600000000);
    EXPECT_FALSE (cache.isKnown (path));
    EXPECT_TRUE (cache.known (path).isEmpty());
    // Finds no entry for the current binary and so changes nothing. The set() after it starts a
    // new entry, which has neither this kind nor the old one.
    cache.setKind (path, "effect");
    cache.set (path, "Maker", "00112233445566778899AABBCCDDEEFF");
    EXPECT_TRUE (cache.kind (path).isEmpty()) << "the kind of the old binary is dropped";

    // The name holds a real TAB, which would shift the fields of its line. Of the four paths given
    // to set() in this test, one reaches the file.
    const auto tabbed = plainPlugin (folder, "Tab\tbed.vst3").getFullPathName();
    cache.set (tabbed, "Maker", "?");
    cache.set (folder.getChildFile ("Missing.vst3").getFullPathName(), "Maker", "?");
    cache.set ("relative/Synth.vst3", "Maker", "?");
    cache.save();
    EXPECT_EQ (logLines (folder.getChildFile ("vst3_vendors.tsv")).size(), 1) << "no entry without a fingerprint or with a TAB";
}

// The list is kept as text, "id:number" joined by commas, with 1 for an instrument and 2 for an
// effect. An absent list means that the factory was never asked, while "?" means that it was asked
// and told none.
TEST (Vst3VendorCache, KeepsTheAudioClassesOfAFactoryOnceAsked)
{
    const std::vector<Vst3ModuleClass> pair { { "vst3:00112233445566778899AABBCCDDEEFF", PluginKind::instrument },
                                              { "vst3:FFEEDDCCBBAA99887766554433221100", PluginKind::effect } };
    const juce::String pairText = "00112233445566778899AABBCCDDEEFF:1,FFEEDDCCBBAA99887766554433221100:2";
    EXPECT_EQ (vst3ClassListText (pair), pairText);
    EXPECT_EQ (vst3ClassListOf (pairText), pair);
    // The three added items fail for different reasons: an id that is too short, one in small
    // letters, and the unknown kind 3.
    EXPECT_EQ (vst3ClassListOf (pairText + ",short:1,00112233445566778899aabbccddeeff:1,00112233445566778899AABBCCDDEEFF:3"), pair)
        << "items of another form are left out";
    EXPECT_TRUE (vst3ClassListOf ("?").empty());

    const auto folder = freshJuceFolder ("vendors");
    const auto a = plainPlugin (folder, "A.vst3").getFullPathName();
    const auto b = plainPlugin (folder, "B.vst3").getFullPathName();
    const auto file = folder.getChildFile ("vst3_vendors.tsv");
    // The fingerprint is taken when the lambda is called, so the lines match the files as they are
    // before the rebuild below.
    const auto line = [] (const juce::String& path, const juce::String& classes)
    { return path + "\t" + fileFingerprint (juce::File (path)) + "\tMaker\tinstrument\t00112233445566778899AABBCCDDEEFF\t" + classes + "\r\n"; };
    writeExactly (file, line (a, pairText) + line (b, "damaged"));

    Vst3VendorReader cache (file);
    juce::String classes;
    EXPECT_TRUE (cache.findClasses (a, classes));
    EXPECT_EQ (classes, pairText);
    // Only the list is refused; the vendor, kind and class id on the same line still count, as the
    // next check shows.
    EXPECT_FALSE (cache.findClasses (b, classes)) << "a damaged list counts as not asked";
    EXPECT_TRUE (cache.isKnown (b));

    // Without a fourth argument the stored list is left alone, so storing a vendor does not make
    // the classes unknown again.
    cache.set (a, "Maker", "00112233445566778899AABBCCDDEEFF");
    EXPECT_TRUE (cache.findClasses (a, classes) && classes == pairText) << "a vendor stored alone keeps the classes";
    cache.set (b, "Maker", "?", "?");
    EXPECT_TRUE (cache.findClasses (b, classes) && classes == "?") << "a factory that told none";
    rebuild (juce::File (a), 1600000000);
    cache.set (a, "Maker", "00112233445566778899AABBCCDDEEFF");
    EXPECT_FALSE (cache.findClasses (a, classes)) << "the classes of the old binary are gone";

    cache.save();
    // A's line has five fields and an empty kind, as the rebuild took both the kind and the list.
    // B kept its kind, because its binary is the same.
    EXPECT_EQ (file.loadFileAsString(), a + "\t" + fileFingerprint (juce::File (a)) + "\tMaker\t\t00112233445566778899AABBCCDDEEFF\r\n" + b
                                            + "\t" + fileFingerprint (juce::File (b)) + "\tMaker\tinstrument\t?\t?\r\n")
        << "the sixth field only once asked";
}

// Both objects read the file before it exists, so neither knows of the other's entries. save()
// must therefore read the file again and merge, or the second save would wipe out the first.
TEST (Vst3VendorCache, ASaveKeepsWhatAnotherCacheOfTheFileSaved)
{
    const auto folder = freshJuceFolder ("vendors");
    const auto a = plainPlugin (folder, "A.vst3").getFullPathName();
    const auto b = plainPlugin (folder, "B.vst3").getFullPathName();
    const auto file = folder.getChildFile ("vst3_vendors.tsv");
    // The export window's reader and a plugin scan, both opened before either saved.
    Vst3VendorReader window (file);
    Vst3VendorCache scan (file);
    window.set (a, "Window", "00112233445566778899AABBCCDDEEFF");
    window.setKind (a, "instrument");
    scan.set (a, "Scan", "00112233445566778899AABBCCDDEEFF", "00112233445566778899AABBCCDDEEFF:1");
    scan.set (b, "Scan", "?", "?");
    // The order matters: the window saves last, so it is the window's save that has to keep what
    // the scan wrote.
    scan.save();
    window.save();

    // A third reader sees what is on disk and not what the two others still hold in memory.
    Vst3VendorReader after (file);
    juce::String classes;
    EXPECT_EQ (after.known (a), "Window") << "what a cache holds itself wins";
    EXPECT_EQ (after.kind (a), "instrument");
    // The merge works field by field: the vendor comes from the window, and the class list, which
    // the window never had, from the scan.
    EXPECT_TRUE (after.findClasses (a, classes) && classes == "00112233445566778899AABBCCDDEEFF:1") << "and it takes in what it lacks";
    EXPECT_EQ (after.known (b), "Scan") << "an entry it never had stays";
}

// Each plugin is asked by child processes, and completions arrive through the message loop, so the
// test has to pump messages to see them.
TEST (Vst3VendorReader, LearnsUnknownPluginsAndReportsEveryEighth)
{
    const auto folder = freshJuceFolder ("vendors");
    const auto log = folder.getChildFile ("asked");
    // The "data" folder is not created here; the save has to make it.
    const auto file = folder.getChildFile ("data/vst3_vendors.tsv");
    Vst3VendorReader reader (file, loggingProgram (folder, log));

    int completions = 0;
    // An empty list starts nothing and calls nothing back. The two completions awaited below both
    // belong to the nine plugins: one after the eighth and one at the end.
    reader.start ({}, [&completions] { ++completions; });
    juce::StringArray paths;
    for (int i = 0; i < 9; ++i)
        paths.add (plainPlugin (folder, ("Broken" + std::to_string (i) + ".vst3").c_str()).getFullPathName());
    reader.start (paths, [&completions] { ++completions; });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return completions == 2; }, 60000));
    // Gives a completion too many the time to arrive before the count is checked again.
    pumpMessagesFor (200);
    EXPECT_EQ (completions, 2);
    EXPECT_EQ (logLines (log).size(), 18) << "a vendor and a kind child per plugin";
    // The files hold the text "code" and cannot be loaded. The failure is stored all the same, or
    // these plugins would be asked again on every start.
    for (const auto& path : paths)
    {
        EXPECT_TRUE (reader.isKnown (path)) << "a failed probe counts as known";
        EXPECT_EQ (reader.kind (path), "?");
        EXPECT_TRUE (reader.classId (path).isEmpty());
    }
    EXPECT_TRUE (file.existsAsFile());
    // After the fingerprint come an empty vendor and then "?" for the kind, the class id and the
    // class list.
    EXPECT_TRUE (file.loadFileAsString().contains (paths[8] + "\t" + fileFingerprint (juce::File (paths[8])) + "\t\t?\t?\t?\r\n"));

    reader.start (paths, [&completions] { ++completions; });
    pumpMessagesFor (300);
    EXPECT_EQ (completions, 2) << "nothing left to learn: no job and no completion";
    EXPECT_EQ (logLines (log).size(), 18);
}

TEST (Vst3VendorReader, AsksARebuiltPluginAgainAndKeepsItsAnswersAcrossRuns)
{
    const auto folder = freshJuceFolder ("vendors");
    const auto log = folder.getChildFile ("asked");
    const auto synth = folder.getChildFile ("TonvikTestSynth.vst3");
    // A copy, because the test changes the time of the binary and must not touch the plugin that
    // other tests share.
    ASSERT_TRUE (testSynth().copyDirectoryTo (synth));
    const auto path = synth.getFullPathName();
    // The first reader is gone at the end of this block, so what the second one knows can only
    // come from the file.
    const auto file = folder.getChildFile ("vst3_vendors.tsv");
    {
        Vst3VendorReader reader (file, loggingProgram (folder, log));
        int completions = 0;
        reader.start ({ path }, [&completions] { ++completions; });
        ASSERT_TRUE (pumpMessagesUntil ([&] { return completions == 1; }, 30000));
        EXPECT_EQ (reader.known (path), "Tonvik Tests");
        EXPECT_EQ (reader.kind (path), "instrument");
        EXPECT_EQ (reader.classId (path), readVst3FactoryClassId (testSynth()));
    }
    Vst3VendorReader again (file, loggingProgram (folder, log));
    EXPECT_TRUE (again.isKnown (path)) << "the file keeps what was learned";

    // The time changes on the binary inside the bundle, while the cache is asked by the path of
    // the bundle. The fingerprint therefore has to look inside.
    rebuild (synth.getChildFile ("Contents/x86_64-linux/TonvikTestSynth.so"), 1650000000);
    EXPECT_FALSE (again.isKnown (path));
    int completions = 0;
    again.start ({ path }, [&completions] { ++completions; });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return completions == 1; }, 30000));
    // Two questions per round and two rounds make four lines. The check of isKnown() on the
    // reopened file adds none.
    EXPECT_EQ (logLines (log), juce::StringArray ({ "--vst3-vendor", "--vst3-kind", "--vst3-vendor", "--vst3-kind" }))
        << "the new binary's kind is asked again";
    EXPECT_EQ (again.kind (path), "instrument");
}

TEST (Vst3VendorReader, CancelKillsTheRunningChildAndCallsNothingBack)
{
    const auto folder = freshJuceFolder ("vendors");
    const auto pidFile = folder.getChildFile ("hanging");
    // Has to be set before the child starts, as a child takes over the environment of its parent
    // at that moment.
    const ScopedVariable hang ("TONVIK_TEST_PLUGIN_HANG_PID_FILE", path (pidFile));
    const auto synth = folder.getChildFile ("TonvikTestSynth.vst3");
    ASSERT_TRUE (testSynth().copyDirectoryTo (synth));

    Vst3VendorReader reader (folder.getChildFile ("vst3_vendors.tsv"), tonvikProgram());
    int completions = 0;
    reader.start ({ synth.getFullPathName() }, [&completions] { ++completions; });
    // Waits up to 500 times 10 ms, or 5 seconds, for the process id. The text must not be empty,
    // as the file may exist before the number is in it.
    for (int i = 0; i < 500 && pidFile.loadFileAsString().trim().isEmpty(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    const auto child = pidFile.loadFileAsString().trim().getIntValue();
    ASSERT_GT (child, 0) << "the probe child hangs while it loads the plugin";

    const auto start = std::chrono::steady_clock::now();
    reader.cancel();
    // Staying below the limit shows that the child ended by being killed and that cancel() did not
    // just run out its waiting time.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (Vst3VendorReader::cancelWaitMs));
    // Signal 0 sends nothing and only asks whether the process exists. A killed child that nobody
    // waited for would still be found, so ESRCH shows that it was collected too.
    EXPECT_TRUE (::kill (child, 0) != 0 && errno == ESRCH) << "killed and reaped";
    // A completion that was already queued would be delivered here.
    pumpMessagesFor (300);
    EXPECT_EQ (completions, 0);
    EXPECT_FALSE (reader.isKnown (synth.getFullPathName())) << "nothing of the cut-short child is stored";
}

// Each line describes one plugin of a file: path, fingerprint, id, name, vendor and "1" for an
// instrument. One file can have several lines.
TEST (ClapDescriptorReader, KeepsTheCurrentLinesOfEachFile)
{
    const auto folder = freshJuceFolder ("descriptors");
    const auto a = plainPlugin (folder, "A.clap").getFullPathName();
    const auto b = plainPlugin (folder, "B.clap", "other code").getFullPathName();
    const auto fa = fileFingerprint (juce::File (a)), fb = fileFingerprint (juce::File (b));
    const auto file = folder.getChildFile ("clap_descriptors.tsv");
    // Four lines belong to A. One has an old fingerprint and one has five fields instead of six,
    // so two are left; the line of B stands between them.
    const auto text = a + "\t" + fa + "\tcom.x.one\tOne\tMaker\t1\r\n" + a + "\told:1\tcom.x.gone\tGone\tMaker\t1\r\n" + b + "\t"
                      + fb + "\tcom.y.fx\tFx\t-\t0\r\n" + a + "\t" + fa + "\tcom.x.two\tTwo\tMaker\tyes\r\n" + a + "\t" + fa
                      + "\tcom.x.short\tShort\tMaker\r\n";
    writeExactly (file, text);

    ClapDescriptorReader reader (file);
    auto found = reader.descriptors (a);
    ASSERT_EQ (found.size(), 2u);
    EXPECT_EQ (found[0].id, "com.x.one");
    EXPECT_EQ (found[0].name, "One");
    EXPECT_EQ (found[0].vendor, "Maker");
    EXPECT_TRUE (found[0].instrument);
    EXPECT_EQ (found[1].id, "com.x.two");
    EXPECT_FALSE (found[1].instrument) << "only \"1\" is an instrument";
    ASSERT_EQ (reader.descriptors (b).size(), 1u);
    EXPECT_EQ (reader.descriptors (b)[0].vendor, "") << "\"-\" is no vendor";

    // Nothing was added, so even the lines that do not count are written back as they were and in
    // their order.
    reader.save();
    EXPECT_EQ (file.loadFileAsString(), text) << "read and saved unchanged";

    reader.addLine (a + "\t" + fa + "\tcom.x.one\tOne again\tMaker\t1");
    found = reader.descriptors (a);
    ASSERT_EQ (found.size(), 2u);
    EXPECT_EQ (found[1].name, "One again") << "the earlier line of the descriptor goes; the new one comes last";

    // "new:2" is not the fingerprint A has on disk. Adding goes by the line alone: a fingerprint
    // other than the stored one clears the lines of that file.
    reader.addLine (a + "\tnew:2\tcom.x.three\tThree\tMaker\t1");
    // Has five fields, so it is not taken.
    reader.addLine (a + "\tnew:2\tfive\tfields\tonly");
    reader.save();
    EXPECT_EQ (file.loadFileAsString(), b + "\t" + fb + "\tcom.y.fx\tFx\t-\t0\r\n" + a + "\tnew:2\tcom.x.three\tThree\tMaker\t1\r\n")
        << "a line of a newer binary drops every older line of its file";

    // Lines of an unknown form are kept, empty ones are dropped, and the line ends become CR LF.
    writeExactly (file, "x\r\n\r\ny\n");
    ClapDescriptorReader blank (file);
    blank.save();
    EXPECT_EQ (file.loadFileAsString(), "x\r\ny\r\n");

    writeExactly (file, a.replace ("/A.clap", "/a.CLAP") + "\t" + fa + "\tcom.x.one\tOne\tMaker\t1\n");
    EXPECT_EQ (ClapDescriptorReader (file).descriptors (a).size(), 1u) << "the path's letter case does not matter";
}

// Unlike the vendor cache, which fills in single fields, the merge here goes by whole files: the
// lines of a plugin file come from one reader or from the other.
TEST (ClapDescriptorReader, ASaveKeepsTheLinesAnotherReaderSaved)
{
    const auto folder = freshJuceFolder ("descriptors");
    const auto a = plainPlugin (folder, "A.clap").getFullPathName();
    const auto b = plainPlugin (folder, "B.clap", "other code").getFullPathName();
    const auto lineOf = [] (const juce::String& path, const char* id)
    { return path + "\t" + fileFingerprint (juce::File (path)) + "\t" + id + "\tOne\tMaker\t1"; };
    const auto file = folder.getChildFile ("clap_descriptors.tsv");
    // Both are opened while the file does not exist yet, so the second save has to pick up the
    // lines of the first from disk.
    ClapDescriptorReader window (file), scan (file);
    scan.addLine (lineOf (a, "com.x.scan"));
    scan.addLine (lineOf (b, "com.y.scan"));
    scan.save();
    window.addLine (lineOf (a, "com.x.window"));
    window.save();

    ClapDescriptorReader after (file);
    ASSERT_EQ (after.descriptors (a).size(), 1u);
    EXPECT_EQ (after.descriptors (a)[0].id, "com.x.window") << "a file this reader described keeps its own lines";
    ASSERT_EQ (after.descriptors (b).size(), 1u) << "a file only the other described stays";
    EXPECT_EQ (after.descriptors (b)[0].id, "com.y.scan");
}

TEST (ClapDescriptorReader, DescribesOnTheCallingThreadUntilCancelled)
{
    const auto folder = freshJuceFolder ("descriptors");
    const auto a = folder.getChildFile ("a.clap"), b = folder.getChildFile ("b.clap");
    ASSERT_TRUE (testClap().copyFileTo (a) && testClap().copyFileTo (b));
    const auto log = folder.getChildFile ("asked");
    const auto file = folder.getChildFile ("clap_descriptors.tsv");
    ClapDescriptorReader reader (file, loggingProgram (folder, log));

    // The question whether to cancel comes before the first child is started, so not even the log
    // is created.
    reader.describeNow ({ a.getFullPathName() }, [] { return true; });
    EXPECT_FALSE (log.exists()) << "cancelled before the first child";

    // An empty function means that the call cannot be cancelled.
    reader.describeNow ({ a.getFullPathName() }, {});
    EXPECT_EQ (reader.descriptors (a.getFullPathName()).size(), 4u);
    EXPECT_EQ (ClapDescriptorReader (file).descriptors (a.getFullPathName()).size(), 4u) << "saved";
    const auto missing = folder.getChildFile ("missing.clap").getFullPathName();
    // A has current lines and is skipped, B is described, and the missing file is asked for in
    // vain. With the first call that makes the three lines of the log.
    EXPECT_EQ (reader.describeNow ({ a.getFullPathName(), b.getFullPathName(), missing }, {}), juce::StringArray (missing))
        << "the files that could not be described";
    EXPECT_EQ (logLines (log).size(), 3) << "a described file is not asked again";
    EXPECT_EQ (reader.descriptors (b.getFullPathName()).size(), 4u);

    // A child that hangs is killed once the caller cancels.
    const auto pidFile = folder.getChildFile ("hanging");
    const auto hanging = folder.getChildFile ("hanging-tonvik");
    // exec replaces the shell and keeps its process id, so the number in the file is that of the
    // sleeping process itself and killing it leaves nothing running.
    writeExactly (hanging, "#!/bin/sh\necho $$ > '" + pidFile.getFullPathName() + "'\nexec sleep 300\n");
    ::chmod (hanging.getFullPathName().toRawUTF8(), 0755);
    ClapDescriptorReader stuck (file, hanging);
    const auto c = folder.getChildFile ("c.clap");
    ASSERT_TRUE (testClap().copyFileTo (c));
    std::atomic<bool> cancel { false };
    // describeNow() holds the calling thread, so the flag has to come from another one. It is set
    // once the child has written its id, or after 10 seconds at the latest.
    std::thread canceller ([&]
    {
        for (int i = 0; i < 1000 && pidFile.loadFileAsString().trim().isEmpty(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        cancel = true;
    });
    EXPECT_TRUE (stuck.describeNow ({ c.getFullPathName() }, [&cancel] { return cancel.load(); }).isEmpty())
        << "a cancelled file is no failed one";
    // The thread uses the flag and the path by reference, so it must end before they go out of
    // scope.
    canceller.join();
    const auto child = pidFile.loadFileAsString().trim().getIntValue();
    ASSERT_GT (child, 0);
    EXPECT_TRUE (::kill (child, 0) != 0 && errno == ESRCH) << "killed and reaped";
    EXPECT_TRUE (stuck.descriptors (c.getFullPathName()).empty());
}

TEST (ClapDescriptorReader, DescribesFilesWithoutCurrentLinesInAPrivateFolder)
{
    const auto folder = freshJuceFolder ("descriptors");
    const auto temporary = folder.getChildFile ("tmp");
    temporary.createDirectory();
    // Set before the job starts, so that the folders it makes for itself land here and can be
    // counted at the end.
    const ScopedVariable temporaryFolder ("TMPDIR", path (temporary));
    const auto a = folder.getChildFile ("a.clap"), b = folder.getChildFile ("b.clap");
    ASSERT_TRUE (testClap().copyFileTo (a) && testClap().copyFileTo (b));
    const auto log = folder.getChildFile ("asked");
    const auto file = folder.getChildFile ("clap_descriptors.tsv");
    ClapDescriptorReader reader (file, loggingProgram (folder, log));

    int completions = 0;
    reader.start ({}, [&completions] { ++completions; });
    EXPECT_FALSE (reader.toRead (a.getFullPathName())) << "nothing runs";
    // Which files are still to read, as each completion sees it.
    const auto missing = folder.getChildFile ("missing.clap");
    // Each completion adds one entry made of the letters of the files still to be read. B is asked
    // for in capitals, as the path's letter case must not matter here either.
    juce::StringArray left;
    reader.start ({ a.getFullPathName(), b.getFullPathName(), missing.getFullPathName() }, [&]
    {
        ++completions;
        left.add (juce::String (reader.toRead (a.getFullPathName()) ? "a" : "") + (reader.toRead (b.getFullPathName().toUpperCase()) ? "b" : "")
                  + (reader.toRead (missing.getFullPathName()) ? "m" : ""));
    });
    // No messages have been pumped yet, so no completion can have come and the files still count
    // as waiting.
    EXPECT_TRUE (reader.toRead (a.getFullPathName()) && reader.toRead (missing.getFullPathName()));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return completions == 3; }, 30000)) << "one completion per file, described or not";
    // After A the files B and the missing one are left, then the missing one, then none. The last
    // entry is empty, hence the comma at the end.
    EXPECT_EQ (left.joinIntoString (","), "bm,m,") << "a file is read from its completion on, described or not";
    ASSERT_EQ (reader.descriptors (a.getFullPathName()).size(), 4u);
    EXPECT_EQ (reader.descriptors (b.getFullPathName())[3].name, "Tonvik Tab");
    EXPECT_EQ (reader.descriptors (b.getFullPathName())[3].vendor, "");
    // Four lines for each of the two files that could be described; the missing one adds none.
    EXPECT_EQ (juce::StringArray::fromLines (file.loadFileAsString().trim()).size(), 8);
    EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "the job's folders are gone";

    const auto before = file.loadFileAsString();
    rebuild (a, 1650000000);
    EXPECT_TRUE (reader.descriptors (a.getFullPathName()).empty()) << "a rebuilt file's lines stop counting at once";
    // B is asked for too, but it still has current lines, so the count goes from 3 to 4 and not to
    // 5.
    reader.start ({ a.getFullPathName(), b.getFullPathName() }, [&completions] { ++completions; });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return completions == 4; }, 30000));
    pumpMessagesFor (200);
    EXPECT_EQ (completions, 4) << "only the rebuilt file is described";
    EXPECT_EQ (reader.descriptors (a.getFullPathName()).size(), 4u);
    const auto after = juce::StringArray::fromLines (file.loadFileAsString().trim());
    EXPECT_EQ (after.size(), 8);
    const auto bLines = juce::StringArray::fromLines (before.trim());
    int kept = 0;
    // Counts the lines of B that were there before and are still there word for word after the
    // save.
    for (const auto& line : bLines)
        kept += line.startsWith (b.getFullPathName()) && after.contains (line.trim()) ? 1 : 0;
    EXPECT_EQ (kept, 4) << "the other file's lines stay";
    EXPECT_EQ (logLines (log).size(), 4) << "three files, then the rebuilt one";
}
} // namespace
} // namespace tonvik
