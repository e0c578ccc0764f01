/*
 * Holds the project list as display rows, with a parallel vector of sort keys and another of text
 * ranks, all addressed by the same index. Sorting and filtering never move the rows: they
 * rearrange a vector of indexes, from which a second, filtered vector is derived. setRows rebuilds
 * the rows and keys and then ranks the texts, which sortBy needs before it can compare anything.
 * Plug-in counts, MIDI counts and the filter arrive separately and are kept as members, so that
 * they can be applied again to new rows or a new order.
 */
#include "ViewModel/ProjectListModel.h"

#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/TextBytes.h"

#include "Core/Bytes/NumberText.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Plugins/Catalogue/PluginReaderFormats.h"
#include "Plugins/Catalogue/PluginTooltip.h"
#include "ViewModel/FolderHints.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/NaturalOrder.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <unordered_map>

namespace
{
// A pattern per pairing of singular and plural.
CountedText::Pairs contentPairs()
{
    // The order is fixed: both singular, only the second plural, only the first plural, both
    // plural.
    return { "TRACKS track, SAMPLES sample", "TRACKS track, SAMPLES samples", "TRACKS tracks, SAMPLES sample", "TRACKS tracks, SAMPLES samples" };
}

CountedText::Pairs detailPairs()
{
    return { "SCENES scene, CLIPS clip", "SCENES scene, CLIPS clips", "SCENES scenes, CLIPS clip", "SCENES scenes, CLIPS clips" };
}

CountedText::Pairs missingPairs()
{
    // The verb follows the first number and the noun the second, as in "1 of 3 samples is missing"
    // and "2 of 3 samples missing".
    return { "MISSING of TOTAL sample is missing", "MISSING of TOTAL samples is missing", "MISSING of TOTAL samples missing",
             "MISSING of TOTAL samples missing" };
}

juce::String contentTextOf (const CountedText::Pairs& pairs, std::int64_t tracks, std::int64_t samples, const ShownNumber::Form& numbers)
{
    return withPlaceholders (pairs.of (tracks, samples), { { "TRACKS", ShownNumber::count (tracks, numbers) },
                                                           { "SAMPLES", ShownNumber::count (samples, numbers) } });
}

juce::String detailTextOf (const CountedText::Pairs& pairs, std::int64_t scenes, std::int64_t clips, const ShownNumber::Form& numbers)
{
    return withPlaceholders (pairs.of (scenes, clips), { { "SCENES", ShownNumber::count (scenes, numbers) },
                                                         { "CLIPS", ShownNumber::count (clips, numbers) } });
}

juce::String missingTextOf (const CountedText::Pairs& pairs, std::int64_t missing, std::int64_t total, const ShownNumber::Form& numbers)
{
    return withPlaceholders (pairs.of (missing, total), { { "MISSING", ShownNumber::count (missing, numbers) },
                                                          { "TOTAL", ShownNumber::count (total, numbers) } });
}
// Stands for a count that is not known, which keeps it apart from a real 0.
const juce::String dash (juce::CharPointer_UTF8 ("\xe2\x80\x93"));
const juce::String middleDot (juce::CharPointer_UTF8 (" \xc2\xb7 "));

std::optional<double> numberOf (const juce::String& text)
{
    return tonvik::readFiniteDouble (text.toStdString());
}

// "/a/song.v2.als" gives "song.v2". A dot counts only after the first character of the file name,
// so ".hidden" stays whole and the dot in "/a.b/song" is ignored. Without a slash, lastIndexOfChar
// gives -1 and the name starts at 0.
juce::String fileNameWithoutExtension (const juce::String& path)
{
    const int lastSlash = path.lastIndexOfChar ('/') + 1;
    const int lastDot = path.lastIndexOfChar ('.');
    return lastDot > lastSlash ? path.substring (lastSlash, lastDot) : path.substring (lastSlash);
}

// The display name wins over the title, and the file name is the last resort. Sorting by name uses
// this same text.
juce::String shownNameOf (const TonvikQueries::ProjectRow& row)
{
    if (row.displayName.isNotEmpty())
        return row.displayName;
    if (row.title.isNotEmpty())
        return row.title;
    return fileNameWithoutExtension (row.path);
}

juce::String defaultPluginTooltip (const juce::String& sourceFormat)
{
    return tonvik::projectPluginTooltip ({}, sourceFormat.toStdString(), nullptr);
}

// The placeholder lets a translation put the value anywhere in the phrase; in English, 120 becomes
// "120 varies".
juce::String varies (const juce::String& text, bool automated)
{
    return automated ? TRANS ("VALUE varies").replace ("VALUE", text) : text;
}

juce::String localDate (std::int64_t millis)
{
    return juce::Time (millis).formatted ("%d.%m.%Y %H:%M");
}

/** The text last made and what it was made from: neighbouring rows often share a date or
    counts, and each text costs a date conversion or a search through a template. */
template <typename Key>
class LastText
{
public:
    // The key must hold everything that changes the text, since make is not called while the key
    // stays the same. Keys A, A, B, A call it three times, because only the latest text is kept.
    // The returned reference shows a different text after the next change of key, so callers copy
    // it.
    template <typename Make>
    const juce::String& of (const Key& key, Make&& make)
    {
        if (! made || key != last)
        {
            text = make();
            last = key;
            made = true;
        }
        return text;
    }

private:
    Key last {};
    juce::String text;
    // Needed because a first key may equal the default one, such as a date of 0, before any text
    // exists.
    bool made = false;
};

/** -1 when a comes first, 1 when b does, 0 when equal. */
template <typename T>
int compareValues (const T& a, const T& b)
{
    // Uses nothing but the less-than operator, so it also serves flags, where false comes before
    // true.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A result of 0 means both are empty or both are filled, so callers still have to tell these cases
// apart. They return a nonzero result without applying the sort direction, which keeps empty texts
// last both ways.
int nonEmptyFirst (const juce::String& a, const juce::String& b)
{
    if (a.isEmpty() != b.isEmpty())
        return a.isNotEmpty() ? -1 : 1;
    return 0;
}

/** Ranks 0, 1, 2 ... of the texts in the order `compare` gives; equal texts share one. */
template <typename Compare>
std::vector<int> ranksOf (const std::vector<juce::String>& texts, Compare&& compare)
{
    // Equal texts are folded together first, so the costly comparisons run on distinct texts only.
    // With case ignored, "B", "a", "A" are three distinct texts, yet the ranks come out as 1, 0,
    // 0.
    std::unordered_map<juce::String, int, TextBytesHash> distinctIndex;
    std::vector<juce::String> distinct;
    std::vector<int> indexOf (texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const auto [at, added] = distinctIndex.try_emplace (texts[i], (int) distinct.size());
        if (added)
            distinct.push_back (texts[i]);
        indexOf[i] = at->second;
    }

    std::vector<int> sorted (distinct.size());
    std::iota (sorted.begin(), sorted.end(), 0);
    // The comparison must be a consistent ordering, as std::sort requires. Texts it calls equal
    // may land in either order, which does no harm because they get the same rank.
    std::sort (sorted.begin(), sorted.end(),
               [&] (int a, int b) { return compare (distinct[(size_t) a], distinct[(size_t) b]) < 0; });
    std::vector<int> rankOfDistinct (distinct.size());
    int rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        // Equal texts are neighbours after sorting, so comparing with the previous one is enough
        // to decide whether a new rank starts.
        if (i > 0 && compare (distinct[(size_t) sorted[i - 1]], distinct[(size_t) sorted[i]]) != 0)
            ++rank;
        rankOfDistinct[(size_t) sorted[i]] = rank;
    }

    std::vector<int> ranks (texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        ranks[i] = rankOfDistinct[(size_t) indexOf[i]];
    return ranks;
}

int compareIgnoringCase (const juce::String& a, const juce::String& b)
{
    return a.compareIgnoreCase (b);
}

// UTF-8 bytes order as their code points do.
int compareExactly (const juce::String& a, const juce::String& b)
{
    return std::strcmp (a.toRawUTF8(), b.toRawUTF8());
}

// Compares the numerator, then the denominator, then the automated flag, so 3/4 comes before 4/4
// and 4/4 before 4/8 when ascending. A signature lacking either number counts as unknown and goes
// last in both directions, because that result is not multiplied by the direction.
int compareTimeSignature (const ProjectListModel::SortKey& a, const ProjectListModel::SortKey& b, int direction)
{
    const bool hasA = a.timeSignatureNumerator && a.timeSignatureDenominator;
    const bool hasB = b.timeSignatureNumerator && b.timeSignatureDenominator;
    if (hasA != hasB)
        return hasA ? -1 : 1;
    if (! hasA)
        return 0;
    if (const int c = compareValues (*a.timeSignatureNumerator, *b.timeSignatureNumerator))
        return direction * c;
    if (const int c = compareValues (*a.timeSignatureDenominator, *b.timeSignatureDenominator))
        return direction * c;
    return direction * compareValues (a.timeSignatureAutomated, b.timeSignatureAutomated);
}
} // namespace

//==============================================================================
void ProjectListModel::setRows (const std::vector<TonvikQueries::ProjectRow>& stored)
{
    // The plug-in counts, MIDI counts and filter are deliberately absent from this reset: they are
    // keyed by project id, not by index, and outlive the rows.
    rows.clear();
    sortKeys.clear();
    order.clear();
    visibleOrder.clear();
    rows.reserve (stored.size());
    sortKeys.reserve (stored.size());
    order.reserve (stored.size());
    visibleOrder.reserve (stored.size());

    // A translation is a search through the whole language file: the texts that every row
    // shares are looked up once, not once per row.
    const auto unknown = TRANS ("unknown");
    const auto noLongerThere = TRANS ("(no longer there) ");
    const auto removedTip = TRANS ("Removed");
    const auto fileDateTip = TRANS ("Date from the file system");
    const auto declaredKeyTip = TRANS ("* Key set in the project");
    const auto songKeyTip = TRANS ("Key computed from the notes");
    const auto content = contentPairs(), detail = detailPairs(), missing = missingPairs();
    const auto tracksNotRead = TRANS ("Tracks not read");
    const auto numbers = ShownNumber::current();
    // These live for one call only, so a changed language or number format cannot leave old texts
    // behind.
    LastText<std::int64_t> dates;
    LastText<std::pair<std::int64_t, std::int64_t>> contents, details;

    for (const auto& p : stored)
    {
        ProjectRowView row;
        SortKey key;

        key.id = p.id;
        key.path = p.path;
        // Kept without the "no longer there" prefix that the shown name may get, so unavailable
        // projects sort among the others by their real name.
        key.name = shownNameOf (p);
        key.dawName = p.applicationName;
        key.dawVersion = p.applicationVersion;
        // The same choice as for the shown key below: one set in the project wins over the
        // computed one.
        key.key = p.declaredKey.isNotEmpty() ? p.declaredKey : p.songKey;
        key.tempo = numberOf (p.tempo);
        key.timeSignatureNumerator = numberOf (p.timeSigNum);
        key.timeSignatureDenominator = numberOf (p.timeSigDen);
        key.sourceModified = p.sourceModified;
        key.tempoAutomated = p.tempoAutomated;
        key.timeSignatureAutomated = p.timeSigAutomated;

        row.uid = p.uid;
        row.sourceFormat = p.sourceFormat;
        row.nameText = p.available ? key.name : noLongerThere + key.name;
        row.displayName = p.displayName;
        row.pathText = row.path = p.path;

        row.tempoUnknown = p.tempo.isEmpty();
        row.tempoAutomated = p.tempoAutomated;
        row.tempoText = row.tempoUnknown ? unknown
                                         : varies (ShownNumber::decimal (juce::String::fromUTF8 (tonvik::tempoText (p.tempo.toStdString()).c_str()),
                                                                        numbers),
                                                   p.tempoAutomated);
        row.timeSignatureText = p.timeSigNum.isEmpty() || p.timeSigDen.isEmpty()
                                  ? unknown
                                  : varies (p.timeSigNum + "/" + p.timeSigDen, p.timeSigAutomated);

        row.removed = p.removedAt != 0;
        row.favorite = p.favorite;
        row.lastOpenedAt = p.lastOpenedAt;
        row.sourceModified = p.sourceModified;
        // A removed project shows when it was removed, while the Edited column goes on sorting by
        // the file's own date.
        const auto shownDate = row.removed ? p.removedAt : p.sourceModified;
        row.dateText = dates.of (shownDate, [shownDate] { return localDate (shownDate); });
        row.dateTooltip = row.removed ? removedTip : fileDateTip;

        row.dawText = p.applicationName.isNotEmpty() ? p.applicationName : unknown;
        row.versionText = p.applicationVersion.isNotEmpty() ? p.applicationVersion : unknown;

        if (p.declaredKey.isNotEmpty())
        {
            row.keyText = shownKeyName (p.declaredKey) + " *";
            row.keyTooltip = declaredKeyTip;
        }
        else if (p.songKey.isNotEmpty())
        {
            row.keyText = shownKeyName (p.songKey);
            row.keyTooltip = songKeyTip;
        }
        else
        {
            row.keyText = unknown;
        }

        // With a sampleCount of 10 and a stillMissingCount of 2 the total is 12. The samples
        // column, its sorting and the missing text use this sum; the content text uses sampleCount
        // alone.
        const auto sampleTotal = p.sampleCount + p.stillMissingCount;
        row.contentText = contents.of ({ p.trackCount, p.sampleCount }, [&] {
            return contentTextOf (content, p.trackCount, p.sampleCount, numbers);
        });
        row.contentDetail = details.of ({ p.sceneCount, p.clipCount }, [&] {
            return detailTextOf (detail, p.sceneCount, p.clipCount, numbers);
        });
        // Without a reader for the format the counts say nothing, so they are replaced here and
        // the missing samples are not reported either.
        if (! tonvik::hasContentReader (p.sourceFormat.toStdString()))
        {
            row.contentText = tracksNotRead;
            row.contentDetail.clear();
        }
        else if (p.missingSampleCount > 0)
        {
            // The missing samples take the place of the scene and clip counts in the detail text.
            row.hasMissingSamples = true;
            row.contentDetail = missingTextOf (missing, p.missingSampleCount, sampleTotal, numbers);
        }

        row.available = p.available;
        key.sampleTotal = sampleTotal;
        row.samplesText = ShownNumber::count (sampleTotal, numbers);

        // The size before the push is the index the row is about to get. New rows start in stored
        // order with nothing filtered out; the next sortBy or setProjectMatches applies the order
        // or filter.
        order.push_back ((int) rows.size());
        visibleOrder.push_back ((int) rows.size());
        rows.push_back (std::move (row));
        sortKeys.push_back (std::move (key));
        // Works by index on both vectors, so the row and its key must already be in place.
        applyPluginCells (rows.size() - 1);
    }

    // Hints are worked out for the whole list at once, so this waits until all rows exist. The
    // results are matched back by index.
    std::vector<FolderHints::Entry> entries;
    entries.reserve (rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        entries.push_back ({ rows[i].nameText, sortKeys[i].name, rows[i].path });
    auto hints = FolderHints::hintsFor (entries);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].folderHint = std::move (hints[i]);

    rankTexts();
    // Fills the MIDI cells of the new rows from the counts already held. The parameter is taken by
    // value, so the member is copied before it is assigned to again.
    setMidiCounts (midiCounts);
}

// Sets the cells to "not known" first and then overwrites them if the project has an entry.
// Calling it again with new counts therefore leaves nothing of the old ones.
void ProjectListModel::applyPluginCells (size_t index)
{
    auto& row = rows[index];
    auto& key = sortKeys[index];
    row.pluginCountKnown = false;
    row.pluginsText = dash;
    row.pluginsMissingText.clear();
    row.pluginsTooltip = defaultPluginTooltip (row.sourceFormat);
    key.pluginCountKnown = false;
    key.pluginCount = 0;
    key.pluginMissing = 0;

    const auto found = pluginCounts.find (key.id);
    if (found == pluginCounts.end())
        return;
    const auto& count = found->second;
    row.pluginCountKnown = key.pluginCountKnown = count.known;
    key.pluginCount = count.count;
    key.pluginMissing = count.missing;
    row.pluginsTooltip = count.tooltip;
    // An entry may exist without a known count. It then shows the dash but still brings its own
    // tooltip.
    row.pluginsText = count.known ? ShownNumber::count (count.count) : dash;
    // Nothing is added for zero missing plug-ins or when the number missing is not known.
    if (count.missingKnown && count.missing > 0)
        row.pluginsMissingText = middleDot + countedText (count.missing, "1 missing", "COUNT missing");
}

// Replaces all counts, so a project absent from the new map goes back to the dash. The order stays
// as it is until sortBy runs again.
void ProjectListModel::setPluginCounts (std::map<std::int64_t, ProjectPluginCountView> counts)
{
    pluginCounts = std::move (counts);
    for (size_t i = 0; i < rows.size(); ++i)
        applyPluginCells (i);
}

// No map at all means the counts are not known: every row shows a dash and sorts as unknown. With
// a map, a project that is not in it has 0. Given only project 5 with 3 clips, project 6 shows 0.
// The row order is not touched.
void ProjectListModel::setMidiCounts (std::optional<std::map<std::int64_t, int>> counts)
{
    midiCounts = std::move (counts);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& key = sortKeys[i];
        key.midiCount.reset();
        rows[i].midiText = dash;
        if (! midiCounts.has_value())
            continue;
        const auto found = midiCounts->find (key.id);
        key.midiCount = found != midiCounts->end() ? found->second : 0;
        rows[i].midiText = ShownNumber::count (*key.midiCount);
    }
}

