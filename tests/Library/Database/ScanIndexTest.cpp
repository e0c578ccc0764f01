/*
 * Tests what a scan asks of the library database: whether a stored project or a sample's cached
 * features still hold, and which projects deserve a new sample search. The tests run on the
 * fixture's database, fill tables through its helpers or plain SQL, call the index functions and
 * compare rows or returned values. Stamps of size and modification time, together with calculation
 * versions, decide what counts as current. Several tests end by making statements fail, or by
 * dropping a table, to see that a failure is not taken for an answer.
 */
#include "Library/UserDataFixture.h"

#include "Core/Analysis/Sound/SoundFeatureText.h"
#include "Core/MusicDna/CalcList.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Samples/SampleFeatureIndex.h"
#include "Library/Database/ScanIndex.h"
#include "Library/Queries/SearchAgainProjects.h"

#include <sqlite3.h>

using tonvik::test::UserDataDb;

namespace
{
/** The recorded-calculations text of a project that recorded exactly `calcs`. */
std::string recorded (const std::vector<tonvik::CalcRun>& calcs)
{
    // The comma goes in front of each entry but the first, so two runs { a, 1 } and { b, 2 } give
    // "a@1,b@2" with no comma at the end.
    std::string text;
    for (const auto& calc : calcs)
        text += (text.empty() ? "" : ",") + calc.name + "@" + std::to_string (calc.version);
    return text;
}

// Swaps one calculation for another, or drops it when the replacement is nullopt. The list is
// taken by value, so the caller's own list stays whole for the next case.
std::vector<tonvik::CalcRun> with (std::vector<tonvik::CalcRun> calcs, const std::string& name,
                                   std::optional<tonvik::CalcRun> replacement)
{
    auto it = std::find_if (calcs.begin(), calcs.end(), [&] (const auto& calc) { return calc.name == name; });
    // A name that is not in the list fails the test here. Otherwise the case would run on the
    // unchanged list and seem to test a change that never took place; the return below also keeps
    // end() from being dereferenced or erased.
    EXPECT_NE (it, calcs.end()) << name;
    if (it == calcs.end())
        return calcs;
    if (replacement.has_value())
        *it = *replacement;
    else
        calcs.erase (it);
    return calcs;
}
} // namespace

