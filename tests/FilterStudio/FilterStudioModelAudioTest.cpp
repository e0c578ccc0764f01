/*
 * Checks how a list of audio files is filtered, counted and sorted by
 * FilterStudioModel::selectAudio, using small lists built in memory. Items made by audioFile and
 * adjusted by changed go through select, which fills in the arguments a test leaves out and
 * returns the selection together with its counts. Results are compared as tile ids derived from
 * list positions, so the order in which a test lists its files decides which id each one gets. The
 * tests cover single filters, the word search, the counts shown beside the choices, and the sort
 * orders with their ties.
 */
#include "FilterStudio/FilterStudioModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using AudioItem = TonvikStudioQueries::AudioReference;
using Filters = FilterStudioModel::Filters;
using Sort = FilterStudioModel::Sort;
using Ids = std::vector<std::int64_t>;
using Tally = std::map<std::string, std::int32_t>;

/** A file used by one clip of each of its projects, under its name as sample key. */
AudioItem audioFile (std::string name, std::vector<std::int64_t> projects = { 1 })
{
    AudioItem item;
    // The key is copied first because the next line moves the name away; swapping the two would
    // leave every item with an unspecified key.
    item.sampleKey = name;
    item.fileName = std::move (name);
    item.projectIds = std::move (projects);
    // Counted on the member, since the parameter was moved from one line above. Projects { 1, 2 }
    // give a projectCount and a clipCount of 2.
    item.projectCount = (std::int64_t) item.projectIds.size();
    item.clipCount = item.projectCount;
    item.sampleTypeCurrent = true;
    return item;
}

// Works on its own copy and hands it back, so a list such as library() can be written as one
// expression while the caller's item stays as it was.
AudioItem changed (AudioItem item, const std::function<void (AudioItem&)>& change)
{
    change (item);
    return item;
}

// Wraps the keys as a known, computed value. The pair { 2, true } is what the tests look up as "D
// minor".
tonvik::Value<std::vector<tonvik::KeyName>> fits (std::vector<tonvik::KeyName> keys)
{
    return tonvik::Value<std::vector<tonvik::KeyName>>::of (std::move (keys), tonvik::Origin::computed);
}

/** Projects 1 and 3 come from Ableton Live, project 2 from Bitwig. */
const std::map<std::int64_t, std::string> applications { { 1, "ableton" }, { 2, "bitwig" }, { 3, "ableton" } };

/** The tile ids of what passes, -(position + 1) as the studio shows them. */
Ids idsOf (const FilterStudioModel::AudioSelection& selection)
{
    Ids ids;
    // Keeps the order of the selection, so comparing ids checks the sorting as well as the
    // filtering. Position 0 becomes -1; the cast comes before the minus sign so that a signed
    // number is negated.
    for (const auto position : selection.listed)
        ids.push_back (-(std::int64_t) (position + 1));
    return ids;
}

// Holds both results of one call: the selection it returns and the counts it writes through its
// last argument.
struct Selected
{
    FilterStudioModel::AudioSelection selection;
    FilterStudioModel::Counts counts;
};

Selected select (const std::vector<AudioItem>& items, const Filters& filters, Sort sort = Sort::mostUsed,
                 const std::set<std::int64_t>& hits = {}, const TonvikStudioQueries::KeysByItem& keysByHit = {})
{
    Selected out;
    out.selection = FilterStudioModel::selectAudio (items, applications, hits, keysByHit, filters, sort, out.counts);
    return out;
}

//==============================================================================
// -1 a loop in C major by name in Live, -2 a bass one-shot fitting D minor in Bitwig, -3 a
// file without key, type or form in both, -4 a kick in A minor by name in Live.
std::vector<AudioItem> library()
{
    return {
        changed (audioFile ("a.wav"), [] (AudioItem& i) { i.keyFromName = "C major"; i.form = "loop"; }),
        changed (audioFile ("b.wav", { 2 }), [] (AudioItem& i) {
            i.keyFits = fits ({ { 2, true } });
            i.labels = { { "bass", "file_name" } };
            i.form = "oneshot";
        }),
        audioFile ("c.wav", { 1, 2 }),
        changed (audioFile ("d.wav", { 3 }), [] (AudioItem& i) {
            i.keyFromName = "A minor";
            i.labels = { { "drums", "file_name" }, { "kick", "file_name" } };
        }),
    };
}