// Does the text comparisons once per set of rows, so that each later sort compares plain integers.
// It must run again whenever the sort keys' texts change.
void ProjectListModel::rankTexts()
{
    const auto textsOf = [this] (juce::String SortKey::*field)
    {
        std::vector<juce::String> texts;
        texts.reserve (sortKeys.size());
        for (const auto& key : sortKeys)
            texts.push_back (key.*field);
        return texts;
    };
    // The exact comparison gives different paths different ranks, even if they differ only in
    // case, which makes the path usable as a tie-breaker.
    const auto paths = ranksOf (textsOf (&SortKey::path), compareExactly);
    const auto names = ranksOf (textsOf (&SortKey::name), compareNaturalIgnoringCase);
    const auto keys = ranksOf (textsOf (&SortKey::key), compareIgnoringCase);
    const auto dawNames = ranksOf (textsOf (&SortKey::dawName), compareIgnoringCase);
    const auto dawVersions = ranksOf (textsOf (&SortKey::dawVersion), compareNaturalIgnoringCase);
    ranks.resize (sortKeys.size());
    // The values are positional and must stay in the order of the rank's fields.
    for (size_t i = 0; i < ranks.size(); ++i)
        ranks[i] = { paths[i], names[i], keys[i], dawNames[i], dawVersions[i] };
}

