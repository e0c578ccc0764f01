#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tonvik::test
{
/** The fresh temporary home folder of this test process (HOME points at it). */
std::filesystem::path homeFolder();

/** Stands for "/" where the plugin folders all users share are looked for (/usr/lib/clap and
    the like); inside the test home, and not made until a test puts plugins there. */
std::filesystem::path machinePluginRoot();

/** Makes a folder the process's working directory while it lives, then gives the old one back. */
struct WorkingDirectory
{
    explicit WorkingDirectory (const std::filesystem::path& folder) { std::filesystem::current_path (folder); }
    ~WorkingDirectory() { std::filesystem::current_path (before); }
    WorkingDirectory (const WorkingDirectory&) = delete;
    WorkingDirectory& operator= (const WorkingDirectory&) = delete;

    const std::filesystem::path before = std::filesystem::current_path();
};

/** A new empty folder inside the test home; each call gives another one. */
std::filesystem::path freshFolder (const std::string& hint = "dir");

/** Folder of the shared real fixtures, or empty when absent: a failure where they belong. */
std::filesystem::path sharedFixtures (const std::string& subfolder = {});

std::vector<unsigned char> readBytes (const std::filesystem::path& file);
void writeBytes (const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
void writeText (const std::filesystem::path& file, const std::string& text);
/** Copies a file the build made, a test library or plugin, to `file`, making its folders. */
void copyBuilt (const std::filesystem::path& built, const std::filesystem::path& file);

/** Called by the test mains before any test runs. */
void prepareTestHome();
void removeTestHome();
} // namespace tonvik::test

/** Skips the current test with a message when a shared fixture folder is absent. */
#define TONVIK_REQUIRE_FIXTURES(dirVar, subfolder)                                      \
    const auto dirVar = ::tonvik::test::sharedFixtures (subfolder);                     \
    if (dirVar.empty())                                                                 \
        GTEST_SKIP() << "shared fixtures '" << (subfolder) << "' are not on this machine"
