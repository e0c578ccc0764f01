/*
 * Checks how choices for missing samples are saved, replaced, listed and forgotten, how action ids
 * are drawn, and which projects a choice concerns. The functions under test return an error text,
 * empty on success, and hand results back through reference parameters; many of these are filled
 * with stale values first to show that a call clears them. The second fixture builds on the first
 * and adds projects that miss samples. failSteps makes the reads that follow fail, so the tests
 * call it last.
 */
#include "Library/UserDataFixture.h"

#include "Library/Writing/ProjectUserData.h"
#include "Library/Samples/SampleChoices.h"

using tonvik::test::UserDataDb;

namespace
{
// The id starts at 0, and a successful save writes the id of the row into it. The values are
// passed by position, so the order here has to follow that of SampleChoice.
SampleChoice choice (const std::string& scope, const std::string& path, const std::string& size,
                     const std::string& chosen, std::int64_t action, const char* rule = SampleChoice::byHand)
{
    return { 0, scope, path, size, chosen, rule, action };
}

struct ChoiceTable : UserDataDb
{
    // Uses EXPECT because ASSERT only works in functions that return void; after a failed load the
    // test goes on with whatever the list holds.
    std::vector<SampleChoice> all()
    {
        std::vector<SampleChoice> choices;
        EXPECT_EQ (SampleChoices::loadAll (db, choices), "");
        return choices;
    }
};
} // namespace

TEST_F (ChoiceTable, SavingAgainUnderAKeyKeepsTheRowAndTakesTheNewChoice)
{
    auto first = choice ("", "Samples/kick.wav", "1024", "/Lib/kick.wav", 5);
    // The clock is read on both sides of the save. Both bounds allow equality, since everything
    // may happen within one millisecond.
    const auto before = juce::Time::currentTimeMillis();
    ASSERT_EQ (SampleChoices::save (db, first), "");
    EXPECT_GT (first.id, 0);
    // Needs no WHERE while this is the only row.
    const auto createdAt = number ("SELECT created_at FROM user_sample_choices");
    EXPECT_GE (createdAt, before);
    EXPECT_LE (createdAt, juce::Time::currentTimeMillis());

    // Each part of the key tells choices apart, byte for byte.
    auto otherSize = choice ("", "Samples/kick.wav", "", "/Lib/kick2.wav", 5);
    auto otherScope = choice ("uid-1", "Samples/kick.wav", "1024", "/Lib/kick3.wav", 5);
    auto otherCase = choice ("", "Samples/Kick.wav", "1024", "/Lib/kick4.wav", 5);
    // Goes through pointers so that save sets the ids in the named variables, which are compared
    // with the loaded rows further down.
    for (auto* c : { &otherSize, &otherScope, &otherCase })
    {
        ASSERT_EQ (SampleChoices::save (db, *c), "");
        EXPECT_NE (c->id, first.id);
    }

    // Lets the clock move on, as a created_at rewritten by the next save could otherwise equal the
    // old one and go unnoticed.
    juce::Thread::sleep (2);
    // Shares scope, path and size with the first choice; target, action and rule differ. Only the
    // first three decide which row is taken.
    auto replacement = choice ("", "Samples/kick.wav", "1024", "/New/kick.wav", 6, SampleChoice::sameFolder);
    ASSERT_EQ (SampleChoices::save (db, replacement), "");
    EXPECT_EQ (replacement.id, first.id);
    EXPECT_EQ (number ("SELECT created_at FROM user_sample_choices WHERE id = " + std::to_string (first.id)), createdAt);

    const auto choices = all();
    // Five saves, four rows: the replacement took over the row of the first choice.
    ASSERT_EQ (choices.size(), 4u);
    EXPECT_EQ (choices[0], replacement) << "ordered by id, every field read back";
    EXPECT_EQ (choices[1], otherSize);
    EXPECT_EQ (choices[3], otherCase);

    // This rule is not among the two that the table's CHECK allows. The database refuses the row,
    // and save returns its message behind a prefix, so a change to either wording shows here.
    auto refused = choice ("", "x", "1", "/y", 7, "geraten");
    EXPECT_EQ (SampleChoices::save (db, refused),
               "Zeile nicht geschrieben: CHECK constraint failed: rule IN ('von_hand', 'gleicher_ordner')");
}

