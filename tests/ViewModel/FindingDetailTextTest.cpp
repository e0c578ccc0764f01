/*
 * Checks how the detail stored with an import finding is shown to the user. One function words a
 * detail and gives unknown text back unchanged, a second says whether it knows the form at all,
 * and a third reads a stored count that is split by kind. The tables run in English with no
 * translation installed and then again with the shipped German one, so a stored text of either
 * language has to come out in the language of the interface.
 */
#include "ViewModel/FindingDetailText.h"

#include "ShippedLanguage.h"

#include <gtest/gtest.h>

namespace
{
// Needed because juce::String takes a plain const char* as ASCII, and the German texts hold
// letters beyond it.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

} // namespace

// The details the notes list shows without a count, as the importers write them.
TEST (FindingDetailText, StoredDetailsAreShownInTheInterfacesLanguage)
{
    // The parts between semicolons are each worded and keep their own count: "Warps-Knoten: 0"
    // becomes "Warps elements: 0" whatever stands beside it. Literals are split where a hex escape
    // is followed by a letter that is itself a hex digit, as the b of "bernommen" is.
    const struct
    {
        const char* stored;
        const char* english;
        const char* german;
    } cases[] = {
        { "IsWarped=true: 11; IsWarped=false: 5", "warped clips: 11; unwarped clips: 5", "gewarpte Clips: 11; nicht gewarpte Clips: 5" },
        { "Warps-Knoten: 0; Warp-Punkte: 12", "Warps elements: 0; warp points: 12", "Warps-Elemente: 0; Warp-Punkte: 12" },
        // Why audio clips came in without sound, one count per reason.
        { "Clip fehlt im Medienpool: 2; Kopf nicht lesbar: 1", "the clip is missing from the media pool: 2; header not readable: 1",
          "der Clip fehlt im Medienpool: 2; Kopf nicht lesbar: 1" },
        { "gedehnt oder bei anderem Tempo gesetzt: 4", "stretched or placed at another tempo: 4", "gedehnt oder bei anderem Tempo gesetzt: 4" },
        { "Creator: fehlt; MinorVersion: 10.0_377", "Creator: missing; MinorVersion: 10.0_377", "Creator: fehlt; MinorVersion: 10.0_377" },
        { "Creator: Ableton Live 8.1.4; MinorVersion: 8.1_226", "Creator: Ableton Live 8.1.4; MinorVersion: 8.1_226",
          "Creator: Ableton Live 8.1.4; MinorVersion: 8.1_226" },
        { "Projekt-Tempo fehlt", "the project tempo is missing", "das Projekttempo fehlt" },
        { "Project tempo is missing from both supported locations", "the project tempo is missing from both places a set can hold it",
          "das Projekttempo fehlt an beiden Stellen, an denen ein Set es halten kann" },
        { "Projekt-Taktart 201 nicht uebernommen: passt nicht zu ableton-taktart@1",
          "the project's time signature 201 was not imported: Tonvik does not know its code",
          "die Taktart 201 des Projekts wurde nicht \xc3\xbc" "bernommen: Tonvik kennt ihren Code nicht" },
        { "Sampleliste nicht lesbar", "the sample list could not be read", "die Sampleliste konnte nicht gelesen werden" },
        { "Rest der Projektwurzel nicht lesbar", "the rest of the project root could not be read",
          "der Rest der Projektwurzel konnte nicht gelesen werden" },
        { "kein timeContext", "no timeContext", "kein timeContext" },
        { "Automation Volume", "automation of Volume", "Automation von Volume" },
        { "the tempo line is missing", "the tempo line is missing", "die Tempozeile fehlt" },
        // A metadata file's XML reader gives its own reasons.
        { "Mehr als ein Wurzelelement", "more than one root element", "mehr als ein Wurzelelement" },
        // How a damaged Pro Tools session that still read was damaged.
        { "file is cut off", "the file is cut off", "die Datei ist abgeschnitten" },
        { "blocks are missing", "blocks of the file are missing", "Bl\xc3\xb6" "cke der Datei fehlen" },
        // Numbers and times stay; a text of no known form stays as the importer wrote it.
        { "6, 7, 8", "6, 7, 8", "6, 7, 8" },
        { "8:12.954", "8:12.954", "8:12.954" },
        { "", "", "" },
        { "RS1200", "RS1200", "RS1200" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (findingDetailText (c.stored), utf8 (c.english)) << c.stored;
    // Installed after the English loop and kept until the test ends; the English expectations
    // would fail under it.
    const ShippedLanguage german ("de");
    for (const auto& c : cases)
        EXPECT_EQ (findingDetailText (c.stored), utf8 (c.german)) << c.stored;
}

TEST (FindingDetailText, OnlyKnownFormsAreKnown)
{
    // Tells a known form from a text that is merely passed through: findingDetailText gives
    // "RS1200" back as it came, and only this empty answer shows that nothing was recognised.
    EXPECT_TRUE (knownFindingDetailText ("7, 15").has_value());
    EXPECT_TRUE (knownFindingDetailText ("Datei nicht gefunden: 3; Fremd: 1").has_value());
    EXPECT_FALSE (knownFindingDetailText ("RS1200").has_value());
    EXPECT_FALSE (knownFindingDetailText ("Creator").has_value());
    EXPECT_FALSE (knownFindingDetailText (",").has_value()) << "no digit, no number";
}

// A count that the reader split by kind: the kinds are shown, each with its own count.
TEST (FindingDetailText, CountedKindsAreNamed)
{
    // A stored text is a total followed by pairs of one word, a colon, a space and a number. "3
    // DX: 1 LV2: 2" with the count 3 gives two kinds. With a total of 2 against a count of 3, a
    // negative number, a missing space or a word left over at the end, the whole text is refused
    // and not just the odd part.
    const struct
    {
        const char* stored;
        std::int64_t count;
        // Empty where no kinds may be shown.
        std::optional<const char*> english, german;
    } cases[] = {
        { "3 LV2: 3", 3, "LV2: 3", "LV2: 3" },
        { "3 DX: 1 LV2: 2", 3, "DX: 1; LV2: 2", "DX: 1; LV2: 2" },
        { "1200 VIDEO_EFFECT: 1200", 1200, "VIDEO_EFFECT: 1,200", "VIDEO_EFFECT: 1.200" },
        { "3 MIDI-Datei: 1 VIDEO: 2", 3, "MIDI file: 1; VIDEO: 2", "MIDI-Datei: 1; VIDEO: 2" },
        // Anything else says no kinds: the count alone is shown then.
        { "3", 3, std::nullopt, std::nullopt },
        { "3 ", 3, std::nullopt, std::nullopt },
        { "3 Plugins", 3, std::nullopt, std::nullopt },
        { "2 LV2: 2", 3, std::nullopt, std::nullopt },
        { "3 LV2: x", 3, std::nullopt, std::nullopt },
        { "3 LV2: -3", 3, std::nullopt, std::nullopt },
        { "3 LV2:3", 3, std::nullopt, std::nullopt },
        { "3 : 3", 3, std::nullopt, std::nullopt },
        { "3 Some Kind: 3", 3, std::nullopt, std::nullopt },
        { "3 LV2: 3 DX", 3, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto shown = countedKindsText (c.stored, c.count);
        // Stands in for an empty result, so that both sides are plain strings; no row expects
        // "none" as a real text.
        EXPECT_EQ (shown.value_or ("none"), c.english ? utf8 (*c.english) : juce::String ("none")) << c.stored;
    }
    const ShippedLanguage german ("de");
    for (const auto& c : cases)
        EXPECT_EQ (countedKindsText (c.stored, c.count).value_or ("none"), c.german ? utf8 (*c.german) : juce::String ("none")) << c.stored;
}
