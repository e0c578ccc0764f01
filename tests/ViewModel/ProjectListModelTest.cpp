/*
 * Checks how ProjectListModel turns stored project rows into the texts, order and selection of the
 * project list. Rows made by project go through modelOf, which only calls setRows, so they stay in
 * load order until a test sorts them. Plugin counts, MIDI counts and search matches are handed in
 * separately, keyed by project id, and change cells, sorting or the visible rows. Single rows are
 * looked up by uid, and since project derives the uid from the id, the helpers uidsOf and uids let
 * a test state an expected order as a list of ids.
 */
#include "Library/Queries/ProjectListQuery.h"
#include "ViewModel/ProjectListModel.h"

#include "ShippedLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ctime>

namespace
{
using Column = ProjectListModel::Column;
using Row = TonvikQueries::ProjectRow;

// An en dash, shown where a count is not known. The bytes go through CharPointer_UTF8 because
// juce::String does not read a plain char pointer as UTF-8.
const juce::String dash (juce::CharPointer_UTF8 ("\xe2\x80\x93"));

// Makes an available project with usual values; counts and keys keep the defaults of Row. The
// default path starts with the id, so rows that tie in a sort and are ordered by path come out in
// id order, as long as the ids have one digit.
Row project (std::int64_t id, const juce::String& title, const juce::String& path = {})
{
    Row row;
    row.id = id;
    row.uid = "uid-" + juce::String (id);
    row.title = title;
    row.path = path.isNotEmpty() ? path : "/music/" + juce::String (id) + "/" + title + ".dawproject";
    row.sourceFormat = "dawproject";
    row.available = true;
    row.tempo = "120";
    row.timeSigNum = "4";
    row.timeSigDen = "4";
    row.applicationName = "Bitwig Studio";
    row.applicationVersion = "5.1.2";
    return row;
}

ProjectListModel modelOf (const std::vector<Row>& rows)
{
    ProjectListModel model;
    model.setRows (rows);
    return model;
}

juce::StringArray uidsOf (const ProjectListModel& model)
{
    juce::StringArray uids;
    for (int i = 0; i < model.size(); ++i)
        uids.add (model.row (i).uid);
    return uids;
}

// Leaves the model sorted this way, so later reads by index see the new order.
juce::StringArray sorted (ProjectListModel& model, Column column, bool ascending)
{
    model.sortBy (column, ascending);
    return uidsOf (model);
}

juce::StringArray uids (std::initializer_list<int> ids)
{
    juce::StringArray out;
    for (const int id : ids)
        out.add ("uid-" + juce::String (id));
    return out;
}

// Sets the time zone of the whole process and does not put it back. It has to be created before
// the model formats its dates, as the expected texts are in UTC; tzset makes the C library take up
// the changed variable.
struct UtcClock
{
    UtcClock()
    {
        setenv ("TZ", "UTC", 1);
        tzset();
    }
};
} // namespace

