/*
 * Checks how FilterStudioModel turns clip rows into groups and how it filters, counts, sorts and
 * searches them. Rows and the record of each project's calculations go in through setRows, which
 * forms the groups and merges their members' values; select then reads those groups, returns the
 * matching ones in order and fills the counts. A value counts only if the project has a current
 * record of the calculation behind it, which is why many cases leave out one record and look at
 * the reason shown instead. The last tests cover the comparison of clips by their features, which
 * takes its own rows and needs no model.
 */
#include "FilterStudio/StudioRows.h"

#include "Core/Analysis/Sound/ClipSimilarity.h"
#include "Core/Bytes/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace tonvik::test
{
namespace
{
using ClipRow = TonvikStudioQueries::ClipRow;
using Filters = FilterStudioModel::Filters;
using Sort = FilterStudioModel::Sort;
using Ids = std::vector<std::int64_t>;

// Keeps the order of the groups, so a comparison checks sorting and filtering at once.
Ids idsOf (const std::vector<const FilterStudioModel::Group*>& groups)
{
    Ids ids;
    for (const auto* group : groups)
        ids.push_back (group->id);
    return ids;
}

// Keeps both the order of the groups and the order of the clips inside each, so the expected lists
// fix both.
std::vector<Ids> membersOf (const FilterStudioModel& model)
{
    std::vector<Ids> members;
    for (const auto& group : model.groups)
        members.push_back (group.clipIds);
    return members;
}

// The reference points into the model, which must outlive it. The rows must form at least one
// group; with more than one the check is reported and the first is returned, so the caller's own
// checks still run.
const FilterStudioModel::Group& onlyGroup (const FilterStudioModel& model)
{
    EXPECT_EQ (model.groups.size(), 1u);
    return model.groups.front();
}

// Takes the sort last so that it can be left out. The rows of these tests do not differ under
// newest first, so the result then comes in the order of the group ids.
std::vector<const FilterStudioModel::Group*> selectAll (const FilterStudioModel& model, const Filters& filters,
                                                        FilterStudioModel::Counts& counts, Sort sort = Sort::newestFirst)
{
    return model.select (filters, sort, counts);
}

//==============================================================================
TEST (FilterStudioModel, KeepsOnlyCalculationsAtTheirCurrentVersion)
{
    // The current version of tonart-c is 2, so the stored 1 is out of date, while 1 is current for
    // notenzahl.
    TonvikStudioQueries::ProjectCalcs stored { 1, { { "notenzahl", 1 }, { "tonart-c", 1 }, { "nicht-bekannt", 1 } } };
    FilterStudioModel model;
    model.setRows ({ studioRow (1) }, { stored }, true);

    EXPECT_TRUE (model.recorded (1, "notenzahl"));
    EXPECT_FALSE (model.recorded (1, "tonart-c")) << "an older version is not current";
    EXPECT_FALSE (model.recorded (1, "nicht-bekannt")) << "a name the program does not compute";
    EXPECT_FALSE (model.recorded (2, "notenzahl")) << "a project the model does not hold";
    // Records that are dropped do not drop the clip: its row stays in the model.
    EXPECT_EQ (model.rows.size(), 1u);
}

TEST (FilterStudioModel, ClipsOfOneCurrentFingerprintFormOneGroup)
{
    struct Case
    {
        const char* what;
        std::vector<ClipRow> rows;
        std::vector<TonvikStudioQueries::ProjectCalcs> calcs;
        bool grouped;
        std::vector<Ids> members;
    };
    auto named = [] (ClipRow row, std::string name) {
        row.name = std::move (name);
        return row;
    };
    // Two clips of one project, both with an empty fingerprint, must stay apart: an empty text is
    // no shared fingerprint.
    auto emptyPrint = studioRow (4, 1);
    emptyPrint.fingerprint = "";
    auto otherEmpty = studioRow (5, 1);
    otherEmpty.fingerprint = "";
    // Members stand in the order of the rows, so clips 7 and 3 give { 7, 3 } and not the sorted
    // ids. In the third case both clips carry "fp", but project 2 has no record of fingerabdruck,
    // so its fingerprint is not used and the clips form two groups.
    const std::vector<Case> cases {
        { "one fingerprint", { studioRow (7, 1, "fp"), studioRow (3, 2, "fp") }, { currentCalcsOf (1), currentCalcsOf (2) }, true, { { 7, 3 } } },
        { "other fingerprints", { studioRow (1, 1, "fp"), studioRow (2, 1, "other"), studioRow (3, 2, "fp") },
          { currentCalcsOf (1), currentCalcsOf (2) }, true, { { 1, 3 }, { 2 } } },
        { "a project without the fingerprint record", { studioRow (1, 1, "fp"), studioRow (2, 2, "fp") },
          { currentCalcsOf (1), currentCalcsOf (2, { "fingerabdruck" }) }, true, { { 1 }, { 2 } } },
        { "empty fingerprints", { emptyPrint, otherEmpty }, { currentCalcsOf (1) }, true, { { 4 }, { 5 } } },
        { "no fingerprints", { studioRow (1), studioRow (2) }, { currentCalcsOf (1) }, true, { { 1 }, { 2 } } },
        { "grouping off", { named (studioRow (9, 1, "fp"), "Nine"), studioRow (2, 1, "fp") }, { currentCalcsOf (1) }, false,
          { { 9 }, { 2 } } },
    };
    for (const auto& c : cases)
    {
        FilterStudioModel model;
        model.setRows (c.rows, c.calcs, c.grouped);
        EXPECT_EQ (membersOf (model), c.members) << c.what;
    }

    // The group is named after its smallest clip id, wherever that stands in the rows.
    auto model = studioModel ({ named (studioRow (7, 1, "fp"), "Seven"), named (studioRow (3, 2, "fp"), "Three") });
    const auto& group = onlyGroup (model);
    EXPECT_EQ (group.id, 3);
    EXPECT_EQ (group.name, "Three");
    EXPECT_EQ (group.projectCount, 2);

    // Without grouping "Most used" has nothing to tell the clips apart and keeps their ids' order.
    auto apart = studioModel ({ studioRow (9, 1, "fp"), studioRow (2, 1, "fp"), studioRow (5, 1, "fp") }, false);
    FilterStudioModel::Counts counts;
    EXPECT_EQ (idsOf (apart.select ({}, Sort::mostUsed, counts)), (Ids { 2, 5, 9 }));
    // Groups the rows the model already holds, without a new setRows. The members again follow the
    // rows, 9, 2, 5, although the sorted selection above gave 2, 5, 9.
    apart.regroup (true);
    EXPECT_EQ (membersOf (apart), (std::vector<Ids> { { 9, 2, 5 } }));
}

TEST (FilterStudioModel, AGroupGathersItsMembersProjectsDawsMutesAndTypes)
{
    auto first = studioRow (1, 1, "fp");
    // The second label is no known type and must add nothing; the expected bits below are those of
    // bass and pad alone.
    first.labels = { { "bass", "track_name" }, { "unknown-word", "clip_name" } };
    auto second = studioRow (2, 2, "fp");
    second.application = "bitwig";
    second.disabled = true;
    second.labels = { { "pad", "notes" } };
    auto third = studioRow (3, 2, "fp");
    // This clip shares project 2 with the second one but keeps the default program. The group thus
    // has three members, two projects, two programs and two muted clips.
    third.disabled = true;

    const auto model = studioModel ({ first, second, third });
    const auto& group = onlyGroup (model);
    EXPECT_EQ (group.projects, (std::set<std::int64_t> { 1, 2 }));
    EXPECT_EQ (group.projectCount, 2);
    EXPECT_EQ (group.daws, (std::set<std::string> { "ableton", "bitwig" }));
    EXPECT_EQ (group.mutedCount, 2);
    EXPECT_EQ (group.typeBits, FilterStudioModel::typeBit ("bass") | FilterStudioModel::typeBit ("pad"));
    EXPECT_TRUE (group.typeKnown);
    EXPECT_FALSE (group.empty);

    // One member's project without the type record makes the group's type unknown.
    FilterStudioModel untyped;
    // The first member is a bass in a project with the type record, yet the group's bits are 0:
    // with one member's type unknown, the types of the others are not shown as if they were the
    // whole answer.
    untyped.setRows ({ first, second }, { currentCalcsOf (1), currentCalcsOf (2, { "clip-typ" }) }, true);
    EXPECT_FALSE (onlyGroup (untyped).typeKnown);
    EXPECT_EQ (onlyGroup (untyped).typeBits, 0u);
}

TEST (FilterStudioModel, GroupsWithoutNotesNeedEveryMemberKnownEmpty)
{
    // All rows made here share one fingerprint, so each case below forms a single group.
    auto silent = [] (std::int64_t id, std::int64_t project) {
        auto row = studioRow (id, project, "fp");
        row.noteCount = 0;
        return row;
    };
    struct Case
    {
        const char* what;
        std::vector<ClipRow> rows;
        std::vector<TonvikStudioQueries::ProjectCalcs> calcs;
        bool empty;
    };
    // A count that is not there differs from a count of 0: the group may hold notes and must not
    // pass as empty.
    auto unknownCount = silent (2, 1);
    unknownCount.noteCount.reset();
    // A group is empty only if each member has a count of 0 and its project a current record of
    // notenzahl. In the last case both counts are 0, but project 2 lacks the record, so the group
    // is not known to be empty.
    const std::vector<Case> cases {
        { "all silent", { silent (1, 1), silent (2, 2) }, { currentCalcsOf (1), currentCalcsOf (2) }, true },
        { "one with notes", { silent (1, 1), studioRow (2, 1, "fp") }, { currentCalcsOf (1) }, false },
        { "one count unknown", { silent (1, 1), unknownCount }, { currentCalcsOf (1) }, false },
        { "one count not current", { silent (1, 1), silent (2, 2) }, { currentCalcsOf (1), currentCalcsOf (2, { "notenzahl" }) }, false },
    };
    for (const auto& c : cases)
    {
        FilterStudioModel model;
        model.setRows (c.rows, c.calcs, true);
        EXPECT_EQ (onlyGroup (model).empty, c.empty) << c.what;
    }
}

/** A group's value as the dock would name it: the value, or its reason in brackets. */
template <typename T>
std::string shown (const Value<T>& value)
{
    // The brackets keep a reason apart from a value, so one expected text can stand for either.
    if (! value.known)
        return "(" + value.reason + ")";
    // The branch is chosen by type at compile time, since the three conversions do not all compile
    // for every type. A tempo of 120.0 reads "120"; pitch steps and key masks are shown as whole
    // numbers.
    if constexpr (std::is_same_v<T, std::string>)
        return value.value;
    else if constexpr (std::is_same_v<T, double>)
        return shortestNumberText (value.value, false).value_or ("?");
    else
        return std::to_string (static_cast<std::int64_t> (value.value));
}

TEST (FilterStudioModel, MembersMergeTheirValuesWithReasons)
{
    using Change = std::function<void (std::vector<ClipRow>&)>;
    struct Case
    {
        const char* what;
        Change change;
        // Calculations missing from the later members' project (2).
        std::vector<std::string_view> laterWithout;
        // The expected texts as shown() writes them, all five checked in every case, so a change
        // to one value must not leak into another.
        std::string length, pitch, tempo, key, keyFits;
    };
    // Turns a function of three clips into one that takes the whole list. The list must hold at
    // least three rows, as the loop below provides.
    const auto members = [] (auto apply) { return [apply] (std::vector<ClipRow>& rows) { apply (rows[0], rows[1], rows[2]); }; };
    // What the group shows when nothing is changed. The pitch 2 is the step counted as "Middle"
    // elsewhere, and the mask 1 has only the bit of C major set.
    const std::string two = "2", middle = "2", bpm = "120", cMajor = "C major", fits = "1";
    const std::string notRecordedKeyFits = "(Rechenweg tonart-passt@1 nicht vermerkt)";
    // The values merge by different rules. Length and pitch need every member: one unknown value
    // makes the group's unknown. For the tempo, automation in any member outweighs differing
    // numbers, whichever comes first. Keys skip members without one and become mixed only when two
    // present keys differ. Key masks are joined bit by bit.
    const std::vector<Case> cases {
        { "members that agree", members ([] (ClipRow&, ClipRow&, ClipRow&) {}), {}, two, middle, bpm, cMajor, fits },
        { "time signatures 4/4 and 3/4", members ([] (ClipRow&, ClipRow& b, ClipRow&) { b.timeSigNum = "3"; }), {},
          "(mixed)", middle, bpm, cMajor, fits },
        { "a later length that cannot be had", members ([] (ClipRow&, ClipRow&, ClipRow& c) { c.usedTicks.reset(); }), {},
          "(wie-benutzt@1 fehlt)", middle, bpm, cMajor, fits },
        { "tempos 120 and 121", members ([] (ClipRow&, ClipRow& b, ClipRow&) { b.tempo = "121"; }), {}, two, middle, "(mixed)", cMajor, fits },
        { "a later automated tempo", members ([] (ClipRow&, ClipRow& b, ClipRow& c) { b.tempoAutomated = true; c.tempo = ""; }), {},
          two, middle, "(tempo varies)", cMajor, fits },
        { "an automated first tempo", members ([] (ClipRow& a, ClipRow&, ClipRow& c) { a.tempoAutomated = true; c.tempo = "121"; }), {},
          two, middle, "(tempo varies)", cMajor, fits },
        { "mixed, then automated", members ([] (ClipRow&, ClipRow& b, ClipRow& c) { b.tempo = "121"; c.tempoAutomated = true; }), {},
          two, middle, "(tempo varies)", cMajor, fits },
        // The first member's state reads "tempo unknown", a later member's "unknown".
        { "an empty first tempo", members ([] (ClipRow& a, ClipRow&, ClipRow&) { a.tempo = ""; }), {}, two, middle, "(tempo unknown)", cMajor, fits },
        { "an unreadable later tempo", members ([] (ClipRow&, ClipRow&, ClipRow& c) { c.tempo = "schnell"; }), {}, two, middle, "(unknown)", cMajor, fits },
        { "C major and A minor", members ([] (ClipRow&, ClipRow&, ClipRow& c) { c.key = "A minor"; }), {}, two, middle, bpm, "(mixed)", fits },
        { "a first member without key", members ([] (ClipRow& a, ClipRow& b, ClipRow& c) {
              // The reason of the first member must not win here: two clips have no key, the third
              // has one, and the group takes it.
              a.key.reset();
              a.keyReason = "keine_noten";
              b.key.reset();
              c.key = "A minor";
          }),
          {}, two, middle, bpm, "A minor", fits },
        { "no member with a key", members ([] (ClipRow& a, ClipRow& b, ClipRow& c) {
              // With no key in any member, the first member's reason is the one shown.
              a.key.reset();
              a.keyReason = "mehrdeutig";
              b.key.reset();
              c.key.reset();
          }),
          {}, two, middle, bpm, "(mehrdeutig)", fits },
        { "key masks join", members ([] (ClipRow& a, ClipRow& b, ClipRow& c) {
              // The missing mask adds nothing, and the other two join to 4 + 2097152 = 2097156.
              a.keyFits.reset();
              b.keyFits = 4;
              c.keyFits = 1 << 21;
          }),
          {}, two, middle, bpm, cMajor, std::to_string (4 + (1 << 21)) },
        { "no key masks", members ([] (ClipRow& a, ClipRow& b, ClipRow& c) { a.keyFits.reset(), b.keyFits.reset(), c.keyFits.reset(); }), {},
          two, middle, bpm, cMajor, "(unknown)" },
        // A later project's records: its values are left out, a missing length or pitch
        // record spoils the group's.
        { "a later project without wie-benutzt", members ([] (ClipRow&, ClipRow&, ClipRow&) {}), { "wie-benutzt" },
          "(Rechenweg wie-benutzt@1 nicht vermerkt)", middle, bpm, cMajor, fits },
        { "a later project without tonumfang", members ([] (ClipRow&, ClipRow&, ClipRow&) {}), { "tonumfang" }, two,
          "(Rechenweg tonumfang@1 nicht vermerkt)", bpm, cMajor, fits },
        { "a later project without tonart-c", members ([] (ClipRow&, ClipRow& b, ClipRow&) { b.key = "A minor"; }), { "tonart-c" },
          two, middle, bpm, cMajor, fits },
        { "a later project without tonart-passt", members ([] (ClipRow& a, ClipRow& b, ClipRow&) {
              // The first clip has no mask, and those of the other two do not count because
              // project 2 lacks the record. The result is a plain "unknown" and not the text about
              // the record, which a lone clip shows further down.
              a.keyFits.reset();
              b.keyFits = 4;
          }),
          { "tonart-passt" }, two, middle, bpm, cMajor, "(unknown)" },
    };
    for (const auto& c : cases)
    {
        // Clips 2 and 3 both belong to project 2, so a record left out there affects both later
        // members, while the first keeps all of its own. The shared fingerprint keeps the three in
        // one group.
        std::vector<ClipRow> rows { studioRow (1, 1, "fp"), studioRow (2, 2, "fp"), studioRow (3, 2, "fp") };
        // The change has to come before setRows, because the groups and their merged values are
        // formed there.
        c.change (rows);
        FilterStudioModel model;
        model.setRows (rows, { currentCalcsOf (1), currentCalcsOf (2, c.laterWithout) }, true);
        const auto& group = onlyGroup (model);
        EXPECT_EQ (shown (group.length), c.length) << c.what;
        EXPECT_EQ (shown (group.pitch), c.pitch) << c.what;
        EXPECT_EQ (shown (group.tempo), c.tempo) << c.what;
        EXPECT_EQ (shown (group.key), c.key) << c.what;
        EXPECT_EQ (shown (group.keyFits), c.keyFits) << c.what;
    }

    // A lone clip of a project without a calculation's record.
    struct Missing
    {
        std::string_view calc;
        std::function<std::string (const FilterStudioModel::Group&)> value;
        std::string expected;
    };
    // The reason names the calculation with its current version, so raising a version changes the
    // expected text: tonart-c stands at 2, the other three at 1.
    const std::vector<Missing> missing {
        { "tonart-c", [] (const auto& g) { return shown (g.key); }, "(Rechenweg tonart-c@2 nicht vermerkt)" },
        { "wie-benutzt", [] (const auto& g) { return shown (g.length); }, "(Rechenweg wie-benutzt@1 nicht vermerkt)" },
        { "tonumfang", [] (const auto& g) { return shown (g.pitch); }, "(Rechenweg tonumfang@1 nicht vermerkt)" },
        { "tonart-passt", [] (const auto& g) { return shown (g.keyFits); }, notRecordedKeyFits },
    };
    for (const auto& m : missing)
    {
        FilterStudioModel model;
        model.setRows ({ studioRow (1) }, { currentCalcsOf (1, { m.calc }) }, true);
        EXPECT_EQ (m.value (onlyGroup (model)), m.expected) << m.calc;
    }
}

//==============================================================================
TEST (FilterStudioModel, SelectFiltersByEachValue)
{
    // The id serves as the project's id too, so each clip has a project of its own and the project
    // filter can pick clips one by one.
    auto row = [] (std::int64_t id, auto change) {
        auto r = studioRow (id, id);
        change (r);
        return r;
    };
    const auto model = studioModel ({
        row (1, [] (ClipRow&) {}),
        row (2, [] (ClipRow& r) { r.tempo = "100"; }),
        row (3, [] (ClipRow& r) { r.tempo = "140"; r.usedTicks = 3840; }),
        row (4, [] (ClipRow& r) { r.kind = "audio"; r.application = "bitwig"; r.pitchLow = 70; r.pitchHigh = 70; }),
        row (5, [] (ClipRow& r) { r.name = ""; r.keyFits = 1 << 21; }),
    });

    struct Case
    {
        const char* what;
        std::function<void (Filters&)> set;
        Ids shown;
    };
    // An exact tempo and a tempo band widen each other: 120 finds clips 1, 4 and 5, band 1 adds
    // clip 2 with its 100. Clip 5 is found under "A minor" through bit 21 of its mask. No group
    // spans two projects, so "several" shows none, and a text that is no key hides everything
    // instead of being ignored.
    const std::vector<Case> cases {
        { "nothing", [] (Filters&) {}, { 1, 2, 3, 4, 5 } },
        { "content", [] (Filters& f) { f.content = "audio"; }, { 4 } },
        { "length", [] (Filters& f) { f.length = 1; }, { 3 } },
        { "pitch", [] (Filters& f) { f.pitch = 0; }, { 4 } },
        { "exact tempo", [] (Filters& f) { f.tempo = 120.0; }, { 1, 4, 5 } },
        { "tempo band", [] (Filters& f) { f.tempoBand = 3; }, { 3 } },
        { "tempo or band", [] (Filters& f) { f.tempo = 120.0, f.tempoBand = 1; }, { 1, 2, 4, 5 } },
        { "key", [] (Filters& f) { f.key = "A minor"; }, { 5 } },
        { "a key that is no key", [] (Filters& f) { f.key = "Xyz"; }, {} },
        { "program", [] (Filters& f) { f.program = "bitwig"; }, { 4 } },
        { "several", [] (Filters& f) { f.several = true; }, {} },
        { "unnamed hidden", [] (Filters& f) { f.hideUnnamed = true; }, { 1, 2, 3, 4 } },
        { "projects", [] (Filters& f) { f.projectsActive = true, f.projectIds = { 2, 3, 9 }; }, { 2, 3 } },
        { "search", [] (Filters& f) { f.searchActive = true, f.searchClipIds = { 4, 5 }; }, { 4, 5 } },
        { "similar", [] (Filters& f) { f.similarActive = true, f.similarScores = { { 1, 90 }, { 3, 80 } }; }, { 1, 3 } },
    };
    for (const auto& c : cases)
    {
        Filters filters;
        c.set (filters);
        FilterStudioModel::Counts counts;
        EXPECT_EQ (idsOf (selectAll (model, filters, counts)), c.shown) << c.what;
    }

    // A search that found nothing shows nothing and counts nothing, unlike no search.
    Filters nothingFound;
    // The search is on with an empty set of clips, which must not be taken for a search that is
    // off.
    nothingFound.searchActive = true;
    FilterStudioModel::Counts counts;
    EXPECT_TRUE (selectAll (model, nothingFound, counts).empty());
    EXPECT_EQ (counts, FilterStudioModel::Counts {});
}

TEST (FilterStudioModel, CountsBesideAChoiceIgnoreTheirOwnSection)
{
    auto row = [] (std::int64_t id, std::int64_t project, auto change) {
        auto r = studioRow (id, project);
        change (r);
        return r;
    };
    auto model = studioModel ({
        row (1, 1, [] (ClipRow&) {}),
        row (2, 2, [] (ClipRow& r) { r.usedTicks = 3840; r.tempo = "100"; r.application = "bitwig"; }),
        row (3, 2, [] (ClipRow& r) { r.usedTicks = 3840; r.name = ""; r.keyFits = 1 | 1 << 21; }),
        row (4, 3, [] (ClipRow& r) { r.tempo = "128.5"; r.kind = "audio"; r.pitchLow = 100; r.pitchHigh = 101; }),
    });

    Filters filters;
    filters.length = 1; // clips 2 and 3 pass
    FilterStudioModel::Counts counts;
    EXPECT_EQ (idsOf (selectAll (model, filters, counts)), (Ids { 2, 3 }));

    using Tally = std::map<std::string, std::int32_t>;
    // Clips 1 and 4 have length 2 and are hidden by the filter, but still count here so that the
    // user can see what the other choice would give. The tallies that follow cover clips 2 and 3
    // only.
    EXPECT_EQ (counts.lengths, (Tally { { "1", 2 }, { "2", 2 } })) << "the length choices ignore the length filter";
    EXPECT_EQ (counts.pitches, (Tally { { "Middle", 2 } }));
    EXPECT_EQ (counts.tempos, (Tally { { "100", 1 }, { "120", 1 } }));
    EXPECT_EQ (counts.tempoBands, (std::map<std::int32_t, std::int32_t> { { 1, 1 }, { 2, 1 } }));
    // Clip 3 fits both keys and counts under each, so two clips add up to three.
    EXPECT_EQ (counts.keys, (Tally { { "A minor", 1 }, { "C major", 2 } }));
    EXPECT_EQ (counts.programs, (Tally { { "ableton", 1 }, { "bitwig", 1 } }));
    EXPECT_EQ (counts.contents, (Tally { { "notes", 2 } }));
    EXPECT_EQ (counts.several, (Tally { { "no", 2 } }));
    EXPECT_EQ (counts.unnamed, 1);
    EXPECT_EQ (counts.typeTotal, 2);
    EXPECT_EQ (counts.projects, (std::set<std::int64_t> { 2 }));

    // Grouped, clips 2 and 3 share a group found in two projects.
    model.rows[1].fingerprint = model.rows[2].fingerprint = "fp";
    model.rows[1].projectId = 4;
    // Editing the rows does not touch the groups; handing the rows back through setRows builds
    // them anew. Project 4 needs its own records, or its fingerprint would not count.
    model.setRows (std::move (model.rows), { currentCalcsOf (1), currentCalcsOf (2), currentCalcsOf (3), currentCalcsOf (4) }, true);
    filters = {};
    filters.several = true;
    EXPECT_EQ (idsOf (selectAll (model, filters, counts)), (Ids { 2 }));
    // The tally ignores its own switch, so the two single groups of clips 1 and 4 still count as
    // "no".
    EXPECT_EQ (counts.several, (Tally { { "no", 2 }, { "yes", 1 } }));
    // A group counts once, not once for each of its clips.
    EXPECT_EQ (counts.lengths, (Tally { { "1", 1 } }));
}

TEST (FilterStudioModel, HiddenGroupsAreCountedByWhatHidThem)
{
    auto row = [] (std::int64_t id, std::int64_t project, auto change) {
        auto r = studioRow (id, project);
        change (r);
        return r;
    };
    // Clips 3 and 5 each lack two values, to show which one a hidden group is counted under. Clip
    // 7 lacks its pitch and its project lacks the record as well. Grouping is off, so each clip
    // stands for itself.
    std::vector<ClipRow> rows {
        row (1, 1, [] (ClipRow&) {}),
        row (2, 1, [] (ClipRow& r) { r.noteCount = 0; }),
        row (3, 1, [] (ClipRow& r) { r.pitchLow.reset(); r.usedTicks.reset(); }),
        row (4, 1, [] (ClipRow& r) { r.tempo = ""; }),
        row (5, 1, [] (ClipRow& r) { r.keyFits.reset(); r.usedTicks.reset(); }),
        row (6, 1, [] (ClipRow& r) { r.pitchLow.reset(); r.application = "bitwig"; }),
        row (7, 2, [] (ClipRow& r) { r.pitchLow.reset(); }),
    };
    FilterStudioModel model;
    model.setRows (rows, { currentCalcsOf (1), currentCalcsOf (2, { "tonumfang" }) }, false);

    Filters filters;
    FilterStudioModel::Counts counts;
    EXPECT_EQ (idsOf (selectAll (model, filters, counts)), (Ids { 1, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (counts.emptyHidden, 1) << "the group without notes";
    EXPECT_EQ (counts.contents.at ("notes"), 6) << "it adds to no other count";
    filters.showEmpty = true;
    EXPECT_EQ (idsOf (selectAll (model, filters, counts)), (Ids { 1, 2, 3, 4, 5, 6, 7 }));
    // The same counts object is used again and drops from 1 to 0: each selection starts its counts
    // afresh.
    EXPECT_EQ (counts.emptyHidden, 0);

    // Resetting the filters also turns showEmpty off, which is why the silent clip 2 is counted as
    // hidden again below.
    filters = {};
    filters.pitch = 2;
    filters.length = 2;
    filters.tempo = 120.0;
    filters.key = "C major";
    EXPECT_EQ (idsOf (selectAll (model, filters, counts)), (Ids { 1 }));
    EXPECT_EQ (counts.missingTotal, 5) << "3, 4, 5, 6 and 7; the empty group counts only as empty";
    // Each hidden group counts under the first value it lacks, in the order pitch, length, tempo,
    // key. Clips 3, 6 and 7 fall to pitch, 5 to length and 4 to tempo, which adds up to the total
    // of 5.
    EXPECT_EQ (counts.missingPitch, 3) << "3 misses pitch and length and counts once, under pitch";
    EXPECT_EQ (counts.missingLength, 1);
    EXPECT_EQ (counts.missingTempo, 1);
    EXPECT_EQ (counts.missingKey, 0) << "5 misses its length before its key";
    EXPECT_EQ (counts.emptyHidden, 1);

    // A value that is there and fails is no missing value; nor is anything that another
    // section hides.
    filters.program = "ableton";
    // Clips 3, 5, 6 and 7 have a tempo of 120, which now fails outright, so what else they lack no
    // longer matters. Clip 4 passes everything it has a value for and lacks only the tempo.
    filters.tempo = 100.0;
    EXPECT_TRUE (selectAll (model, filters, counts).empty());
    EXPECT_EQ (counts.missingTotal, 1) << "only 4, whose tempo is missing";
    EXPECT_EQ (counts.missingTempo, 1);
}

TEST (FilterStudioModel, TheProjectFilterLeavesTheProjectsOfEverythingElseToCount)
{
    // The only clip of project 30, so that project must be absent from the counted ones once the
    // empty group is hidden.
    auto silent = studioRow (3, 30);
    silent.noteCount = 0;
    const auto model = studioModel ({ studioRow (1, 10), studioRow (2, 20), silent, studioRow (4, 40) });

    Filters filters;
    filters.projectsActive = true;
    filters.projectIds = { 10 };
    // Every row here has a name, so this hides nothing and the project filter alone decides.
    filters.hideUnnamed = true;
    FilterStudioModel::Counts counts;
    EXPECT_EQ (idsOf (selectAll (model, filters, counts)), (Ids { 1 }));
    EXPECT_EQ (counts.projects, (std::set<std::int64_t> { 10, 20, 40 })) << "not the empty group's project";
    EXPECT_EQ (counts.contents.at ("notes"), 1) << "failing the project filter counts nowhere else";
    EXPECT_EQ (counts.emptyHidden, 1);
}

TEST (FilterStudioModel, SortsBreakEveryTieByGroupId)
{
    auto row = [] (std::int64_t id, std::string name, std::optional<std::int64_t> ticks, std::string fingerprint = "") {
        auto r = studioRow (id, id, std::move (fingerprint));
        r.name = std::move (name);
        r.usedTicks = ticks;
        return r;
    };
    // Clips 3 and 6 share a fingerprint and lie in different projects, forming group 3, the only
    // one with two projects. Clip 6 thus appears in no expected order. Clip 2 has no length, and
    // equal names and lengths leave ties to be broken.
    const auto model = studioModel ({
        row (1, "a", 3840),
        row (2, "B", std::nullopt),
        row (3, "ab", 4 * 3840, "fp"),
        row (4, "B", 100),
        row (5, "", 4 * 3840),
        row (6, "z", 4 * 3840, "fp"),
        row (7, "a", 3840),
    });
    Filters filters;
    // The filter itself stays off, so groups 2 and 7, which have no score, are still listed.
    filters.similarScores = { { 1, 50 }, { 4, 70 }, { 3, 50 }, { 5, 90 } };

    struct Case
    {
        Sort sort;
        Ids order;
    };
    // Names compare with case, so "B" comes before "a", unlike the names of audio files. A missing
    // length goes last in both directions, and missing scores come after the scored groups. The
    // date orders find no difference between these rows, and a sort value outside the list falls
    // back to the group id.
    const std::vector<Case> cases {
        { Sort::mostUsed, { 3, 1, 2, 4, 5, 7 } },
        { Sort::name, { 5, 2, 4, 1, 7, 3 } },
        { Sort::shortestFirst, { 4, 1, 7, 3, 5, 2 } },
        { Sort::longestFirst, { 3, 5, 1, 7, 4, 2 } },
        { Sort::similarity, { 5, 4, 1, 3, 2, 7 } },
        { Sort::newestFirst, { 1, 2, 3, 4, 5, 7 } },
        { Sort::oldestFirst, { 1, 2, 3, 4, 5, 7 } },
        { static_cast<Sort> (42), { 1, 2, 3, 4, 5, 7 } },
    };
    for (const auto& c : cases)
    {
        FilterStudioModel::Counts counts;
        EXPECT_EQ (idsOf (model.select (filters, c.sort, counts)), c.order) << static_cast<int> (c.sort);
    }
}

TEST (FilterStudioModel, ASearchHitBringsInItsWholeGroup)
{
    const auto model = studioModel ({ studioRow (1, 1, "fp"), studioRow (2, 1), studioRow (3, 2, "fp"), studioRow (4, 2) });
    // Hit 3 brings in clip 1, which shares its group; clip 4 stands alone and brings in only
    // itself.
    EXPECT_EQ (model.clipIdsForSearch ({ 3, 4 }), (std::set<std::int64_t> { 1, 3, 4 }));
    EXPECT_EQ (model.clipIdsForSearch ({ 99 }), (std::set<std::int64_t> {}));
    EXPECT_EQ (model.clipIdsForSearch ({}), (std::set<std::int64_t> {}));

    // Instrument uses name no clip; hits far apart are looked up without a table.
    const std::int64_t instrumentUse = TonvikStudioQueries::instrumentItemBase + 3;
    EXPECT_EQ (model.clipIdsForSearch ({ 2, instrumentUse }), (std::set<std::int64_t> { 2 }));
    EXPECT_EQ (model.clipIdsForSearch ({ instrumentUse }), (std::set<std::int64_t> {}));
    // The 1 is widened before the shift, since shifting a plain int by 40 is undefined.
    EXPECT_EQ (model.clipIdsForSearch ({ 4, std::int64_t (1) << 40 }), (std::set<std::int64_t> { 4 }));
    // A negative id matches no clip and must not disturb the hit beside it.
    EXPECT_EQ (model.clipIdsForSearch ({ -5, 1 }), (std::set<std::int64_t> { 1, 3 }));
}

//==============================================================================
TonvikStudioQueries::SimilarityRow similarityRow (std::int64_t clipId, std::vector<float> rhythm, bool rhythmOnly = false)
{
    TonvikStudioQueries::SimilarityRow row;
    row.clipId = clipId;
    // All rows share the other features, so scores differ only through the rhythm and the
    // rhythmOnly flag.
    row.features = Value<SimilarityFeatures>::of ({ { 2, 2, -4 }, std::move (rhythm), {} });
    row.rhythmOnly = rhythmOnly;
    return row;
}

using Hits = std::vector<FilterStudioModel::SimilarHit>;

TEST (FilterStudioModel, SimilarClipsScoreEveryOtherClipWithFeatures)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    auto noFeatures = similarityRow (6, { 1, 1, 1 });
    noFeatures.features = Value<SimilarityFeatures>::none ("keine_noten");
    // Clip 5 is compared with the rest and appears twice. Its first row supplies the features; the
    // second, with another rhythm, must neither replace them nor show up as a hit.
    const std::vector<TonvikStudioQueries::SimilarityRow> rows {
        similarityRow (5, { 1, 2, 1 }, false), similarityRow (4, { 1, 2, 1 }), similarityRow (3, { 1, 0.5f, 3 }),
        similarityRow (2, { 1, 2, 1 }, true), similarityRow (1, { 2, 1, 2 }), similarityRow (7, { 1, nan, 1 }),
        noFeatures,      similarityRow (5, { 9, 9, 9 }),
    };
    // Takes a position in the rows, not a clip id: score (2) is that of clip 3 and score (4) that
    // of clip 1.
    const auto score = [&] (std::size_t row) {
        return similarityScore (rows[0].features.value, rows[row].features.value, false, rows[row].rhythmOnly);
    };
    // The expected hits below rest on these relations, so the test stops here if the scores do not
    // have them. Clip 1 must score below clip 3, whose score serves as the limit, for the limit to
    // cut anything off.
    ASSERT_TRUE (std::isnan (score (5)));
    ASSERT_LT (score (4), score (2));
    ASSERT_EQ (score (1), score (3)) << "clips 4 and 2 play as the clip itself";

    EXPECT_EQ (FilterStudioModel::similarClips (5, rows, score (2), {}),
               (Hits { { 2, score (3), true }, { 4, score (1), false }, { 3, score (2), false } }))
        << "a score at the limit stays; equal scores by clip id; not the clip itself, nor NaN";
    // Without a real limit clip 1 joins the three above. Of the eight rows, the two of clip 5, the
    // NaN row and the one without features drop out.
    EXPECT_EQ (FilterStudioModel::similarClips (5, rows, 0.0f, {}).size(), 4u);

    EXPECT_TRUE (FilterStudioModel::similarClips (99, rows, 0.0f, {}).empty()) << "no row of the clip";
    EXPECT_TRUE (FilterStudioModel::similarClips (6, rows, 0.0f, {}).empty()) << "the clip has no features";
}

TEST (FilterStudioModel, SimilarClipsAskTheirCancelEvery64Rows)
{
    std::vector<TonvikStudioQueries::SimilarityRow> rows;
    // The positions run from 0 to 128, so the last row is just the one at which a third question
    // falls due. Row 0 is clip 1000, the clip compared, and the rhythm varies so that scores
    // differ.
    for (int i = 0; i < 129; ++i)
        rows.push_back (similarityRow (1000 - i, { 1, 2, static_cast<float> (i % 7) }));

    int asked = 0;
    // The answer would turn true only at a fourth question, so this run is never stopped and finds
    // the 128 other clips.
    const auto hits = FilterStudioModel::similarClips (1000, rows, 0.0f, [&] { return ++asked > 3; });
    EXPECT_EQ (asked, 3) << "at rows 0, 64 and 128";
    EXPECT_EQ (hits.size(), 128u);
    // With 128 rows the last position is 127, and the question at 128 falls away.
    rows.pop_back();
    asked = 0;
    FilterStudioModel::similarClips (1000, rows, 0.0f, [&] { return ++asked > 3; });
    EXPECT_EQ (asked, 2);

    // Stopped at row 64: the hits of rows 1 to 63 as they were found.
    asked = 0;
    // The second question, at row 64, stops the run. Row 0 is the clip itself, which leaves 63
    // hits.
    const auto partial = FilterStudioModel::similarClips (1000, rows, 0.0f, [&] { return ++asked == 2; });
    ASSERT_EQ (partial.size(), 63u);
    // The ids fall by one from 999, the order of the rows: a stopped run returns its hits without
    // sorting them by score.
    for (std::size_t i = 0; i < partial.size(); ++i)
        EXPECT_EQ (partial[i].clipId, 1000 - static_cast<std::int64_t> (i) - 1);
}
} // namespace
} // namespace tonvik::test
