/*
 * Turns a search text into the set of matching items and the labelled parts for display. Each term
 * is looked up by name and by project, its hits are widened through the index to items, and the
 * lists per term are then combined according to the kinds of the terms. In between, ids travel as
 * ascending lists without duplicates, which the set operations need; listOf and
 * StudioIdMarks::sorted establish that order. The public functions on sets go through the same two
 * helpers as the full search.
 */
#include "FilterStudio/StudioWordSearch.h"

#include "Library/Places/UpperCase.h"

#include <algorithm>
#include <iterator>

namespace
{
/** Blanks beyond ASCII, which the parser takes for parts of a word. */
bool isBlank (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isWhitespace (c) || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200f)
           || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000 || c == 0xfeff;
}

// Empty text counts as blank too, since no character speaks against it.
bool holdsOnlyBlanks (const std::string& utf8)
{
    const auto text = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (! isBlank (p.getAndAdvance()))
            return false;
    return true;
}
} // namespace

std::vector<tonvik::search::Term> parseStudioSearch (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    auto terms = tonvik::search::parse (utf8);
    // The parser counts any byte above 0x7F as a word: an emoji is one, to be found as it is,
    // but a no-break space is not.
    std::erase_if (terms, [] (const tonvik::search::Term& term) { return holdsOnlyBlanks (term.text); });
    return terms;
}

namespace
{
// A keystroke's hits can be hundreds of thousands of ids: they are widened and combined as
// sorted lists, and an ordered set is made once, at the end.
using IdList = std::vector<std::int64_t>;

// Both inputs must be ascending, here as in unionOf and differenceOf; an unsorted one would give
// wrong results without an error.
template <typename A, typename B>
IdList intersectionOf (const A& a, const B& b)
{
    IdList out;
    std::set_intersection (a.begin(), a.end(), b.begin(), b.end(), std::back_inserter (out));
    return out;
}

IdList unionOf (const IdList& a, const IdList& b)
{
    IdList out;
    out.reserve (a.size() + b.size());
    std::set_union (a.begin(), a.end(), b.begin(), b.end(), std::back_inserter (out));
    return out;
}

IdList differenceOf (const IdList& a, const IdList& b)
{
    IdList out;
    out.reserve (a.size());
    std::set_difference (a.begin(), a.end(), b.begin(), b.end(), std::back_inserter (out));
    return out;
}

// Accepts a vector in whatever order, with repeats, as well as a set.
template <typename Ids>
IdList listOf (const Ids& ids)
{
    IdList list (ids.begin(), ids.end());
    std::sort (list.begin(), list.end());
    list.erase (std::unique (list.begin(), list.end()), list.end());
    return list;
}

/** One term's items, ascending; the hit lists are sorted. */
IdList itemsForWord (const StudioSearchIndex& index, const IdList& clips, const IdList& tracks, const IdList& samples,
                     const IdList& projects)
{
    // The blank copy has the span of the index, so clip ids land in the bits and instrument uses
    // in the side list.
    auto marks = index.clipIdMarks.blank();
    for (const auto id : clips)
        if (index.clipIdMarks.contains (id))
            marks.add (id);
    // A key that the map lacks adds nothing. Ids from the maps are added without the look-up that
    // the direct clip hits go through.
    const auto widen = [&marks] (const auto& map, const IdList& keys)
    {
        for (const auto key : keys)
            if (const auto entry = map.find (key); entry != map.end())
                marks.addAll (entry->second);
    };
    widen (index.clipsByTrack, tracks);
    widen (index.clipsBySample, samples);
    widen (index.clipsByProject, projects);
    // An item reached through both its track and its project comes out once.
    return marks.sorted();
}

// Gathers the three kinds separately, so the order of the terms does not matter. Example: a
// must-term hitting {1, 2, 3, 4}, optional terms hitting {2} and {3, 9} and an excluded term
// hitting {3} give {1, 2, 3, 4}, narrowed by {2, 3, 9} to {2, 3}, less {3}: {2}.
IdList combineTerms (const std::vector<tonvik::search::Term>& terms, const std::vector<IdList>& hitsPerTerm,
                     const std::set<std::int64_t>& allIds)
{
    using tonvik::search::Kind;
    jassert (terms.size() == hitsPerTerm.size());

    IdList result, optionalUnion, excluded;
    // Flags rather than tests for empty lists: a must-term without hits has to leave nothing, not
    // count as absent.
    bool anyMust = false, anyOptional = false;
    // Where the assertion is compiled out, surplus entries on either side are ignored.
    const auto count = std::min (terms.size(), hitsPerTerm.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto& hits = hitsPerTerm[i];
        switch (terms[i].kind)
        {
            case Kind::excluded:
                excluded = unionOf (excluded, hits);
                break;
            case Kind::must:
                // The first must-term's hits are taken as they are; intersecting them with the
                // still empty result would lose them all.
                result = anyMust ? intersectionOf (result, hits) : hits;
                anyMust = true;
                break;
            case Kind::optional:
                optionalUnion = unionOf (optionalUnion, hits);
                anyOptional = true;
                break;
        }
    }

    if (anyMust)
    {
        if (anyOptional)
            result = intersectionOf (result, optionalUnion);
    }
    else
    {
        // With only excluded terms, or no terms at all, the search starts from every id.
        result = anyOptional ? std::move (optionalUnion) : IdList (allIds.begin(), allIds.end());
    }
    return excluded.empty() ? result : differenceOf (result, excluded);
}

std::set<std::int64_t> setOfSorted (const IdList& ids)
{
    // Building a set from an ascending range takes linear time.
    return { ids.begin(), ids.end() };
}
} // namespace