TEST (ProjectListModel, CellsAreMadeOnceFromTheStoredRow)
{
    const UtcClock utc;
    auto plain = project (1, "My Song");
    // juce::Time counts months from 0, so 2 is March, and the final false means the parts are UTC,
    // not local time.
    plain.sourceModified = juce::Time (2024, 2, 7, 18, 5, 0, 0, false).toMilliseconds();
    plain.trackCount = 7;
    plain.sampleCount = 3;
    plain.sceneCount = 2;
    plain.clipCount = 12;
    plain.songKey = "C major";

    auto odd = project (2, "Waltz");
    odd.displayName = "My Waltz";
    odd.tempo = "abc";
    odd.timeSigNum = "6";
    odd.timeSigDen = "8";
    odd.timeSigAutomated = true;
    // With both keys present the declared one wins and is marked with an asterisk; the computed
    // key shows only when nothing was declared.
    odd.declaredKey = "A minor";
    odd.songKey = "C major";
    odd.sourceFormat = "acid";
    odd.applicationName = {};
    odd.applicationVersion = {};

    auto automated = project (3, "");
    // With an empty title the name comes from the path, without folder and extension.
    automated.path = "/music/Dub/Dub Techno 2.dawproject";
    automated.tempo = "128.0000";
    automated.tempoAutomated = true;
    automated.timeSigDen = {};
    // The total is the stored samples plus those still missing: 10 + 1 = 11. The number missing
    // comes from missingSampleCount, which gives "2 of 11".
    automated.sampleCount = 10;
    automated.missingSampleCount = 2;
    automated.stillMissingCount = 1;
    automated.available = false;
    automated.removedAt = juce::Time (2025, 0, 1, 9, 30, 0, 0, false).toMilliseconds();
    // Set so that both dates compete: the removal date must win over this one.
    automated.sourceModified = 1;

    auto none = project (4, "NoTempo");
    none.tempo = {};

    const auto model = modelOf ({ plain, odd, automated, none });
    ASSERT_EQ (model.size(), 4);
    const auto& a = model.row (0);
    EXPECT_EQ (a.nameText, "My Song");
    EXPECT_EQ (a.tempoText, "120");
    EXPECT_EQ (a.timeSignatureText, "4/4");
    EXPECT_EQ (a.dateText, "07.03.2024 18:05");
    EXPECT_EQ (a.dateTooltip, "Date from the file system");
    EXPECT_EQ (a.dawText, "Bitwig Studio");
    EXPECT_EQ (a.versionText, "5.1.2");
    EXPECT_EQ (a.keyText, "C major");
    EXPECT_EQ (a.keyTooltip, "Key computed from the notes");
    EXPECT_EQ (a.contentText, "7 tracks, 3 samples");
    EXPECT_EQ (a.contentDetail, "2 scenes, 12 clips");
    EXPECT_FALSE (a.hasMissingSamples);
    EXPECT_EQ (a.samplesText, "3");
    EXPECT_EQ (a.pluginsText, dash);
    EXPECT_EQ (a.pluginsTooltip, "Plugin count is not known");
    EXPECT_EQ (a.midiText, dash);
    EXPECT_EQ (a.pathText, a.path);

    const auto& b = model.row (1);
    EXPECT_EQ (b.nameText, "My Waltz") << "the display name wins over the title";
    EXPECT_EQ (b.displayName, "My Waltz");
    EXPECT_EQ (b.tempoText, "abc") << "a text that is no number is shown as it is";
    EXPECT_FALSE (b.tempoUnknown);
    EXPECT_EQ (b.timeSignatureText, "6/8 varies");
    EXPECT_EQ (b.keyText, "A minor *");
    EXPECT_EQ (b.keyTooltip, "* Key set in the project");
    EXPECT_EQ (b.dawText, "unknown");
    EXPECT_EQ (b.versionText, "unknown");
    EXPECT_EQ (b.pluginsText, dash);
    EXPECT_EQ (b.pluginsTooltip, "No plugin data for this format");

    const auto& c = model.row (2);
    EXPECT_EQ (c.nameText, "(no longer there) Dub Techno 2") << "the file name when there is no title";
    EXPECT_FALSE (c.available);
    EXPECT_EQ (c.tempoText, "128 varies");
    EXPECT_TRUE (c.tempoAutomated);
    EXPECT_EQ (c.timeSignatureText, "unknown");
    EXPECT_TRUE (c.removed);
    EXPECT_EQ (c.dateText, "01.01.2025 09:30") << "a removed project shows when it was removed";
    EXPECT_EQ (c.dateTooltip, "Removed");
    EXPECT_TRUE (c.hasMissingSamples);
    EXPECT_EQ (c.contentDetail, "2 of 11 samples missing");
    EXPECT_EQ (c.samplesText, "11");

    const auto& d = model.row (3);
    EXPECT_EQ (d.tempoText, "unknown");
    EXPECT_TRUE (d.tempoUnknown);
    EXPECT_EQ (d.keyText, "unknown");
    EXPECT_EQ (d.keyTooltip, "");
}

