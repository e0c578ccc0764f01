/*
 * Checks the reads that build the library view: project rows, sample paths, import folders and the
 * combined readDnaLibrary. Tests write through the fixture's writer, partly with plain SQL for
 * what the store call does not set, and read through reader(). Most reads are given filled outputs
 * first, to prove that they clear them. The combined read takes the project rows first, leaves
 * excluded projects out, and then adds songs, samples and devices, so the last tests rely on that
 * order.
 */
#include "MusicDna/DnaLibraryFixture.h"

#include "MusicDna/Reading/DnaLibraryRead.h"
#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/Reading/DnaSampleRead.h"

#include <sqlite3.h>

namespace tonvik::test
{
namespace
{
/** A project of `format` with one analysed arrangement clip per (notes, used ticks) pair. */
Project analysed (const std::string& path, std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> clips,
                  std::string format = "ableton")
{
    auto project = dnaProject (path);
    project.sourceFormat = std::move (format);
    // Adds a clip and its analysis together, so both lists keep the same length and an analysis
    // stands at the index of its clip.
    for (const auto& [notes, ticks] : clips)
    {
        project.clips.push_back (arrangementClip ("0", "4"));
        auto& analysis = project.clipAnalyses.emplace_back();
        // A missing number is stored as a value without content plus a reason, which differs from
        // a stored 0; the sums treat the two differently.
        analysis.noteCount = notes ? Value<std::int64_t>::of (*notes) : Value<std::int64_t>::none ("kaputt");
        analysis.usedTicks = ticks ? Value<std::int64_t>::of (*ticks) : Value<std::int64_t>::none ("kaputt");
    }
    return project;
}

// Adds helpers that write straight into the tables, for states such as user data, removal and
// sample keys.
class DnaRead : public DnaLibraryFixture
{
protected:
    // A failed statement marks the test as failed but does not stop it, so the SQLite error is
    // printed next to the later checks.
    void sql (const std::string& text)
    {
        EXPECT_TRUE (writer.execute (text)) << writer.lastError;
    }

    // User data hangs on the uid of a project and not on its row id, so the helpers have to look
    // the uid up.
    std::string uidOf (std::int64_t id)
    {
        TonvikDatabase::Statement statement (writer, "SELECT uid FROM projects WHERE id=" + juce::String (id));
        EXPECT_EQ (sqlite3_step (statement.stmt), SQLITE_ROW);
        // SQLite owns the text and frees it with the statement; the returned string is copied
        // before the statement is destroyed.
        return reinterpret_cast<const char*> (sqlite3_column_text (statement.stmt, 0));
    }

    /** Sets the user's data of the project, as the user-data columns read. */
    void userData (std::int64_t id, const std::string& columns, const std::string& values)
    {
        // Columns and values are pasted in as they are, so both lists need the same order and
        // count, and text values must bring their own quotes.
        sql ("INSERT INTO user_project_data (project_uid, updated_at, " + columns + ") VALUES ('" + uidOf (id) + "', 1, "
             + values + ")");
    }

    // Only the key matters to the tests: the sample reader takes the path out of it. The path
    // given here is a short number that tells the rows of a project apart.
    void sample (std::int64_t project, const std::string& path, const std::string& key)
    {
        sql ("INSERT INTO samples (project_id, path, file_name, sample_key) VALUES (" + std::to_string (project) + ", '" + path
             + "', 'x.wav', '" + key + "')");
    }

    // Reads without ever cancelling and expects no error, so a test that uses it can look at the
    // rows alone.
    std::vector<DnaProject> projects()
    {
        std::vector<DnaProject> read;
        EXPECT_EQ (readDnaProjects (reader(), read, [] { return false; }), "");
        return read;
    }