// Every case starts from fresh filters, so what is hidden is due to the values that case sets.
TEST (FilterStudioAudio, SelectFiltersFilesByEachValue)
{
    const auto items = library();
    struct Case
    {
        const char* what;
        std::function<void (Filters&)> set;
        Ids shown;
        // How many files the key filter hides because they have no key at all. With a key chosen
        // that is c.wav alone, giving 1; b.wav has a key by its sound and is not counted when "C
        // major" hides it.
        std::int32_t missingKey;
    };
    // The order is that of most used: c.wav has two uses and leads, the others have one each and
    // follow by sample key. That also holds for "similar", where -1 stands before -4 although its
    // score is lower. Under "no type" a.wav passes, since a form is not an instrument type, and
    // project 9 in "projects" belongs to no file and changes nothing.
    const std::vector<Case> cases {
        { "nothing", [] (Filters&) {}, { -3, -1, -2, -4 }, 0 },
        { "program", [] (Filters& f) { f.program = "bitwig"; }, { -3, -2 }, 0 },
        { "key by name", [] (Filters& f) { f.key = "C major"; }, { -1 }, 1 },
        { "key by sound", [] (Filters& f) { f.key = "D minor"; }, { -2 }, 1 },
        { "a key that is no key", [] (Filters& f) { f.key = "Xyz"; }, {}, 1 },
        { "instrument", [] (Filters& f) { f.instrumentTypes = FilterStudioModel::typeBit ("bass"); }, { -2 }, 0 },
        { "no type", [] (Filters& f) { f.noType = true; }, { -3, -1 }, 0 },
        { "form", [] (Filters& f) { f.formTypes = FilterStudioModel::typeBit ("loop"); }, { -1 }, 0 },
        { "several", [] (Filters& f) { f.several = true; }, { -3 }, 0 },
        { "projects", [] (Filters& f) { f.projectsActive = true, f.projectIds = { 2, 9 }; }, { -3, -2 }, 0 },
        { "similar", [] (Filters& f) { f.similarActive = true, f.similarScores = { { -4, 90 }, { -1, 80 } }; }, { -1, -4 }, 0 },
        { "the MIDI filters", [] (Filters& f) {
              // These values describe notes and clips; set together they must leave all four files
              // listed.
              f.content = "notes", f.length = 2, f.pitch = 1, f.tempo = 90.0, f.hideUnnamed = true;
          },
          { -3, -1, -2, -4 }, 0 },
    };
    for (const auto& c : cases)
    {
        Filters filters;
        c.set (filters);
        const auto result = select (items, filters);
        EXPECT_EQ (idsOf (result.selection), c.shown) << c.what;
        EXPECT_EQ (result.counts.missingKey, c.missingKey) << c.what << ": only a file without any key counts as hidden for it";
    }

    const auto all = select (items, {});
    // One use each for a.wav, b.wav and d.wav and two for c.wav make 5. The keys known are those
    // of a.wav, b.wav and d.wav, where b.wav counts through its fitting key.
    EXPECT_EQ (all.selection.clips, 5);
    EXPECT_EQ (all.selection.keyKnown, 3);
}

TEST (FilterStudioAudio, AWordSearchLetsThroughTheFilesItsHitsLink)
{
    const auto items = library();
    Filters filters;
    filters.searchActive = true;
    // Maps a hit to the sample keys it links. Hit 7 leads to b.wav and d.wav, which pass; a.wav
    // hangs on hit 8, which is not among the hits given.
    const TonvikStudioQueries::KeysByItem keysByHit { { 7, { "b.wav", "d.wav" } }, { 8, { "a.wav" } } };
    EXPECT_EQ (idsOf (select (items, filters, Sort::mostUsed, { 7 }, keysByHit).selection), (Ids { -2, -4 }));

    // Hits that link no file show none and count none, though the keys known stay counted.
    const auto none = select (items, filters, Sort::mostUsed, { 9 }, keysByHit);
    EXPECT_TRUE (none.selection.listed.empty());
    EXPECT_EQ (none.counts, FilterStudioModel::Counts {});
    EXPECT_EQ (none.selection.keyKnown, 3);

    filters.searchActive = false;
    EXPECT_EQ (select (items, filters, Sort::mostUsed, { 9 }, keysByHit).selection.listed.size(), 4u)
        << "hits count only while the search is on";
}