// Orders all rows, including those the filter hides, and then derives the visible order. Unknown
// or empty values come last in both directions.
void ProjectListModel::sortBy (Column column, bool ascending)
{
    const int direction = ascending ? 1 : -1;
    const auto compare = [&] (size_t a, size_t b) -> int
    {
        const auto& ka = sortKeys[a];
        const auto& kb = sortKeys[b];
        const auto& ra = ranks[a];
        const auto& rb = ranks[b];
        switch (column)
        {
            case Column::Name:
                return direction * compareValues (ra.name, rb.name);
            case Column::Key:
                // When the first test gives 0 and one key is empty, both are, so they count as
                // equal and the path decides.
                if (const int c = nonEmptyFirst (ka.key, kb.key); c != 0 || ka.key.isEmpty())
                    return c;
                return direction * compareValues (ra.key, rb.key);
            case Column::Tempo:
                if (ka.tempo.has_value() != kb.tempo.has_value())
                    return ka.tempo.has_value() ? -1 : 1;
                if (! ka.tempo.has_value())
                    return 0;
                if (const int c = compareValues (*ka.tempo, *kb.tempo))
                    return direction * c;
                return direction * compareValues (ka.tempoAutomated, kb.tempoAutomated);
            case Column::Edited:
                return direction * compareValues (ka.sourceModified, kb.sourceModified);
            case Column::Daw:
                if (const int c = nonEmptyFirst (ka.dawName, kb.dawName); c != 0 || ka.dawName.isEmpty())
                    return c;
                // Projects of one DAW are ordered by version, and the direction applies to both
                // steps.
                if (const int c = compareValues (ra.dawName, rb.dawName))
                    return direction * c;
                return direction * compareValues (ra.dawVersion, rb.dawVersion);
            case Column::Version:
                if (const int c = nonEmptyFirst (ka.dawVersion, kb.dawVersion); c != 0 || ka.dawVersion.isEmpty())
                    return c;
                return direction * compareValues (ra.dawVersion, rb.dawVersion);
            case Column::Plugins:
                if (ka.pluginCountKnown != kb.pluginCountKnown)
                    return ka.pluginCountKnown ? -1 : 1;
                if (! ka.pluginCountKnown)
                    return 0;
                // The number missing outweighs the total: descending, a project with 2 of 5
                // plug-ins missing comes before one with 0 of 40 missing.
                if (const int c = compareValues (ka.pluginMissing, kb.pluginMissing))
                    return direction * c;
                return direction * compareValues (ka.pluginCount, kb.pluginCount);
            case Column::Samples:
                return direction * compareValues (ka.sampleTotal, kb.sampleTotal);
            case Column::Midi:
                if (ka.midiCount.has_value() != kb.midiCount.has_value())
                    return ka.midiCount.has_value() ? -1 : 1;
                if (! ka.midiCount.has_value())
                    return 0;
                return direction * compareValues (*ka.midiCount, *kb.midiCount);
            case Column::Master:
            case Column::TimeSignature:
            case Column::Content:
            default:
                return compareTimeSignature (ka, kb, direction);
        }
    };

    std::sort (order.begin(), order.end(), [&] (int a, int b)
    {
        if (const int c = compare ((size_t) a, (size_t) b))
            return c < 0;
        // Ties follow the path upwards whatever the direction, so equal rows do not change places
        // between sorts.
        return ranks[(size_t) a].path < ranks[(size_t) b].path;
    });
    // Hands the current filter back in, which rebuilds the visible rows from the new order.
    setProjectMatches (projectMatches);
}