    // Returns a reference into the given list, so the list must be kept in a variable while the
    // result is used. The list must not be empty, because a missing id falls back to its first
    // entry after reporting the failure.
    static const DnaProject& byId (const std::vector<DnaProject>& read, std::int64_t id)
    {
        for (const auto& project : read)
            if (project.id == id)
                return project;
        ADD_FAILURE() << "no project " << id;
        return read.front();
    }
};

TEST_F (DnaRead, ClipSumsPerProject)
{
    using Sums = std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>;
    // The pairs are (notes, used ticks), both in the clips and in the expected sums; no value
    // means unknown.
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> clips;
        Sums expected;
    };
    // The rules behind the sums: one unknown note count makes the total of notes unknown, and that
    // clip's ticks are left out, so 960 and 480 give 480. Ticks are added only for clips that have
    // notes, so 9999 ticks with 0 notes are ignored. A missing length matters only if the clip has
    // notes.
    const Case cases[] = {
        { "no analysed clip", {}, { 0, 0 } },
        { "notes and lengths add up", { { 3, 960 }, { 5, 1920 } }, { 8, 2880 } },
        { "a clip without a note count empties the notes only", { { std::nullopt, 960 }, { 4, 480 } }, { std::nullopt, 480 } },
        { "a clip of 0 notes adds no length", { { 0, 9999 }, { 2, 100 } }, { 2, 100 } },
        { "a clip with notes but no length empties the length", { { 2, std::nullopt }, { 2, 100 } }, { 4, std::nullopt } },
        { "a clip without notes and length counts for neither", { { 0, std::nullopt } }, { 0, 0 } },
    };
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < std::size (cases); ++i)
        ids.push_back (store (analysed ("/m/p" + std::to_string (i) + ".als", cases[i].clips)));

    const auto read = projects();
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        // Looked up by id, so the case table does not depend on the order in which the projects
        // are read.
        const auto& project = byId (read, ids[i]);
        EXPECT_EQ (project.noteCount, cases[i].expected.first) << cases[i].what;
        EXPECT_EQ (project.usedTicks, cases[i].expected.second) << cases[i].what;
    }
}

TEST_F (DnaRead, TimeSignatureTexts)
{
    struct Case
    {
        std::optional<std::string> numerator, denominator;
        const char* expected;
    };
    // Both parts must be digits only and not zero, and leading zeros go: "00012" and "008" give
    // "12/8". This is stricter than dnaBarsOf, which accepts a sign and trailing text.
    const Case cases[] = {
        { "7", "8", "7/8" },      { "04", "4", "4/4" },     { "0", "4", "" },  { "4a", "4", "" },
        { "", "4", "" },          { "4", "0", "" },         { "4", "+4", "" }, { std::nullopt, "4", "" },
        { "4", std::nullopt, "" }, { "00012", "008", "12/8" },
    };
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        auto project = dnaProject ("/m/t" + std::to_string (i) + ".x");
        project.timeSigNum = cases[i].numerator;
        project.timeSigDen = cases[i].denominator;
        // Only the first case is automated, so the flag is seen both set and unset.
        project.timeSigAutomated = i == 0;
        ids.push_back (store (project));
    }
    const auto read = projects();
    for (std::size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (byId (read, ids[i]).timeSignature, cases[i].expected)
            << cases[i].numerator.value_or ("NULL") << " " << cases[i].denominator.value_or ("NULL");
    EXPECT_TRUE (byId (read, ids[0]).timeSignatureAutomated);
    EXPECT_FALSE (byId (read, ids[1]).timeSignatureAutomated);

    // The parts are handled as text: 40 digits fit no built-in integer type, yet they come back
    // unchanged.
    EXPECT_EQ (dnaTimeSignature (std::string (40, '9'), "4"), std::string (40, '9') + "/4") << "no overflow";
}