// A tempo shows in the language's form; what sorts and what is stored keeps its point.
TEST (ProjectListModel, TemposShowInTheLanguagesNumberForm)
{
    auto fixed = project (1, "Fixed");
    fixed.tempo = "141.300";
    auto varying = project (2, "Varying");
    varying.tempo = "95.25";
    varying.tempoAutomated = true;
    auto slower = project (3, "Slower");
    slower.tempo = "95.1";

    // Has to be in place before modelOf, because the tempo texts get their comma and their word
    // for a varying tempo when the rows are set. Sorting must ignore those texts: by value the
    // order is 95.1, 95.25, 141.3, whereas as text "141,3" would come first.
    const ShippedLanguage german ("de");
    auto model = modelOf ({ fixed, varying, slower });
    EXPECT_EQ (model.row (0).tempoText, "141,3");
    EXPECT_EQ (model.row (1).tempoText, "95,25 wechselnd");
    EXPECT_EQ (sorted (model, Column::Tempo, true), uids ({ 3, 2, 1 })) << "sorted by value, not by the shown text";
}

TEST (ProjectListModel, FormatsStoredWithoutTheirContentSayTheirTracksWereNotRead)
{
    std::vector<Row> rows;
    // Only the first entry is expected to read "Tracks not read"; the check i < 1 below depends on
    // it staying in front. The others show their counts even when these are 0, "logic" in both
    // spellings included.
    const char* formats[] = { "digitalperformer", "logic", "garageband", "reaper", "protools", "Logic" };
    for (const auto* format : formats)
    {
        auto row = project (static_cast<std::int64_t> (rows.size() + 1), format);
        row.sourceFormat = format;
        // A count that is not zero shows that an unread format hides its detail line even when
        // there is something to put in it.
        row.sceneCount = 1;
        rows.push_back (row);
    }
    const auto model = modelOf (rows);
    for (int i = 0; i < model.size(); ++i)
    {
        const bool unread = i < 1;
        EXPECT_EQ (model.row (i).contentText, unread ? "Tracks not read" : "0 tracks, 0 samples") << formats[i];
        EXPECT_EQ (model.row (i).contentDetail, unread ? "" : "1 scene, 0 clips") << formats[i];
    }
}

TEST (ProjectListModel, ColumnsSortWithValuesFirstAndTiesByPath)
{
    // The paths of the first two rows run against their load order, so a tie between them shows
    // whether the path decides: /a is row 2, /b is row 1.
    auto song2 = project (1, "Song 2", "/b/Song 2.dawproject");
    auto song10 = project (2, "song 10", "/a/song 10.dawproject");
    auto twinA = project (3, "Twin", "/c/Twin.dawproject");
    auto twinB = project (4, "Twin", "/d/Twin.dawproject");
    song2.tempo = "90";
    song10.tempo = {};
    twinA.tempo = "abc";
    twinB.tempo = "90";
    twinB.tempoAutomated = true;
    song2.declaredKey = "b minor";
    song10.songKey = "A major";
    song2.timeSigNum = "3";
    twinA.timeSigDen = {};
    // A numerator that is no number counts like a missing part, so this row joins twinA behind the
    // complete signatures in both directions.
    twinB.timeSigNum = "x";
    song2.sourceModified = 30;
    song10.sourceModified = 10;
    twinA.sourceModified = 20;
    twinB.sourceModified = 10;
    song2.applicationName = "reaper";
    song10.applicationName = "Reaper";
    song10.applicationVersion = "7.10";
    song2.applicationVersion = "7.9";
    twinA.applicationName = {};
    twinB.applicationVersion = {};
    twinA.sampleCount = 3;
    twinB.sampleCount = 2;
    // Samples sort by the total including missing ones: 2 + 2 = 4 puts this row above twinA with
    // 3. The first two rows both have 0 and tie.
    twinB.stillMissingCount = 2;
    auto model = modelOf ({ song2, song10, twinA, twinB });

    // Both directions are spelled out because one is not the mirror of the other: ties stay in
    // path order and rows without a value stay last. For Edited, rows 2 and 4 share the value 10,
    // so up gives 2, 4, 3, 1 and down gives 1, 3, 2, 4.
    const struct { Column column; juce::StringArray up, down; } cases[] = {
        // Natural, case-insensitive; equal names by path in both directions.
        { Column::Name, uids ({ 1, 2, 3, 4 }), uids ({ 3, 4, 2, 1 }) },
        // Empty keys last both ways.
        { Column::Key, uids ({ 2, 1, 3, 4 }), uids ({ 1, 2, 3, 4 }) },
        // No tempo and "abc" last both ways (tied by path); 90 before "90 varies".
        { Column::Tempo, uids ({ 1, 4, 2, 3 }), uids ({ 4, 1, 2, 3 }) },
        // Rows with both parts first; 3/4 before 4/4.
        { Column::TimeSignature, uids ({ 1, 2, 3, 4 }), uids ({ 2, 1, 3, 4 }) },
        { Column::Edited, uids ({ 2, 4, 3, 1 }), uids ({ 1, 3, 2, 4 }) },
        // Names ignoring case, then versions naturally: 7.9 before 7.10; no name last.
        { Column::Daw, uids ({ 4, 1, 2, 3 }), uids ({ 2, 1, 4, 3 }) },
        { Column::Version, uids ({ 3, 1, 2, 4 }), uids ({ 2, 1, 3, 4 }) },
        { Column::Samples, uids ({ 2, 1, 3, 4 }), uids ({ 4, 3, 2, 1 }) },
        // No rule of its own: ordered as the time signature.
        { Column::Content, uids ({ 1, 2, 3, 4 }), uids ({ 2, 1, 3, 4 }) },
    };
    // The same model is sorted again and again, so a result that leaned on the previous order
    // would show up here.
    for (const auto& c : cases)
    {
        EXPECT_EQ (sorted (model, c.column, true), c.up) << "column " << (int) c.column << " ascending";
        EXPECT_EQ (sorted (model, c.column, false), c.down) << "column " << (int) c.column << " descending";
    }
}