TEST (FilterStudioAudio, CountsBesideAChoiceIgnoreTheirOwnFilter)
{
    const auto items = library();
    Filters filters;
    filters.program = "ableton";
    filters.key = "C major";
    const auto result = select (items, filters);
    EXPECT_EQ (idsOf (result.selection), (Ids { -1 }));
    // Each tally leaves out its own filter and applies the other one. By program only the C major
    // file a.wav remains; by key the Live files a.wav and d.wav remain, while c.wav has no key to
    // be listed under.
    EXPECT_EQ (result.counts.programs, (Tally { { "ableton", 1 } })) << "C major files by DAW";
    EXPECT_EQ (result.counts.keys, (Tally { { "A minor", 1 }, { "C major", 1 } })) << "Live files by key";
    EXPECT_EQ (result.counts.types, (Tally { { "loop", 1 } }));
    EXPECT_EQ (result.counts.typeTotal, 1);
    EXPECT_EQ (result.counts.formTotal, 1);
    EXPECT_EQ (result.counts.withForm, 1);
    EXPECT_EQ (result.counts.missingKey, 1) << "c.wav is in Live and has no key";
    EXPECT_EQ (result.counts.projects, (std::set<std::int64_t> { 1 }));
    EXPECT_TRUE (result.counts.several.empty()) << "the file of two projects has no key";

    // A file outside the plugin's projects still names its projects for the plugin choices,
    // and adds to nothing else.
    Filters plugin;
    plugin.projectsActive = true;
    plugin.projectIds = { 3 };
    const auto narrowed = select (items, plugin);
    EXPECT_EQ (idsOf (narrowed.selection), (Ids { -4 }));
    EXPECT_EQ (narrowed.counts.projects, (std::set<std::int64_t> { 1, 2, 3 }));
    EXPECT_EQ (narrowed.counts.programs, (Tally { { "ableton", 1 } }));
    EXPECT_EQ (narrowed.counts.keys, (Tally { { "A minor", 1 } }));
    // The project filter narrows the number of known keys from 3 to 1, whereas a search without
    // results leaves it at 3.
    EXPECT_EQ (narrowed.selection.keyKnown, 1);
    EXPECT_EQ (narrowed.selection.clips, 1);

    // With "Only in 2+ projects" the files of one project vanish from every count but the
    // switch's own "yes", and there is no "no".
    Filters several;
    several.several = true;
    const auto shared = select (items, several);
    EXPECT_EQ (shared.counts.several, (Tally { { "yes", 1 } }));
    // The one file left, c.wav, is used in both programs and counts once under each, so these
    // numbers can add up to more than the files shown.
    EXPECT_EQ (shared.counts.programs, (Tally { { "ableton", 1 }, { "bitwig", 1 } }));
    EXPECT_TRUE (shared.counts.keys.empty());
    EXPECT_EQ (shared.counts.typeTotal, 1);
}

TEST (FilterStudioAudio, SortsOrderFilesAndBreakTiesBySampleKey)
{
    auto used = [] (std::string name, std::int64_t clips, std::int64_t instruments, std::optional<double> seconds) {
        auto item = audioFile (std::move (name));
        item.clipCount = clips;
        item.instrumentCount = instruments;
        item.durationSeconds = seconds;
        return item;
    };
    // Sample keys in snapshot order; the names differ from them to tell the two apart.
    auto items = std::vector<AudioItem> {
        used ("take10.wav", 1, 1, 2.0), used ("take2.wav", 3, 0, std::nullopt), used ("Take2.wav", 1, 0, 1.0),
        used ("loop.wav", 2, 0, 2.0),
    };
    // The last file gets the smallest key. A tie broken by position instead of by key would then
    // put take10.wav before loop.wav and fail.
    items[0].sampleKey = "k1";
    items[1].sampleKey = "k2";
    items[2].sampleKey = "k3";
    items[3].sampleKey = "k0";

    // The scores are set without turning the similarity filter on, so they only feed the sort and
    // take2.wav, which has none, stays listed.
    Filters similar;
    similar.similarScores = { { -3, 70 }, { -1, 70 }, { -4, 90 } };
    struct Case
    {
        Sort sort;
        Ids order;
        const char* why;
    };
    const Case cases[] = {
        { Sort::mostUsed, { -2, -4, -1, -3 }, "instrument uses count; 2 uses each fall to the sample key" },
        { Sort::name, { -4, -2, -3, -1 }, "numbers as numbers, case aside; equal names keep their order" },
        { Sort::shortestFirst, { -3, -4, -1, -2 }, "no duration last; 2 s each by sample key" },
        { Sort::longestFirst, { -4, -1, -3, -2 }, "no duration last" },
        { Sort::similarity, { -4, -1, -3, -2 }, "equal scores fall to the uses; no score counts as 0" },
        { Sort::newestFirst, { -2, -4, -1, -3 }, "as most used, the dates order later" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (idsOf (select (items, similar, c.sort).selection), c.order) << c.why;
}
} // namespace