TEST_F (DnaRead, ProjectFieldsAndUserData)
{
    auto full = dnaProject ("/m/Song/Song.als");
    full.sourceFormat = "ableton";
    full.sourceModified = 1600000000123;
    // The tempo is stored as text; the leading plus sign must not keep it from being read as
    // 121.5.
    full.tempo = "+121.5";
    full.songKey = Value<std::string>::of ("A minor");
    full.dateInFile = Value<FileDate>::of ({ 1500000000, 1 });
    // Each track is filled completely before the next one is added, because growing the vector can
    // make the earlier reference invalid.
    auto& notes = full.tracks.emplace_back();
    notes.dawId = "t2";
    notes.contentType = "notes";
    auto& both = full.tracks.emplace_back();
    both.dawId = "t3";
    both.contentType = "audio notes";
    // A track of markers holds neither notes nor audio, so it is left out of the track count.
    auto& markers = full.tracks.emplace_back();
    markers.dawId = "t4";
    markers.contentType = "markers";
    const auto a = store (full);

    auto bare = dnaProject ("/m/bare.x");
    // "NaN" can be parsed as a number but is not finite, so it has to end up as no tempo.
    bare.tempo = "NaN";
    const auto b = store (bare);
    const auto removed = store (dnaProject ("/m/removed.x"));
    const auto excluded = store (dnaProject ("/m/excluded.x"));
    const auto gone = store (dnaProject ("/m/gone.x"));

    // The three kinds of user data act differently: a removed project is not read at all, an
    // excluded one is read with its flag set, and year and favorite are just passed on.
    userData (a, "user_year, favorite", "1999, 1");
    userData (removed, "removed_at", "5");
    userData (excluded, "dna_excluded", "1");
    // Only the flag for the missing file changes; the row stays and must still be read.
    sql ("UPDATE projects SET available=0 WHERE id=" + std::to_string (gone));

    const auto read = projects();
    ASSERT_EQ (read.size(), 4u) << "the removed project is not read";
    EXPECT_EQ (read[0].id, a) << "ascending by id";
    EXPECT_EQ (read[3].id, gone) << "a project whose file is gone is read";

    const auto& song = read[0];
    EXPECT_EQ (song.uid, uidOf (a));
    EXPECT_EQ (song.path, "/m/Song/Song.als");
    EXPECT_EQ (song.sourceFormat, "ableton");
    EXPECT_EQ (song.sourceModified, 1600000000123);
    // The track with "audio notes" counts once here, while readDnaExtras counts such a track as
    // neither kind.
    EXPECT_EQ (song.trackCount, 2) << "tracks of notes or audio";
    EXPECT_EQ (song.tempo, 121.5);
    EXPECT_EQ (song.songKey, "A minor");
    EXPECT_EQ (song.dateInFile, 1500000000);
    EXPECT_EQ (song.userYear, 1999);
    EXPECT_TRUE (song.favorite);
    EXPECT_FALSE (song.dnaExcluded);

    const auto& plain = byId (read, b);
    EXPECT_EQ (plain.trackCount, 0);
    EXPECT_FALSE (plain.tempo.has_value()) << "not a finite number";
    EXPECT_FALSE (plain.songKey || plain.dateInFile || plain.userYear);
    EXPECT_FALSE (plain.favorite || plain.dnaExcluded);
    EXPECT_TRUE (byId (read, excluded).dnaExcluded) << "excluded projects are read";
}

TEST_F (DnaRead, ACancelOrAFailingScanEndsTheRead)
{
    store (analysed ("/m/a.als", { { 1, 10 } }));
    // The read makes four scans and asks after each of them. Even a cancel after the last one
    // gives an empty list, so a caller never sees half-filled projects.
    for (int stopAt = 1; stopAt <= 4; ++stopAt)
    {
        std::vector<DnaProject> read { DnaProject {} };
        int asked = 0;
        EXPECT_EQ (readDnaProjects (reader(), read, [&] { return ++asked == stopAt; }), "");
        EXPECT_TRUE (read.empty()) << "cancelled after scan " << stopAt;
        EXPECT_EQ (asked, stopAt);
    }

    // Refuses one of the tables at a time, so that a failure in each of them is seen to end the
    // read with an error and without rows.
    for (const char* table : { "clips", "clip_analysis", "tracks", "user_project_data" })
    {
        Refusals refusals (reader());
        refusals.table = table;
        std::vector<DnaProject> read;
        int asked = 0;
        const auto error = readDnaProjects (reader(), read, [&] { ++asked; return false; });
        EXPECT_TRUE (error.contains ("prohibited")) << table << ": " << error;
        EXPECT_TRUE (read.empty()) << table;
    }
}

