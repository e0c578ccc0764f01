/*
 * Checks the command line modes in which the program runs a single plugin job instead of its
 * window. Most tests call ChildModes::run directly with recording jobs, so that argument handling,
 * exit codes and printed text can be compared without a plugin. One death test puts crashing jobs
 * behind the real crash guard, and the last test starts the built program itself. The outcome
 * carries the exit code and whether the process must end at once; no outcome means that no mode
 * was selected.
 */
#include "AppTestSupport.h"
#include "Support/TestSupport.h"

#include "App/ChildModes.h"
#include "App/HelperCrashGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace
{
// What the jobs were handed, so that the argument handling can be checked.
struct Calls
{
    // Counted rather than flagged, so that a guard installed twice would show as well.
    int guards = 0;
    juce::String job {};
    juce::StringArray files {};
    juce::String text {};
    bool noSettings = false;
    // No case expects a negative length, so the start value cannot pass for one that a job was
    // given.
    double seconds = -1;
};

// The jobs keep a reference to the record, which must outlive them. Each render, state and
// description job returns the given result, so a test can see whether that code comes through as
// the exit code.
ChildJobs recordingJobs (Calls& calls, int result = 0)
{
    // An empty juce::File and a file with an odd path would be hard to tell apart in a failure
    // message, so the absent one gets a visible name.
    const auto path = [] (const juce::File& file) { return file == juce::File() ? juce::String ("<none>") : file.getFullPathName(); };

    ChildJobs jobs;
    // Only counts. The real guard would change how the test process itself handles crashes.
    jobs.installCrashGuard = [&calls] { ++calls.guards; };
    jobs.runAuRender = [&calls, path, result] (const juce::String& id, const juce::File& settings, const juce::File& notes,
                                               const juce::File& out, bool noSettings, double seconds, const juce::File& progress)
    {
        // Replaces the whole record, so nothing from an earlier job remains. The guard count is
        // passed back in, because it was raised before the job and would otherwise return to 0.
        calls = { calls.guards, "au", { path (settings), path (notes), path (out), path (progress) }, id, noSettings, seconds };
        return result;
    };
    // The two plugin formats share one signature, so a single maker serves both and only the
    // recorded name differs. That name is kept as a pointer, which is fine for the literals passed
    // below.
    const auto render = [&calls, path, result] (const char* name)
    {
        return [&calls, path, result, name] (const juce::File& plugin, const juce::File& settings, const juce::File& notes,
                                             const juce::File& out, bool noSettings, double seconds, const juce::File& progress)
        {
            calls = { calls.guards, name, { path (plugin), path (settings), path (notes), path (out), path (progress) }, {},
                      noSettings, seconds };
            return result;
        };
    };
    jobs.runVst3Render = render ("vst3");
    jobs.runClapRender = render ("clap");
    jobs.runVst3DefaultState = [&calls, path, result] (const juce::File& plugin, const juce::File& out)
    {
        // Fields not listed fall back to their defaults: no text, noSettings false and seconds -1.
        calls = { calls.guards, "vst3-state", { path (plugin), path (out) } };
        return result;
    };
    jobs.writeClapDescriptions = [&calls, path, result] (const juce::File& plugin, const juce::File& out)
    {
        calls = { calls.guards, "clap-describe", { path (plugin), path (out) } };
        return result;
    };
    jobs.writeClapDefaultState = [&calls, path, result] (const juce::File& plugin, const juce::String& id, const juce::File& out)
    {
        calls = { calls.guards, "clap-state", { path (plugin), path (out) }, id };
        return result;
    };
    // The three queries find nothing by default and leave no record; a test that needs answers
    // puts its own functions here.
    jobs.readVst3FactoryClassId = [] (const juce::File&) { return juce::String(); };
    jobs.readVst3PluginKind = jobs.readVst3FactoryClassId;
    jobs.readVst3FactoryVendor = jobs.readVst3FactoryClassId;
    return jobs;
}

struct Run
{
    // Empty when the arguments select no mode and the program would go on to its window.
    std::optional<ChildModes::Outcome> outcome;
    std::string printed;
};

Run runWith (const std::vector<std::string>& args, const ChildJobs& jobs)
{
    // Holds pointers into the strings of args, which therefore must stay unchanged until the run
    // is over. No null pointer is added at the end, so the count alone marks it.
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back (a.c_str());

    std::FILE* out = std::tmpfile();
    Run run;
    run.outcome = ChildModes::run ((int) argv.size(), argv.data(), jobs, out);
    // A stream that was written to must be flushed or repositioned before it is read; the rewind
    // then goes back to the first byte.
    std::fflush (out);
    std::rewind (out);
    char buffer[512];
    size_t got = 0;
    // Reads in blocks and appends by length: 700 bytes would come as 512 and then 188, and a zero
    // byte in the output would not cut it short.
    while ((got = std::fread (buffer, 1, sizeof (buffer), out)) > 0)
        run.printed.append (buffer, got);
    std::fclose (out);
    return run;
}
} // namespace

