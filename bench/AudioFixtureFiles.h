#pragma once

// The shared audio fixtures that the audio benchmarks walk.
// Fixtures: $TONVIK_FIXTURES (scripts/bench sets it), else shared/fixtures beside the checkout.

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace benchfixtures
{
inline std::filesystem::path fixturesFolder()
{
    if (const char* fromEnvironment = std::getenv ("TONVIK_FIXTURES"))
        return fromEnvironment;
    return std::filesystem::path (__FILE__).parent_path().parent_path().parent_path() / "shared" / "fixtures";
}

/** Every file of the audio fixture folders, folder by folder; folders that are absent give none. */
inline std::vector<std::filesystem::path> audioFixtureFiles()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : { "audio-wav", "audio-aiff", "audio-flac", "audio-mp3", "audio-ogg" })
    {
        const auto dir = fixturesFolder() / folder;
        if (! std::filesystem::is_directory (dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator (dir))
            if (entry.path().filename() != "SOURCES.md")
                files.push_back (entry.path());
    }
    return files;
}
} // namespace benchfixtures
