// The program's plugin child modes, run as real child processes on the test plugins.
#include "HostingSupport.h"

#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"
#include "Plugins/Hosting/PluginChildProcess.h"
#include "Plugins/Vst3/Vst3RenderProbe.h"
#include "Plugins/Vst3/Vst3VendorProbe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>

// Each test starts the built program with a mode switch and judges it from outside, by its exit
// code, its printed output and the files it leaves. Most go through runProgram with paths from a
// Folder of their own. The hang and loud-plugin tests call the probe functions instead, since time
// limits and output reading are what they check. The orphan test forks and spawns by hand, because
// it needs a process between itself and the render that it can kill.
extern char** environ;

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using Clock = std::chrono::steady_clock;

struct Ran
{
    // Stays -1 when the child ran out of time or did not exit by itself. No real exit code is
    // negative, so such a run fails a comparison with 0 and with 1 alike.
    int exitCode = -1;
    std::string output;
};

// Waits up to 60 seconds. The output is taken even when no exit code is, so a failed run can still
// be looked at.
Ran runProgram (const std::vector<std::string>& arguments)
{
    PluginChildProcess child (programWith (arguments), PluginChildProcess::Output::captured);
    Ran ran;
    if (child.waitForEnd (60000) && child.exited())
        ran.exitCode = child.exitCode();
    ran.output = child.output();
    return ran;
}

struct Folder
{
    juce::File folder = freshJuceFolder ("child");

    // The text carries its own \r\n line ends. A test that needs several note files at once must
    // pass names, as all calls with the default name share notes.txt.
    juce::File notes (const char* text, const char* name = "notes.txt") const
    {
        const auto file = folder.getChildFile (name);
        writeExactly (file, text);
        return file;
    }
    // Only builds the path and creates nothing, so it serves for files the child shall write and
    // for files that must not exist.
    juce::File operator/ (const char* name) const { return folder.getChildFile (name); }
};

// A file that cannot be read gives an empty vector, and two of those compare equal. The tests
// therefore assert the exit code of the run that wrote the file before they call this.
std::vector<std::uint8_t> bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

void writeBytes (const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}

TEST (PluginChildModes, TheTestSynthRendersItsNotesIntoTheWavFile)
{
    const Folder f;
    const auto notes = f.notes ("0 0.5 60 100\r\n");
    ASSERT_EQ (runProgram ({ "--vst3-render", path (testSynth()), "-", path (notes), path (f / "out.wav") }).exitCode, 0);
    const auto wav = wavFacts (f / "out.wav");
    ASSERT_TRUE (wav.read);
    EXPECT_EQ (wav.rate, 44100.0);
    EXPECT_EQ (wav.channels, 2);
    EXPECT_EQ (wav.bits, 16);
    // The note starts at 0 and ends at 0.5 s, so 1.5 s at 44100 frames per second makes 66150.
    EXPECT_EQ (wav.frames, 66150) << "the note's end and one second";
    EXPECT_GT (wav.rms, 0.01);
    EXPECT_FALSE ((f / "out.wav.neu").exists());

    // The two optional arguments are the longest length in seconds and a progress file. With a
    // limit of 1 the same notes give 44100 frames instead of 66150, and the progress file holds
    // the one line "1".
    ASSERT_EQ (runProgram ({ "--vst3-render", path (testSynth()), "-", path (notes), path (f / "short.wav"), "1",
                             path (f / "progress") })
                   .exitCode,
               0);
    EXPECT_EQ (wavFacts (f / "short.wav").frames, 44100) << "at most the seconds given";
    EXPECT_EQ ((f / "progress").loadFileAsString(), "1\r\n");
}