TEST_F (ChoiceTable, AFollowUpFindNeverReplacesAChoice)
{
    auto byHand = choice ("", "a.wav", "1", "/chosen/a.wav", 1);
    ASSERT_EQ (SampleChoices::save (db, byHand), "");

    auto follow = choice ("", "a.wav", "1", "/found/a.wav", 2, SampleChoice::sameFolder);
    // A leftover id, so that the 0 below can only come from the call. An occupied key is no error:
    // the text stays empty, and the id of 0 tells that nothing was written.
    follow.id = 77;
    ASSERT_EQ (SampleChoices::saveFollowFind (db, follow), "");
    EXPECT_EQ (follow.id, 0);
    EXPECT_EQ (all(), std::vector<SampleChoice> { byHand });

    // Nobody has chosen for this key yet, so the find is stored and gets a new id.
    auto fresh = choice ("", "b.wav", "1", "/found/b.wav", 2, SampleChoice::sameFolder);
    ASSERT_EQ (SampleChoices::saveFollowFind (db, fresh), "");
    EXPECT_GT (fresh.id, byHand.id);
    EXPECT_EQ (all().back(), fresh);
}

TEST_F (ChoiceTable, ActionIdsFollowTheClockAndNeverRepeat)
{
    std::int64_t id = 0;
    const auto before = juce::Time::currentTimeMillis();
    ASSERT_EQ (SampleChoices::nextActionId (db, id), "");
    EXPECT_GE (id, before) << "an empty table gives the time";
    EXPECT_LE (id, juce::Time::currentTimeMillis());

    // One hour ahead of the clock, in milliseconds. The highest stored action is now later than
    // the time, so the next id is that action plus one, not the time.
    const auto future = juce::Time::currentTimeMillis() + 3600 * 1000;
    auto ahead = choice ("", "a.wav", "1", "/a.wav", future);
    ASSERT_EQ (SampleChoices::save (db, ahead), "");
    ASSERT_EQ (SampleChoices::nextActionId (db, id), "");
    EXPECT_EQ (id, future + 1);
}

TEST_F (ChoiceTable, ForgettingOneChoiceOrAWholeAction)
{
    std::vector<SampleChoice> saved;
    // Action 1 owns the first, third and fourth choice and action 2 the second, so the rows to
    // forget do not lie next to each other.
    for (const auto& [path, action] : { std::pair { "a", 1 }, { "b", 2 }, { "c", 1 }, { "d", 1 } })
    {
        auto c = choice ("", path, "", std::string ("/") + path, action);
        ASSERT_EQ (SampleChoices::save (db, c), "");
        saved.push_back (c);
    }

    // Filled beforehand: an action without rows is no error and still clears the list.
    std::vector<SampleChoice> forgotten { saved[1] };
    ASSERT_EQ (SampleChoices::forgetAction (db, 99, forgotten), "");
    EXPECT_TRUE (forgotten.empty());

    // Hands back the deleted rows whole, in the order they were saved.
    ASSERT_EQ (SampleChoices::forgetAction (db, 1, forgotten), "");
    EXPECT_EQ (forgotten, (std::vector<SampleChoice> { saved[0], saved[2], saved[3] }));
    EXPECT_EQ (all(), std::vector<SampleChoice> { saved[1] });

    ASSERT_EQ (SampleChoices::forget (db, saved[1].id + 100), "") << "an unknown id is no error";
    ASSERT_EQ (SampleChoices::forget (db, saved[1].id), "");
    EXPECT_TRUE (all().empty());

    // Makes each later delete fail in the database. A TEMP trigger belongs to this connection only
    // and does not enter the stored schema.
    exec ("CREATE TEMP TRIGGER refuse BEFORE DELETE ON user_sample_choices BEGIN SELECT RAISE (ABORT, 'nein'); END");
    auto kept = choice ("", "e", "", "/e", 3);
    ASSERT_EQ (SampleChoices::save (db, kept), "");
    // The list still holds the three choices of action 1, so the call has to clear it even though
    // the delete fails.
    EXPECT_EQ (SampleChoices::forgetAction (db, 3, forgotten), "Zeile nicht geschrieben: nein");
    EXPECT_TRUE (forgotten.empty()) << "nothing was forgotten";

    failSteps (true);
    std::vector<SampleChoice> choices { kept };
    EXPECT_EQ (SampleChoices::loadAll (db, choices), "interrupted");
    EXPECT_TRUE (choices.empty());
    std::int64_t id = 0;
    EXPECT_EQ (SampleChoices::nextActionId (db, id), "interrupted");
}

