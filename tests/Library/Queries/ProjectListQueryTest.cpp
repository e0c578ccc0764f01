/*
 * Fills a library through the writing connection `db` and checks what the list and search queries
 * give back through a second, reading connection. A test builds a project, stores it, changes its
 * user data by uid and then compares the rows loaded. The fixture's `result` holds the outcome of
 * the latest write, so a uid needed after another store has to be copied first. Paging is checked
 * in two ways: by counting statement runs on the reader, and by starting a page after a given row.
 * Failing loads are provoked on the reader as well, by an interrupt, a closed connection or a
 * denied table.
 */
#include "Library/QueryFixture.h"

#include "Library/Queries/ProjectListQuery.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Queries/Queries.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tonvik::test
{
namespace
{
using TonvikQueries::ProjectList;
using TonvikQueries::ProjectRow;

// The number is padded to four digits so that text order is number order: p0009 comes before
// p0010, while p10 would come before p9. The path order expected below holds for numbers up to
// 9999.
std::string pathNumber (int i)
{
    char name[64];
    std::snprintf (name, sizeof (name), "/music/p%04d.dawproject", i);
    return name;
}

class ProjectListing : public QueryFixture
{
protected:
    // Returns void because the ASSERT macros of GoogleTest can only be used in functions that do.
    void storeNumbered (int count)
    {
        // One transaction around the writes spares a commit for each project. The reader is
        // another connection, so it sees the rows after COMMIT and not before.
        ASSERT_TRUE (db.execute ("BEGIN IMMEDIATE"));
        for (int i = 0; i < count; ++i)
            ASSERT_EQ (ProjectWriter::write (db, project (pathNumber (i)), result), "");
        ASSERT_TRUE (db.execute ("COMMIT"));
    }

    // Keeps the order of the rows, so comparing the result checks the order as well as the
    // content.
    std::vector<juce::String> paths (const std::vector<ProjectRow>& rows)
    {
        std::vector<juce::String> list;
        for (const auto& row : rows)
            list.push_back (row.path);
        return list;
    }
};

TEST_F (ProjectListing, TheWholeListComesInPagesOfAHundredInPathOrder)
{
    struct Case
    {
        int projects;
        // A page with fewer than a hundred rows ends the load. With 0 projects the first run is
        // already short; with 101 the first run gives 100 rows and the second the last one.
        int statementRuns;
    };
    // A library of exactly a hundred costs one more run that finds nothing.
    for (const auto& c : { Case { 0, 1 }, Case { 100, 2 }, Case { 101, 2 } })
    {
        SCOPED_TRACE (c.projects);
        // The cases share one library and one reader, so the rows of the case before have to go.
        exec ("DELETE FROM projects");
        storeNumbered (c.projects);

        std::vector<ProjectRow> rows;
        // Made after the writes and inside the loop, so the count starts at 0 for this case and
        // the hook is gone before the next. The text has to stay part of the list statement: if
        // its columns are reordered, nothing matches and `runs` stays 0.
        StatementWatch watch (reader(), "SELECT p.id, p.uid, p.path");
        ASSERT_EQ (TonvikQueries::loadAllProjects (reader(), rows), "");
        EXPECT_EQ (watch.runs, c.statementRuns);
        ASSERT_EQ ((int) rows.size(), c.projects);
        for (int i = 0; i < c.projects; ++i)
            EXPECT_EQ (rows[(size_t) i].path, juce::String (pathNumber (i)));
    }
}

TEST_F (ProjectListing, AFailingPageKeepsTheEarlierPagesAndSaysWhy)
{
    // 150 projects make one full page of 100 and a second page of 50, so there is an earlier page
    // to keep when the second fails.
    storeNumbered (150);
    std::vector<ProjectRow> rows;
    // The 2 interrupts the second matching run as it starts; the first goes through untouched.
    StatementWatch watch (reader(), "SELECT p.id, p.uid, p.path", 2);
    EXPECT_EQ (TonvikQueries::loadAllProjects (reader(), rows), "interrupted");
    EXPECT_EQ (rows.size(), 100u);
}

TEST_F (ProjectListing, ATransactionThatCannotBeginGivesTheConnectionsText)
{
    // Starts with three rows to show that the list is emptied even when no page is ever read.
    std::vector<ProjectRow> rows (3);
    // The fixture keeps the closed connection object, so the next call of reader() returns it as
    // it is and doesn't open it again.
    reader().close();
    EXPECT_EQ (TonvikQueries::loadAllProjects (reader(), rows), "Keine Verbindung");
    EXPECT_TRUE (rows.empty());
}

TEST_F (ProjectListing, ARowCarriesTheProjectItsUserDataAndItsCounts)
{
    auto p = project ("/music/full.dawproject");
    p.title = "Full";
    p.tempo = "122.5";
    p.tempoAutomated = true;
    p.timeSigNum = "7";
    p.timeSigDen = "8";
    p.applicationName = "Bitwig Studio";
    p.applicationVersion = "5.1";
    p.songKey = Value<std::string>::of ("A minor", Origin::computed);
    p.declaredKey = Value<std::string>::of ("C major", Origin::file);
    p.tracks.push_back (track ("t2"));
    p.scenes.push_back ({ "s1", "Intro", std::nullopt, std::nullopt });
    // The inner clip goes into the outer one and not into `p.clips`, so that clipCount can show
    // whether nested clips are counted. Expected are 3: the outer clip, the audio clip and the
    // scene clip.
    auto inner = notesClip ("t1", "n2", { note ("0", "1", "62") });
    inner.placement = Placement::inner;
    auto outer = notesClip ("t1", "n1", { note ("0", "1", "60") });
    outer.innerClips.push_back (inner);
    p.clips = { outer, audioClip ("t2", "a1", "/samples/found.wav"), sceneClip ("t1", "s1", "slot1", {}) };
    // Two samples are recorded as missing, but the audio clip above uses /samples/found.wav. So
    // missingSampleCount stays 2 while stillMissingCount drops to 1.
    p.missingSamples = { { "found.wav", "/samples/found.wav", {}, std::nullopt, "", "", "", std::nullopt },
                         { "gone.wav", "/samples/gone.wav", {}, std::nullopt, "", "", "", std::nullopt } };
    const auto id = store (p);
    const auto uid = result.uid;

    // User data is attached by uid, not by row id, and the uid is known only once the project is
    // stored. The last argument is the time of the change; markOpened's 1234 comes back as
    // lastOpenedAt.
    ASSERT_EQ (ProjectUserData::setFavorite (db, uid, true, 100), "");
    ASSERT_EQ (ProjectUserData::rename (db, uid, "My name", 100), "");
    ASSERT_EQ (ProjectUserData::setMasterPath (db, uid, "/music/full.wav", 100), "");
    ASSERT_EQ (ProjectUserData::markOpened (db, uid, 1234), "");

    std::vector<ProjectRow> rows;
    ASSERT_EQ (TonvikQueries::loadAllProjects (reader(), rows), "");
    ASSERT_EQ (rows.size(), 1u);
    const auto& row = rows.front();
    EXPECT_EQ (row.id, id);
    EXPECT_EQ (row.uid, juce::String (uid));
    EXPECT_EQ (row.sourceFormat, "dawproject");
    EXPECT_EQ (row.title, "Full");
    EXPECT_EQ (row.displayName, "My name");
    EXPECT_TRUE (row.available);
    // The test doesn't set the import time, so it can check no more than that there is one.
    EXPECT_GT (row.importedAt, 0);
    EXPECT_EQ (row.removedAt, 0);
    EXPECT_TRUE (row.favorite);
    EXPECT_EQ (row.lastOpenedAt, 1234);
    EXPECT_EQ (row.sourceModified, p.sourceModified);
    EXPECT_EQ (row.tempo, "122.5");
    EXPECT_TRUE (row.tempoAutomated);
    EXPECT_EQ (row.timeSigNum + "/" + row.timeSigDen, "7/8");
    EXPECT_FALSE (row.timeSigAutomated);
    EXPECT_EQ (row.applicationName + " " + row.applicationVersion, "Bitwig Studio 5.1");
    EXPECT_EQ (row.songKey, "A minor");
    EXPECT_EQ (row.declaredKey, "C major");
    EXPECT_EQ (row.masterPath, "/music/full.wav");
    EXPECT_EQ (row.clipCount, 3) << "the inner clip is part of its outer clip";
    EXPECT_EQ (row.trackCount, 2);
    EXPECT_EQ (row.sceneCount, 1);
    EXPECT_EQ (row.sampleCount, 1);
    EXPECT_EQ (row.missingSampleCount, 2);
    EXPECT_EQ (row.stillMissingCount, 1) << "found.wav has a sample of its expected path now";
}

TEST_F (ProjectListing, AProjectWithoutUserDataListsAsUntouched)
{
    auto p = project();
    // A value that is absent carries a reason. The row is expected to give an empty key, not that
    // reason.
    p.songKey = Value<std::string>::none ("keine_noten");
    store (p);
    std::vector<ProjectRow> rows;
    ASSERT_EQ (TonvikQueries::loadAllProjects (reader(), rows), "");
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].displayName, "");
    EXPECT_EQ (rows[0].masterPath, "");
    EXPECT_EQ (rows[0].songKey, "");
    EXPECT_FALSE (rows[0].favorite);
    EXPECT_EQ (rows[0].lastOpenedAt, 0);
    EXPECT_EQ (rows[0].removedAt, 0);
}