TEST (PluginChildModes, ARenderEndsWithItsCodeAndNoWavWhenItCannotRender)
{
    const Folder f;
    const auto good = f.notes ("0 0.5 60 100\r\n");
    // A well-formed preset with a foreign class id, so the refusal comes from the class and not
    // from the decoding. The broken one below has just the four opening bytes and nothing after
    // them.
    VstPreset other { "00000000000000000000000000000001", { 1, 2, 3 }, {}, false };
    std::vector<std::uint8_t> otherBytes;
    ASSERT_TRUE (writeVstPreset (other, otherBytes));
    writeBytes (f / "other.vstpreset", otherBytes);
    writeBytes (f / "broken.vstpreset", { 'V', 'S', 'T', '3' });

    struct Case
    {
        const char* what;
        std::vector<std::string> arguments;
        // 1 stands for refused input, 2 for a well-formed Audio Unit instrument id, 70 for a
        // plugin that throws and 71 for one that crashes. Keys 0 and 2 in the notes set off the
        // crash and the throw.
        int exitCode;
    };
    const auto synth = path (testSynth());
    const auto out = path (f / "out.wav");
    // The whole table is built before the first run, and building it writes the note files. The
    // CLAP rows use the k0.txt and k2.txt that the VST3 rows above them create, so those rows
    // cannot be removed alone.
    const Case cases[] = {
        { "preset of another class", { "--vst3-render", synth, path (f / "other.vstpreset"), path (good), out }, 1 },
        { "undecodable preset", { "--vst3-render", synth, path (f / "broken.vstpreset"), path (good), out }, 1 },
        { "missing settings", { "--vst3-render", synth, path (f / "none.vstpreset"), path (good), out }, 1 },
        { "refused notes", { "--vst3-render", synth, "-", path (f.notes ("0 1 60 0\r\n", "bad.txt")), out }, 1 },
        { "zero seconds", { "--vst3-render", synth, "-", path (good), out, "0", path (f / "p") }, 1 },
        { "seconds no number", { "--vst3-render", synth, "-", path (good), out, "soon", path (f / "p") }, 1 },
        { "not a bundle", { "--vst3-render", path (testClap()), "-", path (good), out }, 1 },
        { "crashing key", { "--vst3-render", synth, "-", path (f.notes ("0 0.5 0 100\r\n", "k0.txt")), out }, 71 },
        { "throwing key", { "--vst3-render", synth, "-", path (f.notes ("0 0.5 2 100\r\n", "k2.txt")), out }, 70 },
        { "CLAP crashing key", { "--clap-render", path (testClap()), "-", path (f / "k0.txt"), out }, 71 },
        { "CLAP throwing key", { "--clap-render", path (testClap()), "-", path (f / "k2.txt"), out }, 70 },
        { "Audio Unit effect", { "--au-render", "au:aufx:abcd:Wxyz", "-", path (good), out }, 1 },
        { "Audio Unit instrument", { "--au-render", "au:aumu:abcd:Wxyz", "-", path (good), out }, 2 },
        { "Audio Unit bad form", { "--au-render", "au:aumu:abcd-Wxyz", "-", path (good), out }, 1 },
    };
    for (const auto& c : cases)
    {
        // The cases share out.wav and p, so a file left behind by one case also fails the checks
        // of those after it. The label in the message of the first failure is the one to follow.
        EXPECT_EQ (runProgram (c.arguments).exitCode, c.exitCode) << c.what;
        EXPECT_FALSE ((f / "out.wav").exists()) << c.what;
        EXPECT_FALSE ((f / "p").exists()) << c.what << ": refused before anything was written";
    }
}

