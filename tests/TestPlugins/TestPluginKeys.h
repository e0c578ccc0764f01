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

/** Where the hanging plugin writes the process id of the process it starts, when set. */
inline constexpr const char* helperPidFileVariable = "TONVIK_TEST_PLUGIN_HELPER_PID_FILE";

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
            if (auto* out = std::fopen (file, "w"))
            {
                std::fprintf (out, "%d\n", (int) helper);
                std::fclose (out);
            }
        }
        for (;;)
            pause();
    }

    if (key == throwKey)
        throw std::runtime_error ("test plugin throws");
}
} // namespace tonvik::testplugins