TEST_F (ProjectListing, RemovedProjectsListApart)
{
    store (project ("/music/a.dawproject"));
    // Copied now, because storing the next project overwrites `result`.
    const auto keptUid = result.uid;
    store (project ("/music/b.dawproject"));
    const auto removedUid = result.uid;

    // User data that removes nothing, and a removal undone, leave the list empty.
    std::vector<ProjectRow> rows;
    ASSERT_EQ (ProjectUserData::setFavorite (db, keptUid, true, 1), "");
    ASSERT_EQ (ProjectUserData::remove (db, removedUid, 2), "");
    ASSERT_EQ (ProjectUserData::restore (db, removedUid, 3), "");
    ASSERT_EQ (TonvikQueries::loadRemovedProjects (reader(), rows), "");
    EXPECT_TRUE (rows.empty());

    // The time given here is what the removed row has to show as removedAt.
    ASSERT_EQ (ProjectUserData::remove (db, removedUid, 555), "");
    ASSERT_EQ (TonvikQueries::loadRemovedProjects (reader(), rows), "");
    ASSERT_EQ (paths (rows), std::vector<juce::String> { "/music/b.dawproject" });
    EXPECT_EQ (rows[0].removedAt, 555);
    // The same vector is used again: the load has to replace its content, or b would still be in
    // it.
    ASSERT_EQ (TonvikQueries::loadAllProjects (reader(), rows), "");
    EXPECT_EQ (paths (rows), std::vector<juce::String> { "/music/a.dawproject" });
}

