#include "Export/Report/ExportReportHtml.h"

#include <algorithm>

namespace exportReportHtmlInternal
{
namespace
{
bool onlyDigits (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789");
}

bool isBeatNumber (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789.") && ! text.startsWithChar ('.') && ! text.endsWithChar ('.')
        && text.indexOfChar ('.') == text.lastIndexOfChar ('.');
}
} // namespace

const std::vector<CountLine>& countLines()
{
    static const std::vector<CountLine> lines {
        { "Written items: COUNT", true },
        { "Items omitted: COUNT", true },
        { "Plugins included: COUNT", true },
        { "Plugins omitted: COUNT", true },
        { "Notes: COUNT", false },
        { "Audio clips: COUNT", false },
        { "Plugins: COUNT", false },
        { "Projects: COUNT", true },
        { "MIDI files: COUNT", true },
        { "Samples: COUNT", true },
        { "Masters: COUNT", true },
        { "MIDI track files: COUNT", false },
        { "Audio track files: COUNT", false },
        { "Notes skipped: COUNT", false },
        { "Notes without velocity: COUNT", false },
        { "Curve values left out of the MIDI file: COUNT", false },
        { "Notes with per-note expressions that do not fit the MIDI file: COUNT", false },
    };
    return lines;
}

TranslatedCount translatedCount (const CountLine& countLine)
{
    const auto translated = juce::translate (countLine.pattern);
    const auto at = translated.indexOf ("COUNT");
    if (at < 0)
        return {};
    return { translated.substring (0, at), translated.substring (at + 5), true };
}

juce::String numberIn (const juce::String& line, const TranslatedCount& pattern)
{
    if (! pattern.valid || line.length() < pattern.prefix.length() + pattern.suffix.length() || ! line.startsWith (pattern.prefix)
        || ! line.endsWith (pattern.suffix))
        return {};
    const auto number = line.substring (pattern.prefix.length(), line.length() - pattern.suffix.length());
    return onlyDigits (number) ? number : juce::String();
}

juce::String numberInLine (const juce::String& line, const CountLine& countLine)
{
    return numberIn (line, translatedCount (countLine));
}

juce::String countLabel (const CountLine& countLine)
{
    return juce::translate (countLine.pattern).replace ("COUNT", {}).removeCharacters (":").trim();
}

int omittedMultiplicity (const juce::String& place)
{
    const juce::String mark (", beats ");
    const auto at = place.lastIndexOf (mark);
    if (at < 0)
        return 1;
    juce::StringArray tokens;
    tokens.addTokens (place.substring (at + mark.length()), ",", {});
    if (tokens.isEmpty())
        return 1;
    for (const auto& token : tokens)
        if (! isBeatNumber (token.trim()))
            return 1;
    return tokens.size();
}

std::vector<OmittedEntry> groupRows (const std::vector<OmittedEntry>& entries)
{
    std::vector<OmittedEntry> rows;
    std::map<std::pair<juce::String, juce::String>, std::size_t, std::less<>> indexOf;
    for (const auto& entry : entries)
    {
        const auto [found, added] = indexOf.emplace (std::make_pair (entry.item, entry.place), rows.size());
        if (added)
            rows.push_back (entry);
        else
            rows[found->second].multiplicity += entry.multiplicity;
    }
    return rows;
}

OmittedSummary omittedSummary (const juce::String& text)
{
    const auto lines = juce::StringArray::fromLines (text);
    const auto omitted = translatedCount (countLines()[1]);

    OmittedSummary summary;
    for (const auto& line : lines)
        if (const auto number = numberIn (line, omitted); number.isNotEmpty())
        {
            summary.found = true;
            summary.total = number;
            break;
        }
    if (! summary.found)
        return summary;

    std::map<juce::String, std::size_t> indexOf;
    for (const auto& line : lines)
    {
        const auto bar = line.lastIndexOf (" | ");
        if (bar < 0)
            continue;
        auto reason = line.substring (bar + 3).trim();
        int multiplicity = 1;
        if (const auto at = reason.lastIndexOf (" @ "); at >= 0)
        {
            multiplicity = omittedMultiplicity (reason.substring (at + 3).trim());
            reason = reason.substring (0, at).trim();
        }
        if (reason.isEmpty())
            continue;
        const auto [found, added] = indexOf.emplace (reason, summary.reasons.size());
        if (added)
            summary.reasons.emplace_back (reason, 0);
        summary.reasons[found->second].second += multiplicity;
    }
    std::stable_sort (summary.reasons.begin(), summary.reasons.end(),
                      [] (const auto& a, const auto& b) { return a.second > b.second; });
    return summary;
}
} // namespace exportReportHtmlInternal