TEST (ScanIndexCalcs, AProjectIsCurrentWhenItRecordedEveryCalculationOfItsFormat)
{
    const auto reaper = tonvik::calcsForFormat ("reaper");
    const auto cubase = tonvik::calcsForFormat ("cubase");
    // With no calculations for the format, with() would find no name to change and the cases below
    // would have nothing to tell apart.
    ASSERT_FALSE (reaper.empty());
    struct Case
    {
        const char* what;
        std::string calcs;
        const char* format;
        bool current;
    };
    // Extra entries such as alt@9 do no harm, but a name has to match as a whole: notenzahl-alt@1
    // does not stand in for notenzahl. The one substitute is tempo-verlauf-unbekannt for
    // tempo-verlauf, and that only at its expected version: @3 passes, @2 does not.
    const Case cases[] = {
        { "all of them", recorded (reaper), "reaper", true },
        { "all of them and more", recorded (reaper) + ",alt@9", "reaper", true },
        { "one missing", recorded (with (reaper, "notenzahl", std::nullopt)), "reaper", false },
        { "an old version", recorded (with (reaper, "notenzahl", tonvik::CalcRun { "notenzahl", 0 })), "reaper", false },
        { "tempo course unknown", recorded (with (reaper, "tempo-verlauf", tonvik::CalcRun { "tempo-verlauf-unbekannt", 3 })),
          "reaper", true },
        { "tempo course unknown at another version",
          recorded (with (reaper, "tempo-verlauf", tonvik::CalcRun { "tempo-verlauf-unbekannt", 2 })), "reaper", false },
        { "another format's list", recorded (cubase), "reaper", false },
        { "nothing recorded", "", "reaper", false },
        { "a name that only starts alike", recorded (with (reaper, "notenzahl", tonvik::CalcRun { "notenzahl-alt", 1 })),
          "reaper", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ScanIndex::calcsCurrent (c.calcs, c.format), c.current) << c.what;
}

TEST_F (UserDataDb, TheScanSeesEveryStoredProjectWithItsStampAndState)
{
    const auto a = addProject ("u-a", "/Music/a.rpp", "reaper");
    const auto b = addProject ("u-b", "/Music/b.rpp", "reaper", false);
    const auto c = addProject ("u-c", "/Music/c.rpp", "reaper");
    // Both numbers are larger than 32 bits can hold (4294967295 at most), so a stamp cut to an int
    // on its way through the query would show in the comparisons below.
    exec ("UPDATE projects SET source_modified = 1234567890123, source_size = 9876543210 WHERE id = " + std::to_string (a));
    // Only the first project gets its calculations recorded; the second has none and must
    // therefore come back as not current.
    for (const auto& calc : tonvik::calcsForFormat ("reaper"))
        exec ("INSERT INTO project_calcs VALUES (" + std::to_string (a) + ", '" + calc.name + "', "
              + std::to_string (calc.version) + ", 1)");
    // Removing a project marks it in the user data and leaves its row in projects, which is why
    // three projects are still expected below.
    ASSERT_EQ (ProjectUserData::remove (db, "u-c", 5), "");
    // Gives the second project user data without a removal, so that removed has to come from the
    // removal itself and not from the mere presence of a user row.
    ASSERT_EQ (ProjectUserData::setFavorite (db, "u-b", true, 5), "");

    // Preset so that a successful call which left an older message standing would fail the next
    // check.
    juce::String error = "stale";
    auto projects = ScanIndex::allProjects (db, error);
    EXPECT_EQ (error, "");
    ASSERT_EQ (projects.size(), 3u);
    // The checks below go by position, so the projects are put in the order of their ids first; no
    // order is expected of allProjects() itself.
    std::sort (projects.begin(), projects.end(), [] (auto& x, auto& y) { return x.id < y.id; });

    EXPECT_EQ (projects[0].id, a);
    EXPECT_EQ (projects[0].uid, "u-a");
    EXPECT_EQ (projects[0].path, juce::File ("/Music/a.rpp"));
    EXPECT_TRUE (projects[0].available);
    EXPECT_FALSE (projects[0].removed);
    EXPECT_EQ (projects[0].sourceModified, 1234567890123);
    EXPECT_EQ (projects[0].sourceSize, 9876543210);
    EXPECT_TRUE (projects[0].calcsCurrent);

    EXPECT_EQ (projects[1].id, b);
    EXPECT_FALSE (projects[1].available);
    EXPECT_FALSE (projects[1].removed) << "a user row without a removal";
    EXPECT_FALSE (projects[1].calcsCurrent);

    EXPECT_EQ (projects[2].id, c);
    EXPECT_TRUE (projects[2].removed) << "removed projects are still listed";

    // The second project was added as unavailable, so switching off the other two gives 0,0,0.
    // Switching on the second alone then gives 0,1,0, which shows that ids not named in the call
    // keep their state.
    ASSERT_EQ (ScanIndex::setAvailable (db, { a, c }, false), "");
    EXPECT_EQ (text ("SELECT group_concat (available) FROM (SELECT available FROM projects ORDER BY id)"), "0,0,0");
    ASSERT_EQ (ScanIndex::setAvailable (db, { b }, true), "");
    EXPECT_EQ (text ("SELECT group_concat (available) FROM (SELECT available FROM projects ORDER BY id)"), "0,1,0");

    // From here on the statements fail. An empty list is also what a library without projects
    // would give, so the caller has to look at the error to tell the two apart.
    failSteps (true);
    EXPECT_TRUE (ScanIndex::allProjects (db, error).empty());
    EXPECT_EQ (error, "interrupted");
    EXPECT_EQ (ScanIndex::setAvailable (db, { a }, true), "interrupted");
}

TEST_F (UserDataDb, TheRowUnderAPathTellsWhetherAnotherScanStoredTheSameFile)
{
    const auto a = addProject ("u-a", "/Music/a.rpp");
    exec ("UPDATE projects SET source_modified = 500, source_size = 70 WHERE id = " + std::to_string (a));

    juce::String error = "stale";
    const auto stored = ScanIndex::storedAt (db, "/Music/a.rpp", error);
    EXPECT_EQ (error, "");
    ASSERT_TRUE (stored.has_value());
    EXPECT_EQ (stored->id, a);
    EXPECT_EQ (stored->uid, "u-a");
    EXPECT_EQ (stored->sourceModified, 500);
    EXPECT_EQ (stored->sourceSize, 70);
    // A path without a row is an ordinary answer, an empty optional, and not an error. The failing
    // call at the end of this test returns the same empty optional, but with a message.
    EXPECT_FALSE (ScanIndex::storedAt (db, "/Music/b.rpp", error).has_value());
    EXPECT_EQ (error, "");

    struct Case
    {
        const char* what;
        std::int64_t modified, size, knownId;
        bool meanwhile;
    };
    // Another scan stored the file meanwhile if time and size both equal the caller's stamp and
    // the row is not the one the caller already knew. With the stored stamp 500/70, the same stamp
    // under known id a is the caller's own row and gives false; under a + 1 it gives true. 501/70
    // and 500/71 are another state of the file.
    const Case cases[] = {
        { "the same stamp, the caller knew none", 500, 70, 0, true },
        { "the same stamp in another row", 500, 70, a + 1, true },
        { "the row the caller knew", 500, 70, a, false },
        { "another time", 501, 70, 0, false },
        { "another size", 500, 71, 0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ScanIndex::storedMeanwhile (stored, c.modified, c.size, c.knownId), c.meanwhile) << c.what;
    EXPECT_FALSE (ScanIndex::storedMeanwhile (std::nullopt, 500, 70, 0)) << "nothing under the path";
    EXPECT_TRUE (ScanIndex::isStored (db, a, error));
    EXPECT_FALSE (ScanIndex::isStored (db, a + 1, error)) << "a row another scan stored again goes under a new id";
    EXPECT_EQ (error, "");

    // isStored() returns false for a failed query as well as for a missing row. A caller that
    // takes false for "gone" without reading the error would misjudge a project that is still
    // there.
    failSteps (true);
    EXPECT_FALSE (ScanIndex::storedAt (db, "/Music/a.rpp", error).has_value());
    EXPECT_EQ (error, "interrupted");
    EXPECT_FALSE (ScanIndex::isStored (db, a, error));
    EXPECT_EQ (error, "interrupted");
}

//==============================================================================
TEST_F (UserDataDb, ProjectsWorthANewSampleSearch)
{
    // One project per reason, named after it.
    const auto add = [this] (const std::string& name, bool available = true)
    { return std::to_string (addProject ("u-" + name, "/P/" + name, "reaper", available)); };

    // A missing sample with no folder match, choice or fitting answer: listed only when load() is
    // called with true.
    const auto missing = add ("missing");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path) VALUES (" + missing + ", 'a', '/a')");
    const auto unresolved = add ("unresolved");
    exec ("INSERT INTO sample_refs (project_id, state, resolved_path, evidence, project_root) VALUES (" + unresolved
          + ", 'mehrdeutig', '', '', '')");
    // The same kind of row as the one before, but in state zu_pruefen instead of mehrdeutig. It
    // appears in neither list, so the state decides and not the presence of a sample_refs row.
    const auto resolved = add ("resolved-ref");
    exec ("INSERT INTO sample_refs (project_id, state, resolved_path, evidence, project_root) VALUES (" + resolved
          + ", 'zu_pruefen', '', '', '')");
    // Two samples, one of them with a folder match. One matching sample is enough, and the
    // project's path still appears once in the result.
    const auto fromFolder = add ("sample-folder");
    addSample (std::stoll (fromFolder), "/s/a.wav", "ext:/s/a.wav");
    exec ("INSERT INTO samples (project_id, path, file_name, sample_key, sample_folder, folder_match) VALUES ("
          + fromFolder + ", '/s/b.wav', 'b.wav', 'ext:/s/b.wav', '/s', 'name')");
    // Differs from the first project only in that folder_matches is given. The value 0 already
    // puts the project in the narrower list, so the query must not treat 0 like a value that was
    // never set.
    const auto folderMatches = add ("folder-matches");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, folder_matches) VALUES (" + folderMatches
          + ", 'a', '/a', 0)");
    const auto placed = add ("sample-choice");
    exec ("INSERT INTO samples (project_id, path, file_name, sample_key, choice_id) VALUES (" + placed
          + ", '/c.wav', 'c.wav', 'ext:/c.wav', 4)");
    const auto missingPlaced = add ("missing-choice");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, choice_id) VALUES (" + missingPlaced
          + ", 'a', '/a', 4)");
    // Two stored answers that the next four projects are measured against: kick.wav with size 10,
    // and snare.wav under the scope of one project's uid. An answer counts for a missing sample
    // when path, size and scope all agree.
    exec ("INSERT INTO user_sample_choices (scope, lookup_path, lookup_size, chosen_path, rule, action_id, created_at)"
          " VALUES ('', 'kick.wav', '10', '/k.wav', 'von_hand', 1, 1), ('u-scoped-answer', 'snare.wav', '', '/s.wav', 'von_hand', 1, 1)");
    const auto answered = add ("any-answer");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, lookup_path, lookup_size, lookup_scope) VALUES ("
          + answered + ", 'kick.wav', '/x/kick.wav', 'kick.wav', '10', '')");
    const auto scopedAnswer = add ("scoped-answer");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, lookup_path, lookup_size, lookup_scope) VALUES ("
          + scopedAnswer + ", 'snare.wav', '/x/snare.wav', 'snare.wav', '', 'u-scoped-answer')");
    // Path and size equal the kick.wav answer, but the scope is this project's own uid, under
    // which no answer is stored. So it is listed only with true, like any other missing sample.
    const auto scopedElsewhere = add ("scoped-elsewhere");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, lookup_path, lookup_size, lookup_scope) VALUES ("
          + scopedElsewhere + ", 'kick.wav', '/x/kick.wav', 'kick.wav', '10', 'u-scoped-elsewhere')");
    // Size 11 against the answer's 10: the same file name is not enough, and the project falls
    // back to the wider list.
    const auto sizeDiffers = add ("size-differs");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, lookup_path, lookup_size, lookup_scope) VALUES ("
          + sizeDiffers + ", 'kick.wav', '/x/kick.wav', 'kick.wav', '11', '')");
    // Has the folder match that lists sample-folder above, but the project is not available, which
    // keeps it out of both lists.
    const auto gone = add ("gone-sample-folder", false);
    exec ("INSERT INTO samples (project_id, path, file_name, sample_key, sample_folder, folder_match) VALUES ("
          + gone + ", '/s/b.wav', 'b.wav', 'ext:/s/b.wav', '/s', 'name')");
    const auto removed = add ("removed-sample-choice");
    exec ("INSERT INTO samples (project_id, path, file_name, sample_key, choice_id) VALUES (" + removed
          + ", '/c.wav', 'c.wav', 'ext:/c.wav', 4)");
    // The sample's choice would list this project, as it does sample-choice; the removal outweighs
    // it in both lists.
    ASSERT_EQ (ProjectUserData::remove (db, "u-removed-sample-choice", 1), "");
    add ("nothing");

    // Filled beforehand to show that load() replaces what the list held instead of adding to it.
    juce::StringArray paths { "stale" };
    ASSERT_EQ (SearchAgainProjects::load (db, false, paths), "");
    EXPECT_EQ (paths.joinIntoString (" "), "/P/any-answer /P/folder-matches /P/missing-choice /P/sample-choice "
                                           "/P/sample-folder /P/scoped-answer");

    // With true the list also takes in projects whose samples are merely missing or ambiguous.
    // That adds missing, scoped-elsewhere, size-differs and unresolved to the six above; the paths
    // come sorted both times.
    ASSERT_EQ (SearchAgainProjects::load (db, true, paths), "");
    EXPECT_EQ (paths.joinIntoString (" "), "/P/any-answer /P/folder-matches /P/missing /P/missing-choice /P/sample-choice "
                                           "/P/sample-folder /P/scoped-answer /P/scoped-elsewhere /P/size-differs "
                                           "/P/unresolved");

    // The list still holds ten paths from the call before. A failed load empties it, so a caller
    // cannot go on searching with an older result.
    failSteps (true);
    EXPECT_EQ (SearchAgainProjects::load (db, true, paths), "interrupted");
    EXPECT_TRUE (paths.isEmpty());
}