TEST (ChildModes, OnlyTheNineExactOptionsSelectAMode)
{
    Calls calls;
    const auto jobs = recordingJobs (calls);
    // Near misses: no option at all, a file to open, other letter case, a value joined with an
    // equals sign, a leading space and an empty argument. None may be taken for a mode.
    for (const auto& args : std::vector<std::vector<std::string>> {
             { "Tonvik" },
             { "Tonvik", "/home/user/song.als" },
             { "Tonvik", "--VST3-KIND", "x" },
             { "Tonvik", "--vst3-kind=x" },
             { "Tonvik", " --vst3-kind", "x" },
             { "Tonvik", "" } })
    {
        EXPECT_FALSE (runWith (args, jobs).outcome.has_value()) << (args.size() > 1 ? args[1] : "(no argument)");
    }
    EXPECT_EQ (calls.guards, 0) << "the windowed program gets no crash guard";
}

TEST (ChildModes, AWrongArgumentCountEndsWithOneAfterTheGuardAndWritesNothing)
{
    // A render takes four values, or six with both the seconds and the progress file. Three, five
    // and seven are therefore all wrong: "p s n o 60" gives a length but no progress file.
    const std::vector<std::vector<std::string>> wrong {
        { "T", "--vst3-render", "a", "b", "c" },           { "T", "--vst3-render", "p", "s", "n", "o", "60" },
        { "T", "--clap-render", "p", "s", "n", "o", "60", "pr", "x" }, { "T", "--au-render" },
        { "T", "--vst3-default-state", "p" },              { "T", "--clap-describe", "p", "o", "x" },
        { "T", "--clap-default-state", "a", "b" },         { "T", "--vst3-kind" },
        { "T", "--vst3-vendor", "a", "b" },                { "T", "--vst3-class-id" },
    };
    for (const auto& args : wrong)
    {
        // A new record for each row, so the guard count must be exactly 1 and an empty job name
        // shows that this row ran none.
        Calls calls;
        const auto run = runWith (args, recordingJobs (calls));
        ASSERT_TRUE (run.outcome.has_value()) << args[1];
        EXPECT_EQ (run.outcome->exitCode, 1) << args[1] << " with " << args.size() << " arguments";
        EXPECT_EQ (calls.guards, 1) << args[1];
        EXPECT_TRUE (calls.job.isEmpty()) << args[1] << " must not run its job";
        EXPECT_TRUE (run.printed.empty()) << args[1];
        // Only the identifier query returns from the entry; every other mode ends at once.
        EXPECT_EQ (run.outcome->endAtOnce, args[1] != "--vst3-class-id") << args[1];
    }
}

