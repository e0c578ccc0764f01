/*
 * Puts the stored detail of an import finding into the user's language. `knownFindingDetailText`
 * tries plain numbers, labelled counts, known reasons and reader details in that order, and
 * `findingDetailText` falls back to the stored text when none fits. `countedKindsText` is a
 * separate path for details that open with a given count. Both paths look labels up in one table,
 * whose stored words must match exactly.
 */
#include "ViewModel/FindingDetailText.h"

#include "ViewModel/ImportErrorText.h"
#include "ViewModel/ReasonTexts.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredText.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace
{
// `shown` is a function rather than a finished text because the table is built once, while each
// call translates with the mappings installed at that moment.
struct Label
{
    std::string_view stored;
    juce::String (*shown)();
};

// Importers note what they counted as "Label: N; Label: M"; the labels are German.
const Label labels[] = {
    { "Warps-Knoten", [] { return TRANS ("Warps elements"); } },
    { "Warp-Punkte", [] { return TRANS ("warp points"); } },
    // Why audio clips came in without sound.
    { "Datei nicht gefunden", [] { return TRANS ("file not found"); } },
    { "Kopf nicht lesbar", [] { return TRANS ("header not readable"); } },
    { "nicht gefunden", [] { return TRANS ("not found"); } },
    { "Clip fehlt im Medienpool", [] { return TRANS ("the clip is missing from the media pool"); } },
    { "Tonhoehe oder Tempo veraendert", [] { return TRANS ("pitch or tempo changed"); } },
    { "Schleife", [] { return TRANS ("looped"); } },
    { "Schleife mit Rate", [] { return TRANS ("looped at another rate"); } },
    { "Clip-Tempo unklar", [] { return TRANS ("clip tempo unclear"); } },
    { "Versatz in Sekunden ungeprueft", [] { return TRANS ("offset in seconds not checked"); } },
    { "Datei nicht im Song-Ordner", [] { return TRANS ("file not in the song folder"); } },
    { "Datei passt nicht zum Song", [] { return TRANS ("file does not match the song"); } },
    { "ausserhalb von Audio Files", [] { return TRANS ("outside Audio Files"); } },
    { "Bereich ausserhalb der Datei", [] { return TRANS ("range outside the file"); } },
    { "Laenge passt nicht zur Sitzung", [] { return TRANS ("length does not match the session"); } },
    { "andere Abtastrate", [] { return TRANS ("other sample rate"); } },
    { "Punkte nicht lesbar", [] { return TRANS ("points not readable"); } },
    { "Versatz nicht pruefbar, Projekttempo unbekannt", [] { return TRANS ("offset cannot be checked, project tempo unknown"); } },
    { "gedehnt oder bei anderem Tempo gesetzt", [] { return TRANS ("stretched or placed at another tempo"); } },
    { "Versatz nicht schreibbar", [] { return TRANS ("offset cannot be written"); } },
    { "Zeit oder Dauer nicht schreibbar", [] { return TRANS ("time or length cannot be written"); } },
    { "nicht gesucht", [] { return TRANS ("not looked for"); } },
    { "Ereignis ohne Zeit", [] { return TRANS ("event without a time"); } },
    { "Clip ohne Zeit", [] { return TRANS ("clip without a time"); } },
    { "Dehnart oder Versatz fehlt", [] { return TRANS ("stretch mode or offset missing"); } },
    { "aus einem Bitwig-Paket", [] { return TRANS ("from a Bitwig package"); } },
    { "kein Ort genannt", [] { return TRANS ("no place given"); } },
    { "Teil einer Sammeldatei", [] { return TRANS ("part of a multisample file"); } },
    { "kein Dateiverweis", [] { return TRANS ("no file reference"); } },
    // A kind of REAPER source that is not read.
    { "MIDI-Datei", [] { return TRANS ("MIDI file"); } },
};

// Compares the whole label, so "Schleife mit Rate" is not taken for "Schleife". The pointer leads
// into the constant table and stays valid; it is null for a label not listed.
const Label* labelFor (const juce::String& stored)
{
    const auto* known = std::find_if (std::begin (labels), std::end (labels), [&] (const Label& l) { return stored == storedText (l.stored); });
    return known != std::end (labels) ? known : nullptr;
}

// Works part by part: "Schleife: 3; Foo: 2" becomes "looped: 3; Foo: 2" in English, the unknown
// part kept as stored. When no part is known it returns nothing, so that the caller goes on to its
// other lookups.
std::optional<juce::String> labelledCounts (const juce::String& detail)
{
    juce::StringArray parts;
    bool worded = false;
    for (const auto& part : juce::StringArray::fromTokens (detail, ";", {}))
    {
        const auto trimmed = part.trim();
        const auto* known = labelFor (trimmed.upToFirstOccurrenceOf (": ", false, false));
        // A part without ": " comes back whole from `upToFirstOccurrenceOf` and could match a
        // label by itself, so the separator is checked too.
        if (known != nullptr && trimmed.contains (": "))
        {
            parts.add (known->shown() + ": " + trimmed.fromFirstOccurrenceOf (": ", false, false));
            worded = true;
        }
        else
            parts.add (trimmed);
    }
    if (! worded)
        return std::nullopt;
    return parts.joinIntoString ("; ");
}

// Lists of numbers, times and counts ("7, 15", "8:12.954") read the same in every language.
bool numbersOnly (std::string_view detail)
{
    // At least one digit is required, so a detail of mere punctuation such as "-" does not pass as
    // numbers.
    return std::any_of (detail.begin(), detail.end(), [] (char c) { return c >= '0' && c <= '9'; })
           && std::all_of (detail.begin(), detail.end(), [] (char c) { return (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '.' || c == ':' || c == '-'; });
}
} // namespace

std::optional<juce::String> knownFindingDetailText (std::string_view storedDetail)
{
    if (storedDetail.empty() || numbersOnly (storedDetail))
        return storedText (storedDetail);
    const auto detail = storedText (storedDetail);
    if (auto counted = labelledCounts (detail))
        return counted;
    if (auto reason = knownReasonText (storedDetail))
        return reason;
    return knownReaderDetailText (detail);
}

// With a count of 5, "5 Schleife: 3 Foo: 2" becomes "looped: 3; Foo: 2" in English; the leading
// count is checked and then dropped. Any entry that breaks the pattern rejects the whole detail,
// so no partial list is returned.
std::optional<juce::String> countedKindsText (std::string_view storedDetail, std::int64_t count)
{
    // The blank belongs to the head, so a count of 5 does not match a detail that starts with "57
    // ".
    const auto head = std::to_string (count) + " ";
    if (! storedDetail.starts_with (head))
        return std::nullopt;
    auto rest = storedDetail.substr (head.size());

    juce::StringArray kinds;
    while (! rest.empty())
    {
        // "KIND: N", then a blank before the next kind.
        const auto colon = rest.find (": ");
        if (colon == 0 || colon == std::string_view::npos)
            return std::nullopt;
        const auto kind = rest.substr (0, colon);
        // Blanks separate the entries, so a kind cannot contain one. Labels of several words in
        // the table are therefore never matched on this path.
        if (kind.find (' ') != std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix (colon + 2);
        // The last entry has no blank after it; the minimum then turns `npos` into the length of
        // what is left.
        const auto end = std::min (rest.find (' '), rest.size());
        std::int64_t n = 0;
        const auto* digits = rest.data();
        // The test for an empty number comes first, so `*digits` is not read when nothing follows
        // the colon. `from_chars` would accept a minus sign, hence the separate test, and it must
        // reach `end`, which rejects "3x".
        if (end == 0 || *digits == '-' || std::from_chars (digits, digits + end, n).ptr != digits + end)
            return std::nullopt;
        // Removes the number and a single blank. A second blank would start the next kind and
        // reject the detail.
        rest.remove_prefix (end == rest.size() ? end : end + 1);

        const auto stored = storedText (kind);
        const auto* known = labelFor (stored);
        kinds.add ((known != nullptr ? known->shown() : stored) + ": " + ShownNumber::count (n));
    }
    // Reached when the detail holds the count and its blank but no kinds.
    if (kinds.isEmpty())
        return std::nullopt;
    return kinds.joinIntoString ("; ");
}

juce::String findingDetailText (std::string_view storedDetail)
{
    return knownFindingDetailText (storedDetail).value_or (storedText (storedDetail));
}
