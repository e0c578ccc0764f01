/*
 * Checks how withVersionGroups folds the versions of a song into one lead row, and which rows
 * remain when a group is closed, open or opened by a kept uid. Each result is flattened to a short
 * text by shape, so one string comparison covers order, counts and flags.
 */
#include "ViewModel/VersionGroupRows.h"

#include <gtest/gtest.h>

namespace
{
ProjectRowView row (const char* uid, const char* path, std::int64_t modified)
{
    ProjectRowView view;
    view.uid = uid;
    view.path = path;
    view.sourceModified = modified;
    return view;
}

/** uid, then "+N" on a lead (N older versions, "o" when open), "~" on an older version. */
juce::String shape (const std::vector<ProjectRowView>& rows)
{
    juce::StringArray parts;
    for (const auto& r : rows)
    {
        auto text = r.uid;
        if (r.olderVersionCount > 0)
            text << "+" << r.olderVersionCount << (r.versionGroupOpen ? "o" : "");
        if (r.isOlderVersion)
            text << "~";
        // A row outside any group prints no "@", so "old solo" also proves that a lone version
        // carries no group id.
        if (r.versionGroupId != 0)
            text << "@" << juce::String (r.versionGroupId);
        parts.add (text);
    }
    return parts.joinIntoString (" ");
}
} // namespace

TEST (VersionGroupRows, NewestShownVersionLeads)
{
    const std::vector<ProjectRowView> rows { row ("old", "/m/Song.als", 100), row ("solo", "/m/Other.als", 50),
                                             row ("new", "/m/Song 2.als", 200), row ("mid", "/m/Song 1.als", 150) };
    // "solo" has no group and "alone" has no row; neither may disturb group 7.
    const std::unordered_map<juce::String, std::int64_t> groups { { "old", 7 }, { "new", 7 }, { "mid", 7 }, { "alone", 9 } };

    struct Case
    {
        const char* what;
        std::vector<ProjectRowView> rows;
        std::set<std::int64_t> open;
        // The uid of a row that must stay visible; it opens the group only if that row would be
        // folded away as an older version.
        const char* keep;
        const char* shape;
    };
    const Case cases[] = {
        { "three versions, closed", rows, {}, "", "solo new+2@7" },
        { "opened, newest first", rows, { 7 }, "", "solo new+2o@7 mid~@7 old~@7" },
        { "the newest hidden", { rows[0], rows[1], rows[3] }, {}, "", "solo mid+1@7" },
        { "one version shown is a plain row", { rows[0], rows[1] }, { 7 }, "", "old solo" },
        { "a kept older version opens its group", rows, {}, "old", "solo new+2o@7 mid~@7 old~@7" },
        { "a kept lead does not", rows, {}, "new", "solo new+2@7" },
        { "equal times: the larger path leads", { row ("a", "/m/song.als", 5), row ("b", "/m/Song.als", 5) }, {}, "", "a+1@7" },
    };
    const std::unordered_map<juce::String, std::int64_t> sameTime { { "a", 7 }, { "b", 7 } };
    for (const auto& c : cases)
    {
        // The case is picked by the start of its description, so rewording "equal times" would
        // select groups, which knows neither "a" nor "b". There "/m/song.als" leads because 's'
        // sorts after 'S'.
        const auto& byUid = juce::String (c.what).startsWith ("equal") ? sameTime : groups;
        EXPECT_EQ (shape (withVersionGroups (c.rows, byUid, c.open, c.keep)), c.shape) << c.what;
    }

    // Without groups the rows pass unchanged.
    EXPECT_EQ (shape (withVersionGroups (rows, {}, { 7 }, "old")), "old solo new mid");
}
