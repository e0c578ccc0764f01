// The time from a close request to the end of the program, as the user sees it, with a library
// of more than 4,000 projects whose table shows its picture columns: the window must be gone at
// once and the process within a second, idle (while the table's previews load large projects)
// and during a scan.
//
// The library: 4,000 small generated projects (make_scan_tree.py) and eight large ones whose
// names put them at the top of the table, each of 100,000 clips without a length, whose preview
// pictures read every clip's notes and take the preview job seconds each, so that
// one of them is being made when the close request comes. It is read once with tonvik-scan.
// Each run starts the built Tonvik (TONVIK_EXECUTABLE, or ../Source/Tonvik beside this
// program's folder) on an Xvfb display of its own, waits until the window has settled (the
// Filter studio's start-up load is in, and half a second more), and sends the window the close request a window
// manager sends (WM_DELETE_WINDOW). During a scan: before the start, a thousand new projects
// join the folder and the stored folders are marked as read by another version, so that the
// start reads them; the close request comes once the first of them are stored.
#include "BenchGoals.h"
#include "ProgramOnDisplay.h"
#include "WorkFolder.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace
{
constexpr int smallProjects = 4000;
constexpr int largeProjects = 8;
constexpr int largeClips = 100000;
constexpr int newProjectsPerScan = 1000;
constexpr int runs = 3;
constexpr double waitLimitMs = 120000;
constexpr int settleMs = 500;

const juce::File& workFolder()
{
    static const benchWork::WorkFolder work ("tonvik-close");
    return work.folder;
}

juce::File home() { return workFolder().getChildFile ("home"); }
juce::File dataFolder() { return home().getChildFile (".local/share/Tonvik"); }
juce::File database() { return dataFolder().getChildFile ("tonvik.db"); }
juce::File logFile() { return dataFolder().getChildFile ("logs/tonvik.log"); }
juce::File projects() { return workFolder().getChildFile ("projects"); }

using benchProgram::tonvikProgram;

/** Starts a program with the bench's home (and a display when given), its output thrown away. */
pid_t spawn (std::vector<std::string> arguments, const juce::String& display = {})
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        if (! text.starts_with ("HOME=") && ! text.starts_with ("XDG_DATA_HOME=") && ! text.starts_with ("DISPLAY=")
            && ! text.starts_with ("LANG=") && ! text.starts_with ("LC_ALL="))
            env.push_back (text);
    }
    env.push_back ("HOME=" + home().getFullPathName().toStdString());
    env.push_back ("XDG_DATA_HOME=" + home().getChildFile (".local/share").getFullPathName().toStdString());
    env.push_back ("LANG=C.UTF-8");
    if (display.isNotEmpty())
        env.push_back ("DISPLAY=" + display.toStdString());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);
    std::vector<char*> argv;
    for (auto& word : arguments)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto spawned = posix_spawn (&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    return spawned == 0 ? pid : -1;
}

