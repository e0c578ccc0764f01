#include "FilterStudio/StudioWordSearch.h"

#include "Library/Queries.h"

#include <algorithm>
#include <iterator>

std::vector<tonvik::search::Term> parseStudioSearch (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    auto terms = tonvik::search::parse (utf8);
    // The parser counts any byte above 0x7F as a word; the index needs a real letter or digit.
    std::erase_if (terms, [] (const tonvik::search::Term& term) {
        return TonvikQueries::matchExpression (juce::String::fromUTF8 (term.text.data(), (int) term.text.size())).isEmpty();
    });
    return terms;
}

std::set<std::int64_t> matchStudioTerms (const std::vector<tonvik::search::Term>& terms,
                                         const std::vector<std::set<std::int64_t>>& hitsPerTerm,
                                         const std::set<std::int64_t>& allIds)
{
    using tonvik::search::Kind;
    jassert (terms.size() == hitsPerTerm.size());

    std::set<std::int64_t> result, optionalUnion, excluded;
    bool anyMust = false, anyOptional = false;
    const auto count = std::min (terms.size(), hitsPerTerm.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto& hits = hitsPerTerm[i];
        switch (terms[i].kind)
        {
            case Kind::excluded:
                excluded.insert (hits.begin(), hits.end());
                break;
            case Kind::must:
                if (! anyMust)
                    result = hits;
                else
                    std::erase_if (result, [&hits] (std::int64_t id) { return ! hits.contains (id); });
                anyMust = true;
                break;
            case Kind::optional:
                optionalUnion.insert (hits.begin(), hits.end());
                anyOptional = true;
                break;
        }
    }

    if (anyMust)
    {
        if (anyOptional)
            std::erase_if (result, [&optionalUnion] (std::int64_t id) { return ! optionalUnion.contains (id); });
    }
    else
    {
        result = anyOptional ? std::move (optionalUnion) : allIds;
    }

    for (const auto id : excluded)
        result.erase (id);
    return result;
}