TEST (ChildModes, RenderArgumentsReachTheJobAsTheyStand)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* job;
        juce::StringArray files; // plugin (absent for Audio Units), settings, notes, output, progress
        bool noSettings;
        double seconds;
    };
    // A dash for the settings becomes no file with noSettings true, while a path leaves it false.
    // Without the optional pair the length is 60 seconds and the progress file is absent. A length
    // that is no number, such as "soon", reaches the job as 0.0, so refusing it is left to the
    // job.
    const Case cases[] = {
        { { "T", "--vst3-render", "/p/Synth.vst3", "/s/state.vstpreset", "/n/notes.txt", "/o/out.wav" }, "vst3",
          { "/p/Synth.vst3", "/s/state.vstpreset", "/n/notes.txt", "/o/out.wav", "<none>" }, false, 60.0 },
        { { "T", "--clap-render", "/p/Synth.clap", "-", "/n/notes.txt", "/o/out.wav", "12.5", "/o/progress" }, "clap",
          { "/p/Synth.clap", "<none>", "/n/notes.txt", "/o/out.wav", "/o/progress" }, true, 12.5 },
        { { "T", "--vst3-render", "/p/Synth.vst3", "-", "/n/notes.txt", "/o/out.wav", "soon", "/o/progress" }, "vst3",
          { "/p/Synth.vst3", "<none>", "/n/notes.txt", "/o/out.wav", "/o/progress" }, true, 0.0 },
        { { "T", "--au-render", "au:aumu:abcd:efgh", "/s/state.aupreset", "/n/notes.txt", "/o/out.wav" }, "au",
          { "/s/state.aupreset", "/n/notes.txt", "/o/out.wav", "<none>" }, false, 60.0 },
    };
    for (const auto& c : cases)
    {
        Calls calls;
        // 7 is neither success nor the 1 used for wrong arguments, so it can only have come from
        // the job.
        const auto run = runWith (c.args, recordingJobs (calls, 7));
        ASSERT_TRUE (run.outcome.has_value());
        EXPECT_EQ (run.outcome->exitCode, 7) << "the job's code is the exit code";
        EXPECT_TRUE (run.outcome->endAtOnce);
        EXPECT_EQ (calls.job, c.job);
        EXPECT_EQ (calls.files, c.files) << c.job;
        EXPECT_EQ (calls.noSettings, c.noSettings) << c.job;
        EXPECT_DOUBLE_EQ (calls.seconds, c.seconds) << c.job;
        if (calls.job == "au")
        {
            EXPECT_EQ (calls.text, "au:aumu:abcd:efgh") << "the identifier stays a text";
        }
    }
}

TEST (ChildModes, StateAndDescriptionModesPassTheirFiles)
{
    // One record serves all three runs, which works because each job overwrites it whole; the job
    // name proves that the latest run reached its own job.
    Calls calls;
    const auto jobs = recordingJobs (calls, 4);

    auto run = runWith ({ "T", "--vst3-default-state", "/p/A.vst3", "/o/a.vstpreset" }, jobs);
    EXPECT_EQ (run.outcome->exitCode, 4);
    EXPECT_EQ (calls.job, "vst3-state");
    EXPECT_EQ (calls.files, juce::StringArray ({ "/p/A.vst3", "/o/a.vstpreset" }));

    run = runWith ({ "T", "--clap-describe", "/p/B.clap", "/o/b.tsv" }, jobs);
    EXPECT_EQ (calls.job, "clap-describe");
    EXPECT_EQ (calls.files, juce::StringArray ({ "/p/B.clap", "/o/b.tsv" }));

    run = runWith ({ "T", "--clap-default-state", "/p/B.clap", "com.maker.synth", "/o/b.clappreset" }, jobs);
    EXPECT_EQ (calls.job, "clap-state");
    // The identifier in the middle travels as text and not as a file, so the list of files holds
    // just the plugin and the output.
    EXPECT_EQ (calls.text, "com.maker.synth");
    EXPECT_EQ (calls.files, juce::StringArray ({ "/p/B.clap", "/o/b.clappreset" }));
    EXPECT_TRUE (run.printed.empty());
}

