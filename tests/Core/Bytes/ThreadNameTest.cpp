/*
 * Checks the shortening of thread names to 15 bytes as a pure function, then through the system's
 * own record of a running thread's name.
 */
#include "Core/Bytes/ThreadName.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <thread>

namespace
{
TEST (ThreadName, LongNamesAreCutBetweenCharacters)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        { "Tonvik Schreiber", "Tonvik Schreibe" },
        { "Tonvik Filterstudio", "Tonvik Filterst" },
        { "Audio track rend", "Audio track ren" },
        { "File opener", "File opener" },
        { "", "" },
        // "ü" takes bytes 15 and 16: it goes whole rather than leave half a character.
        { "Tonvik Schadenüberprüfung", "Tonvik Schaden" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::shortThreadName (c.name), c.expected) << c.name;
}

TEST (ThreadName, TheSystemKeepsTheNameOfALongNamedThread)
{
    char seen[32] = {};
    // The thread reads its name back itself, since the name goes with the thread. The join must
    // come before seen is compared.
    std::thread ([&seen] {
        tonvik::nameThisThread ("Tonvik Musik-DNA extras");
        ::pthread_getname_np (::pthread_self(), seen, sizeof (seen));
    }).join();
    EXPECT_STREQ (seen, "Tonvik Musik-DN");
}
} // namespace
