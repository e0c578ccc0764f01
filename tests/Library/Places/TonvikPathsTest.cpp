/*
 * Checks how TonvikPaths picks the data folder from XDG_DATA_HOME and the home folder, and that a
 * folder passed in is kept as it is. The variable belongs to the whole process, so a guard puts it
 * back afterwards.
 */
#include "Support/TestSupport.h"

#include "Library/Places/TonvikPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Restores XDG_DATA_HOME whatever a case did to it.
struct DataHomeGuard
{
    // An unset variable is saved as empty text and comes back set but empty; the cases below
    // expect the same folder for both.
    DataHomeGuard() : saved (std::getenv ("XDG_DATA_HOME") != nullptr ? std::getenv ("XDG_DATA_HOME") : "") {}
    ~DataHomeGuard() { setenv ("XDG_DATA_HOME", saved.c_str(), 1); }
    std::string saved;
};
} // namespace

TEST (TonvikPaths, DataFolderFollowsTheDesktopBaseDirectoryRules)
{
    DataHomeGuard guard;
    const auto home = juce::File (tonvik::test::homeFolder().string());

    struct Case
    {
        const char* dataHome; // nullptr: unset
        juce::File expected;
    };
    // Just the absolute path is followed. The tilde counts as a relative path, because no shell
    // expands it here.
    const Case cases[] = {
        { "/srv/data", juce::File ("/srv/data/Tonvik") },
        { nullptr, home.getChildFile (".local/share/Tonvik") },
        { "", home.getChildFile (".local/share/Tonvik") },
        { "relative/data", home.getChildFile (".local/share/Tonvik") },
        { "~/data", home.getChildFile (".local/share/Tonvik") },
    };
    for (const auto& c : cases)
    {
        if (c.dataHome == nullptr)
            unsetenv ("XDG_DATA_HOME");
        else
            setenv ("XDG_DATA_HOME", c.dataHome, 1);

        EXPECT_EQ (TonvikPaths().dataFolder, c.expected) << (c.dataHome != nullptr ? c.dataHome : "(unset)");
    }
    EXPECT_FALSE (home.getChildFile (".local/share/Tonvik").exists()) << "naming the folder creates nothing";
}

TEST (TonvikPaths, AGivenFolderIsTakenUnchanged)
{
    const juce::File folder ("/tmp/elsewhere/Tonvik Test");
    EXPECT_EQ (TonvikPaths (folder).dataFolder, folder);
}