// No set means no filter, whereas an empty set hides every row.
void ProjectListModel::setProjectMatches (std::optional<std::set<std::int64_t>> matches)
{
    projectMatches = std::move (matches);
    rebuildVisibleOrder();
}

void ProjectListModel::rebuildVisibleOrder()
{
    if (! projectMatches.has_value())
    {
        visibleOrder = order;
        return;
    }
    visibleOrder.clear();
    // Walking the sorted order keeps the matches sorted, so a filter change needs no new sort.
    for (const int index : order)
        if (projectMatches->count (sortKeys[(size_t) index].id) > 0)
            visibleOrder.push_back (index);
}

std::vector<ProjectRowView> ProjectListModel::copiesOf (const std::vector<int>& indexes) const
{
    std::vector<ProjectRowView> copies;
    copies.reserve (indexes.size());
    for (const int index : indexes)
        copies.push_back (rows[(size_t) index]);
    return copies;
}

std::vector<ProjectRowView> ProjectListModel::orderedRows() const
{
    return copiesOf (visibleOrder);
}

std::vector<ProjectRowView> ProjectListModel::unfilteredRows() const
{
    return copiesOf (order);
}

// Searches all rows, hidden ones included, and returns a copy that later updates do not reach.
std::optional<ProjectRowView> ProjectListModel::rowForUid (const juce::String& uid) const
{
    for (const auto& row : rows)
        if (row.uid == uid)
            return row;
    return std::nullopt;
}