//==============================================================================
namespace
{
// Projects a, b, offline and removed miss the same path at size 1024, while c misses it at size
// 2048. The tests tell from this which parts of a choice and which project states count.
struct ChoiceProjects : ChoiceTable
{
    void SetUp() override
    {
        // This override takes the place of the base's SetUp, which therefore has to be called
        // here, before the first project is added.
        ChoiceTable::SetUp();
        a = addProject ("uid-a", "/P/a.als");
        // The capital makes the sort order visible: by code point "B" (66) comes before "a" (97),
        // while an order that ignores case would put it second.
        b = addProject ("uid-b", "/P/B.als");
        c = addProject ("uid-c", "/P/c.als");
        offline = addProject ("uid-off", "/P/offline.als", "ableton", false);
        removed = addProject ("uid-rem", "/P/removed.als");
        ASSERT_EQ (ProjectUserData::remove (db, "uid-rem", 1), "");
        for (auto project : { a, b, offline, removed })
            missing (project, "Samples/kick.wav", "1024");
        // Same path, other size: a choice for 1024 must not reach c through this row.
        missing (c, "Samples/kick.wav", "2048");
    }

    // Sets the look-up path, size and scope that a choice is matched by. The texts go into the
    // statement unescaped, so they must not hold a single quote.
    void missing (std::int64_t project, const std::string& path, const std::string& size, const char* scope = "")
    {
        exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, lookup_path, lookup_size, lookup_scope)"
              " VALUES (" + std::to_string (project) + ", 'kick.wav', '/x/" + path + "', '" + path + "', '" + size
              + "', '" + scope + "')");
    }

    // One joined string lets a single comparison cover content, order and repeats. If the query
    // did not clear its list, "stale" would show up in it.
    juce::String affected (const std::vector<SampleChoice>& choices)
    {
        juce::StringArray paths { "stale" };
        EXPECT_EQ (SampleChoices::affectedProjectPaths (db, choices, paths), "");
        return paths.joinIntoString (" ");
    }

    std::int64_t a = 0, b = 0, c = 0, offline = 0, removed = 0;
};
} // namespace