TEST_F (ProjectListing, EachOrderPagesWithItsOwnKeyset)
{
    // Stores a project and gives its row id, by which the cases below name the rows they expect.
    const auto titled = [this] (std::string path, std::optional<std::string> title, bool available = true)
    {
        auto p = project (std::move (path));
        p.title = std::move (title);
        p.available = available;
        return store (p);
    };
    // Ids rise in the order of storing: b, a1, none, a2. The paths run differently, since the last
    // one stored has the lowest path, so a query that sorts by the wrong column shows up.
    const auto b = titled ("/music/1.dawproject", "b");
    const auto a1 = titled ("/music/2.dawproject", "a");
    const auto none = titled ("/music/3.dawproject", std::nullopt);
    const auto a2 = titled ("/music/0.dawproject", "a", false);

    struct Case
    {
        const char* what;
        ProjectList list;
        std::vector<std::int64_t> ids;
    };
    // `available` is a filter with three states: -1 takes both kinds, 1 the available projects, 0
    // the others. In title order, `untitled` false leaves out the project without a title; in path
    // order that project stays in.
    const auto list = [] (ProjectList::Sort sort, bool untitled = false, int available = -1)
    {
        ProjectList l;
        l.sort = sort;
        l.untitled = untitled;
        l.available = available;
        return l;
    };
    // The page starts after the pair ("a", a1). a2 has the same title and a higher id, so it must
    // still come; a page that compared titles alone would skip it.
    auto afterA1 = list (ProjectList::byTitle);
    afterA1.firstPage = false;
    afterA1.afterText = "a";
    afterA1.afterId = a1;
    auto afterPath = list (ProjectList::byPath);
    afterPath.firstPage = false;
    afterPath.afterText = "/music/1.dawproject";
    afterPath.afterId = b;
    // No import time is greater than the largest 64-bit number, so the page has to be empty.
    auto afterImport = list (ProjectList::byImportTime);
    afterImport.firstPage = false;
    afterImport.afterImportedAt = std::numeric_limits<std::int64_t>::max();

    const Case cases[] = {
        { "titles, ties by id", list (ProjectList::byTitle), { a1, a2, b } },
        { "untitled only", list (ProjectList::byTitle, true), { none } },
        { "available only", list (ProjectList::byTitle, false, 1), { a1, b } },
        { "unavailable only", list (ProjectList::byPath, false, 0), { a2 } },
        { "paths", list (ProjectList::byPath), { a2, b, a1, none } },
        { "any other order is the path order", list ((ProjectList::Sort) 7), { a2, b, a1, none } },
        { "import times, ties by id", list (ProjectList::byImportTime), { b, a1, none, a2 } },
        { "after a title", afterA1, { a2, b } },
        { "after a path", afterPath, { a1, none } },
        { "after the last import time", afterImport, {} },
    };
    for (const auto& c : cases)
    {
        std::vector<ProjectRow> rows;
        ASSERT_EQ (TonvikQueries::listProjects (reader(), c.list, rows), "") << c.what;
        std::vector<std::int64_t> ids;
        for (const auto& row : rows)
            ids.push_back (row.id);
        EXPECT_EQ (ids, c.ids) << c.what;
    }
}