//==============================================================================
namespace
{
tonvik::SoundFeatures someFeatures (bool withImage)
{
    tonvik::SoundFeatures features;
    // Rising steps make a swapped or shifted value visible, and halves are exact in binary, so the
    // values can pass through text and back and still compare equal.
    for (std::size_t i = 0; i < features.timbre.size(); ++i)
        features.timbre[i] = (float) i * 0.5f;
    if (withImage)
    {
        features.image.assign (tonvik::SoundFeatures::imageCount, -12.5f);
        features.shape.assign (tonvik::SoundFeatures::shapeCount, 0.25f);
    }
    return features;
}

struct FeatureRows : UserDataDb
{
    // Puts one cached row into a single line to compare: version, size, time, result, reason. Each
    // column that may be NULL goes through ifnull, because in SQL joining text with NULL makes the
    // whole line NULL. "none" stands for a key without a row.
    std::string row (const char* table, const std::string& key)
    {
        // The two tables share their stamp and reason columns but not their results. Of the sound
        // features only the first 12 characters of the timbre are shown, "0,0.5,1,1.5,", and
        // whether an image is there.
        const bool sound = std::string (table) == "sample_sound_features";
        return text (std::string ("SELECT calc_version || '|' || source_size || '|' || source_modified || '|' || ")
                     + (sound ? "ifnull (substr (timbre, 1, 12), 'NULL') || '|' || ifnull (length (image) > 0, 'NULL')"
                              : "ifnull (key_fits, 'NULL')")
                     + " || '|' || ifnull (reason, 'NULL') FROM " + table + " WHERE sample_key = " + tonvik::test::quoted (key))
            .value_or ("none");
    }
};
} // namespace

