#pragma once

// The keys on which the test instruments misbehave, shared by the VST3 and the CLAP one.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace tonvik::testplugins
{
inline constexpr int crashKey = 0;
inline constexpr int hangKey = 1;
inline constexpr int throwKey = 2;
/** Dies by SIGSEGV past the render child's own crash guard, as a plugin that installs its own
    handlers can. */
inline constexpr int signalKey = 4;

/** The output levels of a state that pick a misbehaving editor; every other level gets the
    plain editor, a still gradient. */
enum EditorLook : int
{
    gradientEditor = 0,
    flatEditor = 1,
    animatedEditor = 2,
    resizingEditor = 3,
    crashingEditor = 4
};

inline EditorLook editorLookFor (int level)
{
    return level >= flatEditor && level <= crashingEditor ? (EditorLook) level : gradientEditor;
}

/** When set, the editors log to this file, one line each: every editor the VST3 synth makes
    the size it opens at ("320x240"); the CLAP synth "create", "hide" and "destroy" of its gui
    and "gone" when the plugin itself is destroyed. */
inline constexpr const char* editorLogVariable = "TONVIK_TEST_PLUGIN_EDITOR_LOG";

inline void noteInEditorLog (const char* line)
{
    if (const char* file = std::getenv (editorLogVariable))
        if (auto* out = std::fopen (file, "a"))
        {
            std::fprintf (out, "%s\n", line);
            std::fclose (out);
        }
}

/** The size the editors open at, and the one a resizing editor takes after 200 ms. */
inline constexpr int editorWidth = 320;
inline constexpr int editorHeight = 240;
inline constexpr int grownEditorWidth = 400;
inline constexpr int grownEditorHeight = 300;

/** The plain editor's colour at (x, y) as red, green and blue in the low three bytes; `phase`
    shifts it, for the animated one. */
inline unsigned int gradientColour (int x, int y, int width, int height, int phase)
{
    const auto red = (unsigned int) (x * 255 / (width > 1 ? width - 1 : 1));
    const auto green = (unsigned int) (y * 255 / (height > 1 ? height - 1 : 1));
    const auto blue = (unsigned int) ((128 + phase * 40) & 0xFF);
    return (red << 16) | (green << 8) | blue;
}

/** Where the hanging plugin writes the process id of the process it starts, when set. */
inline constexpr const char* helperPidFileVariable = "TONVIK_TEST_PLUGIN_HELPER_PID_FILE";

/** When set, loading the plugin's code prints this many bytes on standard output and error. */
inline constexpr const char* printOnLoadVariable = "TONVIK_TEST_PLUGIN_PRINT_BYTES";

/** When set, loading the plugin's code writes the process id to this file and never returns. */
inline constexpr const char* hangOnLoadVariable = "TONVIK_TEST_PLUGIN_HANG_PID_FILE";

inline void writePid (const char* file, int pid)
{
    if (auto* out = std::fopen (file, "w"))
    {
        std::fprintf (out, "%d\n", pid);
        std::fclose (out);
    }
}

/** What loading the plugin's code does, as the variables above ask. */
inline void misbehaveOnLoad()
{
    if (const char* bytes = std::getenv (printOnLoadVariable))
    {
        const long count = std::atol (bytes);
        for (long i = 0; i < count; ++i)
        {
            const char c = (i % 64) == 63 ? '\n' : 'x';
            std::fputc (c, stdout);
            std::fputc (c, stderr);
        }
        std::fflush (stdout);
    }
    if (const char* file = std::getenv (hangOnLoadVariable))
    {
        writePid (file, (int) getpid());
        for (;;)
            pause();
    }
}

inline void misbehaveFor (int key)
{
    if (key == crashKey)
        std::raise (SIGSEGV);

    if (key == hangKey)
    {
        // A helper process of the plugin's own, as some plugins start: it must die with the child.
        if (const char* file = std::getenv (helperPidFileVariable))
        {
            const pid_t helper = fork();
            if (helper == 0)
                for (;;)
                    pause();
            writePid (file, (int) helper);
        }
        for (;;)
            pause();
    }

    if (key == throwKey)
        throw std::runtime_error ("test plugin throws");

    if (key == signalKey)
    {
        std::signal (SIGSEGV, SIG_DFL);
        std::raise (SIGSEGV);
    }
}
} // namespace tonvik::testplugins