TEST_F (ChoiceProjects, AChoiceConcernsTheProjectsThatMissItsFile)
{
    // The empty scope reaches every available project that misses this path and size; the other
    // choice reaches only the project whose uid is its scope. The offline and the removed project
    // miss the file too, but appear in neither answer.
    auto anywhere = choice ("", "Samples/kick.wav", "1024", "/Lib/kick.wav", 1);
    auto onlyB = choice ("uid-b", "Samples/kick.wav", "1024", "/Lib/kick.wav", 1);
    ASSERT_EQ (SampleChoices::save (db, anywhere), "");
    ASSERT_EQ (SampleChoices::save (db, onlyB), "");

    EXPECT_EQ (affected ({ anywhere }), "/P/B.als /P/a.als") << "code point order, capitals first";
    EXPECT_EQ (affected ({ onlyB }), "/P/B.als");
    EXPECT_EQ (affected ({ onlyB, anywhere, onlyB }), "/P/B.als /P/a.als") << "each path once";
    EXPECT_EQ (affected ({}), "");

    // A project whose samples or missing samples were placed by the choice, whatever it misses.
    exec ("INSERT INTO samples (project_id, path, file_name, sample_key, choice_id) VALUES (" + std::to_string (c)
          + ", '/Lib/kick.wav', 'kick.wav', 'ext:/Lib/kick.wav', " + std::to_string (onlyB.id) + "),"
          " (" + std::to_string (removed) + ", '/Lib/kick.wav', 'kick.wav', 'ext:/Lib/kick.wav', " + std::to_string (onlyB.id) + "),"
          " (" + std::to_string (offline) + ", '/Lib/kick.wav', 'kick.wav', 'ext:/Lib/kick.wav', " + std::to_string (onlyB.id) + ")");
    // c now comes in through the choice_id of its sample, although it misses another size. The
    // same link does not bring in the removed and the offline project.
    EXPECT_EQ (affected ({ onlyB }), "/P/B.als /P/c.als");

    // This missing sample has no look-up, so only its choice_id ties the project to the choice.
    const auto other = addProject ("uid-d", "/P/d.als");
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path, choice_id) VALUES (" + std::to_string (other)
          + ", 'k', '/k', " + std::to_string (anywhere.id) + ")");
    EXPECT_EQ (affected ({ anywhere }), "/P/B.als /P/a.als /P/d.als");

    juce::StringArray applied { "stale" };
    // Counts placed samples only: a and b, which merely miss the file, and d, whose missing sample
    // names the choice, stay out.
    ASSERT_EQ (SampleChoices::appliedProjectPaths (db, { onlyB, anywhere }, applied), "");
    EXPECT_EQ (applied.joinIntoString (" "), "/P/c.als /P/offline.als /P/removed.als")
        << "placed samples count in removed and unavailable projects too";

    failSteps (true);
    EXPECT_EQ (SampleChoices::affectedProjectPaths (db, { anywhere }, applied), "interrupted");
    EXPECT_TRUE (applied.isEmpty());
    // The failed call above emptied the list, so it is filled again to show that this function
    // clears it as well.
    applied.add ("stale");
    EXPECT_EQ (SampleChoices::appliedProjectPaths (db, { anywhere }, applied), "interrupted");
    EXPECT_TRUE (applied.isEmpty());
}

TEST_F (ChoiceProjects, MissingKeysAreTheLookUpsOfOneProject)
{
    // Has no look-up path. With the row from SetUp and the one below, the project misses three
    // samples, two of which have a key.
    exec ("INSERT INTO missing_samples (project_id, file_name, expected_path) VALUES (" + std::to_string (a)
          + ", 'plain.wav', '/x/plain.wav')");
    // An empty size is still a look-up and comes back as stored.
    missing (a, "Samples/snare.wav", "", "uid-a");

    std::vector<SampleChoices::MissingKey> keys;
    ASSERT_EQ (SampleChoices::missingKeysOf (db, a, keys), "");
    ASSERT_EQ (keys.size(), 2u) << "the missing sample without a look-up is left out";
    EXPECT_EQ (keys[0].lookupPath, "Samples/kick.wav");
    EXPECT_EQ (keys[0].lookupSize, "1024");
    EXPECT_EQ (keys[0].lookupScope, "");
    // The id is taken from the result because its value is not known here; all other fields are
    // compared.
    EXPECT_EQ (keys[1], (SampleChoices::MissingKey { keys[1].id, "kick.wav", "/x/Samples/snare.wav", "Samples/snare.wav",
                                                     "", "uid-a" }));
    EXPECT_LT (keys[0].id, keys[1].id);

    failSteps (true);
    EXPECT_EQ (SampleChoices::missingKeysOf (db, a, keys), "interrupted");
    EXPECT_TRUE (keys.empty());
}
