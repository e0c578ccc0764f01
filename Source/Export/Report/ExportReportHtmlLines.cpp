/*
 * Reads counts and left-out items back from the lines of an export report, in whichever language
 * it was written. A count pattern is translated and split at COUNT by translatedCount, and
 * numberIn then cuts the digits out of a matching line. omittedSummary builds on both: it finds
 * the language from the title, takes the total, then tallies the reasons, weighting each line by
 * the beats that omittedMultiplicity counts in its place. The functions keep no state besides the
 * constant pattern table.
 */
#include "Export/Report/ExportReportHtml.h"

#include <algorithm>

namespace exportReportHtmlInternal
{
namespace
{
/** A beat as the report writes it: digits with at most one decimal mark inside. */
bool isBeatNumber (const juce::String& text, juce::juce_wchar mark)
{
    // "12" and "4.5" pass with a point as the mark; ".5", "5." and "1.2.3" do not. Without a mark
    // both searches give -1 and agree.
    const auto allowed = juce::String ("0123456789") + juce::String::charToString (mark);
    return text.isNotEmpty() && text.containsOnly (allowed) && ! text.startsWithChar (mark) && ! text.endsWithChar (mark)
        && text.indexOfChar (mark) == text.lastIndexOfChar (mark);
}

/** What stands between a grouped place and its beats in the report's language (", beats "),
    of each plural form; the plan's own English form too, which reports before their places
    were translated hold. */
juce::StringArray beatsMarks (const tonvik::ReportLanguage& language)
{
    // The English mark goes in first, so omittedMultiplicity prefers it when another form matches
    // at the same position.
    juce::StringArray marks { ", beats " };
    for (const auto& form : juce::StringArray::fromTokens (language.translate ("PLACE, beats BEATS"), "|", {}))
    {
        // PLACE is five characters long, so the text between it and BEATS is the mark. A form that
        // puts the beats first, or nothing between the two, yields no mark.
        const auto place = form.indexOf ("PLACE"), beats = form.indexOf ("BEATS");
        if (place >= 0 && beats > place + 5)
            marks.addIfNotAlreadyThere (form.substring (place + 5, beats));
    }
    return marks;
}
} // namespace

const std::vector<CountLine>& countLines()
{
    // The order is part of the contract: omittedSummary takes the second entry as the "Items
    // omitted" line.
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
        // The one count of left-out notes of earlier reports.
        { "Notes skipped: COUNT", false },
        { "Notes left out because their clip is muted: COUNT", false },
        { "Notes left out because a MIDI file cannot hold their key, velocity, channel, place or length: COUNT", false },
        { "Notes without velocity: COUNT", false },
        { "Curve values left out of the MIDI file: COUNT", false },
        { "Notes with per-note expressions that do not fit the MIDI file: COUNT", false },
    };
    return lines;
}

TranslatedCount translatedCount (const CountLine& countLine, const tonvik::ReportLanguage& language)
{
    const auto translated = language.translate (countLine.pattern);
    const auto at = translated.indexOf ("COUNT");
    // Without COUNT the result stays invalid. Its empty prefix and suffix would otherwise fit any
    // line.
    if (at < 0)
        return {};
    return { translated.substring (0, at), translated.substring (at + 5), true };
}

juce::String numberIn (const juce::String& line, const TranslatedCount& pattern, const tonvik::ReportLanguage& language)
{
    // The length check keeps prefix and suffix from overlapping in a short line, where both could
    // match the same characters.
    if (! pattern.valid || line.length() < pattern.prefix.length() + pattern.suffix.length() || ! line.startsWith (pattern.prefix)
        || ! line.endsWith (pattern.suffix))
        return {};
    // What remains must still be a count in that language; any other text gives an empty string,
    // so the line does not match.
    return language.countDigits (line.substring (pattern.prefix.length(), line.length() - pattern.suffix.length()));
}

