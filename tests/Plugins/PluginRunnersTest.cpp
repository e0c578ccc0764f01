// The runners of plugin children, tried on small shell children: what each reports for each way
// a child can end, and that nothing of a child outlives its runner.
#include "HostingSupport.h"

#include "Plugins/Hosting/PluginChildProcess.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Vst3/Vst3ClassIdProbe.h"
#include "Plugins/Vst3/Vst3DefaultStateProbe.h"
#include "Plugins/Vst3/Vst3RenderProbe.h"
#include "Plugins/Vst3/Vst3VendorProbe.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>

namespace tonvik
{
namespace
{
using test::freshJuceFolder;
using test::path;
using Clock = std::chrono::steady_clock;
using Status = Vst3RenderProbeResult::Status;

// Builds the argument list for a child that runs `script` in /bin/sh. The further arguments reach
// the script as "$1", "$2" and so on, so paths need no quoting inside the script text.
std::vector<std::string> shell (const std::string& script, std::vector<std::string> arguments = {})
{
    // With -c, sh takes the first word after the script as $0. "child" fills that place; without
    // it the first real argument would become $0 and "$1" would be empty.
    std::vector<std::string> list { "/bin/sh", "-c", script, "child" };
    list.insert (list.end(), arguments.begin(), arguments.end());
    return list;
}

/** True when the process is gone, not even a zombie of ours. */
bool isGone (int pid)
{
    // Signal 0 sends nothing and only asks whether the pid exists. A zombie still exists for kill,
    // so ESRCH proves that the process has ended and has been reaped.
    return ::kill (pid, 0) != 0 && errno == ESRCH;
}

// Returns the pid that a shell child wrote into `file`, or 0 when none came in time, which is why
// the caller checks for a value above 0.
int readPid (const juce::File& file)
{
    // Waits for content and not for the file, since the shell's redirection creates the file empty
    // before echo writes to it. The wait ends after 200 rounds of 10 ms, about two seconds.
    for (int i = 0; i < 200 && file.loadFileAsString().trim().isEmpty(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return file.loadFileAsString().trim().getIntValue();
}

/** The signal that ended a process this test adopted, or -1 when it did not end in time. */
int signalOfAdopted (int pid)
{
    // 500 rounds of 10 ms give the process about five seconds. WNOHANG keeps each round from
    // blocking, so a process that survives makes the test fail and not hang.
    for (int i = 0; i < 500; ++i)
    {
        int status = 0;
        // waitpid answers only for children of the calling process, so the pid must have been
        // handed to this test first. A match also reaps it. A process that exited by itself gives
        // 0, which no check for a signal can mistake for a kill.
        if (::waitpid (pid, &status, WNOHANG) == pid)
            return WIFSIGNALED (status) ? WTERMSIG (status) : 0;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return -1;
}

long long millisecondsSince (Clock::time_point start)
{
    // The cast drops the fraction of a millisecond, so a result of 400 means that at least 400 ms
    // have passed.
    return std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
}

TEST (PluginRunners, TheRenderRunnerDecodesEveryWayAChildEnds)
{
    // Each script gets the output path as "$1" and decides by itself whether to write there. One
    // path serves all cases, so a file left by one case would show up in the next.
    const auto folder = freshJuceFolder ("runner");
    const auto out = folder.getChildFile ("out.wav");
    struct Case
    {
        const char* script;
        int status, exitCode, signal;
    };
    // `done` needs both exit code 0 and an output file: "exit 0" alone fails, and so does a
    // written file followed by exit 3. An exit code of -1 means that the child did not exit by
    // itself. The child that stops itself counts as failed at once, with neither code nor signal,
    // and does not use up the ten seconds.
    const Case cases[] = {
        { "echo done > \"$1\"", Status::done, 0, 0 },
        { "exit 0", Status::failed, 0, 0 },          // no output file
        { "echo x > \"$1\"; exit 3", Status::failed, 3, 0 },
        { "exit 71", Status::failed, 71, 0 },
        { "kill -SEGV $$", Status::signalled, -1, SIGSEGV },
        { "kill -STOP $$; exit 0", Status::failed, -1, 0 },
    };
    for (const auto& c : cases)
    {
        out.replaceWithText ("stale"); // a file of an earlier run never counts
        const auto result = probeVst3Render (shell (c.script, { path (out) }), out, 10000, nullptr, {}, {}, false);
        EXPECT_EQ (result.status, c.status) << c.script;
        EXPECT_EQ (result.exitCode, c.exitCode) << c.script;
        EXPECT_EQ (result.signal, c.signal) << c.script;
        EXPECT_GT (result.processId, 0) << c.script;
        EXPECT_TRUE (isGone (result.processId)) << c.script << ": reaped before the runner returned";
        // Scripts without an echo write nothing, so only the stale file could be there now. The
        // runner must have deleted it, whether the child exited, crashed or stopped.
        if (c.status != Status::done && std::string (c.script).find ("echo") == std::string::npos)
        {
            EXPECT_FALSE (out.exists()) << c.script;
        }
    }
}

TEST (PluginRunners, NothingStartsWithoutATimeLimitArgumentsOrAProcessorItCannotHave)
{
    // Every start that is refused must look the same: `notStarted`, with -1 for both the exit code
    // and the process id, so that no caller takes 0 for a success or for a real pid.
    const auto folder = freshJuceFolder ("runner");
    const auto marker = folder.getChildFile ("started");
    // The script's only effect is the marker file, so its absence shows that no child ran.
    const auto script = shell ("touch \"$1\"", { path (marker) });
    // Each row breaks one condition and keeps the others good: a limit of 0, a negative limit, an
    // empty argument list, and a request for an x86 child, which this platform refuses.
    for (const auto& [arguments, limit, x86] : { std::tuple { script, 0, false }, std::tuple { script, -5, false },
                                                 std::tuple { std::vector<std::string> {}, 1000, false },
                                                 std::tuple { script, 1000, true } })
    {
        const auto result = probeVst3Render (arguments, folder.getChildFile ("out"), limit, nullptr, {}, {}, x86);
        EXPECT_EQ (result.status, Status::notStarted);
        EXPECT_EQ (result.exitCode, -1);
        EXPECT_EQ (result.processId, -1);
    }
    // Here the arguments and the limit are fine and the program itself is missing. This is
    // reported as not started too, and not as a child that failed with an exit code.
    const auto missing = probeVst3Render ({ "/nowhere/program" }, folder.getChildFile ("out"), 1000, nullptr, {}, {}, false);
    EXPECT_EQ (missing.status, Status::notStarted);
    EXPECT_EQ (missing.processId, -1);
    // A child started by mistake would run beside the test. The pause gives it time to leave its
    // marker; without the pause the check could pass too early.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_FALSE (marker.exists());
    EXPECT_TRUE (probeVst3Output ({}, 1000).isEmpty());
    EXPECT_TRUE (probeVst3Output (script, 0).isEmpty());
    // The marker doubles as the state file here, so the last check of this test covers both a
    // started child and a file written by the probe.
    EXPECT_FALSE (probeVst3DefaultState (script, marker, 0));
    EXPECT_TRUE (probeVst3ClassId (script, 0).isEmpty());
    EXPECT_FALSE (marker.exists());
}

TEST (PluginRunners, TimeOutAndCancelKillTheWholeGroupAndLeaveNoZombie)
{
    // The helper's parent dies first: this test adopts it, to see how it ended.
    ASSERT_EQ (::prctl (PR_SET_CHILD_SUBREAPER, 1), 0);
    // The child writes the pid of its background helper to a file, because the runner reports only
    // the pid of the child itself.
    const auto folder = freshJuceFolder ("runner");
    const auto helperPid = folder.getChildFile ("helper");
    // A child that starts a helper of its own and then waits for ever.
    const auto script = shell ("sleep 300 & echo $! > \"$1\"; wait", { path (helperPid) });

    const auto start = Clock::now();
    auto result = probeVst3Render (script, folder.getChildFile ("out"), 400, nullptr, {}, {}, false);
    EXPECT_EQ (result.status, Status::timedOut);
    EXPECT_EQ (result.exitCode, -1);
    // The runner ended this child itself, so no signal is reported. A signal number is kept for a
    // child that died of its own accord, as in the SIGSEGV case above.
    EXPECT_EQ (result.signal, 0);
    // The lower bound shows that the child was given its full limit. The upper one leaves room for
    // a slow machine but stays far below the 300 seconds of the sleep.
    EXPECT_GE (millisecondsSince (start), 400);
    EXPECT_LT (millisecondsSince (start), 3000);
    EXPECT_TRUE (isGone (result.processId));
    const auto helper = readPid (helperPid);
    ASSERT_GT (helper, 0);
    // Killing only the shell would leave the helper asleep, and the wait would end with -1.
    // SIGKILL shows that the signal went to the whole process group.
    EXPECT_EQ (signalOfAdopted (helper), SIGKILL) << "a helper in the child's group dies with it";

    // The flag is set by one thread while the runner polls it in another, hence the atomic. It is
    // set after 200 ms of a 20 second limit, so the cancel and not the limit ends the run.
    std::atomic<bool> cancel { false };
    std::thread canceller ([&cancel] { std::this_thread::sleep_for (std::chrono::milliseconds (200)); cancel = true; });
    result = probeVst3Render (shell ("sleep 300"), folder.getChildFile ("out"), 20000, &cancel, {}, {}, false);
    canceller.join();
    EXPECT_EQ (result.status, Status::cancelled);
    EXPECT_TRUE (isGone (result.processId));

    // The flag stays set after a cancel and must be cleared before the next run, and only once the
    // first thread has been joined.
    cancel = false;
    canceller = std::thread ([&cancel] { std::this_thread::sleep_for (std::chrono::milliseconds (200)); cancel = true; });
    const auto cancelStart = Clock::now();
    // "early" has been printed long before the cancel, yet the result is empty: output of a child
    // that did not end by itself never counts.
    EXPECT_TRUE (probeVst3Output (shell ("echo early; sleep 300"), 20000, &cancel).isEmpty());
    canceller.join();
    EXPECT_LT (millisecondsSince (cancelStart), 2000);
    // The two other probes keep their time limits as well and report a hanging child as false or
    // as an empty text.
    EXPECT_FALSE (probeVst3DefaultState (shell ("sleep 300"), folder.getChildFile ("state"), 300));
    EXPECT_TRUE (probeVst3Output (shell ("sleep 300"), 300).isEmpty());
}

TEST (PluginRunners, ProgressIsReportedInTheFirstPassAndOnceMoreAtTheEnd)
{
    // The script sets the timetable: no progress file for 0.3 s, then 0.5 for 0.6 s, then 1 just
    // before the child ends.
    const auto folder = freshJuceFolder ("runner");
    const auto progress = folder.getChildFile ("progress");
    const auto out = folder.getChildFile ("out.wav");
    std::vector<std::optional<double>> seen;
    const auto script = shell ("sleep 0.3; printf '0.5\\r\\n' > \"$1\"; sleep 0.6; printf '1\\r\\n' > \"$1\"; touch \"$2\"",
                               { path (progress), path (out) });
    const auto result = probeVst3Render (script, out, 10000, nullptr, progress,
                                         [&seen] (std::optional<double> fraction) { seen.push_back (fraction); }, false);
    EXPECT_EQ (result.status, Status::done);
    // The three reports that must come are "nothing yet", 0.5 and 1. How often each one repeats
    // depends on timing, so the test asks for a least and a greatest number and not for an exact
    // list.
    ASSERT_GE (seen.size(), 3u);
    EXPECT_EQ (seen.front(), std::nullopt) << "the first pass finds no progress file yet";
    // With a look about every quarter of a second, the 0.6 s during which the file says 0.5 are
    // long enough for one look to meet it.
    EXPECT_NE (std::find (seen.begin(), seen.end(), std::optional (0.5)), seen.end());
    // The 1 is written right before the child exits, so only a look after its end is sure to see
    // it.
    EXPECT_EQ (seen.back(), 1.0);
    EXPECT_LE (seen.size(), 8u) << "about four looks a second";
}

TEST (PluginRunners, ProbeOutputCountsOnlyForExitCodeZeroAndIsReadWhileTheChildRuns)
{
    // The text comes back as printed, line feeds included. Cutting out and trimming a value is
    // left to `probeVst3Value`.
    EXPECT_EQ (probeVst3Output (shell ("printf '\\nVENDOR:Maker\\n'"), 5000), "\nVENDOR:Maker\n");
    EXPECT_TRUE (probeVst3Output (shell ("echo VENDOR:Maker; exit 1"), 5000).isEmpty());
    EXPECT_EQ (probeVst3Value (shell ("printf 'x\\n\\nKIND:effect\\n'"), "KIND:", 5000), "effect");

    // Far more than a pipe holds, and more than is kept: the last lines still count, before the
    // probe's own time limit.
    const auto script = "head -c 9000000 /dev/zero | tr '\\0' 'x' | fold -w 100; printf '\\nVENDOR: Loud Maker \\n'";
    // The pipe must be drained while the child runs: a full pipe blocks the writer, so a runner
    // that read only after the end would wait until its limit. The printf starts with a line feed
    // because the last folded line has none, and the tag counts only at the start of a line.
    EXPECT_EQ (probeVst3Value (shell (script), "VENDOR:", 10000), "Loud Maker");

    PluginChildProcess child (shell ("head -c 9000000 /dev/zero | tr '\\0' 'y' | fold -w 100; echo end"),
                              PluginChildProcess::Output::captured);
    ASSERT_TRUE (child.waitForEnd (10000));
    // Old output is dropped in favour of new, and at least half of the allowed size survives.
    // Together with the "end" check this shows that the tail is kept and not the head.
    EXPECT_LE (child.output().size(), PluginChildProcess::maxKeptOutputBytes);
    EXPECT_GE (child.output().size(), PluginChildProcess::maxKeptOutputBytes / 2);
    EXPECT_TRUE (juce::String (child.output()).endsWith ("end\n"));
    EXPECT_EQ (child.output().front(), 'y') << "whole lines are dropped";
}

TEST (PluginRunners, TheValueOfATagIsThatOfItsLastLine)
{
    struct Case
    {
        const char* output;
        const char* tag;
        const char* value;
    };
    // A tag counts only at the very start of a line and in its exact case. The rest of that line
    // is the value, trimmed, so "VENDOR:a VENDOR:b" gives "a VENDOR:b". A missing tag and an empty
    // value both give an empty text and cannot be told apart.
    const Case cases[] = {
        { "\nVENDOR:Maker Inc. \n\nCLASSID:00112233445566778899AABBCCDDEEFF\n", "VENDOR:", "Maker Inc." },
        { "\nVENDOR:Maker Inc. \n\nCLASSID:00112233445566778899AABBCCDDEEFF\n", "CLASSID:", "00112233445566778899AABBCCDDEEFF" },
        { "VENDOR:First\r\nVENDOR:Second\r\n", "VENDOR:", "Second" },
        { " VENDOR:Indented\n", "VENDOR:", "" },
        { "vendor:lower\n", "VENDOR:", "" },
        { "VENDOR:a VENDOR:b\n", "VENDOR:", "a VENDOR:b" },
        { "VENDOR:\n", "VENDOR:", "" },
        { "", "KIND:", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (valueFromProbeOutput (c.output, c.tag), c.value) << juce::String (c.output).quoted();
}

TEST (PluginRunners, ClassIdsAreCheckedAndKeptPerArgumentsAndPluginBinary)
{
    // `count` gains one line per child, which makes visible whether an answer came from a child or
    // was kept from before. `plugin` stands for the binary whose change must make a kept answer
    // void.
    const auto folder = freshJuceFolder ("classid");
    const auto count = folder.getChildFile ("count");
    const auto plugin = folder.getChildFile ("Plugin.vst3");
    plugin.replaceWithText ("binary one");
    // The child counts its starts and prints what its first argument says.
    const auto child = [&] (const char* printed)
    { return shell (std::string ("echo x >> \"$1\"; printf '") + printed + "'", { path (count), path (plugin) }); };
    const auto starts = [&count] { return juce::StringArray::fromLines (count.loadFileAsString().trim()).size(); };

    // An id is exactly 32 hex digits and comes back in upper case; noise on an earlier line and
    // blanks around it do no harm. The refused answers have 31 digits, 33 digits, a G, or nothing.
    // The printed text is part of the script, so each row has arguments of its own and cannot get
    // another row's kept answer.
    const std::pair<const char*, const char*> answers[] = {
        { "noise\\n00112233445566778899aabbccddeeff\\n", "00112233445566778899AABBCCDDEEFF" },
        { "  0123456789ABCDEF0123456789ABCDEF  \\n\\n", "0123456789ABCDEF0123456789ABCDEF" },
        { "0123456789ABCDEF0123456789ABCDE\\n", "" },
        { "0123456789ABCDEF0123456789ABCDEF0\\n", "" },
        { "0123456789ABCDEF0123456789ABCDEG\\n", "" },
        { "", "" },
    };
    for (const auto& [printed, expected] : answers)
        EXPECT_EQ (probeVst3ClassId (child (printed), 5000), expected) << printed;

    const auto startsBefore = starts();
    // Arguments and binary are the same as in the first row, so the answer must be the kept one.
    EXPECT_EQ (probeVst3ClassId (child (answers[0].first), 5000), answers[0].second);
    EXPECT_EQ (starts(), startsBefore) << "a kept answer starts no child";
    // This row was already asked in the loop above. It starts a child again, so a plugin that
    // failed once gets another chance.
    EXPECT_TRUE (probeVst3ClassId (child (answers[2].first), 5000).isEmpty());
    EXPECT_EQ (starts(), startsBefore + 1) << "an empty answer is never kept";

    // The new text also has another length, so the change shows in the file's size even if both
    // writes carry the same modification time.
    plugin.replaceWithText ("binary two, rebuilt");
    EXPECT_EQ (probeVst3ClassId (child (answers[0].first), 5000), answers[0].second);
    EXPECT_EQ (starts(), startsBefore + 2) << "a rebuilt plugin is asked again";

    const auto slowStart = Clock::now();
    // The child would print a valid id, but only after 300 seconds. The limit must win, and the
    // result is empty.
    EXPECT_TRUE (probeVst3ClassId (shell ("sleep 300; echo 00112233445566778899AABBCCDDEEFF"), 300).isEmpty());
    EXPECT_LT (millisecondsSince (slowStart), 3000);
}

TEST (PluginRunners, TheDefaultStateRunnerWantsCodeZeroAndTheFile)
{
    const auto folder = freshJuceFolder ("state");
    const auto state = folder.getChildFile ("state.vstpreset");
    // Only the first script both writes the file and exits with 0. The others lack the file, the
    // code or a normal end.
    const std::pair<const char*, bool> cases[] = {
        { "echo s > \"$1\"", true }, { "exit 0", false }, { "echo s > \"$1\"; exit 1", false }, { "kill -KILL $$", false } };
    for (const auto& [script, expected] : cases)
    {
        // The stale file makes the "exit 0" row meaningful: if the runner did not remove it first,
        // it would pass for a fresh state.
        state.replaceWithText ("stale");
        EXPECT_EQ (probeVst3DefaultState (shell (script, { path (state) }), state, 5000), expected) << script;
    }
}

TEST (PluginRunners, EveryPluginRunsNatively)
{
    // The path need not exist. On this platform the answers are fixed: no Intel helper, nothing
    // that is Intel only, and an empty prefix, so that a command line built with it stays
    // unchanged.
    const juce::File plugin ("/usr/lib/vst3/Any.vst3");
    EXPECT_FALSE (intelHelperAvailable());
    EXPECT_FALSE (pluginIsIntelOnly (plugin));
    EXPECT_FALSE (pluginNeedsRosetta (plugin));
    EXPECT_TRUE (rosettaPrefixFor (plugin).empty());
    EXPECT_TRUE (pluginRunsOnThisMac (plugin));
}
} // namespace
} // namespace tonvik