TEST_F (FeatureRows, SoundFeaturesAreStoredWithTheStampTheyHoldFor)
{
    using Features = tonvik::Value<tonvik::SoundFeatures>;
    const auto project = addProject ("u", "/a.als");
    // The two numbers after the key are size and modification time. The third row holds no result
    // but a reason, and is stored like the others.
    const std::vector<SoundFeatureIndex::Row> rows {
        { "ext:/short.wav", 10, 20, Features::of (someFeatures (true), tonvik::Origin::computed) },
        { "ext:/long.wav", 11, 21, Features::of (someFeatures (false), tonvik::Origin::computed) },
        { "emb:u:broken.wav", 12, 22, Features::none ("nicht lesbar") },
    };
    ASSERT_EQ (SoundFeatureIndex::write (db, project, rows, 99, true), "");
    EXPECT_EQ (row ("sample_sound_features", "ext:/short.wav"), "1|10|20|0,0.5,1,1.5,|1|NULL");
    EXPECT_EQ (row ("sample_sound_features", "ext:/long.wav"), "1|11|21|0,0.5,1,1.5,|NULL|NULL") << "no image";
    EXPECT_EQ (row ("sample_sound_features", "emb:u:broken.wav"), "1|12|22|NULL|NULL|nicht lesbar");
    EXPECT_EQ (text ("SELECT calc_name || calc_version || '@' || computed_at FROM project_calcs"), "klang-merkmale1@99");

    // Both decoders fill the same object, one part each, so the comparison with the original has
    // to wait until both have run.
    tonvik::SoundFeatures back;
    ASSERT_TRUE (tonvik::decodeTimbre (*text ("SELECT timbre FROM sample_sound_features WHERE sample_key = 'ext:/short.wav'"), back));
    ASSERT_TRUE (tonvik::decodeImage (*text ("SELECT image FROM sample_sound_features WHERE sample_key = 'ext:/short.wav'"), back));
    EXPECT_EQ (back, someFeatures (true));

    struct Case
    {
        const char* key;
        std::int64_t size, modified;
        bool current;
    };
    // Key, size and time must all match the row: stored as 10/20, it is not current for 10/21 or
    // 11/20. A stored failure counts as current too, so an unreadable file is not tried again
    // until its stamp changes.
    const Case cases[] = {
        { "ext:/short.wav", 10, 20, true }, { "ext:/short.wav", 10, 21, false }, { "ext:/short.wav", 11, 20, false },
        { "ext:/other.wav", 10, 20, false }, { "emb:u:broken.wav", 12, 22, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SoundFeatureIndex::isCurrent (db, c.key, c.size, c.modified), c.current) << c.key << " " << c.size;
    // The row was written with version 1. Raising it to 2 shows that versions are compared for
    // equality: a higher one does not count as current either.
    exec ("UPDATE sample_sound_features SET calc_version = 2 WHERE sample_key = 'ext:/long.wav'");
    EXPECT_FALSE (SoundFeatureIndex::isCurrent (db, "ext:/long.wav", 11, 21)) << "another version";

    // A changed file is computed again and replaces its row; recording the calculation a
    // second time fails on the project's key.
    const std::vector<SoundFeatureIndex::Row> again { { "ext:/short.wav", 30, 40, Features::none ("zu kurz") } };
    EXPECT_EQ (SoundFeatureIndex::write (db, project, again, 100, true),
               "Zeile nicht geschrieben: UNIQUE constraint failed: project_calcs.project_id, project_calcs.calc_name");
    // The new row is there although write() returned an error, so write() does not take back its
    // rows when recording the calculation fails. A caller that wants both or neither has to see to
    // that itself. The count of 3 shows the old row was replaced.
    EXPECT_EQ (row ("sample_sound_features", "ext:/short.wav"), "1|30|40|NULL|NULL|zu kurz");
    EXPECT_EQ (number ("SELECT count(*) FROM sample_sound_features"), 3);
}

TEST_F (FeatureRows, KeyFitsAreStoredAndReadBack)
{
    using Keys = tonvik::Value<std::vector<tonvik::KeyName>>;
    const auto project = addProject ("u", "/a.als");
    // A key is a pitch class counted from C and whether it is minor, so { 0, false } is C major
    // and { 9, true } is A minor. The second row was computed and found no fitting key, which must
    // stay distinct from the third, which could not be computed: its key_fits is NULL and it has a
    // reason.
    const std::vector<KeyFitsIndex::Row> rows {
        { "ext:/a.wav", 1, 2, Keys::of ({ { 0, false }, { 9, true } }, tonvik::Origin::computed) },
        { "ext:/b.wav", 1, 2, Keys::of ({}, tonvik::Origin::computed) },
        { "ext:/c.wav", 1, 2, Keys::none ("zu leise") },
    };
    ASSERT_EQ (KeyFitsIndex::write (db, project, rows, 7, false), "");
    EXPECT_EQ (row ("sample_key_fits", "ext:/a.wav"), "1|1|2|C major, A minor|NULL");
    EXPECT_EQ (row ("sample_key_fits", "ext:/b.wav"), "1|1|2||NULL");
    EXPECT_EQ (row ("sample_key_fits", "ext:/c.wav"), "1|1|2|NULL|zu leise");
    EXPECT_EQ (number ("SELECT count(*) FROM project_calcs"), 0) << "not asked to record";
    EXPECT_TRUE (KeyFitsIndex::isCurrent (db, "ext:/a.wav", 1, 2));
    EXPECT_FALSE (KeyFitsIndex::isCurrent (db, "ext:/a.wav", 1, 3));

    // A batch without rows still records the calculation when asked to, so a project with nothing
    // to store can count as done.
    ASSERT_EQ (KeyFitsIndex::write (db, project, {}, 8, true), "");
    EXPECT_EQ (text ("SELECT calc_name || calc_version FROM project_calcs"), "tonart-klang-passt1");

    struct Case
    {
        std::optional<std::string> keyFits, reason;
        Keys expected;
    };
    // The text is read strictly: keys are separated by a comma and a space, so "C major,A minor"
    // gives the error value, as does the unknown name "H major", even with a reason beside it.
    // Where key_fits is NULL the reason is passed on, and with neither there is a fixed text for
    // "not computed".
    const Case cases[] = {
        { "C major, A minor", std::nullopt, Keys::of ({ { 0, false }, { 9, true } }, tonvik::Origin::computed) },
        { "", std::nullopt, Keys::of ({}, tonvik::Origin::computed) },
        { std::nullopt, "zu leise", Keys::none ("zu leise") },
        { std::nullopt, std::nullopt, Keys::none ("nicht gerechnet") },
        { "C major,A minor", std::nullopt, Keys::none ("fehler") },
        { "H major", "ignored", Keys::none ("fehler") },
    };
    for (const auto& c : cases)
    {
        // The constant in front moves the two values to columns 1 and 2, so read() has to honour
        // the first column it is given and take the reason from the one after it.
        TonvikDatabase::Statement select (db, "SELECT 'x', ?1, ?2");
        ASSERT_NE (select.stmt, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            const auto& value = i == 0 ? c.keyFits : c.reason;
            // SQLite counts parameters from 1, hence i + 1. One that is never bound reads as NULL,
            // which is how the cases without a value are made.
            if (value.has_value())
                sqlite3_bind_text (select.stmt, i + 1, value->c_str(), -1, SQLITE_TRANSIENT);
        }
        ASSERT_EQ (sqlite3_step (select.stmt), SQLITE_ROW);
        EXPECT_EQ (KeyFitsIndex::read (select.stmt, 1), c.expected) << c.keyFits.value_or ("NULL");
    }
}

TEST_F (FeatureRows, ACalculationIsRecordedOnceAndKeepsItsFirstRow)
{
    const auto project = addProject ("u", "/a.als");
    ASSERT_EQ (recordCalculationOnce (db, project, "klang-merkmale", 1, 10), "");
    // The second call, with version 2, succeeds but changes nothing: version 1 from time 10 is
    // still there below.
    ASSERT_EQ (recordCalculationOnce (db, project, "klang-merkmale", 2, 20), "") << "recorded meanwhile is no failure";
    ASSERT_EQ (recordCalculationOnce (db, project, "tonart-klang-passt", 1, 30), "");
    EXPECT_EQ (text ("SELECT group_concat (calc_name || calc_version || '@' || computed_at, ' ') FROM "
                     "(SELECT * FROM project_calcs ORDER BY calc_name)"),
               "klang-merkmale1@10 tonart-klang-passt1@30");
    // Only the repeated record is let pass. A project id that does not exist must still be
    // reported and not be swallowed along with the duplicates.
    EXPECT_NE (recordCalculationOnce (db, project + 1000, "klang-merkmale", 1, 40), "") << "no such project";
}

TEST_F (FeatureRows, CalculationsRecordedTogetherKeepTheFirstRowAsEachAloneDoes)
{
    const auto project = addProject ("u", "/a.als");
    ASSERT_EQ (recordCalculationOnce (db, project, "klang-merkmale", 1, 10), "");
    CalculationRows together;
    // Meets a row already in the table, while the two after it meet each other inside the batch.
    // In both cases the earlier one wins: version 1 at 10, and version 1 at 30 over version 2 at
    // 40.
    together.add (project, "klang-merkmale", 2, 20);
    together.add (project, "tonart-klang-passt", 1, 30);
    together.add (project, "tonart-klang-passt", 2, 40);
    ASSERT_EQ (together.writeAndClear (db), "");
    EXPECT_EQ (text ("SELECT group_concat (calc_name || calc_version || '@' || computed_at, ' ') FROM "
                     "(SELECT * FROM project_calcs ORDER BY calc_name)"),
               "klang-merkmale1@10 tonart-klang-passt1@30");
    EXPECT_EQ (together.writeAndClear (db), "") << "nothing is left to record";

    // The same object is used again after it was written and cleared, this time with a row that
    // has to fail.
    together.add (project + 1000, "klang-merkmale", 1, 50);
    EXPECT_NE (together.writeAndClear (db), "") << "no such project";
}

TEST_F (FeatureRows, CachedRowsOfSamplesNoProjectUsesAreDeleted)
{
    using Keys = tonvik::Value<std::vector<tonvik::KeyName>>;
    using Features = tonvik::Value<tonvik::SoundFeatures>;
    const auto project = addProject ("u", "/a.als");
    // Only kept.wav gets a row in samples; gone.wav will exist in the two caches alone, which is
    // what makes its rows orphaned.
    addSample (project, "/kept.wav", "ext:/kept.wav");
    ASSERT_EQ (SoundFeatureIndex::write (db, project, { { "ext:/kept.wav", 1, 1, Features::none ("x") },
                                                        { "ext:/gone.wav", 1, 1, Features::none ("x") } }, 1, false),
               "");
    ASSERT_EQ (KeyFitsIndex::write (db, project, { { "ext:/kept.wav", 1, 1, Keys::none ("x") },
                                                   { "ext:/gone.wav", 1, 1, Keys::none ("x") } }, 1, false),
               "");

    ASSERT_EQ (SoundFeatureIndex::deleteOrphaned (db), "");
    ASSERT_EQ (KeyFitsIndex::deleteOrphaned (db), "");
    EXPECT_EQ (text ("SELECT group_concat (sample_key) FROM sample_sound_features"), "ext:/kept.wav");
    EXPECT_EQ (text ("SELECT group_concat (sample_key) FROM sample_key_fits"), "ext:/kept.wav");

    // Without its table the deletion reports SQLite's message, while isCurrent() has no way to
    // report and answers false. The sample then counts as not yet computed.
    exec ("DROP TABLE sample_key_fits");
    EXPECT_TRUE (KeyFitsIndex::deleteOrphaned (db).endsWith ("no such table: sample_key_fits"));
    EXPECT_FALSE (KeyFitsIndex::isCurrent (db, "ext:/kept.wav", 1, 1)) << "an unreadable cache is not current";
}
