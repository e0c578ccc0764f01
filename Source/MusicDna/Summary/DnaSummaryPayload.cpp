/*
 * Builds the JSON body of a description request from the view data and the extras. page assembles
 * the cards that may be sent, a count line without the chosen folders' names, and the optional
 * members; request then wraps the result with language and mode. The names in the extras are put
 * in as given, so their limits come from projectNames, which has to run beforehand.
 */
#include "MusicDna/Summary/DnaSummaryPayload.h"

#include <algorithm>

namespace
{
/** An object whose members keep the order they are set in. */
struct Object
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();

    Object& set (const char* name, const juce::var& value)
    {
        object->setProperty (name, value);
        return *this;
    }

    // Shares the reference-counted object rather than copying it, so the value stays valid after
    // the temporary builder of a chained expression is gone.
    operator juce::var() const { return juce::var (object.get()); }
};

juce::var labelCountRows (const std::vector<MusicDnaBars::Row>& rows)
{
    juce::Array<juce::var> list;
    for (const auto& row : rows)
        list.add (Object().set ("label", row.label).set ("count", row.countText));
    return list;
}

juce::var strings (const juce::StringArray& texts)
{
    juce::Array<juce::var> list;
    for (const auto& text : texts)
        list.add (text);
    return list;
}

juce::var historyObject (const MusicDnaHistory& history)
{
    juce::Array<juce::var> why;
    for (const auto& row : history.rows)
        why.add (Object().set ("period", row.period).set ("songs", row.songs).set ("value", row.value));
    return Object()
        .set ("sentence", history.sentence)
        .set ("why", why)
        .set ("tests", strings (history.comparisons))
        .set ("spread", history.spreadText)
        .set ("undated", history.undatedNote);
}

juce::var barsObject (const MusicDnaBars& bars)
{
    juce::Array<juce::var> columns;
    for (const auto& column : bars.columns)
        columns.add (Object().set ("period", column.title).set ("rows", labelCountRows (column.rows)));
    return Object()
        .set ("sentence", bars.note)
        .set ("note", bars.extraNote)
        .set ("rows", labelCountRows (bars.rows))
        .set ("columns", columns);
}

// A negative index means that there is no such detail; it is ruled out before the cast to an
// unsigned type.
template <typename List>
bool inside (const List& list, std::int32_t index)
{
    return index >= 0 && (std::size_t) index < list.size();
}

// A valid history index wins over a bars index. With neither, detail stays void and is written as
// null. A section out of range gives an empty group, and a card without a trend word says "not
// tested" rather than leaving the trend blank.
juce::var cardObject (const MusicDnaViewData& view, const MusicDnaCard& card)
{
    const auto group = card.section >= 0 && card.section < view.sections.size() ? view.sections[card.section] : juce::String();
    juce::var detail;
    if (inside (view.histories, card.historyIndex))
        detail = historyObject (view.histories[(std::size_t) card.historyIndex]);
    else if (inside (view.bars, card.barsIndex))
        detail = barsObject (view.bars[(std::size_t) card.barsIndex]);
    return Object()
        .set ("group", group)
        .set ("title", card.title)
        .set ("value", card.value)
        .set ("detail_line", card.detail)
        .set ("trend", card.trendWord.isEmpty() ? juce::String ("not tested") : card.trendWord)
        .set ("detail", detail);
}

juce::var extraCardObject (const DnaExtraCard& card)
{
    juce::Array<juce::var> rows;
    for (const auto& row : card.rows)
        rows.add (Object().set ("label", row.label).set ("count", row.count));
    return Object()
        .set ("title", card.title)
        .set ("value", card.value)
        .set ("note", card.note)
        .set ("trend", "not tested")
        .set ("rows", rows);
}
} // namespace

