// The built TonvikLook run as the application runs it, on the test plugins: its exit codes,
// its pictures and how long the capture takes for editors that misbehave.
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"
#include "Plugins/Vst3/Vst3DefaultState.h"
#include "Support/ScopedVariable.h"
#include "Support/TestSupport.h"
#include "TestPlugins/TestPluginKeys.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program. It is passed on to the helper, so a variable set
// in the test before a run reaches it.
extern char** environ;

namespace tonvik
{
namespace
{
using Clock = std::chrono::steady_clock;
using test::ScopedVariable;
namespace keys = tonvik::testplugins;

std::string path (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

struct Ran
{
    /** -1 when it ended by a signal or did not end in time. */
    int exitCode = -1;
    int signal = 0;
    // Stays 0 when the start fails or the time runs out, so lower bounds on the time fail then
    // too.
    double seconds = 0;
    std::string printed;
};

/** Runs TonvikLook with the arguments (after its path), its standard output and error into
    one file, as the application's picture job does but without its time-out. */
Ran runLook (const std::vector<std::string>& arguments, const juce::File& folder)
{
    std::vector<std::string> all { TONVIK_LOOK };
    all.insert (all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `all`, which must therefore not be changed or grown
    // until the process is started.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    const auto printedFile = path (folder.getChildFile ("printed.txt"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncation drops what an earlier run in the same folder printed, since several tests run
    // their cases with one folder.
    posix_spawn_file_actions_addopen (&actions, 1, printedFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions are carried out in the order added: standard output must already be the file
    // when standard error is made a copy of it. Both then share one write position and do not
    // overwrite each other.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    Ran ran;
    const auto start = Clock::now();
    pid_t pid = -1;
    const auto spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return ran;

    int status = 0;
    for (;;)
    {
        // WNOHANG makes waitpid return 0 at once while the child still runs, which keeps the
        // time-out below in reach. Polling in 20 ms steps may add about that much to the measured
        // time.
        if (waitpid (pid, &status, WNOHANG) == pid)
            break;
        if (Clock::now() - start > std::chrono::seconds (60))
        {
            kill (pid, SIGKILL);
            // Waiting without WNOHANG collects the killed child so that no zombie stays behind.
            // The status is not evaluated: a time-out is reported with exit code -1 and signal 0,
            // which tells it apart from a crash.
            waitpid (pid, &status, 0);
            return ran;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    ran.seconds = std::chrono::duration<double> (Clock::now() - start).count();
    if (WIFEXITED (status))
        ran.exitCode = WEXITSTATUS (status);
    if (WIFSIGNALED (status))
        ran.signal = WTERMSIG (status);
    ran.printed = juce::File (printedFile).loadFileAsString().toStdString();
    return ran;
}

bool needsDisplay()
{
    // Asked of the test's own process. The helper inherits the environment, so it meets the same
    // display.
    return juce::Desktop::getInstance().isHeadless();
}

struct Folder
{
    juce::File folder { test::freshFolder ("look").string() };
    juce::File operator/ (const char* name) const { return folder.getChildFile (name); }
    std::string out() const { return path (folder.getChildFile ("out.png")); }
};

juce::File vst3Synth() { return juce::File (TONVIK_TEST_SYNTH_VST3); }
juce::File testClap() { return juce::File (TONVIK_TEST_CLAP); }

void writeBytes (const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}

/** The synth's default .vstpreset with its level byte set: the level picks the editor. */
juce::File vst3PresetWithLevel (const Folder& f, const char* name, std::uint8_t level)
{
    const auto file = f / name;
    // The plugin's own default state is written first and then patched, so the preset keeps the
    // class id and layout the plugin expects. An empty file object is returned when the state
    // cannot be made or read, or lacks the marker.
    if (runVst3DefaultState (vst3Synth(), file) != 0)
        return {};
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    VstPreset preset;
    if (! readVstPreset (data, block.getSize(), preset))
        return {};
    const std::vector<std::uint8_t> marker { 'T', 'V', 'K', 'S' };
    // The synth's state is found by its four marker letters, wherever the component data places
    // it; the level is the byte right after them, at offset 4.
    const auto at = std::search (preset.component.begin(), preset.component.end(), marker.begin(), marker.end());
    if (at == preset.component.end())
        return {};
    at[4] = level;
    std::vector<std::uint8_t> bytes;
    writeVstPreset (preset, bytes);
    writeBytes (file, bytes);
    return file;
}

/** A CLAP preset of the program's own form for the given id, with the test synth's state. */
juce::File clapPreset (const Folder& f, const char* name, const char* id, std::uint8_t level = 64)
{
    // The state is five bytes: the four marker letters and the level. The id is written as given,
    // which lets a test name a plugin that the state does not belong to.
    const std::vector<std::uint8_t> state { 'T', 'V', 'K', 'C', level };
    std::vector<std::uint8_t> bytes;
    writeClapPreset (id, state, bytes);
    writeBytes (f / name, bytes);
    return f / name;
}

juce::Image pictureOf (const juce::File& file)
{
    // A file that is missing or no picture gives an invalid image of width 0, not an error.
    return juce::ImageFileFormat::loadFrom (file);
}

TEST (LookProgram, ArgumentsThatNameNoPluginGiveTwo)
{
    const Folder f;
    (f / "x.component").createDirectory();
    (f / "notes.txt").replaceWithText ("not a plugin");
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
    };
    // The helper wants exactly three arguments: plugin, settings or "-", and output. The folder
    // x.component and the file notes.txt do exist, so it is their kind that is refused, not a
    // missing path.
    const Case cases[] = {
        { "two arguments", { path (vst3Synth()), "-" } },
        { "four arguments", { path (vst3Synth()), "-", f.out(), "more" } },
        { "no arguments", {} },
        { "a path that does not exist", { path (f / "gone.vst3"), "-", f.out() } },
        { "an existing .component path", { path (f / "x.component"), "-", f.out() } },
        { "a file of another kind", { path (f / "notes.txt"), "-", f.out() } },
        { "a relative path", { "TonvikTestSynth.vst3", "-", f.out() } },
    };
    for (const auto& c : cases)
    {
        const auto ran = runLook (c.arguments, f.folder);
        EXPECT_EQ (ran.exitCode, 2) << c.name;
        EXPECT_EQ (ran.printed, "") << c.name;
        EXPECT_FALSE ((f / "out.png").exists()) << c.name;
    }
}

TEST (LookProgram, SettingsOrPluginsThatCannotBeLoadedGiveOne)
{
    const Folder f;
    VstPreset other;
    other.classId = std::string (32, 'A');
    // The component data has the form of a synth state, so the class id is what does not match.
    other.component = { 'T', 'V', 'K', 'S', 64 };
    std::vector<std::uint8_t> otherBytes;
    ASSERT_TRUE (writeVstPreset (other, otherBytes));
    writeBytes (f / "other.vstpreset", otherBytes);
    writeBytes (f / "broken.vstpreset", { 'V', 'S', 'T', '3' });
    (f / "empty.aupreset").create();

    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        const char* variable = nullptr;
    };
    // The CLAP presets are written while this table is built, before the first run, so they need
    // different file names.
    const Case cases[] = {
        { "a .vstpreset of another class", { path (vst3Synth()), path (f / "other.vstpreset"), f.out() } },
        { "an unreadable .vstpreset", { path (vst3Synth()), path (f / "broken.vstpreset"), f.out() } },
        { "a settings file that is missing", { path (vst3Synth()), path (f / "none.vstpreset"), f.out() } },
        { "a CLAP preset of another id", { path (testClap()), path (clapPreset (f, "other.clappreset", "org.other.synth")), f.out() } },
        { "a CLAP preset of an effect", { path (testClap()), path (clapPreset (f, "effect.clappreset", "org.tonvik.test.effect")), f.out() } },
        { "a CLAP preset the plugin refuses", { path (testClap()), path (clapPreset (f, "refused.clappreset", "org.tonvik.test.mono")), f.out() } },
        { "a CLAP file with effects only", { path (testClap()), "-", f.out() }, "TONVIK_TEST_CLAP_EFFECTS_ONLY" },
        { "an Audio Unit", { "AudioUnit:Synths/aumu,samp,appl", "-", f.out() } },
        { "an Audio Unit with an empty settings file", { "AudioUnit:Synths/aumu,samp,appl", path (f / "empty.aupreset"), f.out() } },
    };
    for (const auto& c : cases)
    {
        // Destroyed at the end of each pass, so the variable is in force for its own case alone.
        // It has to exist before the helper starts, which inherits the environment.
        std::optional<ScopedVariable> variable;
        if (c.variable != nullptr)
            variable.emplace (c.variable, "1");
        const auto ran = runLook (c.arguments, f.folder);
        // Code 1 means that the arguments were understood but the plugin or its settings could not
        // be loaded; code 2 is for arguments that name no plugin.
        EXPECT_EQ (ran.exitCode, 1) << c.name;
        EXPECT_EQ (ran.printed, "") << c.name;
        EXPECT_FALSE ((f / "out.png").exists()) << c.name;
    }
}

TEST (LookProgram, TheTestSynthsArePicturedAtTheirEditorsSize)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";
    const Folder f;
    const auto vst3Preset = vst3PresetWithLevel (f, "plain.vstpreset", 64);
    ASSERT_TRUE (vst3Preset.existsAsFile());

    // The bundle under an ending in capitals, as a copy whose code is named after it.
    const auto capitals = f / "Capitals.VST3";
    ASSERT_TRUE (vst3Synth().copyDirectoryTo (capitals));
    const auto code = capitals.getChildFile ("Contents/x86_64-linux");
    // A VST3 bundle's code file carries the bundle's name, so the copy's file is renamed to match.
    // The folder above it ties this test to x86-64 Linux.
    ASSERT_TRUE (code.getChildFile ("TonvikTestSynth.so").moveFileTo (code.getChildFile ("Capitals.so")));

    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        { "VST3 with default settings", { path (vst3Synth()), "-", f.out() } },
        { "VST3 with a preset", { path (vst3Synth()), path (vst3Preset), f.out() } },
        { "VST3 ending in capitals", { path (capitals), "-", f.out() } },
        { "CLAP with default settings", { path (testClap()), "-", f.out() } },
        { "CLAP with a preset", { path (testClap()), path (clapPreset (f, "synth.clappreset", "org.tonvik.test.synth")), f.out() } },
    };
    for (const auto& c : cases)
    {
        (f / "out.png").replaceWithText ("an older picture");
        const auto ran = runLook (c.arguments, f.folder);
        ASSERT_EQ (ran.exitCode, 0) << c.name << " (signal " << ran.signal << ")";
        EXPECT_EQ (ran.printed, "") << c.name;
        EXPECT_FALSE ((f / "out.png.neu").exists()) << c.name;
        EXPECT_LT (ran.seconds, 5.0) << c.name << ": a still editor is stable at once";
        const auto picture = pictureOf (f / "out.png");
        // The output held plain text before the run, so a helper that reported 0 without writing
        // would be caught here.
        ASSERT_TRUE (picture.isValid()) << c.name;
        EXPECT_EQ (picture.getWidth(), keys::editorWidth) << c.name;
        EXPECT_EQ (picture.getHeight(), keys::editorHeight) << c.name;
        // The top right corner of the gradient: red, no green, the middle blue.
        const auto corner = picture.getPixelAt (keys::editorWidth - 1, 0);
        EXPECT_EQ (corner.getRed(), 255) << c.name;
        EXPECT_EQ (corner.getGreen(), 0) << c.name;
        EXPECT_EQ (corner.getBlue(), 128) << c.name;
    }
}

TEST (LookProgram, AFlatEditorGivesThreeAfterBothPhases)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";
    const Folder f;
    // The editor key takes the place of the level byte in both formats, so one value picks the
    // flat editor in either synth.
    const auto vst3 = vst3PresetWithLevel (f, "flat.vstpreset", keys::flatEditor);
    const auto clap = clapPreset (f, "flat.clappreset", "org.tonvik.test.synth", keys::flatEditor);
    const ScopedVariable log (keys::editorLogVariable, path (f / "editors.txt"));
    for (const auto& [name, plugin, preset] : { std::tuple { "VST3", vst3Synth(), vst3 }, std::tuple { "CLAP", testClap(), clap } })
    {
        (f / "editors.txt").deleteFile();
        const auto ran = runLook ({ path (plugin), path (preset), f.out() }, f.folder);
        EXPECT_EQ (ran.exitCode, 3) << name;
        // The VST3 synth logs editor sizes instead of these words, so the sequence is checked for
        // the CLAP alone.
        if (plugin == testClap())
        {
            EXPECT_EQ ((f / "editors.txt").loadFileAsString(), "create\nhide\ndestroy\ngone\n")
                << "the CLAP gui and plugin are deleted before the exit";
        }
        EXPECT_EQ (ran.printed, "") << name;
        // 1.5 s off screen, then 8 s on screen, in rounds of 100 ms or more.
        EXPECT_GT (ran.seconds, 9.5) << name;
        // By the capture's rules the first phase ends at 1600 ms and the second 8100 ms later, 9.7
        // s in all. The upper bound leaves room for starting, loading and slower rounds.
        EXPECT_LT (ran.seconds, 20.0) << name;
        EXPECT_FALSE ((f / "out.png").exists()) << name;
        EXPECT_FALSE ((f / "out.png.neu").exists()) << name;
    }
}

TEST (LookProgram, TheClapGuiAndPluginAreDeletedBeforeTheExit)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";
    const Folder f;
    // A folder of the output's name that holds a file: the picture is made but cannot be moved.
    const auto blocked = f / "blocked.png";
    blocked.getChildFile ("inside").create();
    const ScopedVariable log (keys::editorLogVariable, path (f / "editors.txt"));
    // The same order of events is wanted for success and failure, so the clean-up cannot depend on
    // the picture having been written. Code 1 here stands for a picture that could not be put in
    // place.
    for (const auto& [output, code] : { std::pair { f.out(), 0 }, std::pair { path (blocked), 1 } })
    {
        (f / "editors.txt").deleteFile();
        const auto ran = runLook ({ path (testClap()), "-", output }, f.folder);
        EXPECT_EQ (ran.exitCode, code);
        EXPECT_EQ ((f / "editors.txt").loadFileAsString(), "create\nhide\ndestroy\ngone\n") << "exit " << code;
    }
    EXPECT_FALSE ((f / "blocked.png.neu").exists());
}

TEST (LookProgram, AnAnimatedEditorIsWrittenAfterTheOffScreenLimit)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";
    const Folder f;
    const auto preset = vst3PresetWithLevel (f, "animated.vstpreset", keys::animatedEditor);
    const auto ran = runLook ({ path (vst3Synth()), path (preset), f.out() }, f.folder);
    // About the same time as the flat editor but code 0: the frames have enough colours, so the
    // last one is written although the picture never settled.
    EXPECT_EQ (ran.exitCode, 0);
    EXPECT_GT (ran.seconds, 9.5);
    EXPECT_LT (ran.seconds, 20.0);
    const auto picture = pictureOf (f / "out.png");
    EXPECT_EQ (picture.getWidth(), keys::editorWidth);
    EXPECT_EQ (picture.getHeight(), keys::editorHeight);
}