TEST (ChildModes, QueryModesPrintTheirLinesOrEndWithOne)
{
    struct Case
    {
        const char* option;
        const char* classId;
        const char* kind;
        const char* vendor;
        int exitCode;
        bool endAtOnce;
        const char* printed;
    };
    // A class identifier counts only with exactly 32 hexadecimal digits and is printed in
    // capitals; 31 digits, or a "g" among 32, count as none. The vendor query prints whichever of
    // its two answers it has and gives 1 only when both are missing. Its labelled lines, like that
    // of the kind, begin with a line break, so they start on a line of their own even after
    // unfinished output.
    const Case cases[] = {
        { "--vst3-class-id", "0123456789abcdef0123456789ABCDEF", "", "", 0, true, "0123456789ABCDEF0123456789ABCDEF\n" },
        { "--vst3-class-id", "0123456789abcdef0123456789ABCDE", "", "", 1, false, "" },
        { "--vst3-class-id", "0123456789abcdefg123456789ABCDEF", "", "", 1, false, "" },
        { "--vst3-class-id", "", "", "", 1, false, "" },
        { "--vst3-kind", "", "instrument", "", 0, true, "\nKIND:instrument\n" },
        { "--vst3-kind", "", "", "", 1, true, "" },
        { "--vst3-vendor", "00112233445566778899aabbccddeeff", "", "Maker", 0, true,
          "\nVENDOR:Maker\n\nCLASSID:00112233445566778899AABBCCDDEEFF\n" },
        { "--vst3-vendor", "not an identifier", "", "Maker", 0, true, "\nVENDOR:Maker\n" },
        { "--vst3-vendor", "00112233445566778899aabbccddeeff", "", "", 0, true, "\nCLASSID:00112233445566778899AABBCCDDEEFF\n" },
        { "--vst3-vendor", "short", "", "", 1, true, "" },
    };
    for (const auto& c : cases)
    {
        Calls calls;
        // Not const, as the three queries are replaced for each row. They refer to the row, which
        // outlives the run.
        auto jobs = recordingJobs (calls);
        jobs.readVst3FactoryClassId = [&c] (const juce::File&) { return juce::String (c.classId); };
        jobs.readVst3PluginKind = [&c] (const juce::File&) { return juce::String (c.kind); };
        jobs.readVst3FactoryVendor = [&c] (const juce::File&) { return juce::String (c.vendor); };

        const auto run = runWith ({ "T", c.option, "/p/A.vst3" }, jobs);
        ASSERT_TRUE (run.outcome.has_value());
        EXPECT_EQ (run.outcome->exitCode, c.exitCode) << c.option << " " << c.classId << " " << c.kind << " " << c.vendor;
        // For the class identifier this depends on the result: true once one was printed, false
        // when none was found. The kind and vendor queries end at once either way.
        EXPECT_EQ (run.outcome->endAtOnce, c.endAtOnce) << c.option << " " << c.classId;
        EXPECT_EQ (run.printed, c.printed) << c.option << " " << c.classId;
    }
}

// The guard must turn a crash inside a job into its fixed code; the job runs in a child
// process, as the program's own children do.
TEST (ChildModesDeathTest, TheCrashGuardGivesFixedCodesForCrashesInsideAJob)
{
    // Starts from the real jobs for the sake of the real crash guard; only the three jobs run
    // below are replaced.
    auto jobs = ChildJobs::builtIn();
    // Nothing catches it: a plugin's exception that leaves through a boundary that cannot throw.
    jobs.runVst3DefaultState = [] (const juce::File&, const juce::File&) -> int
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate" // the throw through noexcept is the crash under test
        // An exception that leaves a noexcept function goes to std::terminate. By default that
        // ends in abort, just like the third job, so the guard has to step in at terminate for the
        // two to give different codes.
        [] () noexcept { throw std::runtime_error ("plugin"); }();
#pragma GCC diagnostic pop
        return 0;
    };
    jobs.writeClapDescriptions = [] (const juce::File&, const juce::File&) -> int
    {
        // The return after it is reached only if a signal handler comes back, which would let a
        // crashed job report success.
        std::raise (SIGSEGV);
        return 0;
    };
    jobs.runClapRender = [] (const juce::File&, const juce::File&, const juce::File&, const juce::File&, bool, double,
                             const juce::File&) -> int
    {
        std::abort();
    };

    const auto runMode = [&jobs] (std::vector<const char*> argv)
    {
        ChildModes::run ((int) argv.size(), argv.data(), jobs, stdout);
        // Reached only if the crash did not end the process. Then the child leaves with 0 rather
        // than running on into the rest of the tests.
        std::_Exit (0);
    };
    // Each call runs in its own child process, so the guard and the crash do not touch the test
    // process or the next case.
    EXPECT_EXIT (runMode ({ "T", "--vst3-default-state", "/p/A.vst3", "/o/a" }),
                 testing::ExitedWithCode (HelperCrashGuard::exceptionExitCode), "");
    EXPECT_EXIT (runMode ({ "T", "--clap-describe", "/p/B.clap", "/o/b" }),
                 testing::ExitedWithCode (HelperCrashGuard::signalExitCode), "");
    EXPECT_EXIT (runMode ({ "T", "--clap-render", "/p/B.clap", "-", "/n", "/o" }),
                 testing::ExitedWithCode (HelperCrashGuard::signalExitCode), "");
}

