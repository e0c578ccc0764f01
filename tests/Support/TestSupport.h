#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tonvik::test
{
/** The fresh temporary home folder of this test process (HOME points at it). */
std::filesystem::path homeFolder();

/** A new empty folder inside the test home; each call gives another one. */
std::filesystem::path freshFolder (const std::string& hint = "dir");

/** Folder of the shared real-world fixtures, or an empty path when they are absent. */
std::filesystem::path sharedFixtures (const std::string& subfolder = {});

/** Why the shared fixtures must be on this machine ("CI=true", or that their folder is
    present), or empty where they may be absent (a clone without them beside it). */
std::string fixturesRequiredBecause();

std::vector<unsigned char> readBytes (const std::filesystem::path& file);
void writeBytes (const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
void writeText (const std::filesystem::path& file, const std::string& text);

/** Called by the test mains before any test runs. */
void prepareTestHome();
void removeTestHome();
} // namespace tonvik::test

/** Ends the current test because a shared fixture is missing: where the fixtures must be
    present that is a failure, elsewhere a skip with the message (scripts/test lists skips).
    The message may be a chain of streamed parts. */
#define TONVIK_FIXTURE_MISSING(message)                                                   \
    do                                                                                    \
    {                                                                                     \
        if (const auto tonvikRequired = ::tonvik::test::fixturesRequiredBecause();        \
            ! tonvikRequired.empty())                                                     \
            FAIL() << message << " (the fixtures are required here: " << tonvikRequired << ")"; \
        else                                                                              \
            GTEST_SKIP() << message;                                                      \
    } while (false)

/** Names the folder of a shared fixture, or ends the test as TONVIK_FIXTURE_MISSING does. */
#define TONVIK_REQUIRE_FIXTURES(dirVar, subfolder)                                      \
    const auto dirVar = ::tonvik::test::sharedFixtures (subfolder);                     \
    if (dirVar.empty())                                                                 \
        TONVIK_FIXTURE_MISSING ("shared fixtures '" << (subfolder) << "' are not on this machine")