TEST (PluginChildModes, TheVst3ProbesAnswerFromTheFactory)
{
    const Folder f;
    const auto classId = runProgram ({ "--vst3-class-id", path (testSynth()) });
    ASSERT_EQ (classId.exitCode, 0);
    // 32 hex digits and the newline. It is an assertion because back and substr below rely on the
    // length.
    ASSERT_EQ (classId.output.size(), 33u);
    EXPECT_EQ (classId.output.back(), '\n');
    const juce::String id (classId.output.substr (0, 32));
    EXPECT_TRUE (id.containsOnly ("0123456789ABCDEF")) << id;

    // The whole output is compared, with its leading newline. That newline puts the marker at the
    // start of a line whatever was printed before it.
    EXPECT_EQ (runProgram ({ "--vst3-kind", path (testSynth()) }).output, "\nKIND:instrument\n");
    EXPECT_EQ (runProgram ({ "--vst3-kind", path (testEffect()) }).output, "\nKIND:effect\n");
    EXPECT_EQ (runProgram ({ "--vst3-vendor", path (testSynth()) }).output,
               "\nVENDOR:Tonvik Tests\n\nCLASSID:" + id.toStdString() + "\n\nCLASSES:" + id.toStdString() + ":1\n");
    // Every audio class of a factory, in its order, the controller between them left out.
    EXPECT_EQ (runProgram ({ "--vst3-vendor", path (testPair()) }).output,
               "\nVENDOR:Tonvik Tests\n\nCLASSID:" + std::string (pairSynthId) + "\n\nCLASSES:" + pairSynthId + ":1,"
                   + pairEchoId + ":2\n");
    // Both bundles must answer with an id of their own, so a fixed answer from the mode would not
    // pass.
    const auto effectId = runProgram ({ "--vst3-class-id", path (testEffect()) }).output;
    EXPECT_EQ (effectId.size(), 33u) << "an effect's class counts too";
    EXPECT_NE (effectId.substr (0, 32), id.toStdString());

    // The bundle's default settings, as a preset of the class the probe names.
    ASSERT_EQ (runProgram ({ "--vst3-default-state", path (testSynth()), path (f / "default.vstpreset") }).exitCode, 0);
    EXPECT_FALSE ((f / "default.vstpreset.neu").exists());
    const auto bytes = bytesOf (f / "default.vstpreset");
    VstPreset preset;
    ASSERT_TRUE (readVstPreset (bytes.data(), bytes.size(), preset));
    EXPECT_EQ (preset.classId, id.toStdString());
    EXPECT_FALSE (preset.component.empty());

    const auto notes = f.notes ("0 0.5 60 100\r\n0.25 0.5 64 80\r\n");
    ASSERT_EQ (runProgram ({ "--vst3-render", path (testSynth()), "-", path (notes), path (f / "plain.wav") }).exitCode, 0);
    ASSERT_EQ (runProgram ({ "--vst3-render", path (testSynth()), path (f / "default.vstpreset"), path (notes),
                             path (f / "default.wav") })
                   .exitCode,
               0);
    // Compared byte for byte, which also demands that two renders of the same notes come out
    // identical.
    EXPECT_EQ (bytesOf (f / "default.wav"), bytesOf (f / "plain.wav")) << "the default settings sound as no settings";

    // The synth's own state lies inside the component: a louder level must be heard.
    const std::vector<std::uint8_t> marker { 'T', 'V', 'K', 'S' };
    // The component holds more than the synth's own bytes, so the state is found by its four-byte
    // marker and not by a fixed offset.
    const auto at = std::search (preset.component.begin(), preset.component.end(), marker.begin(), marker.end());
    ASSERT_NE (at, preset.component.end());
    // The byte right after the marker is the level. Overwriting it in place keeps the component's
    // size, and writeVstPreset then encodes the preset anew.
    at[4] = 255;
    std::vector<std::uint8_t> louder;
    ASSERT_TRUE (writeVstPreset (preset, louder));
    writeBytes (f / "louder.vstpreset", louder);
    ASSERT_EQ (runProgram ({ "--vst3-render", path (testSynth()), path (f / "louder.vstpreset"), path (notes),
                             path (f / "louder.wav") })
                   .exitCode,
               0);
    EXPECT_GT (wavFacts (f / "louder.wav").rms, wavFacts (f / "plain.wav").rms * 3.0);

    // A CLAP file is no VST3 bundle: the mode must refuse it and leave no preset behind.
    EXPECT_EQ (runProgram ({ "--vst3-default-state", path (testClap()), path (f / "x.vstpreset") }).exitCode, 1);
    EXPECT_FALSE ((f / "x.vstpreset").exists());
}

