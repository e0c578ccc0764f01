/*
 * Lays out made-up preference and application folders and checks which user library and core
 * library are found for the creator text of a set. The major version in that text selects the
 * folders; among matching preferences the highest version wins, while two matching installed
 * editions give no core library. Whatever cannot be settled comes back as an empty path, not as an
 * error.
 */
#include "Scan/Ableton/AbletonLibrarySearch.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using tonvik::test::writeText;

// The library is the path with the name appended, so "/lib/ten" and "User Library" give
// "/lib/ten/User Library". With an empty name the path stands alone.
std::string libraryConfig (const std::string& projectPath, const std::string& projectName = "User Library")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><Ableton><ContentLibrary><UserLibrary><LibraryProject>)"
           "<ProjectPath Value=\"" + projectPath + "\"/><ProjectName Value=\"" + projectName + "\"/>"
           "</LibraryProject></UserLibrary></ContentLibrary></Ableton>";
}

tonvik::AbletonLibraries search (const std::string& creator, const fs::path& preferences, const fs::path& applications)
{
    return ProjectScan::findAbletonLibraries (creator, juce::File (preferences.string()), juce::File (applications.string()));
}

TEST (AbletonLibrarySearch, TheNewestPreferencesOfTheMajorVersionNameTheUserLibrary)
{
    const auto preferences = tonvik::test::freshFolder ("prefs");
    const auto none = tonvik::test::freshFolder ("apps");
    // The highest 11 wins, even above the 11.3.2 that saved the set, and wherever it stands in
    // this list. "Live 110.1" begins with the same digits but is another major version.
    for (const auto* version : { "Live 11.0", "Live 11.3.4", "Live 11.3", "Live 11.3.9", "Live 10.1.30", "Live 110.1" })
    {
        fs::create_directories (preferences / version);
        writeText (preferences / version / "Library.cfg", libraryConfig ("/lib/" + std::string (version)));
    }
    EXPECT_EQ (search ("Ableton Live 11.3.2", preferences, none).userLibrary, "/lib/Live 11.3.9/User Library");

    // Versions compare number by number: as text "11.3.10" would sort before "11.3.9". The
    // configuration is also found one level down, in a Preferences folder.
    fs::create_directories (preferences / "Live 11.3.10" / "Preferences");
    writeText (preferences / "Live 11.3.10" / "Preferences" / "Library.cfg", libraryConfig ("/lib/ten", ""));
    EXPECT_EQ (search ("Ableton Live 11.3.2", preferences, none).userLibrary, "/lib/ten");
    EXPECT_EQ (search ("Ableton Live 10.1.7", preferences, none).userLibrary, "/lib/Live 10.1.30/User Library");
    EXPECT_EQ (search ("Ableton Live 9.7", preferences, none).userLibrary, "");
}

TEST (AbletonLibrarySearch, UnusableConfigurationsGiveNoUserLibrary)
{
    const auto none = tonvik::test::freshFolder ("apps");
    for (const auto& config : { libraryConfig ("relative/path"), libraryConfig (""), std::string ("<Ableton><ContentLibrary/></Ableton>"),
                                std::string ("not xml") })
    {
        // Each configuration needs a folder without the previous one's file. The same goes for the
        // case after the loop, where a directory takes the file's name.
        const auto preferences = tonvik::test::freshFolder ("prefs");
        fs::create_directories (preferences / "Live 12.0");
        writeText (preferences / "Live 12.0" / "Library.cfg", config);
        EXPECT_EQ (search ("Ableton Live 12.0.1", preferences, none).userLibrary, "") << config;
    }

    // A folder named like the file is no configuration.
    const auto preferences = tonvik::test::freshFolder ("prefs");
    fs::create_directories (preferences / "Live 12.0" / "Library.cfg");
    EXPECT_EQ (search ("Ableton Live 12.0.1", preferences, none).userLibrary, "");
}

TEST (AbletonLibrarySearch, TheCoreLibraryOfTheOneInstalledEdition)
{
    const auto preferences = tonvik::test::freshFolder ("prefs");
    const auto applications = tonvik::test::freshFolder ("apps");
    fs::create_directories (applications / "Ableton Live 11 Suite.app" / "Contents" / "App-Resources" / "Core Library");
    fs::create_directories (applications / "Ableton Live 10 Suite.app" / "Contents" / "App-Resources" / "Core Library");
    // This edition matches the major version but has no Core Library inside, so it does not count
    // as a second candidate.
    fs::create_directories (applications / "Live 11 Intro");
    EXPECT_EQ (search ("Ableton Live 11.3.2", preferences, applications).coreLibrary,
               (applications / "Ableton Live 11 Suite.app" / "Contents" / "App-Resources" / "Core Library").string());

    // Now two editions of version 11 carry a core library, in different layouts. Nothing in the
    // creator text tells them apart, so neither is taken.
    fs::create_directories (applications / "Live 11 Lite" / "Resources" / "Core Library");
    EXPECT_EQ (search ("Ableton Live 11.3.2", preferences, applications).coreLibrary, "");
}

TEST (AbletonLibrarySearch, CreatorsWithoutAMajorVersionLookNowhere)
{
    const auto preferences = tonvik::test::freshFolder ("prefs");
    // An empty major version would fit the name of this folder. It holds a valid configuration, so
    // a creator without a number must be turned away before folders are compared.
    fs::create_directories (preferences / "Live .1");
    writeText (preferences / "Live .1" / "Library.cfg", libraryConfig ("/lib"));
    for (const auto* creator : { "", "Ableton Live", "Ableton Live x11", "ableton live 11.0", "Live 11.0" })
        EXPECT_EQ (search (creator, preferences, preferences), tonvik::AbletonLibraries {}) << creator;

    // On this system Live's folders are not in the home folder: nothing is found.
    EXPECT_EQ (ProjectScan::findAbletonLibraries ("Ableton Live 11.3.2"), tonvik::AbletonLibraries {});
}
} // namespace
