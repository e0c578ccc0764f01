/*
 * Maps a reason code, stored as a short German or English string, to a translated text. Control
 * runs from the special case to the general one: a substring test, an exact match against a fixed
 * table, then prefixes whose remainder is cut into pieces and placed in a sentence. The pieces of
 * a refused element pass through a second, smaller table of German phrases. A code that nothing
 * recognises comes back as nullopt from the lookup, and the two wrappers above it decide what to
 * show then. No state changes between calls, so the result depends on the arguments and the
 * current translation.
 */
#include "ViewModel/ReasonTexts.h"

#include "ViewModel/PlaceholderText.h"
#include "ViewModel/StoredText.h"

namespace
{
// One exact code and the function that makes its text. A plain function pointer is enough because
// the lambdas in the table capture nothing; one with a capture would not convert. TRANS runs on
// each call, so a text follows the translation in use at that moment.
struct KnownReason
{
    // Views a string literal, which lives as long as the program. An entry built from a temporary
    // string would leave this dangling.
    std::string_view code;
    juce::String (*shown)();
};

// The texts are produced only for the code that matched, so a page of thousands of cells
// does not look every text up each time.
const KnownReason knownReasons[] = {
    { "no audio content for this sample", [] { return TRANS ("no audio content for this sample"); } },
    { "used only in instruments", [] { return TRANS ("used only in instruments"); } },
    { "the instrument is on no imported track", [] { return TRANS ("the instrument is on no imported track"); } },
    { "Tonvik cannot tell where this file is used", [] { return TRANS ("Tonvik cannot tell where this file is used"); } },
    { "no track name in the project file", [] { return TRANS ("no track name in the project file"); } },
    { "the file is missing", [] { return TRANS ("the file is missing"); } },
    { "unknown project format", [] { return TRANS ("unknown project format"); } },
    { "one use has no duration", [] { return TRANS ("one use has no duration"); } },
    { "a duration is not a finite number", [] { return TRANS ("a duration is not a finite number"); } },
    { "a duration is negative", [] { return TRANS ("a duration is negative"); } },
    { "the uses have different durations", [] { return TRANS ("the uses have different durations"); } },
    { "too short", [] { return TRANS ("shorter than 4 seconds"); } },
    { "no clear tones", [] { return TRANS ("no clear tones"); } },
    { "warp markers in other units", [] { return TRANS ("warp markers in other units"); } },
    { "warp markers are not ascending", [] { return TRANS ("warp markers are not ascending"); } },
    { "the warp markers give different tempos", [] { return TRANS ("the warp markers give different tempos"); } },
    { "not warped in the project", [] { return TRANS ("not warped in the project"); } },
    { "the file name and warp markers give different tempos",
      [] { return TRANS ("the file name and warp markers give different tempos"); } },
    { "the project file is gone", [] { return TRANS ("the project file is gone"); } },
    { "the archive does not contain this entry", [] { return TRANS ("the archive does not contain this entry"); } },
    { "the file is not where the project says", [] { return TRANS ("the file is not where the project says"); } },
    { "this audio format cannot be read", [] { return TRANS ("this audio format cannot be read"); } },
    { "the file is too large for Tonvik to draw", [] { return TRANS ("the file is too large for Tonvik to draw"); } },
    { "the file could not be read to the end", [] { return TRANS ("the file could not be read to the end"); } },
    { "the length of this file is unknown", [] { return TRANS ("the length of this file is unknown"); } },
    { "the file could not be unpacked", [] { return TRANS ("the file could not be unpacked"); } },
    { "the file is too large for Tonvik to unpack", [] { return TRANS ("the file is too large for Tonvik to unpack"); } },
    { "the file is too large for Tonvik to play", [] { return TRANS ("the file is too large for Tonvik to play"); } },
    { "more than two channels, you hear the first two",
      [] { return TRANS ("more than two channels, you hear the first two"); } },
    { "keine_noten", [] { return TRANS ("no sounding notes"); } },
    // Why a clip has no single sample to play, as the project queries store it.
    { "kein Audio-Inhalt", [] { return TRANS ("the clip holds no audio"); } },
    { "mehrere Audio-Samples in inneren Clips", [] { return TRANS ("the clips inside this clip play several samples"); } },
    { "ungeeignet", [] { return TRANS ("drum track, a key does not apply"); } },
    { "keine Analysezeile", [] { return TRANS ("not analysed"); } },
    { "nicht_unterstuetzt: Clip ohne duration und ohne playStop",
      [] { return TRANS ("not supported: the clip length cannot be determined"); } },
    { "nicht_unterstuetzt: Clip liegt in Sekunden", [] { return TRANS ("not supported: the clip is timed in seconds"); } },
    { "nicht_unterstuetzt: Zeiten in Sekunden", [] { return TRANS ("not supported: times in seconds"); } },
    { "nicht_unterstuetzt: playStop vor playStart", [] { return TRANS ("not supported: the clip ends before it starts"); } },
    { "nicht_unterstuetzt: Clip: Inhalt <Video>", [] { return TRANS ("not supported: video clip"); } },
    { "nicht_unterstuetzt: Dehnungsmarken nicht aufsteigend", [] { return TRANS ("not supported: the warp markers are not ascending"); } },
    { "nicht_unterstuetzt: Dehnungsmarken zeigen nicht auf Sekunden im Sample", [] { return TRANS ("not supported: the warp markers do not point to seconds in the sample"); } },
    { "nicht_unterstuetzt: Schleife mit nur einer Grenze", [] { return TRANS ("not supported: a loop with only one boundary"); } },
    { "nicht_unterstuetzt: Schleife zusammen mit playStop", [] { return TRANS ("not supported: a loop together with playStop"); } },
    { "nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn", [] { return TRANS ("not supported: the loop does not end after it begins"); } },
    { "nicht_unterstuetzt: nicht genau ein Audioinhalt", [] { return TRANS ("not supported: the clip does not hold exactly one audio file"); } },
    { "nicht_unterstuetzt: Noten unter Warps", [] { return TRANS ("not supported: notes inside warp markers"); } },
    { "nicht_unterstuetzt: Transponierung aendert sich im Clip", [] { return TRANS ("not supported: the transposition changes within the clip"); } },
    { "nicht_unterstuetzt: playStart hinter dem Schleifenende", [] { return TRANS ("not supported: the clip starts after the end of its loop"); } },
    { "nicht_unterstuetzt: Tempo automatisiert", [] { return TRANS ("not supported: the tempo is automated"); } },
    { "nicht_unterstuetzt: innere Clips", [] { return TRANS ("not supported: clips inside a clip"); } },
    { "nicht_unterstuetzt: zwei Spur-Kurven mit demselben Ziel", [] { return TRANS ("not supported: two track curves with the same target"); } },
    { "nicht_unterstuetzt: Spur-Kurve nicht zeitlich geordnet", [] { return TRANS ("not supported: a track curve is not in time order"); } },
    { "nicht_unterstuetzt: Clip ohne duration, Spur-Kurve nicht zuschneidbar", [] { return TRANS ("not supported: a clip without a length, so the track curve cannot be cut to it"); } },
    { "nicht_unterstuetzt: gleiche Kurve aus ueberlappenden inneren Clips", [] { return TRANS ("not supported: the same curve from overlapping clips inside a clip"); } },
    { "Tempozeile fehlt", [] { return TRANS ("the tempo line is missing"); } },
    { "the tempo line is missing", [] { return TRANS ("the tempo line is missing"); } },
    { "a tempo point is invalid", [] { return TRANS ("a tempo point is invalid"); } },
    { "Unbekannte oder verbotene Ersetzung", [] { return TRANS ("unknown or forbidden substitution"); } },
};

/** The reader's German words for what it does not support, as the checks write them after the
    element's name; element names and ids in them stay as they stand. */
juce::String unsupportedDetail (std::string_view detail)
{
    // One German phrase for the part of a refusal that follows the element's name. Entries without
    // a variable part must match completely; the others match by their beginning and carry the
    // remainder into the text.
    struct Detail
    {
        // For a prefix entry this includes the trailing space or "=", because the remainder starts
        // right after it: "Zeiteinheit beats" leaves "beats", with no leading space.
        std::string_view german;
        bool prefix;
        // The text of a prefix entry has to contain the word ELEMENT, since that is the
        // placeholder the loop below fills with the remainder.
        juce::String (*shown)();
    };
    // Built on the first call and reused afterwards; initialisation of a local static is
    // thread-safe in C++, which matters because the lookup may run on several threads. The first
    // matching entry wins, so a longer prefix that begins like a shorter one would have to stand
    // before it.
    static const Detail details[] = {
        { "Clip verweist auf anderen Inhalt (reference)", false, [] { return TRANS ("the clip refers to other content (reference)"); } },
        { "Tempo-Automation", false, [] { return TRANS ("tempo automation"); } },
        { "Taktart-Automation", false, [] { return TRANS ("time signature automation"); } },
        { "Automation pitchBend", false, [] { return TRANS ("pitch bend automation"); } },
        { "Inhalt ", true, [] { return TRANS ("content ELEMENT"); } },
        { "Zeiteinheit ", true, [] { return TRANS ("time unit ELEMENT"); } },
        { "Ausdruck mit ", true, [] { return TRANS ("expression with ELEMENT"); } },
        { "Transponierung mit ", true, [] { return TRANS ("transposition with ELEMENT"); } },
        { "<ClipSlot> in ", true, [] { return TRANS ("<ClipSlot> in ELEMENT"); } },
        { "Szene nicht nach Schema, id=", true, [] { return TRANS ("a scene not laid out as the format describes, id ELEMENT"); } },
    };
    // This form holds two variable parts, which the one-placeholder table cannot express, so it is
    // taken apart by hand. "Dehnungsmarken in beats, Inhalt in seconds" gives UNIT "beats" and
    // OTHER "seconds".
    constexpr std::string_view warps = "Dehnungsmarken in ", content = ", Inhalt in ";
    // Both conditions are needed before cutting. The separator starts with a comma and the prefix
    // has none, so once the prefix matches, the found position cannot lie inside it and the
    // subtraction below cannot go under zero.
    if (const auto at = detail.find (content); detail.starts_with (warps) && at != std::string_view::npos)
        return withPlaceholders (TRANS ("warp markers in UNIT, content in OTHER"),
                                 { { "UNIT", storedText (detail.substr (warps.size(), at - warps.size())) },
                                   { "OTHER", storedText (detail.substr (at + content.size())) } });
    // The variable part sits between a fixed beginning and a fixed end, so this form too is
    // handled outside the table.
    constexpr std::string_view transposition = "Transponierung in ", outside = " ausserhalb des Clips";
    // The length test stops the two fixed parts from sharing a character. "Transponierung in
    // ausserhalb des Clips" has 38 characters and passes both text tests by using one space twice,
    // yet the parts need 18 + 21 = 39; without the test the unsigned length below would wrap
    // around.
    if (detail.starts_with (transposition) && detail.ends_with (outside) && detail.size() >= transposition.size() + outside.size())
        return withPlaceholders (TRANS ("transposition in ELEMENT outside the clip"),
                                 { { "ELEMENT", storedText (detail.substr (transposition.size(),
                                                                           detail.size() - transposition.size() - outside.size())) } });
    // For an exact entry the remainder is empty and its text holds no ELEMENT, so one return
    // statement serves both kinds.
    for (const auto& known : details)
        if (known.prefix ? detail.starts_with (known.german) : detail == known.german)
            return withPlaceholders (known.shown(), { { "ELEMENT", storedText (detail.substr (known.german.size())) } });
    // An unknown phrase is shown as stored, so a new German phrase appears untranslated inside the
    // translated sentence until it gets an entry above.
    return storedText (detail);
}
} // namespace