TEST_F (ProjectListing, AStatementThatCannotBePreparedGivesTheConnectionsText)
{
    // The list statement reads this table, so SQLite refuses to prepare it, and the load fails
    // before there is a row.
    denyReading (reader(), "user_project_data");
    std::vector<ProjectRow> rows (1);
    const auto error = TonvikQueries::listProjects (reader(), ProjectList(), rows);
    EXPECT_TRUE (error.contains ("prohibited")) << error;
    EXPECT_EQ (error, reader().lastError);
    EXPECT_TRUE (rows.empty());
}

//==============================================================================
TEST (MatchExpression, OnePhraseWhoseLastWordIsAPrefix)
{
    // The text becomes one quoted phrase with a star behind it, so the last word may go on. Spaces
    // are kept, and a quote inside is doubled: ab"c gives "ab""c"*. Text without any word gives an
    // empty expression. Bytes outside ASCII don't make a word by themselves, as the last case
    // shows.
    struct Case
    {
        const char* text;
        const char* expression;
    };
    const Case cases[] = {
        { "", "" },
        { "   ", "" },
        { " -.,;!? ", "" },
        { "kick808", "\"kick808\"*" },
        { "deep bass", "\"deep bass\"*" },
        { "  padded ", "\"  padded \"*" },
        { "ab\"c", "\"ab\"\"c\"*" },
        { "\"\"", "" },
        { "\xc3\x84rger", "\"\xc3\x84rger\"*" },
        { "- \xe9\x9f\xb3 -", "\"- \xe9\x9f\xb3 -\"*" },
        { "\xc3\x9f", "\"\xc3\x9f\"*" },
        { "\xc2\xbf \xe2\x80\x94", "" },
    };
    // Both sides go through fromUTF8 because a juce::String made directly from a char pointer
    // expects plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ (TonvikQueries::matchExpression (juce::String::fromUTF8 (c.text)), juce::String::fromUTF8 (c.expression))
            << c.text;
}

class NameSearch : public QueryFixture
{
protected:
    // Loads the first page; an empty kind searches all kinds. The check is an EXPECT because
    // ASSERT can't be used in a function with a return value.
    std::vector<TonvikQueries::SearchHit> search (const char* text, const char* kind = "")
    {
        // Has to be qualified: inside this class, NameSearch alone means the fixture.
        TonvikQueries::NameSearch request;
        request.text = juce::String::fromUTF8 (text);
        request.kind = kind;
        std::vector<TonvikQueries::SearchHit> hits;
        EXPECT_EQ (TonvikQueries::searchByName (reader(), request, hits), "");
        return hits;
    }
};