std::set<std::int64_t> matchStudioTerms (const std::vector<tonvik::search::Term>& terms,
                                         const std::vector<std::set<std::int64_t>>& hitsPerTerm,
                                         const std::set<std::int64_t>& allIds)
{
    std::vector<IdList> lists;
    lists.reserve (hitsPerTerm.size());
    // The sets already iterate in ascending order without repeats, so a plain copy meets what
    // combineTerms needs.
    for (const auto& hits : hitsPerTerm)
        lists.emplace_back (hits.begin(), hits.end());
    return setOfSorted (combineTerms (terms, lists, allIds));
}

std::set<std::int64_t> studioClipsForWord (const StudioSearchIndex& index, const StudioWordHits& hits)
{
    return setOfSorted (itemsForWord (index, listOf (hits.clips), listOf (hits.tracks), listOf (hits.samples),
                                      listOf (hits.projects)));
}

std::vector<StudioWordPart> studioWordParts (const std::vector<tonvik::search::Term>& terms)
{
    using tonvik::search::Kind;
    // Counted beforehand, because the label of the first optional term depends on how many terms
    // of both kinds there are.
    int musts = 0, optionals = 0;
    for (const auto& term : terms)
    {
        musts += term.kind == Kind::must ? 1 : 0;
        optionals += term.kind == Kind::optional ? 1 : 0;
    }

    // The labels are drawn in capitals; the keys are not, so that no translation has to
    // keep an English word.
    std::vector<StudioWordPart> parts;
    const auto text = [] (const tonvik::search::Term& term)
    { return juce::String::fromUTF8 (term.text.data(), (int) term.text.size()); };
    for (const auto& term : terms)
        if (term.kind == Kind::must)
            parts.push_back ({ TonvikLocalisation::upperCase (TRANS ("Must")), text (term) });
    bool first = true;
    for (const auto& term : terms)
    {
        if (term.kind != Kind::optional)
            continue;
        juce::String label;
        // After a must-term, a single optional term has to match as well, so it is labelled like
        // one. Thus "+kick snare" shows MUST kick, MUST snare; "+kick snare hat" shows MUST kick,
        // ONE OF snare, OR hat; and "snare hat" leaves the label of snare empty.
        if (! first)
            label = TonvikLocalisation::upperCase (TRANS ("Or"));
        else if (musts > 0)
            label = optionals == 1 ? TonvikLocalisation::upperCase (TRANS ("Must")) : TonvikLocalisation::upperCase (TRANS ("One of"));
        parts.push_back ({ label, text (term) });
        first = false;
    }
    for (const auto& term : terms)
        if (term.kind == Kind::excluded)
            parts.push_back ({ TonvikLocalisation::upperCase (TRANS ("Not")), text (term) });
    return parts;
}

StudioWordSearch searchStudioWords (TonvikDatabase& reader, const juce::String& text, const StudioSearchIndex& index,
                                    const std::function<bool()>& prepareProjects)
{
    StudioWordSearch search;
    search.terms = parseStudioSearch (text);
    search.parts = studioWordParts (search.terms);
    search.active = ! search.terms.empty();
    // A text without terms returns before the database is touched, with no matches and no error.
    if (! search.active)
        return search;

    std::vector<IdList> hitsPerTerm;
    hitsPerTerm.reserve (search.terms.size());
    for (const auto& term : search.terms)
    {
        const auto word = juce::String::fromUTF8 (term.text.data(), (int) term.text.size());
        TonvikStudioQueries::NameHits names;
        search.error = TonvikStudioQueries::searchNames (reader, word, names);
        std::vector<std::int64_t> projectIds;
        // The project tables are prepared only after the name look-up has succeeded, and asked for
        // again with each term. An empty prepareProjects counts as a failure.
        if (search.error.isEmpty())
            search.error = prepareProjects && prepareProjects()
                               ? TonvikStudioQueries::searchProjects (reader, word, projectIds)
                               : juce::String ("could not prepare search");
        // The terms and parts stay filled and the search stays active, but matches is empty;
        // callers must check the error to tell this from a search without hits.
        if (search.error.isNotEmpty())
            return search;
        // A term without hits still adds its empty list, which keeps the lists parallel to the
        // terms.
        hitsPerTerm.push_back (itemsForWord (index, listOf (names.clipIds), listOf (names.trackIds), listOf (names.sampleIds),
                                             listOf (projectIds)));
    }
    search.matches = setOfSorted (combineTerms (search.terms, hitsPerTerm, index.clipIds));
    return search;
}
