/*
 * Checks the short hints that tell projects of equal name apart in the list: the nearest folders
 * that differ, the file name where the folders are the same, and both where neither is enough. The
 * table cases are built as rows, run through the list model and compared by position. The last
 * test calls the hint function directly with thousands of equal names and bounds how its work
 * grows.
 */
#include "Library/Queries/ProjectListQuery.h"
#include "ViewModel/FolderHints.h"
#include "ViewModel/ProjectListModel.h"
#include "Support/WorkGrowth.h"

#include <gtest/gtest.h>

namespace
{
// Sets no title, so the name that is compared has to come from the path.
TonvikQueries::ProjectRow at (std::int64_t id, const juce::String& path, bool available = true)
{
    TonvikQueries::ProjectRow row;
    row.id = id;
    row.uid = juce::String (id);
    row.path = path;
    row.available = available;
    return row;
}

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// A title gives two files of different names in one folder the same shown name.
TonvikQueries::ProjectRow titled (std::int64_t id, const juce::String& path, const juce::String& title)
{
    auto row = at (id, path);
    row.title = title;
    return row;
}

// Goes through the model and not straight to FolderHints, so the grouping by name and availability
// is covered too. The hints are read in the model's row order, which the expected lists have to
// match.
std::vector<juce::String> hintsOf (const std::vector<TonvikQueries::ProjectRow>& rows)
{
    ProjectListModel model;
    model.setRows (rows);
    std::vector<juce::String> hints;
    for (int i = 0; i < model.size(); ++i)
        hints.push_back (model.row (i).folderHint);
    return hints;
}
} // namespace

TEST (FolderHints, EqualNamesAreToldApartByTheirNearestDifferingFolders)
{
    using Hints = std::vector<juce::String>;
    // With Mix shared by the first two of three projects, those go one folder further, to A/Mix
    // and B/Mix, while the third already differs at x. Where one chain is the end of another, as
    // /b is of /a/b, the shorter is shown whole and the longer takes one folder more.
    const struct { const char* what; std::vector<TonvikQueries::ProjectRow> rows; Hints hints; } cases[] = {
        { "the folder named like the project is skipped",
          { at (1, "/home/u/Songs/A/My Song/My Song.dawproject"), at (2, "/home/u/Archive/B/My Song/My Song.dawproject") },
          { "A", "B" } },
        { "nearest differ only further out",
          { at (1, "/x/A/Mix/Song.dawproject"), at (2, "/x/B/Mix/Song.dawproject"), at (3, "/x/Song.dawproject") },
          { "A/Mix", "B/Mix", "x" } },
        { "identical chains and file names give the file name and the whole chain",
          { at (1, "/a/b/Song.dawproject"), at (2, "/a/b/Song.dawproject") },
          { utf8 ("Song.dawproject \u00b7 a/b"), utf8 ("Song.dawproject \u00b7 a/b") } },
        { "a file in the root has no chain",
          { at (1, "/Song.dawproject"), at (2, "/other/Song.dawproject") },
          { "", "other" } },
        { "a missing project is not grouped with the present one",
          { at (1, "/a/Song.dawproject", false), at (2, "/b/Song.dawproject") },
          { "", "" } },
        { "unique names get no hint",
          { at (1, "/a/One.dawproject"), at (2, "/b/Two.dawproject") },
          { "", "" } },
        { "a shorter chain shared at full length",
          { at (1, "/b/Song.dawproject"), at (2, "/a/b/Song.dawproject") },
          { "b", "a/b" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hintsOf (c.rows), c.hints) << c.what;

    // The chain runs from the nearest folder outwards and leaves out a folder named like the
    // project, here the Song between a and b.
    EXPECT_EQ (FolderHints::folderChain ("/a/Song/b/Song.logicx/", "Song"), juce::StringArray ({ "b", "a" }))
        << "a bundle's trailing slash";
}

TEST (FolderHints, EqualTitlesInOneFolderAreToldApartByTheirFileNamesFirst)
{
    using Hints = std::vector<juce::String>;
    // /a/Song/Song.als and /a/Song.als have the same file name and, with the folder Song skipped,
    // the same chain. The skipped folder then counts again, which gives Song against a.
    const struct { const char* what; std::vector<TonvikQueries::ProjectRow> rows; Hints hints; } cases[] = {
        { "side by side in one folder",
          { titled (1, "/home/u/Music/Projects/Song.als", "Song"), titled (2, "/home/u/Music/Projects/Song v2.als", "Song") },
          { "Song.als", "Song v2.als" } },
        { "only the pair that shares a folder needs the file name",
          { titled (1, "/x/P/Song.als", "Song"), titled (2, "/x/P/Song v2.als", "Song"), titled (3, "/y/P/Song.als", "Song") },
          { "Song.als", "Song v2.als", "y/P" } },
        { "side by side in the root",
          { titled (1, "/Song.als", "Song"), titled (2, "/Song 2.als", "Song") },
          { "Song.als", "Song 2.als" } },
        { "one file name: the folder named like the project tells them apart",
          { titled (1, "/a/Song/Song.als", "Song"), titled (2, "/a/Song.als", "Song") },
          { utf8 ("Song.als \u00b7 Song"), utf8 ("Song.als \u00b7 a") } },
        { "a bundle's trailing slash",
          { titled (1, "/m/Song.logicx/", "Song"), titled (2, "/m/Song 2.logicx/", "Song") },
          { "Song.logicx", "Song 2.logicx" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hintsOf (c.rows), c.hints) << c.what;
}

TEST (FolderHints, ThousandsOfEqualNamesStayFast)
{
    // "Untitled" in two thirds as many folders, the shape that stalled comparing every pair.
    const auto entriesOf = [] (int count)
    {
        // The folder number wraps at two thirds of count: with 3000 entries it wraps at 2000, so
        // entry 2000 has the same path as entry 0.
        std::vector<FolderHints::Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back ({ "Untitled", "Untitled",
                                 "/home/u/Projects/" + juce::String (i % (count * 2 / 3)) + "/Session/Untitled.dawproject" });
        return entries;
    };
    const auto entries = entriesOf (3000);
    const auto hints = FolderHints::hintsFor (entries);
    EXPECT_EQ (hints[0], utf8 ("Untitled.dawproject \u00b7 home/u/Projects/0/Session"))
        << "folders 0 to 999 hold two of one file name: they share every suffix";
    EXPECT_EQ (hints[1500], "1500/Session") << "folders 1000 to 1999 hold one each";

    // Built before the measurement, so that the cost of making the paths stays out of it; count ==
    // 3000 serves as the index, 0 or 1.
    const decltype (entries) sizes[] = { entriesOf (375), entries };
    const auto growth = tonvik::test::workGrowth ([&] (long long count) { EXPECT_EQ (FolderHints::hintsFor (sizes[count == 3000]).size(), (size_t) count); },
                                    375, 3000);
    // Work in step with the input would grow 8 times, and 24 leaves threefold room above that.
    EXPECT_LT (growth, 24.0) << "eight times the projects; comparing every pair takes 64 times as long";
}