TEST_F (NameSearch, BestMatchFirstAndEqualScoresByDocumentId)
{
    auto first = project ("/music/one.dawproject");
    first.title = "Rain";
    // "bass" matches both tracks here, but not the title "Rain". With the track and the clip of
    // the second project that makes 4 hits.
    first.tracks = { track ("t1", "Rain Bass Line"), track ("t2", "Bass") };
    store (first);
    auto second = project ("/music/two.dawproject");
    second.tracks = { track ("t1", "Bass") };
    second.clips = { notesClip ("t1", "n1", {}) };
    second.clips[0].name = "Bassline";
    store (second);

    const auto hits = search ("bass");
    ASSERT_EQ (hits.size(), 4u);
    std::vector<juce::String> names;
    for (const auto& hit : hits)
        names.push_back (hit.name);
    EXPECT_EQ (names, (std::vector<juce::String> { "Bass", "Bass", "Bassline", "Rain Bass Line" }));
    // A lower score is the better match. The two names "Bass" score the same, so their ids decide
    // the order.
    EXPECT_EQ (hits[0].score, hits[1].score);
    EXPECT_LT (hits[0].id, hits[1].id);
    EXPECT_LE (hits[1].score, hits[2].score);
    EXPECT_EQ (hits[2].kind, "clip");
    // `result` is still that of the second project, which owns the clip.
    EXPECT_EQ (hits[2].projectId, result.projectId);
    EXPECT_EQ (hits[0].kind, "track");

    // The next page goes on strictly after the last (score, id) pair.
    TonvikQueries::NameSearch next;
    next.text = "bass";
    next.firstPage = false;
    // hits[1] has the same score as hits[0]. Going on by score alone would lose it; with the id in
    // the key, 3 of the 4 hits remain and hits[1] leads.
    next.afterScore = hits[0].score;
    next.afterId = hits[0].id;
    std::vector<TonvikQueries::SearchHit> page;
    ASSERT_EQ (TonvikQueries::searchByName (reader(), next, page), "");
    ASSERT_EQ (page.size(), 3u);
    EXPECT_EQ (page[0].id, hits[1].id);

    EXPECT_EQ (search ("bass", "clip").size(), 1u);
    // "rain" also matches a track, so the kind narrows it to the project. For such a hit, refId is
    // the row id of the project, the same one that its track hit carries as projectId.
    EXPECT_EQ (search ("rain", "project").front().refId, hits[3].projectId);
}

TEST_F (NameSearch, RemovedProjectsAreNotFound)
{
    store (project ("/music/a.dawproject"));
    // This first search shows that the name can be found, so the empty result after the removal
    // means something.
    ASSERT_EQ (search ("bass").size(), 1u);
    ASSERT_EQ (ProjectUserData::remove (db, result.uid, 1), "");
    EXPECT_TRUE (search ("bass").empty());
}

TEST_F (NameSearch, AWordWithoutAsciiLettersIsFound)
{
    auto p = project();
    // The literal is split before the e because e is a hex digit: joined, it would be read as part
    // of the \x9f escape.
    p.tracks = { track ("t1", "\xe9\x9f\xb3\xe8\x89\xb2"), track ("t2", "Stra\xc3\x9f" "e") };
    store (p);
    EXPECT_EQ (search ("\xe9\x9f\xb3").size(), 1u);
    EXPECT_EQ (search ("\xc3\x9f").size(), 0u) << "a word is matched from its start";
    // The small s finds the capital one, so case doesn't matter here.
    EXPECT_EQ (search ("stra\xc3\x9f").size(), 1u);
}

TEST_F (NameSearch, ATextWithoutWordsRunsNoStatement)
{
    store (project());
    // Counts statements that name the search table. An empty result alone would not show that none
    // was run.
    StatementWatch watch (reader(), "search_fts");
    EXPECT_TRUE (search (" !? ").empty());
    EXPECT_EQ (watch.runs, 0);
}
} // namespace
} // namespace tonvik::test