// Tries its rules in a fixed order and returns at the first hit. Exact codes come before the
// prefix rules because several of them begin with the same prefix: "nicht_unterstuetzt: Clip:
// Inhalt <Video>" has its own text, while the prefix rule would split it into element "Clip" and
// detail "Inhalt <Video>".
std::optional<juce::String> knownReasonText (std::string_view code)
{
    // Matches the word anywhere in the code and ahead of all other rules, so a code such as
    // "fehler: Rechenweg" gets this text and not the one for a failed calculation.
    if (code.find ("Rechenweg") != std::string_view::npos)
        return TRANS ("Calculation is not recorded");

    // A linear search that compares whole codes, including case. If a code stood in the table
    // twice, only the first entry would be used.
    for (const auto& known : knownReasons)
        if (code == known.code)
            return known.shown();

    // Whatever follows the colon is dropped from the shown text. The bare word "fehler" does not
    // match here, since the colon and space are part of the prefix; analysisReasonText deals with
    // it.
    if (code.starts_with ("fehler: "))
        return TRANS ("the calculation failed");

    // "nicht_unterstuetzt: ELEMENT: DETAIL", as the note and use analyses refuse an element.
    constexpr std::string_view unsupported = "nicht_unterstuetzt: ";
    // The prefix already ends in ": ", so the search for a separator runs only on the remainder.
    if (code.starts_with (unsupported))
    {
        const auto rest = code.substr (unsupported.size());
        // The first separator divides element from detail; later ones stay in the detail.
        // "nicht_unterstuetzt: Clip 7: Zeiteinheit beats" gives element "Clip 7" and detail
        // "Zeiteinheit beats", which the phrase table then turns into its time unit text.
        const auto colon = rest.find (": ");
        if (colon != std::string_view::npos)
            return withPlaceholders (TRANS ("not supported: ELEMENT: DETAIL"),
                                     { { "ELEMENT", storedText (rest.substr (0, colon)) },
                                       { "DETAIL", unsupportedDetail (rest.substr (colon + 2)) } });
        // Without a separator no element is named, and the whole remainder is looked up as a
        // detail.
        return withPlaceholders (TRANS ("not supported: DETAIL"), { { "DETAIL", unsupportedDetail (rest) } });
    }

    // The remainder is the path and goes into the sentence as one piece, even if it contains
    // colons.
    constexpr std::string_view unreadable = "Datei nicht lesbar: ";
    if (code.starts_with (unreadable))
        return withPlaceholders (TRANS ("file not readable: PATH"), { { "PATH", storedText (code.substr (unreadable.size())) } });

    // Callers can tell from this that no rule applied, which an empty or untranslated string would
    // not show.
    return std::nullopt;
}

juce::String reasonText (std::string_view code)
{
    // The argument of value_or is evaluated before the call, so storedText runs for known codes as
    // well and its result is then discarded.
    return knownReasonText (code).value_or (storedText (code));
}

// Checks the codes whose text depends on the calculation before handing over to the shared rules.
// The order matters for "fehler": the key text has to be tested first, or the general failure text
// would hide it.
juce::String analysisReasonText (std::string_view calculationName, std::string_view code)
{
    const bool keyCalculation = calculationName.starts_with ("tonart");
    if (keyCalculation && code == "fehler")
        return TRANS ("the key could not be computed");
    // Has this meaning for key calculations only. With another calculation name the code falls
    // through to reasonText, which has no entry for it and shows the code itself.
    if (keyCalculation && code == "mehrdeutig")
        return TRANS ("all notes share a single pitch class");
    if (code == "fehler")
        return TRANS ("the calculation failed");
    return reasonText (code);
}