TEST_F (DnaRead, SamplePaths)
{
    const auto a = store (dnaProject ("/m/a.x"));
    const auto b = store (dnaProject ("/m/b.x"));
    // Full paths, partial paths and an embedded sample in one project. Rows 1 and 6 share a full
    // path and merge into one; rows 4, 5 and 7 are partial and count as three, though 4 and 7 are
    // equal. The embedded sample counts for neither.
    sample (a, "1", "ext:/a.wav");
    sample (a, "2", "ext:\\\\srv\\b.wav");
    sample (a, "3", "ext:C:/c.wav");
    sample (a, "4", "ext:kick.wav");
    sample (a, "5", "ext:drums/kick.wav");
    sample (a, "6", "ext:/a.wav");
    sample (a, "7", "ext:kick.wav");
    sample (a, "8", "emb:inside.wav");
    sample (b, "1", "ext:d:\\d.wav");

    // The entry for project 99 is stale and must go; the listed id 77 belongs to no stored project
    // and still gets an empty entry.
    DnaSamplesByProject samples { { 99, {} } };
    ASSERT_EQ (readDnaSamples (reader(), { a, b, 77 }, samples, [] { return false; }), "");
    // Checked before the lookups below, since indexing the map could itself add a missing entry.
    ASSERT_EQ (samples.size(), 3u) << "an entry for every listed project, also one without samples";
    // By bytes "/" sorts before "C" and "C" before the backslash, whatever the language settings
    // are.
    EXPECT_EQ (samples[a].paths, (std::vector<std::string> { "/a.wav", "C:/c.wav", "\\\\srv\\b.wav" })) << "distinct, by bytes";
    EXPECT_EQ (samples[a].partialPathCount, 3u) << "a partial path twice counts twice";
    EXPECT_EQ (samples[b].paths, (std::vector<std::string> { "d:\\d.wav" }));
    EXPECT_TRUE (samples[77].paths.empty());

    int asked = 0;
    // The first question lets project a through and the second stops the read before b, so one
    // entry is left.
    EXPECT_EQ (readDnaSamples (reader(), { a, b }, samples, [&] { return ++asked == 2; }), "");
    EXPECT_EQ (samples.size(), 1u) << "asked before each project";

    // An empty list of projects still clears the result.
    EXPECT_EQ (readDnaSamples (reader(), {}, samples, [] { return true; }), "");
    EXPECT_TRUE (samples.empty());

    Refusals refusals (reader());
    refusals.table = "samples";
    EXPECT_TRUE (readDnaSamples (reader(), { a }, samples, [] { return false; }).contains ("prohibited"));
}

TEST (DnaSamplePath, FullPaths)
{
    // Full means a leading slash, two leading backslashes, or a letter followed by a colon and a
    // slash or backslash.
    for (const char* full : { "/a.wav", "\\\\srv\\b.wav", "C:/c.wav", "z:\\d.wav", "/" })
        EXPECT_TRUE (isFullSamplePath (full)) << full;
    // "C:x.wav" is partial because no slash follows the colon, "1:/a.wav" because a digit is no
    // drive letter, and "\one.wav" because a single backslash is not enough.
    for (const char* partial : { "", "kick.wav", "drums/kick.wav", "\\one.wav", "C:", "C:x.wav", "1:/a.wav", "ü:/a.wav" })
        EXPECT_FALSE (isFullSamplePath (partial)) << partial;
}

TEST_F (DnaRead, ImportFolders)
{
    // Both outputs hold old values, so the first reads show that an empty table resets them.
    std::optional<std::int64_t> first = 5;
    std::vector<std::string> paths { "old" };
    EXPECT_EQ (readFirstImport (reader(), first), "");
    EXPECT_EQ (readImportFolderPaths (reader(), paths), "");
    EXPECT_FALSE (first.has_value());
    EXPECT_TRUE (paths.empty());

    // The rows are stored neither by date nor by path: the first import is the smallest date, 200,
    // and the paths sort by bytes, with "/B" before "/a".
    sql ("INSERT INTO import_folders (path, added_at, last_read_at) VALUES ('/b', 300, 0), ('/a', 700, 0), ('/B', 200, 0)");
    EXPECT_EQ (readFirstImport (reader(), first), "");
    EXPECT_EQ (readImportFolderPaths (reader(), paths), "");
    EXPECT_EQ (first, 200);
    EXPECT_EQ (paths, (std::vector<std::string> { "/B", "/a", "/b" }));
}