TEST (PluginChildModes, TheClapModesDescribeSaveAndRender)
{
    const Folder f;
    const auto clap = path (testClap());
    ASSERT_EQ (runProgram ({ "--clap-describe", clap, path (f / "described") }).exitCode, 0);
    // One line for each plugin in the file, with id, name, vendor and a flag split by tabs. The
    // flag is 1 for the two instruments and 0 for the others.
    EXPECT_EQ ((f / "described").loadFileAsString(),
               "org.tonvik.test.synth\tTonvik Test Synth\tTonvik Tests\t1\r\n"
               "org.tonvik.test.mono\tTonvik Test Mono\tTonvik Tests\t1\r\n"
               "org.tonvik.test.effect\tTonvik Test Effect\tTonvik Tests\t0\r\n"
               "org.tonvik.test.tab\tTonvik Tab\t-\t0\r\n");

    ASSERT_EQ (runProgram ({ "--clap-default-state", clap, "org.tonvik.test.synth", path (f / "synth.clap-preset") }).exitCode, 0);
    const auto preset = bytesOf (f / "synth.clap-preset");
    std::string id;
    std::size_t offset = 0;
    ASSERT_TRUE (readClapPreset (preset.data(), preset.size(), id, offset));
    EXPECT_EQ (id, "org.tonvik.test.synth");
    // The state starts at the offset that readClapPreset returns and runs to the end of the file:
    // the four marker bytes and the value 64.
    EXPECT_EQ (std::vector<std::uint8_t> (preset.begin() + (long) offset, preset.end()),
               (std::vector<std::uint8_t> { 'T', 'V', 'K', 'C', 64 }));
    // An effect is refused, and so is the mono instrument, so being listed with 1 is not enough to
    // get a preset. The last id differs from the synth's in one capital letter, which shows that
    // ids are matched by case.
    for (const char* without : { "org.tonvik.test.effect", "org.tonvik.test.mono", "org.tonvik.test.Synth" })
        EXPECT_EQ (runProgram ({ "--clap-default-state", clap, without, path (f / "none.clap-preset") }).exitCode, 1) << without;
    EXPECT_FALSE ((f / "none.clap-preset").exists());

    const auto notes = f.notes ("0 0.5 60 100\r\n");
    ASSERT_EQ (runProgram ({ "--clap-render", clap, path (f / "synth.clap-preset"), path (notes), path (f / "synth.wav") }).exitCode, 0);
    const auto synth = wavFacts (f / "synth.wav");
    EXPECT_EQ (synth.frames, 66150);
    EXPECT_GT (synth.rms, 0.01);

    // Without settings the last instrument plays: the mono one, heard on both sides.
    ASSERT_EQ (runProgram ({ "--clap-render", clap, "-", path (notes), path (f / "mono.wav") }).exitCode, 0);
    const auto mono = wavFacts (f / "mono.wav");
    EXPECT_EQ (mono.channels, 2);
    EXPECT_GT (mono.rms, 0.01);
    EXPECT_TRUE (mono.channelsEqual);

    std::vector<std::uint8_t> effectPreset, otherPreset;
    ASSERT_TRUE (writeClapPreset ("org.tonvik.test.effect", std::vector<std::uint8_t> { 1 }, effectPreset));
    ASSERT_TRUE (writeClapPreset ("org.tonvik.other", std::vector<std::uint8_t> { 'T', 'V', 'K', 'C', 1 }, otherPreset));
    writeBytes (f / "effect.clap-preset", effectPreset);
    writeBytes (f / "other.clap-preset", otherPreset);
    // The id stays the synth's and only the state changes: the final 64 becomes 'X' and a zero
    // follows, six bytes instead of five. The two presets above fail by their id instead, one
    // naming an effect and one an id the file does not list.
    auto refused = preset;
    refused.back() = 'X';
    refused.push_back (0);
    writeBytes (f / "refused.clap-preset", refused);
    for (const char* settings : { "effect.clap-preset", "other.clap-preset", "refused.clap-preset" })
        EXPECT_EQ (runProgram ({ "--clap-render", clap, path (f / settings), path (notes), path (f / "no.wav") }).exitCode, 1)
            << settings;
    EXPECT_FALSE ((f / "no.wav").exists());
}

TEST (PluginChildModes, AHangingPluginIsKilledWithTheHelperItStarted)
{
    // Makes this process the new parent of orphaned descendants. Without it the helper would pass
    // to another process once its parent is killed, and waitpid below could not collect it.
    ASSERT_EQ (::prctl (PR_SET_CHILD_SUBREAPER, 1), 0);
    const Folder f;
    const auto helperFile = f / "helper";
    // Must be set before the probe starts the child. The plugin writes the process id of its
    // helper into this file.
    const ScopedVariable helperVariable ("TONVIK_TEST_PLUGIN_HELPER_PID_FILE", path (helperFile));
    // Key 1 makes the test synth hang on the note.
    const auto notes = f.notes ("0 0.5 1 100\r\n");

    const auto start = Clock::now();
    // The limit is 2000 ms, so the probe may not return earlier. The bound of 5000 below leaves 3
    // seconds for killing and collecting.
    const auto result = probeVst3Render (programWith ({ "--vst3-render", path (testSynth()), "-", path (notes), path (f / "out.wav") }),
                                         f / "out.wav", 2000, nullptr, {}, {}, false);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
    EXPECT_EQ (result.status, Vst3RenderProbeResult::timedOut);
    EXPECT_EQ (result.exitCode, -1);
    EXPECT_GE (took, 2000);
    EXPECT_LT (took, 5000);
    // Signal 0 only asks whether the process exists. A zombie still counts as existing, so ESRCH
    // shows that the child was collected and not just killed. errno is read only after kill has
    // failed.
    EXPECT_TRUE (::kill (result.processId, 0) != 0 && errno == ESRCH) << "no zombie is left";

    const auto helper = helperFile.loadFileAsString().trim().getIntValue();
    // A missing or empty file reads as 0. Stopping here also keeps 0 out of waitpid, where it
    // would mean any child of the process group.
    ASSERT_GT (helper, 0) << "the plugin started its helper";
    int status = 0, reaped = 0;
    // Polls for up to 3 seconds, 300 times 10 ms. waitpid gives 0 while the helper runs, its id
    // once collected and -1 on an error, which ends the loop too and fails the assertion.
    for (int i = 0; i < 300 && reaped == 0; ++i, std::this_thread::sleep_for (std::chrono::milliseconds (10)))
        reaped = ::waitpid (helper, &status, WNOHANG);
    ASSERT_EQ (reaped, helper);
    EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGKILL);
}