juce::String numberInLine (const juce::String& line, const CountLine& countLine, const tonvik::ReportLanguage& language)
{
    return numberIn (line, translatedCount (countLine, language), language);
}

juce::String countLabel (const CountLine& countLine, const tonvik::ReportLanguage& language)
{
    return language.translate (countLine.pattern).replace ("COUNT", {}).removeCharacters (":").trim();
}

int omittedMultiplicity (const juce::String& place, const tonvik::ReportLanguage& language)
{
    // Finds the rightmost mark of all forms, since a place name may hold the same words earlier
    // on.
    int at = -1, length = 0;
    for (const auto& mark : beatsMarks (language))
        if (const auto found = place.lastIndexOf (mark); found > at)
        {
            at = found;
            length = mark.length();
        }
    if (at < 0)
        return 1;
    // The plan's English places list beats with the point, whatever the language.
    const bool english = place.substring (at, at + length) == ", beats ";
    // Separator and decimal mark must come from the same convention as the mark that was found.
    // "Intro, beats 1, 2.5, 4" is English, splits at the commas into three beats and so stands for
    // 3 items.
    const auto separator = english ? juce::String (",") : ShownNumber::listSeparator (language.numbers()).trim();
    const auto decimalMark = english ? (juce::juce_wchar) '.' : language.numbers().decimalMark;
    juce::StringArray tokens;
    tokens.addTokens (place.substring (at + length), separator, {});
    if (tokens.isEmpty())
        return 1;
    // One part that is no beat number means the mark belongs to the name of the place, so the line
    // counts as a single item.
    for (const auto& token : tokens)
        if (! isBeatNumber (token.trim(), decimalMark))
            return 1;
    return tokens.size();
}

std::vector<OmittedEntry> groupRows (const std::vector<OmittedEntry>& entries)
{
    std::vector<OmittedEntry> rows;
    // Maps item and place to a position in rows; positions stay valid while the vector grows.
    std::map<std::pair<juce::String, juce::String>, std::size_t, std::less<>> indexOf;
    for (const auto& entry : entries)
    {
        // For a pair already seen, emplace changes nothing and returns the earlier position. Two
        // equal entries with multiplicities 1 and 3 become one row with 4.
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
    // An empty text still has an empty first line here, as StringArray returns an empty string for
    // an index out of range.
    const auto language = tonvik::ReportLanguage::ofTitle (lines[0], "Tonvik export report");
    const auto omitted = translatedCount (countLines()[1], language);

    OmittedSummary summary;
    for (const auto& line : lines)
        if (const auto number = numberIn (line, omitted, language); number.isNotEmpty())
        {
            summary.found = true;
            summary.total = number;
            break;
        }
    // Without the total no reasons are gathered, even if the text holds lines with bars.
    if (! summary.found)
        return summary;

    std::map<juce::String, std::size_t> indexOf;
    for (const auto& line : lines)
    {
        // The last bar is taken because an item may hold " | " itself.
        const auto bar = line.lastIndexOf (" | ");
        if (bar < 0)
            continue;
        auto reason = line.substring (bar + 3).trim();
        int multiplicity = 1;
        // "Kick | muted @ Intro, beats 1, 3" adds 2 to the reason "muted". Cutting the place off
        // lets equal reasons from different places share one count.
        if (const auto at = reason.lastIndexOf (" @ "); at >= 0)
        {
            multiplicity = omittedMultiplicity (reason.substring (at + 3).trim(), language);
            reason = reason.substring (0, at).trim();
        }
        if (reason.isEmpty())
            continue;
        const auto [found, added] = indexOf.emplace (reason, summary.reasons.size());
        if (added)
            summary.reasons.emplace_back (reason, 0);
        summary.reasons[found->second].second += multiplicity;
    }
    // Sorting must come last, as indexOf holds positions from before it.
    std::stable_sort (summary.reasons.begin(), summary.reasons.end(),
                      [] (const auto& a, const auto& b) { return a.second > b.second; });
    return summary;
}
} // namespace exportReportHtmlInternal