TEST (LookProgram, AnEditorThatResizesItselfIsMadeAnewOnScreenOnce)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";
    const Folder f;
    const auto preset = vst3PresetWithLevel (f, "resizing.vstpreset", keys::resizingEditor);
    const ScopedVariable log (keys::editorLogVariable, path (f / "editors.txt"));
    const auto ran = runLook ({ path (vst3Synth()), path (preset), f.out() }, f.folder);
    EXPECT_EQ (ran.exitCode, 0);
    // Every editor until the resize opens small (the framework's host makes one to see whether
    // there is an editor at all); exactly one is made at the grown size.
    juce::StringArray editors;
    // Without the trim the final line break would add an empty entry, and the checks of the last
    // entry would look at that.
    editors.addLines ((f / "editors.txt").loadFileAsString().trim());
    ASSERT_GE (editors.size(), 2);
    // The size is spelled out here and taken from the keys for the picture below, so both have to
    // change together.
    EXPECT_EQ (editors[editors.size() - 1], "400x300");
    // indexOf gives the first match; when that is also the last entry, the grown size occurs once.
    EXPECT_EQ (editors.indexOf ("400x300"), editors.size() - 1);
    // Grown after 200 ms, made anew after a 300 ms pause, then stable on screen: well before
    // either time limit.
    EXPECT_GT (ran.seconds, 0.5);
    EXPECT_LT (ran.seconds, 5.0);
    const auto picture = pictureOf (f / "out.png");
    EXPECT_EQ (picture.getWidth(), keys::grownEditorWidth);
    EXPECT_EQ (picture.getHeight(), keys::grownEditorHeight);
}

TEST (LookProgram, AnEditorThatCrashesEndsTheHelperBySignal)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";
    const Folder f;
    const auto vst3 = vst3PresetWithLevel (f, "crash.vstpreset", keys::crashingEditor);
    const auto clap = clapPreset (f, "crash.clappreset", "org.tonvik.test.synth", keys::crashingEditor);
    for (const auto& [name, plugin, preset] : { std::tuple { "VST3", vst3Synth(), vst3 }, std::tuple { "CLAP", testClap(), clap } })
    {
        const auto ran = runLook ({ path (plugin), path (preset), f.out() }, f.folder);
        // -1 alone could also mean a failed start or a time-out, so the signal below is needed to
        // prove the crash.
        EXPECT_EQ (ran.exitCode, -1) << name;
        EXPECT_EQ (ran.signal, SIGSEGV) << name;
        EXPECT_FALSE ((f / "out.png").exists()) << name;
    }
}
} // namespace
} // namespace tonvik