bool runToEnd (std::vector<std::string> arguments)
{
    const auto pid = spawn (std::move (arguments));
    int status = 0;
    return pid > 0 && ::waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

bool execute (const std::string& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open (database().getFullPathName().toRawUTF8(), &db) == SQLITE_OK;
    ok = ok && sqlite3_exec (db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close (db);
    return ok;
}

long long storedProjects()
{
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2 (database().getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_busy_timeout (db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2 (db, "SELECT count(*) FROM projects", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step (statement) == SQLITE_ROW)
            count = sqlite3_column_int64 (statement, 0);
        sqlite3_finalize (statement);
    }
    sqlite3_close (db);
    return count;
}

/** A project of clips without a length on four tracks: its table preview reads each clip's
    notes on its own. */
bool writeLargeProject (const juce::File& file)
{
    juce::MemoryOutputStream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project version=\"1.0\">\n<Application name=\"Bench\" version=\"1\"/>\n"
           "<Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>\n<Structure>\n";
    constexpr int tracks = 4;
    for (int t = 0; t < tracks; ++t)
        xml << "<Track contentType=\"notes\" id=\"t" << t << "\" name=\"Track " << t << "\"><Channel id=\"c" << t
            << "\" role=\"regular\"/></Track>\n";
    xml << "</Structure>\n<Arrangement id=\"a\"><Lanes timeUnit=\"beats\">\n";
    for (int t = 0; t < tracks; ++t)
    {
        xml << "<Lanes track=\"t" << t << "\"><Clips>\n";
        for (int c = 0; c < largeClips / tracks; ++c)
            xml << "<Clip time=\"" << c * 4 << "\" name=\"C" << c << "\"><Notes><Note time=\"0\" duration=\"0.5\" channel=\"0\" key=\""
                << 36 + (c + t) % 48 << "\" vel=\"0.8\"/><Note time=\"1\" duration=\"0.5\" channel=\"0\" key=\"" << 40 + c % 40
                << "\" vel=\"0.7\"/></Notes></Clip>\n";
        xml << "</Clips></Lanes>\n";
    }
    xml << "</Lanes></Arrangement>\n</Project>\n";

    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (xml.getData(), xml.getDataSize(), false), 6, "project.xml", {});
    juce::FileOutputStream out (file);
    return out.openedOk() && builder.writeToStream (out, nullptr);
}

/** The library, read once; an error text when it could not be made. */
juce::String prepared()
{
    static const juce::String error = []() -> juce::String
    {
        if (! projects().createDirectory() || ! dataFolder().createDirectory())
            return "the work folder could not be made";
        if (! runToEnd ({ "/usr/bin/env", "python3", TONVIK_SCAN_TREE_SCRIPT, projects().getChildFile ("tree").getFullPathName().toStdString(),
                          std::to_string (smallProjects) }))
            return "the projects could not be made";
        for (int i = 1; i <= largeProjects; ++i)
            if (! writeLargeProject (projects().getChildFile ("000 Large " + juce::String (i) + ".dawproject")))
                return "a large project could not be written";
        if (! runToEnd ({ TONVIK_SCAN_TOOL, projects().getFullPathName().toStdString() }))
            return "tonvik-scan failed";
        if (storedProjects() < smallProjects + largeProjects)
            return "the library holds " + juce::String (storedProjects()) + " projects";
        // The tour and the usage question would stand over the table.
        if (! execute ("INSERT OR REPLACE INTO app_config (key, value) VALUES ('tour_seen', '1'), ('usage_consent', 'denied')"))
            return "the settings could not be written";
        return {};
    }();
    return error;
}

//==============================================================================
/** An Xvfb display of its own with the atoms a window manager would make, so that the program
    takes the close request; the connection stays open for sending it. */
struct Screen
{
    Screen()
    {
        if (display.name.isEmpty())
            return;
        connection = XOpenDisplay (display.name.toRawUTF8());
        if (connection == nullptr)
            return;
        for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            XInternAtom (connection, atom, False);
        XSync (connection, False);
    }

    ~Screen()
    {
        if (connection != nullptr)
            XCloseDisplay (connection);
    }

    bool ok() const { return connection != nullptr; }

    /** The program's main window once it is mapped: the top-level window of class "Tonvik"
        named "Tonvik". */
    std::optional<Window> mainWindow() const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::optional<Window> found;
        if (XQueryTree (connection, DefaultRootWindow (connection), &root, &parent, &children, &count) == 0)
            return found;
        for (unsigned int i = 0; i < count && ! found; ++i)
        {
            XClassHint hint {};
            if (XGetClassHint (connection, children[i], &hint) != 0)
            {
                const bool named = juce::String (hint.res_class) == "Tonvik";
                XFree (hint.res_name);
                XFree (hint.res_class);
                XTextProperty title {};
                if (named && XGetWMName (connection, children[i], &title) != 0)
                {
                    if (juce::String::fromUTF8 ((const char*) title.value, (int) title.nitems) == "Tonvik" && mapped (children[i]))
                        found = children[i];
                    XFree (title.value);
                }
            }
        }
        XFree (children);
        return found;
    }

    bool mapped (Window window) const
    {
        // A window that is gone has no attributes; the handler keeps Xlib from ending us then.
        const auto previous = XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes {};
        const bool known = XGetWindowAttributes (connection, window, &attributes) != 0;
        XSync (connection, False);
        XSetErrorHandler (previous);
        return known && attributes.map_state == IsViewable;
    }

    /** What the window manager sends when the user clicks the window's close button. */
    void requestClose (Window window) const
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (connection, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (connection, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (connection, window, False, NoEventMask, &event);
        XFlush (connection);
    }

    const benchProgram::XvfbDisplay display { "1920x1080x24" };
    ::Display* connection = nullptr;
};

int logCount (const juce::String& text)
{
    const auto log = logFile().loadFileAsString();
    int count = 0;
    for (int at = log.indexOf (text); at >= 0; at = log.indexOf (at + 1, text))
        ++count;
    return count;
}

bool waitUntil (const std::function<bool()>& done)
{
    const auto start = tonvik::bench::nowMs();
    while (! done())
    {
        if (tonvik::bench::nowMs() - start > waitLimitMs)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

struct Close
{
    double hiddenSeconds = 0;
    double endedSeconds = 0;
};

/** What a run waits for before the close request, after the window is mapped. */
struct Readiness
{
    /** The Filter studio's start-up load is in, which holds the message thread a moment. */
    bool studioLoaded = true;
    std::function<bool()> ready = [] { return true; };
};

/** Starts the program, waits as `readiness` says, asks the window to close and times the
    window's going and the process's end; an error text or the times. */
std::variant<juce::String, Close> startAndClose (const Screen& screen, const Readiness& readiness)
{
    const auto windowsBefore = logCount ("Start | window | ms ");
    const auto studiosBefore = logCount ("Filter studio | loaded");
    const auto pid = spawn ({ tonvikProgram().getFullPathName().toStdString() }, screen.display.name);
    if (pid < 0)
        return juce::String ("the program did not start");
    const auto ended = [pid]
    {
        int status = 0;
        return ::waitpid (pid, &status, WNOHANG) == pid;
    };
    std::optional<Window> window;
    const bool settled = waitUntil ([&] { return logCount ("Start | window | ms ") > windowsBefore && (window = screen.mainWindow()); })
                         && (! readiness.studioLoaded || waitUntil ([&] { return logCount ("Filter studio | loaded") > studiosBefore; }))
                         && waitUntil (readiness.ready);
    // The table's first pictures and the studio's figures are drawn; the large previews go on.
    juce::Thread::sleep (settleMs);
    if (! settled)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        return juce::String ("the window did not settle");
    }

    Close close;
    const auto asked = tonvik::bench::nowMs();
    screen.requestClose (*window);
    bool gone = false;
    while (! ended())
    {
        if (! gone && ! screen.mapped (*window))
        {
            gone = true;
            close.hiddenSeconds = (tonvik::bench::nowMs() - asked) / 1000.0;
        }
        if (tonvik::bench::nowMs() - asked > waitLimitMs)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
            return juce::String ("the program did not end within two minutes of the close request");
        }
        juce::Thread::sleep (1);
    }
    close.endedSeconds = (tonvik::bench::nowMs() - asked) / 1000.0;
    if (! gone)
        close.hiddenSeconds = close.endedSeconds;
    return close;
}

void reportCloses (const std::string& when, const std::vector<Close>& closes)
{
    double hidden = 0, ended = 0;
    for (const auto& close : closes)
    {
        hidden = std::max (hidden, close.hiddenSeconds);
        ended = std::max (ended, close.endedSeconds);
    }
    const auto of = ", slowest of " + std::to_string (closes.size());
    tonvik::bench::reportUnder ("close request to the window gone, " + when + of, hidden, 0.1, "s");
    tonvik::bench::reportUnder ("close request to the process ended, " + when + of, ended, 1.0, "s");
}

template <typename Prepare>
void measure (benchmark::State& state, const std::string& when, Prepare&& prepareRun)
{
    if (! tonvikProgram().existsAsFile())
    {
        state.SkipWithError ("the Tonvik program is not built");
        return;
    }
    if (const auto error = prepared(); error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    Screen screen;
    if (! screen.ok())
    {
        state.SkipWithError ("Xvfb did not start");
        return;
    }

    std::vector<Close> closes;
    int run = 0;
    for (auto _ : state)
    {
        const auto ready = prepareRun (run++);
        if (! ready)
        {
            state.SkipWithError ("the run could not be prepared");
            return;
        }
        const auto outcome = startAndClose (screen, *ready);
        if (const auto* error = std::get_if<juce::String> (&outcome))
        {
            state.SkipWithError (error->toRawUTF8());
            return;
        }
        const auto close = std::get<Close> (outcome);
        state.SetIterationTime (close.endedSeconds);
        closes.push_back (close);
    }
    reportCloses (when, closes);
}

void BM_CloseIdle (benchmark::State& state)
{
    measure (state, "idle, previews loading", [] (int) -> std::optional<Readiness> { return Readiness {}; });
}

void BM_CloseDuringAScan (benchmark::State& state)
{
    measure (state, "during a scan", [] (int run) -> std::optional<Readiness>
    {
        // New projects for this run, and a start that reads the stored folder again.
        const auto added = projects().getChildFile ("new " + juce::String (run));
        if (! runToEnd ({ "/usr/bin/env", "python3", TONVIK_SCAN_TREE_SCRIPT, added.getFullPathName().toStdString(),
                          std::to_string (newProjectsPerScan) }))
            return std::nullopt;
        if (! execute ("INSERT OR REPLACE INTO import_folders (path, added_at, last_read_at) VALUES ('"
                       + projects().getFullPathName().toStdString() + "', 0, 0); "
                       "INSERT OR REPLACE INTO app_config (key, value) VALUES ('folders_read_for', 'an earlier version')"))
            return std::nullopt;
        const auto before = storedProjects();
        // The studio waits for the scan's end; the first new projects stored say it reads.
        return Readiness { false, [before] { return storedProjects() > before; } };
    });
}
} // namespace

BENCHMARK (BM_CloseIdle)->UseManualTime()->Iterations (runs)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CloseDuringAScan)->UseManualTime()->Iterations (runs)->Unit (benchmark::kMillisecond);