TEST (ProjectListModel, PluginAndMidiCountsFillTheirCellsAndSorts)
{
    auto acid = project (4, "Acid");
    acid.sourceFormat = "acid";
    auto model = modelOf ({ project (1, "One"), project (2, "Two"), project (3, "Three"), acid });

    std::map<std::int64_t, ProjectPluginCountView> counts;
    counts[1] = { true, true, 5, 0, "5 plugins" };
    counts[2] = { true, true, 3, 2, "3 plugins, 2 missing" };
    // The count is known but the installs are not. The cell hides the 1 missing plugin, yet
    // sorting still uses it: 0, 1 and 2 missing give 1, 3, 2. Taken as 0, this row with its 2
    // plugins would come before row 1 with 5.
    counts[3] = { true, false, 2, 1, "2 plugins" };
    counts[4] = { false, false, 0, 0, "ACID projects hold no plugin list" };
    model.setPluginCounts (counts);
    EXPECT_EQ (model.row (0).pluginsText, "5");
    EXPECT_TRUE (model.row (0).pluginCountKnown);
    EXPECT_EQ (model.row (0).pluginsMissingText, "");
    EXPECT_EQ (model.row (1).pluginsMissingText, juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 2 missing")));
    EXPECT_EQ (model.row (2).pluginsMissingText, "") << "missing means nothing while installs are unknown";
    EXPECT_EQ (model.row (3).pluginsText, dash);
    EXPECT_EQ (model.row (3).pluginsTooltip, "ACID projects hold no plugin list");

    // Known counts first, by missing then by count; the unknown row last both ways.
    EXPECT_EQ (sorted (model, Column::Plugins, true), uids ({ 1, 3, 2, 4 }));
    EXPECT_EQ (sorted (model, Column::Plugins, false), uids ({ 2, 3, 1, 4 }));

    model.setPluginCounts ({});
    EXPECT_EQ (model.row (0).pluginsText, dash) << "cells reset with the counts";
    EXPECT_EQ (model.row (0).pluginsTooltip, "Plugin count is not known");

    EXPECT_EQ (model.row (0).midiText, dash);
    // Once a map is set, a project absent from it counts as 0 and sorts as such; without a map the
    // cell shows a dash. Rows 1 and 4 both have 0 here and tie by path.
    model.setMidiCounts (std::map<std::int64_t, int> { { 2, 7 }, { 3, 1 } });
    model.sortBy (Column::Name, true);
    // Looks rows up by uid, since the sort by name has moved them. The uid must exist, as the
    // result is used unchecked.
    const auto midiOf = [&] (int id) { return model.rowForUid ("uid-" + juce::String (id))->midiText; };
    EXPECT_EQ (midiOf (2), "7");
    EXPECT_EQ (midiOf (1), "0") << "absent from the counts: no MIDI clips";
    EXPECT_EQ (sorted (model, Column::Midi, false), uids ({ 2, 3, 1, 4 }));

    // Counts survive a reload and show at once.
    model.setRows ({ project (2, "Two") });
    EXPECT_EQ (model.row (0).midiText, "7");
    model.setMidiCounts (std::nullopt);
    EXPECT_EQ (model.row (0).midiText, dash);
    EXPECT_EQ (sorted (model, Column::Midi, true), uids ({ 2 }));
}

TEST (ProjectListModel, SearchMatchesFollowTheSortedOrder)
{
    auto model = modelOf ({ project (1, "C"), project (2, "A"), project (3, "B") });
    EXPECT_FALSE (model.isNameFilterActive());
    model.setProjectMatches (std::set<std::int64_t> { 1, 2 });
    EXPECT_TRUE (model.isNameFilterActive());
    EXPECT_EQ (uidsOf (model), uids ({ 1, 2 }));
    model.sortBy (Column::Name, true);
    EXPECT_EQ (uidsOf (model), uids ({ 2, 1 }));
    EXPECT_EQ (model.unfilteredRows().size(), 3u);
    EXPECT_EQ (model.orderedRows().size(), 2u);

    // A reload lists every row until the next sort, which brings the matches back.
    model.setRows ({ project (1, "C"), project (2, "A"), project (3, "B") });
    EXPECT_EQ (model.size(), 3);
    model.sortBy (Column::Name, false);
    EXPECT_EQ (uidsOf (model), uids ({ 1, 2 }));
    // Lifting the filter needs no new sort: the descending order by name still holds, so C, B, A
    // gives 1, 3, 2.
    model.setProjectMatches (std::nullopt);
    EXPECT_EQ (uidsOf (model), uids ({ 1, 3, 2 }));

    const auto empty = modelOf ({});
    EXPECT_EQ (empty.size(), 0);
    EXPECT_TRUE (empty.orderedRows().empty());
    EXPECT_TRUE (empty.sourceFormatCounts ({ "uid-1" }).empty());
}

TEST (ProjectListModel, SingleRowUpdatesTouchOnlyTheFirstRowOfTheUid)
{
    auto twin = project (2, "Twin");
    twin.uid = "uid-1";
    auto acid = project (3, "Acid");
    acid.sourceFormat = "acid";
    auto model = modelOf ({ project (1, "First"), twin, acid });
    // Puts Twin above First on screen, though both have uid-1. The updates below must still reach
    // First, which shows that the search for a uid goes by load order and not by what is
    // displayed.
    model.sortBy (Column::Name, false);
    const auto before = uidsOf (model);

    model.setFavoriteForUid ("uid-1", true);
    model.setLastOpenedForUid ("uid-1", 1234);
    model.setFavoriteForUid ("nobody", true);
    const auto rows = model.unfilteredRows();
    int favourites = 0;
    for (const auto& row : rows)
        favourites += row.favorite ? 1 : 0;
    EXPECT_EQ (favourites, 1);
    EXPECT_TRUE (model.rowForUid ("uid-1")->favorite);
    EXPECT_EQ (model.rowForUid ("uid-1")->nameText, "First") << "the first row in load order";
    EXPECT_EQ (model.rowForUid ("uid-1")->lastOpenedAt, 1234);
    EXPECT_EQ (uidsOf (model), before) << "never re-sorted";
    EXPECT_FALSE (model.rowForUid ("nobody").has_value());

    // Unlike the updates, this counts each row with a given uid: uid-1 stands for two dawproject
    // rows. The unknown uid-9 adds nothing.
    const auto formats = model.sourceFormatCounts ({ "uid-1", "uid-3", "uid-9" });
    EXPECT_EQ (formats, (std::map<juce::String, int> { { "acid", 1 }, { "dawproject", 2 } }));
}

TEST (ProjectListModel, OnlyTheTableColumnsWithARuleAreSortable)
{
    std::vector<int> sortable;
    // Raw ids are tried past both ends of the sortable range, so unknown ones must give false and
    // not fail. Id 9 is left out in the middle.
    for (int id = -1; id <= 14; ++id)
        if (ProjectListModel::isSortable (id))
            sortable.push_back (id);
    EXPECT_EQ (sortable, (std::vector<int> { 2, 3, 4, 5, 6, 7, 8, 10, 11, 12 }));
}

// Every count of a row in one form per language, and the singular where a count is 1.
TEST (ProjectListModel, CountsTakeTheLanguagesNumberFormAndTheirSingular)
{
    auto one = project (1, "One");
    one.trackCount = 1;
    // With the one sample still missing the total is 1500 + 1 = 1501, large enough to need a
    // thousands separator. The row lonely has 0 + 1 = 1, which puts the noun in the singular as
    // well; in English the verb follows the missing number and the noun the total.
    one.sampleCount = 1500;
    one.stillMissingCount = 1;
    one.missingSampleCount = 1;
    one.sceneCount = 1;
    one.clipCount = 1;
    auto lonely = project (2, "Lonely");
    lonely.trackCount = 2;
    lonely.missingSampleCount = 1;
    lonely.stillMissingCount = 1;

    struct Case
    {
        const char* code;
        const char *content, *detail, *missing, *lonelyMissing, *samples, *plugins, *pluginsMissing, *midi;
    };
    const Case cases[] = {
        { "en", "1 track, 1,500 samples", "1 scene, 1 clip", "1 of 1,501 samples is missing", "1 of 1 sample is missing", "1,501", "6,268",
          " \xc2\xb7 1 missing", "1,501" },
        { "de", "1 Spur, 1.500 Samples", "1 Szene, 1 Clip", "1 von 1.501 Samples fehlt", "1 von 1 Sample fehlt", "1.501", "6.268",
          " \xc2\xb7 1 fehlt", "1.501" },
        { "ja", "1 トラック、1,500 サンプル", "1 シーン、1 クリップ", "未検出のサンプル 1 / 1,501", "未検出のサンプル 1 / 1", "1,501", "6,268",
          " \xc2\xb7 1 個不足", "1,501" },
    };
    for (const auto& c : cases)
    {
        // Optional so that the English pass runs without a language object. It is declared inside
        // the loop and ahead of the model, so each pass has its own and keeps it until its last
        // model is built.
        std::optional<ShippedLanguage> language;
        if (juce::String (c.code) != "en")
            language.emplace (c.code);
        auto model = modelOf ({ one, lonely });
        // The text field is left empty, so the cell must format the number 6268 itself.
        model.setPluginCounts ({ { 1, { true, true, 6268, 1, {} } } });
        model.setMidiCounts (std::map<std::int64_t, int> { { 1, 1501 } });
        const auto& row = *model.rowForUid ("uid-1");
        const auto utf8 = [] (const char* text) { return juce::String::fromUTF8 (text); };
        EXPECT_EQ (row.contentText, utf8 (c.content)) << c.code;
        EXPECT_EQ (model.rowForUid ("uid-2")->contentDetail, utf8 (c.lonelyMissing)) << c.code;
        EXPECT_EQ (row.contentDetail, utf8 (c.missing)) << c.code;
        EXPECT_EQ (row.samplesText, utf8 (c.samples)) << c.code;
        EXPECT_EQ (row.pluginsText, utf8 (c.plugins)) << c.code;
        EXPECT_EQ (row.pluginsMissingText, utf8 (c.pluginsMissing)) << c.code;
        EXPECT_EQ (row.midiText, utf8 (c.midi)) << c.code;

        // The detail line has room for one message: missing samples push out scenes and clips.
        // Both missing counts have to be 0 before the scene and clip text can be checked.
        auto plain = one;
        plain.missingSampleCount = plain.stillMissingCount = 0;
        EXPECT_EQ (modelOf ({ plain }).row (0).contentDetail, utf8 (c.detail)) << c.code;
    }
}