// Counts rows per format among the given ids, so two projects of one format give 2. Ids without a
// row and rows without a format add nothing.
std::map<juce::String, int> ProjectListModel::sourceFormatCounts (const std::set<juce::String>& uids) const
{
    std::map<juce::String, int> counts;
    if (uids.empty())
        return counts;
    for (const auto& row : rows)
        if (row.sourceFormat.isNotEmpty() && uids.count (row.uid) > 0)
            ++counts[row.sourceFormat];
    return counts;
}

// The pointer leads into the rows vector and must not be kept across setRows, which clears it.
ProjectRowView* ProjectListModel::firstRowWithUid (const juce::String& uid)
{
    for (auto& row : rows)
        if (row.uid == uid)
            return &row;
    return nullptr;
}

// Changes the stored row only: copies handed out earlier keep the old value, and an unknown id is
// ignored.
void ProjectListModel::setFavoriteForUid (const juce::String& uid, bool favorite)
{
    if (auto* row = firstRowWithUid (uid))
        row->favorite = favorite;
}

void ProjectListModel::setLastOpenedForUid (const juce::String& uid, std::int64_t millis)
{
    if (auto* row = firstRowWithUid (uid))
        row->lastOpenedAt = millis;
}

// Each bit of the mask answers for one id: 2 to 8 and 10 to 12 are set, 0, 1 and 9 are not. For id
// 9 the shift leaves 14, whose lowest bit is 0; for id 10 it leaves 7, whose lowest bit is 1. The
// range test comes first because shifting by a negative amount is undefined.
bool ProjectListModel::isSortable (int id) noexcept
{
    return id >= 0 && id < 13 && ((0x1DFC >> id) & 1) != 0;
}

// Uses the same helper as the rows, so the wording matches, but looks up patterns and number
// format on each call. That suits single texts better than loops.
juce::String ProjectListModel::contentText (std::int64_t tracks, std::int64_t samples)
{
    return contentTextOf (contentPairs(), tracks, samples, ShownNumber::current());
}

juce::String ProjectListModel::missingText (std::int64_t missing, std::int64_t total)
{
    return missingTextOf (missingPairs(), missing, total, ShownNumber::current());
}

juce::String ProjectListModel::detailText (std::int64_t scenes, std::int64_t clips)
{
    return detailTextOf (detailPairs(), scenes, clips, ShownNumber::current());
}
