/*
 * Feeds stored texts straight to the StoredViewState readers, without a library or a view, and
 * fixes what damaged texts turn into. Numbers fall back or are clamped, and lists drop the entries
 * they can't use.
 */
#include "App/StoredViewState.h"

#include <gtest/gtest.h>

TEST (StoredViewState, NumbersAreReadOnlyFromDigitsAndClamped)
{
    struct Case
    {
        const char* text;
        int low, high, fallback, expected;
    };
    // Clamping and falling back differ: with the range 160 to 1000 and fallback 250, "100" is a
    // number and becomes 160, while " 300" becomes 250 because of its leading space.
    const Case cases[] = {
        { "7", 0, 3, 0, 3 },      { "-2", 0, 3, 0, 0 },         { "2a", 0, 3, 0, 0 },      { "", 0, 3, 1, 1 },
        { "100", 160, 1000, 250, 160 }, { "5000", 160, 1000, 250, 1000 }, { "", 160, 1000, 250, 250 },
        { " 300", 160, 1000, 250, 250 }, { "300", 160, 1000, 250, 300 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (StoredViewState::number (c.text, c.low, c.high, c.fallback), c.expected) << "\"" << c.text << "\"";

    EXPECT_TRUE (StoredViewState::flag (""));
    EXPECT_TRUE (StoredViewState::flag ("1"));
    EXPECT_TRUE (StoredViewState::flag ("no"));
    EXPECT_FALSE (StoredViewState::flag ("0"));
}

TEST (StoredViewState, SectionStatePairsChangeTheDefaultOpenSections)
{
    using Set = std::set<juce::String>;
    const Set defaults { "recent", "favorites", "folders" };
    struct Case
    {
        const char* text;
        Set open;
    };
    // Pairs change the defaults instead of replacing them: switching off recent and folders leaves
    // favorites. A pair with a value such as "yes", or with a second equals sign, changes nothing.
    const Case cases[] = {
        { "", defaults },
        { "all=1,all=0", { "all", "recent", "favorites", "folders" } }, // the first pair of a key wins
        { "recent=yes", defaults },
        { "recent=0,folders=0", { "favorites" } },
        { "removed=1,=1,recent", defaults },
        { "favorites=0=1", defaults },
    };
    for (const auto& c : cases)
        EXPECT_EQ (StoredViewState::openSections (c.text), c.open) << c.text;
}

TEST (StoredViewState, ListsFoldersSearchesAndPositions)
{
    EXPECT_EQ (StoredViewState::pieces ("").size(), 0);
    EXPECT_EQ (StoredViewState::pieces ("a,,b"), juce::StringArray ({ "a", "", "b" }));

    // The number 3 is skipped and the folders around it are kept.
    EXPECT_EQ (StoredViewState::expandedFolders (R"(["/m/a", 3, "/m/b"])"), (std::vector<juce::String> { "/m/a", "/m/b" }));
    EXPECT_TRUE (StoredViewState::expandedFolders (R"({"a": 1})").empty());
    EXPECT_TRUE (StoredViewState::expandedFolders ("not json").empty());

    // Line breaks of each kind separate entries, and a line of blanks is dropped.
    EXPECT_EQ (StoredViewState::recentSearches ("bass\r\n  \nkick\rBass"), juce::StringArray ({ "bass", "kick", "Bass" }))
        << "no duplicate check while reading";

    EXPECT_EQ (StoredViewState::point ("10,20"), std::optional<juce::Point<int>> (juce::Point<int> (10, 20)));
    EXPECT_EQ (StoredViewState::point ("-5,0"), std::optional<juce::Point<int>> (juce::Point<int> (-5, 0)));
    // A point needs exactly two whole numbers, otherwise there is no value.
    for (const char* bad : { "10", "10,20,30", "10,x", ",20", "" })
        EXPECT_FALSE (StoredViewState::point (bad).has_value()) << bad;
}