// The program itself: argument errors and plugins that are not there.
TEST (ChildModesProgram, ArgumentErrorsAndUnknownPluginsGiveTheirCodesWithNothingPrinted)
{
    const auto program = tonvik::test::tonvikExecutable().getFullPathName().toStdString();
    const auto folder = juce::File (tonvik::test::freshFolder ("child").string());
    const auto notes = folder.getChildFile ("notes.txt");
    // The notes file does exist, so in the rows that use it a missing input is not what causes the
    // exit code.
    notes.replaceWithText ("0 1 60 100\n");
    const auto out = folder.getChildFile ("out.wav").getFullPathName().toStdString();

    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
    };
    // The first rows fail on the number of arguments, the middle ones on a plugin path that does
    // not exist. The last two share one Audio Unit identifier and differ in the optional pair:
    // without it the code is 2, with "abc" as the length it is 1.
    const Case cases[] = {
        { { "--vst3-render", "a", "b", "c" }, 1 },
        { { "--vst3-kind" }, 1 },
        { { "--clap-default-state", "a", "b" }, 1 },
        { { "--vst3-class-id", "a", "b" }, 1 },
        { { "--vst3-kind", "/nowhere/Missing.vst3" }, 1 },
        { { "--vst3-vendor", "/nowhere/Missing.vst3" }, 1 },
        { { "--vst3-class-id", "/nowhere/Missing.vst3" }, 1 },
        { { "--vst3-render", "/nowhere/Missing.vst3", "-", notes.getFullPathName().toStdString(), out }, 1 },
        { { "--clap-describe", "/nowhere/Missing.clap", out }, 1 },
        // No Audio Units on this system: a well-formed identifier is one the host does not take.
        { { "--au-render", "au:aumu:abcd:efgh", "-", notes.getFullPathName().toStdString(), out }, 2 },
        { { "--au-render", "au:aumu:abcd:efgh", "-", notes.getFullPathName().toStdString(), out, "abc", out + ".p" }, 1 },
    };
    for (const auto& c : cases)
    {
        // The program's own path has to come first, as the spawned process gets this list as its
        // full argument vector.
        std::vector<std::string> argv { program };
        argv.insert (argv.end(), c.args.begin(), c.args.end());
        tonvik::test::SpawnedProgram child (argv);
        ASSERT_TRUE (child.started());
        // The exit code stays -1 until the end of the child has been seen, so the wait comes
        // before the comparison. The limit keeps a hanging child from stopping the whole test run.
        ASSERT_TRUE (child.waitForExit (20000)) << c.args[0] << " did not end";
        EXPECT_EQ (child.exitCode(), c.exitCode) << c.args[0] << " with " << c.args.size() + 1 << " arguments";
        EXPECT_EQ (child.standardOutput(), "") << c.args[0];
    }
    // The rows that name an output share this one path, so a single check after the loop covers
    // them all.
    EXPECT_FALSE (juce::File (out).exists());
    EXPECT_FALSE (juce::File (tonvik::test::homeFolder().string()).getChildFile (".local/share/Tonvik").exists())
        << "a child mode opens no data folder";
}