TEST (PluginChildModes, ARenderChildWhoseParentDiesEndsWithThree)
{
    // The render is a grandchild here. As subreaper this process inherits it when the process
    // between them dies, and can then read its exit status.
    ASSERT_EQ (::prctl (PR_SET_CHILD_SUBREAPER, 1), 0);
    const Folder f;
    const auto notes = f.notes ("0 0.5 1 100\r\n");
    const auto arguments = programWith ({ "--vst3-render", path (testSynth()), "-", path (notes), path (f / "out.wav") });
    // The pointers lead into the strings of arguments, which must stay alive and unchanged. The
    // list is built before the fork, so the forked process has only to spawn, write and wait, and
    // it ends with the null pointer that posix_spawn expects.
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);

    // Carries the render's process id back from the forked process, whose variables are a separate
    // copy. The read below blocks until the id arrives.
    int ends[2];
    ASSERT_EQ (::pipe (ends), 0);
    const pid_t parent = ::fork();
    if (parent == 0)
    {
        pid_t render = -1;
        ::posix_spawn (&render, argv[0], nullptr, nullptr, argv.data(), environ);
        (void) ! ::write (ends[1], &render, sizeof render);
        // Keeps the forked process alive as the render's parent until it is killed, and keeps it
        // from running on into the rest of the test.
        for (;;)
            ::pause();
    }
    pid_t render = -1;
    ASSERT_EQ (::read (ends[0], &render, sizeof render), (ssize_t) sizeof render);
    ASSERT_GT (render, 0);
    std::this_thread::sleep_for (std::chrono::milliseconds (500)); // it hangs on its note by now

    ::kill (parent, SIGKILL);
    ::waitpid (parent, nullptr, 0);
    // The clock starts once the parent is dead and collected, so it measures only how long the
    // render takes to notice.
    const auto start = Clock::now();
    int status = 0, reaped = 0;
    // Waits longer than the one second demanded below, so a render that ends late is told apart
    // from one that does not end at all.
    while (reaped == 0 && Clock::now() - start < std::chrono::seconds (5))
    {
        reaped = ::waitpid (render, &status, WNOHANG);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    // The hanging render is killed and collected before the failure is reported, since FAIL leaves
    // the test at once.
    if (reaped == 0)
    {
        ::kill (render, SIGKILL);
        ::waitpid (render, nullptr, 0);
        FAIL() << "the orphaned render child did not end";
    }
    // The render must end by its own exit with code 3. Death by a signal would not count.
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 3);
    EXPECT_LT (Clock::now() - start, std::chrono::milliseconds (1000)) << "within about one look of the watchdog";
    ::close (ends[0]);
    ::close (ends[1]);
}

TEST (PluginChildModes, APluginThatPrintsMuchOnLoadStillAnswersItsProbe)
{
    // 1 MiB is far more than a pipe holds by default on Linux. If the probe read only after the
    // child's end, the child would block while printing and never get to its answer.
    const ScopedVariable loud ("TONVIK_TEST_PLUGIN_PRINT_BYTES", "1048576");
    const auto start = Clock::now();
    const auto output = probeVst3Output (programWith ({ "--vst3-vendor", path (testSynth()) }), 10000);
    EXPECT_EQ (valueFromProbeOutput (output, "VENDOR:"), "Tonvik Tests");
    EXPECT_EQ (valueFromProbeOutput (output, "CLASSID:").length(), 32);
    // Half the probe's own limit of 10 seconds, so an answer that came only through the timeout
    // cannot pass.
    EXPECT_LT (Clock::now() - start, std::chrono::seconds (5));
}
} // namespace
} // namespace tonvik