TEST_F (DnaRead, TheLibraryLeavesExcludedProjectsOut)
{
    auto live = [] (const std::string& path)
    {
        auto project = dnaProject (path);
        project.sourceFormat = "ableton";
        return project;
    };
    // Three versions in one folder: a and b have to become one song, while c is excluded and must
    // leave no trace but the count.
    const auto a = store (live ("/m/Song/a.als"));
    const auto b = store (live ("/m/Song/b.als"));
    const auto excluded = store (live ("/m/Song/c.als"));
    const auto other = store (dnaProject ("/m/other.dawproject"));
    userData (excluded, "dna_excluded", "1");
    sample (a, "1", "ext:/s/a.wav");
    sample (b, "1", "ext:/s/b.wav");
    sample (other, "1", "ext:/s/o.wav");
    // "/x" holds no projects but has the earliest date, so the first import is 50 although the
    // folder is missing from the choices.
    sql ("INSERT INTO import_folders (path, added_at, last_read_at) VALUES ('/m', 100, 0), ('/x', 50, 0)");
    auto withDevice = live ("/m/Dev/d.als");
    auto& device = withDevice.devices.emplace_back();
    device.trackDawId = "t1";
    device.name = "Operator";
    device.format = "builtin";
    device.role = "instrument";
    device.pluginId = "builtin:ableton:Operator";
    const auto d = store (withDevice);

    DnaLibrary library;
    // A wrong count from before, which the read must replace and not add to.
    library.excludedCount = 9;
    ASSERT_EQ (readDnaLibrary (reader(), library, [] { return false; }), "");
    ASSERT_EQ (library.projects.size(), 4u);
    EXPECT_EQ (library.excludedCount, 1u);
    for (const auto& project : library.projects)
        EXPECT_NE (project.id, excluded);
    EXPECT_EQ (library.firstImport, 50);
    EXPECT_EQ (library.choices.folders, (std::vector<std::string> { "/m" })) << "a folder without projects is not offered";

    ASSERT_EQ (library.songs.size(), 3u) << "the song folder, the device song and the DAWproject file";
    std::set<std::int64_t> standing;
    for (const auto& song : library.songs)
        standing.insert (library.projects[song.representative].id);
    // Project d has no samples but must appear here as well, because the sample read makes an
    // entry for each listed project.
    std::set<std::int64_t> sampled;
    for (const auto& [id, entry] : library.samples)
        sampled.insert (id);
    EXPECT_EQ (sampled, standing) << "samples of the standing versions only";
    // Exactly one of the two versions stands for the song; the test leaves open which one.
    EXPECT_EQ (standing.count (a) + standing.count (b), 1u);

    ASSERT_EQ (library.devices.size(), 1u);
    EXPECT_EQ (library.devices[0].projectId, d);
    ASSERT_TRUE (library.deviceGroups.has_value()) << "grouped once for every filter";
    EXPECT_EQ (library.deviceGroups->roles.size(), 2u);
}

TEST_F (DnaRead, ACancelOrAFailureStopsTheLibraryRead)
{
    store (dnaProject ("/m/a.x"));
    store (dnaProject ("/m/b.x"));

    DnaLibrary library;
    // Carries on counting through the whole combined read, so the stop can be placed right after
    // one of its parts.
    int asked = 0;
    // The project rows ask four times; the fifth question comes after the rows.
    EXPECT_EQ (readDnaLibrary (reader(), library, [&] { return ++asked == 5; }), "");
    EXPECT_EQ (library.projects.size(), 2u) << "the project rows and nothing else";
    EXPECT_TRUE (library.songs.empty());
    EXPECT_TRUE (library.samples.empty());

    // These tables are read after the project rows, so each refusal hits the combined read at a
    // later part than readDnaProjects.
    for (const char* table : { "import_folders", "samples", "project_devices" })
    {
        Refusals refusals (reader());
        refusals.table = table;
        EXPECT_TRUE (readDnaLibrary (reader(), library, [] { return false; }).contains ("prohibited")) << table;
    }
    // The last refusal was on the device table, so no device rows may be left in the library.
    EXPECT_TRUE (library.devices.empty());
}
} // namespace
} // namespace tonvik::test
