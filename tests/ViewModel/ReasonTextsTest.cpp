/*
 * Feeds stored reason texts to reasonText and analysisReasonText and compares what comes back with
 * the wording the user is to see. Both tests run through a table of literal cases, and unknown
 * text is expected back unchanged.
 */
#include "ViewModel/ReasonTexts.h"

#include <gtest/gtest.h>

// Near misses stand beside the matches: "Too short" and "the file is missing " with its trailing
// space come back as they are, so matching heeds case and blanks. "fehler" alone is kept too,
// while "fehler: " followed by a file error gives only the general failure text.
TEST (ReasonTexts, CodesBecomeTheirShownTexts)
{
    struct Case
    {
        const char* code;
        const char* shown;
    };
    // The last row splits its literal after \xbc because the b that follows is a hex digit and
    // would be read into the escape.
    const Case cases[] = {
        { "", "" },
        { "fehler", "fehler" },
        { "fehler: Datei nicht lesbar: x", "the calculation failed" },
        { "Datei nicht lesbar: /a", "file not readable: /a" },
        { "Datei nicht lesbar: ", "file not readable: " },
        // The path is shown as it stands, even where it holds the template's own word.
        { "Datei nicht lesbar: /PATH/x", "file not readable: /PATH/x" },
        { "Rechenweg fingerabdruck@1 nicht vermerkt", "Calculation is not recorded" },
        { "kein Rechenweg", "Calculation is not recorded" },
        { "ein Rechenweg fehlt", "Calculation is not recorded" },
        { "too short", "shorter than 4 seconds" },
        { "Too short", "Too short" },
        { "keine_noten", "no sounding notes" },
        { "kein Audio-Inhalt", "the clip holds no audio" },
        { "mehrere Audio-Samples in inneren Clips", "the clips inside this clip play several samples" },
        { "ungeeignet", "drum track, a key does not apply" },
        { "Tempozeile fehlt", "the tempo line is missing" },
        { "nicht_unterstuetzt: Clip: Inhalt <Video>", "not supported: video clip" },
        { "the file is missing", "the file is missing" },
        { "the file is missing ", "the file is missing " },
        { "Unbekannte oder verbotene Ersetzung", "unknown or forbidden substitution" },
        { "\xc3\xbc" "berl\xc3\xa4nge", "\xc3\xbc" "berl\xc3\xa4nge" },
    };
    // The expected text is decoded as UTF-8 since the last row holds characters outside ASCII.
    for (const auto& c : cases)
        EXPECT_EQ (reasonText (c.code), juce::String::fromUTF8 (c.shown)) << "code \"" << c.code << "\"";
}

// The calculation decides the wording here: "mehrdeutig" is explained for tonart-c but passes
// through raw for notenzahl. A version suffix such as "@2" changes nothing, and a bare "fehler" is
// worded, unlike in reasonText.
TEST (ReasonTexts, AnalysisReasonsKnowTheKeyAndTheBareFailure)
{
    struct Case
    {
        const char* calculation;
        const char* code;
        const char* shown;
    };
    const Case cases[] = {
        { "tonart-c", "fehler", "the key could not be computed" },
        { "tonart-c@2", "fehler", "the key could not be computed" },
        { "tonart-c", "mehrdeutig", "all notes share a single pitch class" },
        { "notenzahl", "mehrdeutig", "mehrdeutig" },
        { "notenzahl", "fehler", "the calculation failed" },
        { "tonumfang", "keine_noten", "no sounding notes" },
        { "tonart-c", "Rechenweg x", "Calculation is not recorded" },
        { "tonart-c", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (analysisReasonText (c.calculation, c.code), juce::String (c.shown)) << c.calculation << ", " << c.code;
}