namespace DnaSummaryPayload
{
// Without a selected folder the count line passes unchanged. A selected folder with an empty name
// drops the whole line, because there is no label to look for and replace.
juce::String countLineWithoutFolder (const MusicDnaViewData& view)
{
    juce::StringArray labels;
    for (const auto& folder : view.filter.folders)
    {
        if (! folder.selected)
            continue;
        if (folder.name.isEmpty())
            return {};
        labels.add (folder.name);
    }
    if (labels.isEmpty())
        return view.scope;

    // Longer labels go first. With "Music" and "Music Live" both chosen, replacing "Music" first
    // would leave " Live" behind in the line.
    std::stable_sort (labels.begin(), labels.end(),
                      [] (const juce::String& a, const juce::String& b) { return a.length() > b.length(); });

    // A private-use character cannot stand in a folder label that matches inside the marker.
    const juce::String marker = juce::String::charToString ((juce::juce_wchar) 0xE000) + "folder"
                                + juce::String::charToString ((juce::juce_wchar) 0xE001);
    auto line = view.scope;
    for (const auto& label : labels)
        line = line.replace (label, marker);
    return line.replace (marker, TRANS ("a folder"));
}

// Members appear in the order they are set here, and the optional ones are left out when they have
// no content. The keys "about_you" and "project_names" are also spelled out in DnaSummaryCheck,
// which skips them when it collects numbers, so they must be renamed in both places.
juce::var page (const MusicDnaViewData& view, bool sampleNamesOn, const Extras& extras)
{
    juce::Array<juce::var> cards;
    for (const auto& card : view.cards)
        if (card.inDescription && (sampleNamesOn || ! card.holdsSampleNames))
            cards.add (cardObject (view, card));

    Object result;
    result.set ("heading", view.title)
        .set ("count", countLineWithoutFolder (view))
        .set ("year_note", view.yearFilterNote)
        .set ("foreign_note", view.foreignNote)
        .set ("footnote", view.footnote)
        .set ("cards", cards);

    if (! extras.extraCards.empty())
    {
        juce::Array<juce::var> more;
        for (const auto& card : extras.extraCards)
            more.add (extraCardObject (card));
        result.set ("more_about_your_songs", more);
    }
    // One filled text is enough for the member; the other is then sent as an empty string.
    if (extras.myMusic.isNotEmpty() || extras.wantToExplore.isNotEmpty())
        result.set ("about_you", Object().set ("my_music", extras.myMusic).set ("want_to_explore", extras.wantToExplore));
    if (! extras.projectNames.isEmpty())
        result.set ("project_names", strings (extras.projectNames));
    return result;
}

juce::String request (const juce::var& page, const juce::String& language, const juce::String& mode)
{
    // The final true asks JUCE for the JSON on a single line.
    return juce::JSON::toString (Object().set ("lang", language).set ("mode", mode).set ("page", page), true);
}

// The total is taken before the limits apply: with 500 qualifying songs it is 500, while at most
// 300 names are returned.
juce::StringArray projectNames (const std::vector<DnaSongRef>& songs, std::int32_t& total)
{
    std::vector<const DnaSongRef*> kept;
    // Pointers avoid copying the songs; they stay valid because the vector is not changed while
    // they are in use.
    for (const auto& song : songs)
        if (! song.name.empty() && ! song.looksForeign && ! song.inImportFolder)
            kept.push_back (&song);
    // Descending by modification time; songs with equal times keep their given order.
    std::stable_sort (kept.begin(), kept.end(),
                      [] (const DnaSongRef* a, const DnaSongRef* b) { return a->modified > b->modified; });
    total = (std::int32_t) kept.size();

    juce::StringArray names;
    std::int64_t bytes = 0;
    for (const auto* song : kept)
    {
        if (names.size() >= maxNames)
            break;
        // The cut counts characters, not bytes, so it cannot split a UTF-8 sequence.
        const auto name = juce::String::fromUTF8 (song->name.data(), (int) song->name.size()).substring (0, maxNameCharacters);
        bytes += (std::int64_t) name.getNumBytesAsUTF8();
        // Names of 80 one-byte characters reach exactly 16000 bytes at the 200th, which is still
        // added; the 201st ends the list. The loop stops there instead of trying shorter names
        // further on, so the result has no gaps in the order of time.
        if (bytes > maxNameBytes)
            break;
        names.add (name);
    }
    return names;
}
} // namespace DnaSummaryPayload
