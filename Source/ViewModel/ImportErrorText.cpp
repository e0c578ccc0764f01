/*
 * Turns the stored reason of a failed import, written in German or English, into a sentence in the
 * user's language. knownImportErrorText tries its rules from top to bottom: some match the whole
 * reason, others cut off a known beginning and pass the rest to detailText. That strips archive
 * positions and hands the core to wordedInnerDetailText, which tries exact texts, details with a
 * place, then patterns with placeholder words, and comes back to itself for a detail within a
 * detail. Matching works on views into the stored string, and the first rule that fits wins.
 */
#include "ViewModel/ImportErrorText.h"

#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Formats/C64/SidplayerSong.h"
#include "Library/Database/TonvikDatabase.h"
#include "ViewModel/DawNames.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
// The texts are compared as the UTF-8 bytes the string already holds: a scan of thousands of
// failed files words every reason, and most match no rule at all.
using Text = std::string_view;

// The bytes are counted rather than the characters decoded: a String holds no null inside.
Text viewOf (const juce::String& text)
{
    // The view borrows the String's own storage, so it is valid only while that String lives
    // unchanged. The pieces later cut from it, down to the words of a pattern, point into the same
    // bytes. A view taken from a temporary String must not be kept past the statement.
    const auto* bytes = text.toRawUTF8();
    return { bytes, std::strlen (bytes) };
}

juce::String stringOf (Text text)
{
    // A view into the middle of a longer text has no null at its end, so the length goes along.
    // Without it the copy would run on into the rest of the reason.
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// Most texts differ from a prefix in its first letter; that is checked before the bytes are
// compared.
bool startsWith (Text text, Text prefix)
{
    // The length test comes first, so that text[0] and the bytes compared below exist. An empty
    // prefix fits any text, the empty one too, and neither first letter is read then.
    return text.size() >= prefix.size() && (prefix.empty() || text[0] == prefix[0])
           && std::memcmp (text.data(), prefix.data(), prefix.size()) == 0;
}

// Writes rest only on a match and takes text by value, so a caller may pass one variable as both,
// as logicPlaceText does with " at byte ". It may also try one beginning after another with the
// same rest. After a failure rest still holds what an earlier match left there, so it means
// something only when the result is true.
bool startsWithThenRest (Text text, Text prefix, Text& rest)
{
    if (! startsWith (text, prefix))
        return false;
    rest = text.substr (prefix.size());
    return true;
}

// Compares with the ASCII range itself. A byte of a longer UTF-8 character may be a negative char
// and is simply no digit here, whereas std::isdigit must not be given such a value.
bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// The length of a UTF-8 text in characters rather than bytes. It serves the four-character codes
// of the CPR rules, which take more than four bytes when one of the characters is not ASCII.
size_t characterCount (Text text)
{
    size_t count = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped. A u umlaut is stored as c3
    // bc: c3 is counted, while bc masked with c0 gives 80 and is not, so the letter counts once.
    for (const char c : text)
        if (((unsigned char) c & 0xc0) != 0x80)
            ++count;
    return count;
}

// Takes the number as the text the reader stored, so digits of any length pass without conversion.
// Only exactly "1" gets the singular; "0" and "12" both go into the COUNT sentence.
juce::String byteAmount (const juce::String& number)
{
    return number == "1" ? TRANS ("1 byte") : withPlaceholders (TRANS ("COUNT bytes"), { { "COUNT", number } });
}

// Declared ahead because the functions below call each other in a circle. logicBlockText needs
// knownInnerDetailText for the detail of a property list, which leads back to logicBlockText, and
// patternText needs detailText for a nested DETAIL.
std::optional<juce::String> knownInnerDetailText (Text detail);
juce::String detailText (Text detail);
juce::String innerDetailText (Text detail);

// One stored text with its wording. The tables shownDetails and wholeReasons are compared with a
// text as a whole; in shownPatterns the stored text is a pattern that numbersOf takes apart.
struct ShownText
{
    // Views a literal or constant that lives as long as the program; nothing is copied or owned.
    // Outside patterns the match is byte for byte, so a change of one letter in what a reader
    // writes makes the entry miss.
    Text stored;
    // A plain function pointer, which the lambdas convert to because they capture nothing. The
    // translation is fetched at each call, so the table, though built once, follows the language
    // in force at that moment.
    juce::String (*shown)();
};

// Looked up only for the text that matched, so words that no reason uses cost nothing.
const ShownText shownDetails[] = {
    { "file is cut off", [] { return TRANS ("the file is cut off"); } },
    { "chunk is cut off", [] { return TRANS ("a chunk of the file is cut off"); } },
    { "blocks are missing", [] { return TRANS ("blocks of the file are missing"); } },
    { "reference without marker", [] { return TRANS ("reference without a marker"); } },
    { "Tempo or time signature track not found exactly once", [] { return TRANS ("tempo or time signature track not found exactly once"); } },
    { "RSID C64 BASIC files are not supported", [] { return TRANS ("RSID files using C64 BASIC are not supported"); } },
    { "kein ACID-Projekt", [] { return TRANS ("not an ACID project"); } },
    { "mehrere .acd-Dateien im .acd-zip", [] { return TRANS ("more than one .acd file in the .acd-zip"); } },
    { "Blockbaum kaputt", [] { return TRANS ("corrupt ACID block tree"); } },
    { "kein Mixcraft-Projekt", [] { return TRANS ("not a Mixcraft project"); } },
    { "keine Cubase-Songdatei", [] { return TRANS ("not a Cubase song file"); } },
    { "Cubase-Songdatei nicht lesbar", [] { return TRANS ("the Cubase song file could not be read"); } },
    { "not an Audition session", [] { return TRANS ("not an Adobe Audition session"); } },
    { "Audition session not readable", [] { return TRANS ("the Adobe Audition session could not be read"); } },
    { "The file is not a Tracktion edit", [] { return TRANS ("not a Tracktion edit"); } },
    { "Kein Tracker-St\xc3\xbc" "ck", [] { return TRANS ("not a tracker module"); } },
    { "The Tracktion edit could not be read", [] { return TRANS ("the Tracktion edit could not be read"); } },
    { "unknown Maschine version", [] { return TRANS ("saved by a Maschine version Tonvik does not know"); } },
    { "Maschine archive not readable", [] { return TRANS ("the Maschine project is saved in a form Tonvik cannot read reliably"); } },
    { ".acd-zip ohne .acd", [] { return TRANS (".acd-zip without an .acd file"); } },
    { "The GoatTracker file is shorter than its four-byte identifier", [] { return TRANS ("the GoatTracker file is shorter than its four-byte identifier"); } },
    { "The GTS! file does not end exactly after its legacy layout", [] { return TRANS ("the GoatTracker file does not end exactly after its layout"); } },
    { "The GTS2 file does not end exactly after its legacy layout", [] { return TRANS ("the GoatTracker file does not end exactly after its layout"); } },
    { "The .sng file does not have a supported GoatTracker identifier", [] { return TRANS ("the .sng file does not have a supported GoatTracker identifier"); } },
    { "The GoatTracker file fits both the three-voice and the six-voice layout", [] { return TRANS ("the GoatTracker file fits both the three-voice and the six-voice layout"); } },
    { "The GoatTracker file has an incomplete or inconsistent three-voice layout", [] { return TRANS ("the GoatTracker file has an incomplete or inconsistent three-voice layout"); } },
    { "The GoatTracker file could not be read", [] { return TRANS ("the GoatTracker file could not be read"); } },
    { "Converted GoatTracker project could not be read", [] { return TRANS ("converted GoatTracker project could not be read"); } },
    { "sequence file is corrupt", [] { return TRANS ("a sequence file is corrupt"); } },
    { "verschlossen", [] { return TRANS ("Reason song from an older Reason version or a demo song: its content is locked"); } },
    { "zu kurz fuer Gzip", [] { return TRANS ("too short for gzip data"); } },
    { "kein Gzip-Kopf", [] { return TRANS ("no gzip header"); } },
    { "Gzip-Kopf hat reservierte Flags", [] { return TRANS ("the gzip header has reserved flags"); } },
    { "Gzip-Extra-Feld ist abgeschnitten", [] { return TRANS ("the gzip header is cut off"); } },
    { "Gzip-Kopf-CRC ist abgeschnitten", [] { return TRANS ("the gzip header is cut off"); } },
    { "Gzip enthaelt keine Deflate-Daten", [] { return TRANS ("the gzip data holds no compressed content"); } },
    { "Gzip-Daten nicht entpackbar", [] { return TRANS ("the gzip data could not be unpacked"); } },
    { "Gzip-Nachsatz ist abgeschnitten", [] { return TRANS ("the gzip data is cut off"); } },
    { "unbekannter Grund", [] { return TRANS ("reason unknown"); } },
    { "kein Projekt", [] { return TRANS ("no project"); } },
    { "kein Notator-Kopf", [] { return TRANS ("not a Notator file"); } },
    { "kein Pro-24-Kopf", [] { return TRANS ("not a Pro-24 file"); } },
    { "kein Cakewalk-Kopf", [] { return TRANS ("not a Cakewalk file"); } },
    { "keine KCS-Datei", [] { return TRANS ("not a KCS file"); } },
    { "locked", [] { return TRANS ("Reason song from an older Reason version or a demo song: its content is locked"); } },
    { "song stored encrypted", [] { return TRANS ("the song is stored encrypted, as Reason 11 and earlier save songs, and Tonvik does not decipher it"); } },
    { "not a Reason song", [] { return TRANS ("not a Reason song"); } },
    { "song part damaged", [] { return TRANS ("a part of the song is damaged"); } },
    { "version unclear", [] { return TRANS ("it is unclear which version saved the song"); } },
    { "note value cannot be written", [] { return TRANS ("a note value cannot be written"); } },
    { "Leser fuer Cubase-Songs fehlt noch", [] { return TRANS ("Tonvik cannot read these older Cubase songs yet"); } },
    { "keine Bytes", [] { return TRANS ("the file is empty"); } },

    // Already in the user's words; they only need translating.
    { "no marker", [] { return TRANS ("no marker"); } },
    { "invalid field type", [] { return TRANS ("invalid field type"); } },
    { "invalid MIDI status", [] { return TRANS ("invalid MIDI status"); } },
    { "object is cut off", [] { return TRANS ("object is cut off"); } },
    { "shared clip without a source", [] { return TRANS ("shared clip without a source"); } },
    { "invalid channel", [] { return TRANS ("invalid channel"); } },
    { "RSID version is unsupported", [] { return TRANS ("RSID version is unsupported"); } },
    { "SID header is too short", [] { return TRANS ("SID header is too short"); } },
    { "SID format is neither PSID nor RSID", [] { return TRANS ("SID format is neither PSID nor RSID"); } },
    { "PSID version is unsupported", [] { return TRANS ("PSID version is unsupported"); } },
    { "SID data offset is invalid", [] { return TRANS ("SID data offset is invalid"); } },
    { "SIDplayer MUS data is not supported", [] { return TRANS ("SIDplayer MUS data is not supported"); } },
    { "PSID has no songs", [] { return TRANS ("PSID has no songs"); } },
    { "PSID songs count exceeds 256", [] { return TRANS ("PSID songs count exceeds 256"); } },
    { "SID data is empty", [] { return TRANS ("SID data is empty"); } },
    { "SID load address data is too short", [] { return TRANS ("SID load address data is too short"); } },
    { "SID data does not fit in C64 memory", [] { return TRANS ("SID data does not fit in C64 memory"); } },
    { "PSID v5 SID configuration is invalid or exceeds available addresses", [] { return TRANS ("PSID v5 SID configuration is invalid or exceeds available addresses"); } },
    { "The SID file could not be read", [] { return TRANS ("The SID file could not be read"); } },
    { "The SID file contains no readable notes", [] { return TRANS ("The SID file contains no readable notes"); } },
    { "The converted SID project could not be read", [] { return TRANS ("The converted SID project could not be read"); } },
    { "not an ACID project", [] { return TRANS ("not an ACID project"); } },
    { "more than one .acd file in the .acd-zip", [] { return TRANS ("more than one .acd file in the .acd-zip"); } },
    { "corrupt ACID block tree", [] { return TRANS ("corrupt ACID block tree"); } },
    { "not a Cakewalk Sonar project", [] { return TRANS ("not a Cakewalk Sonar project"); } },
    { "corrupt Sonar block tree", [] { return TRANS ("corrupt Sonar block tree"); } },
    { "corrupt Mixcraft block tree", [] { return TRANS ("corrupt Mixcraft block tree"); } },
    { "not a Mixcraft project", [] { return TRANS ("not a Mixcraft project"); } },
    { "Mixcraft file is cut off", [] { return TRANS ("Mixcraft file is cut off"); } },
    { "not a Studio One song", [] { return TRANS ("not a Studio One song"); } },
    { "not a Renoise song file", [] { return TRANS ("not a Renoise song file"); } },
    { "not a Maschine project", [] { return TRANS ("not a Maschine project"); } },
    { "corrupt Maschine container", [] { return TRANS ("corrupt Maschine container"); } },
    { ".acd-zip without an .acd file", [] { return TRANS (".acd-zip without an .acd file"); } },
    { "not an MPC project", [] { return TRANS ("not an MPC project"); } },
    { ".xpa without an .xpj file", [] { return TRANS (".xpa without an .xpj file"); } },
    { "more than one .xpj file in the .xpa", [] { return TRANS ("more than one .xpj file in the .xpa"); } },
    { "MPC 3 archives are not imported", [] { return TRANS ("MPC 3 archives are not imported"); } },
    { "the MPC archive is unreadable", [] { return TRANS ("the MPC archive is unreadable"); } },
    { "the MPC 3 project is damaged or saved in a form Tonvik does not know", [] { return TRANS ("the MPC 3 project is damaged or saved in a form Tonvik does not know"); } },
    { "GoatTracker file contains no readable notes", [] { return TRANS ("GoatTracker file contains no readable notes"); } },
    { "the folder _[ProjectData] next to the project is missing", [] { return TRANS ("the folder _[ProjectData] next to the project is missing"); } },
    { "the list of sequences is not readable", [] { return TRANS ("the list of sequences is not readable"); } },

    // The readers of each format and the shared archive, XML and JSON readers.
    { "Gzip-Dateiname ist abgeschnitten", [] { return TRANS ("the gzip header is cut off"); } },
    { "Gzip-Kommentar ist abgeschnitten", [] { return TRANS ("the gzip header is cut off"); } },
    { "Doppelpunkt erwartet", [] { return TRANS ("colon expected"); } },
    { "Komma oder ] erwartet", [] { return TRANS ("comma or ] expected"); } },
    { "Komma oder } erwartet", [] { return TRANS ("comma or } expected"); } },
    { "Schluessel erwartet", [] { return TRANS ("key expected"); } },
    { "Steuerzeichen im Text", [] { return TRANS ("control character in a text"); } },
    { "Text endet im Escape", [] { return TRANS ("a text ends inside an escape sequence"); } },
    { "Text endet im Text", [] { return TRANS ("the data ends inside a text"); } },
    { "Text endet vor dem Wert", [] { return TRANS ("the data ends before the value"); } },
    { "Zahl erwartet", [] { return TRANS ("number expected"); } },
    { "Zeichen nach dem Wert", [] { return TRANS ("characters after the value"); } },
    { "Ziffer im Exponenten erwartet", [] { return TRANS ("digit expected in the exponent"); } },
    { "Ziffer nach dem Punkt erwartet", [] { return TRANS ("digit expected after the decimal point"); } },
    { "einzelnes Ersatzzeichen", [] { return TRANS ("lone surrogate character"); } },
    { "unbekanntes Wort", [] { return TRANS ("unknown word"); } },
    { "ungueltiges Escape", [] { return TRANS ("invalid escape sequence"); } },
    { "ungueltiges UTF-8", [] { return TRANS ("invalid UTF-8"); } },
    { "ungueltiges \\u-Escape", [] { return TRANS ("invalid Unicode escape sequence"); } },
    { "zu tief geschachtelt", [] { return TRANS ("nested too deeply"); } },
    { "Keine XML-Bytes", [] { return TRANS ("no XML data"); } },
    { "Mehr als ein Wurzelelement", [] { return TRANS ("more than one root element"); } },
    { "Nicht erlaubter XML-Knoten vor der Wurzel", [] { return TRANS ("an XML node that is not allowed stands before the root"); } },
    { "The project file is empty", [] { return TRANS ("the project file is empty"); } },
    { "build plan has no name", [] { return TRANS ("a build plan has no name"); } },
    { "class name is not ASCII", [] { return TRANS ("a class name is not ASCII"); } },
    { "class reference does not start with 00", [] { return TRANS ("a class reference does not start with 00"); } },
    { "extra data after the last value", [] { return TRANS ("extra data after the last value"); } },
    { "no header ab 1e 56 78 or 1e 12 34", [] { return TRANS ("no header ab 1e 56 78 or 1e 12 34"); } },
    { "text extends past end of file", [] { return TRANS ("a text runs past the end of the file"); } },
    { "text is not valid UTF-16", [] { return TRANS ("a text is not valid UTF-16"); } },
    { "too many elements", [] { return TRANS ("too many elements"); } },
    { "value extends past end of file", [] { return TRANS ("a value runs past the end of the file"); } },
    { "root attribute MinorVersion is missing", [] { return TRANS ("the root attribute MinorVersion is missing"); } },
    { "root does not contain a LiveSet", [] { return TRANS ("the root does not contain a LiveSet"); } },
    { "Bitwig-Version fehlt im Angabenblock", [] { return TRANS ("the Bitwig version is missing from the metadata block"); } },
    { "Wurzel ist kein Bitwig-Dokument", [] { return TRANS ("the root is not a Bitwig document"); } },
    { "das Dokument hat keine Spurgruppe", [] { return TRANS ("the document has no track group"); } },
    { "Datei endet mitten in einem Wert", [] { return TRANS ("the file ends in the middle of a value"); } },
    { "Kopf enthaelt keine Hexziffer", [] { return TRANS ("the header holds no hexadecimal digit"); } },
    { "Kopf zeigt hinter das Dateiende", [] { return TRANS ("the header points past the end of the file"); } },
    { "kein Wurzelobjekt", [] { return TRANS ("no root object"); } },
    { "keine BtWg-Datei", [] { return TRANS ("not a BtWg file"); } },
    { "unerwartete Marke im Angabenblock", [] { return TRANS ("unexpected marker in the metadata block"); } },
    { "audio header is cut off", [] { return TRANS ("the audio header is cut off"); } },
    { "invalid root fields", [] { return TRANS ("invalid root fields"); } },
    { "unknown root field type", [] { return TRANS ("unknown root field type"); } },
    { "MIDI channel above 15", [] { return TRANS ("a MIDI channel above 15"); } },
    { "time signature denominator is zero", [] { return TRANS ("a time signature's denominator is zero"); } },
    { "unknown field type", [] { return TRANS ("unknown field type"); } },
    { "Tempo cannot be written", [] { return TRANS ("the tempo cannot be written"); } },
    { "Not a Digital Performer project", [] { return TRANS ("not a Digital Performer project"); } },
    { "Not a MorningDAW project", [] { return TRANS ("not a MorningDAW project"); } },
    { "Ereignis au\xc3\x9f" "erhalb der Datei", [] { return TRANS ("an event lies outside the file"); } },
    { "Zeitaufl\xc3\xb6sung unbekannt", [] { return TRANS ("unknown time resolution"); } },
    { "not a Notator song", [] { return TRANS ("not a Notator song"); } },
    { "too short for a Notator song", [] { return TRANS ("too short for a Notator song"); } },
    { "Datei zu kurz f\xc3\xbcr einen Pro-24-Kopf", [] { return TRANS ("the file is too short for a Pro-24 header"); } },
    { "Marke hinter der Masterspur fehlt", [] { return TRANS ("the marker after the master track is missing"); } },
    { "Masterspur au\xc3\x9f" "erhalb der Datei", [] { return TRANS ("the master track lies outside the file"); } },
    { "Masterspur ohne Ende", [] { return TRANS ("the master track has no end"); } },
    { "Spurtabelle l\xc3\xa4uft in die Masterspur", [] { return TRANS ("the track table runs into the master track"); } },
    { "Aufl\xc3\xb6sung fehlt", [] { return TRANS ("the time resolution is missing"); } },
    { "Blockstrom kaputt", [] { return TRANS ("corrupt block stream"); } },
    { "Dateiversion unbekannt", [] { return TRANS ("unknown file version"); } },
    { "keine Spuren, nur SysEx", [] { return TRANS ("no tracks, only SysEx"); } },
    { "Marker: Zeit nicht schreibbar", [] { return TRANS ("marker: its time cannot be written"); } },
    { "data object is missing", [] { return TRANS ("the data object is missing"); } },
    { "unrecognized header", [] { return TRANS ("unrecognized header"); } },
    { "MPC 3 project", [] { return TRANS ("MPC 3 project"); } },
    { "empty session file", [] { return TRANS ("the session file is empty"); } },
    { "no blocks in the session", [] { return TRANS ("no blocks in the session"); } },
    { "not a Pro Tools session", [] { return TRANS ("not a Pro Tools session"); } },
    { "HASDATA QN is missing", [] { return TRANS ("HASDATA QN is missing"); } },
    { "MIDI byte is invalid", [] { return TRANS ("a MIDI byte is invalid"); } },
    { "MIDI byte is missing", [] { return TRANS ("a MIDI byte is missing"); } },
    { "MIDI time is invalid", [] { return TRANS ("a MIDI time is invalid"); } },
    { "PPQ is invalid", [] { return TRANS ("PPQ is invalid"); } },
    { "IGNTEMPO ungueltig", [] { return TRANS ("IGNTEMPO is invalid"); } },
    { "tempo is invalid", [] { return TRANS ("the tempo is invalid"); } },
    { "tempo point is invalid", [] { return TRANS ("a tempo point is invalid"); } },
    { "> ohne Block", [] { return TRANS ("> outside a block"); } },
    { "Anfuehrungszeichen offen", [] { return TRANS ("a quotation mark is not closed"); } },
    { "Block nicht geschlossen", [] { return TRANS ("a block is not closed"); } },
    { "Blockende ungueltig", [] { return TRANS ("invalid end of a block"); } },
    { "Bloecke zu tief verschachtelt", [] { return TRANS ("blocks nested too deeply"); } },
    { "Nullbyte im Text", [] { return TRANS ("a null byte in the text: the file is damaged"); } },
    { "REAPER_PROJECT fehlt", [] { return TRANS ("REAPER_PROJECT is missing"); } },
    { "Zahl fehlt", [] { return TRANS ("a number is missing"); } },
    { "ausserhalb des Projekts", [] { return TRANS ("outside the project"); } },
    { "Ordner zu tief verschachtelt", [] { return TRANS ("folders nested too deeply"); } },
    { "an AudioTempoMapSegment has an invalid offset or tempo", [] { return TRANS ("an AudioTempoMapSegment has an invalid offset or tempo"); } },
    { "Audio event time cannot be written", [] { return TRANS ("an audio event's time cannot be written"); } },
    { "Note value cannot be written", [] { return TRANS ("a note value cannot be written"); } },
    { "Part time cannot be written", [] { return TRANS ("a part's time cannot be written"); } },
    { "a MusicPart has an invalid start, offset or transpose", [] { return TRANS ("a MusicPart has an invalid start, offset or transposition"); } },
    { "a MusicPart has no valid length", [] { return TRANS ("a MusicPart has no valid length"); } },
    { "a time signature has a numerator or denominator that is zero or invalid", [] { return TRANS ("a time signature has a numerator or denominator that is zero or invalid"); } },
    { "a time signature has an invalid position", [] { return TRANS ("a time signature has an invalid position"); } },
    { "parentFolder forms a loop", [] { return TRANS ("parentFolder forms a loop"); } },
    { "extra data after the top-level value", [] { return TRANS ("extra data after the top-level value"); } },
    { "length runs past the end", [] { return TRANS ("a length runs past the end of the data"); } },
    { "negative length", [] { return TRANS ("negative length"); } },
    { "nesting too deep", [] { return TRANS ("nested too deeply"); } },
    { "unexpected length type", [] { return TRANS ("unexpected length type"); } },
    { "unknown type character", [] { return TRANS ("unknown type character"); } },

    // The readers of each format and the shared archive, XML and JSON readers.
    { "Doppeltes XML-Attribut", [] { return TRANS ("duplicate XML attribute"); } },
    { "Gemischter Inhalt", [] { return TRANS ("mixed content"); } },
    { "Nicht erlaubter XML-Name", [] { return TRANS ("an XML name that is not allowed"); } },
    { "Nicht erlaubtes XML-Attribut", [] { return TRANS ("an XML attribute that is not allowed"); } },
    { "XML zu tief verschachtelt", [] { return TRANS ("XML nested too deeply"); } },
    { "property list not readable", [] { return TRANS ("the property list could not be read"); } },
    { "invalid trailer", [] { return TRANS ("invalid trailer"); } },
    { "invalid count", [] { return TRANS ("invalid count"); } },
    { "number outside the object area", [] { return TRANS ("a number outside the object area"); } },
    { "real is not finite", [] { return TRANS ("a real number is not finite"); } },
    { "data outside the object area", [] { return TRANS ("data outside the object area"); } },
    { "data object too large", [] { return TRANS ("a data object is too large"); } },
    { "string outside the object area", [] { return TRANS ("a string outside the object area"); } },
    { "too large", [] { return TRANS ("too large"); } },
    { "invalid string", [] { return TRANS ("invalid string"); } },
    { "references outside the object area", [] { return TRANS ("references outside the object area"); } },
    { "dictionary key is not a string", [] { return TRANS ("a dictionary key is not a string"); } },
    { "nested too deeply", [] { return TRANS ("nested too deeply"); } },
    { "too many objects", [] { return TRANS ("too many objects"); } },
    { "unsupported object", [] { return TRANS ("unsupported object"); } },
    { "reference cycle", [] { return TRANS ("reference cycle"); } },
    { "root is not a dictionary", [] { return TRANS ("the root is not a dictionary"); } },
    { "not a Cubase project container", [] { return TRANS ("not a Cubase project container"); } },
    { "cycle in group assignments", [] { return TRANS ("the group assignments form a loop"); } },
    { "both scene paths are present", [] { return TRANS ("both scene paths are present"); } },
    { "kein tempoMap", [] { return TRANS ("no tempoMap"); } },
    { "Lage einer Tempo-Stufe ungueltig", [] { return TRANS ("a tempo step has an invalid position"); } },
    { "Tempo nicht endlich oder nicht positiv", [] { return TRANS ("a tempo is not finite or not positive"); } },
    { "erste Tempo-Stufe nicht bei Lage 0 oder curveType ungleich 0", [] { return TRANS ("the first tempo step is not at position 0 or its curveType is not 0"); } },

    // The readers of each format and the shared archive, XML and JSON readers.
    { "invalid offset table", [] { return TRANS ("invalid offset table"); } },
    { "Ungueltiges UTF-8 oder verbotenes XML-Zeichen", [] { return TRANS ("invalid UTF-8 or a character XML does not allow"); } },
    { "Unbekannte oder verbotene Ersetzung", [] { return TRANS ("an unknown or forbidden entity reference"); } },
    { "no end of central directory found", [] { return TRANS ("the end of the archive's directory was not found"); } },
    { "archive spans several disks", [] { return TRANS ("the archive spans several disks"); } },
    { "central directory damaged", [] { return TRANS ("the archive's directory is damaged"); } },
    { "local header damaged", [] { return TRANS ("an entry's header is damaged"); } },
    { "entry data runs past the end of the archive", [] { return TRANS ("an entry's data runs past the end of the archive"); } },
    { "entry is encrypted", [] { return TRANS ("the entry is encrypted"); } },
    { "deflate data damaged", [] { return TRANS ("the compressed data is damaged"); } },
    { "size differs from the central directory", [] { return TRANS ("the size differs from the archive's directory"); } },
    { "CRC-32 mismatch", [] { return TRANS ("the CRC-32 does not match"); } },

    // The readers of each format and the shared archive, XML and JSON readers.
    { "audio lanes are missing", [] { return TRANS ("the audio lanes are missing"); } },
    { "ACID audio lanes are missing", [] { return TRANS ("the audio lanes are missing"); } },
    { "REAPER-Audiolanes fehlen", [] { return TRANS ("the audio lanes are missing"); } },
    { "audio clip is missing", [] { return TRANS ("an audio clip is missing"); } },
    { "ACID audio clip is missing", [] { return TRANS ("an audio clip is missing"); } },
    { "REAPER-Audioclip fehlt", [] { return TRANS ("an audio clip is missing"); } },
    { "Sonar audio clip missing", [] { return TRANS ("an audio clip is missing"); } },
    { "audio track is missing", [] { return TRANS ("an audio track is missing"); } },
    { "audio event is missing", [] { return TRANS ("an audio event is missing"); } },
    { "Musical time cannot be written", [] { return TRANS ("a musical time cannot be written"); } },
    { "Warp point cannot be written", [] { return TRANS ("a warp point cannot be written"); } },

    // The readers of each format and the shared archive, XML and JSON readers.


    // The details of import notes.
    { "Project tempo is missing from both supported locations", [] { return TRANS ("the project tempo is missing from both places a set can hold it"); } },
    { "An automation event is invalid; project tempo is left unknown", [] { return TRANS ("an automation event is invalid, so the project tempo is unknown"); } },
    { "Projekt-Taktart fehlt: die Kurve traegt kein brauchbares Ereignis, und das Manual-Feld gilt neben einer Kurve nicht", [] { return TRANS ("the project's time signature is missing: its curve holds no usable event, and the Manual value does not count beside a curve"); } },
    { "Projekt-Taktart nicht uebernommen: Zaehler oder Nenner fehlt oder passt nicht", [] { return TRANS ("the project's time signature was not imported: its upper or lower number is missing or does not fit"); } },
    { "Projekt-Taktart nicht uebernommen: die gepackte Zahl passt nicht zu bitwig-taktart@1", [] { return TRANS ("the project's time signature was not imported: Tonvik does not know its code"); } },
    { "Projekt-Tempo fehlt", [] { return TRANS ("the project tempo is missing"); } },
    { "Sampleliste nicht lesbar", [] { return TRANS ("the sample list could not be read"); } },
    { "Rest der Projektwurzel nicht lesbar", [] { return TRANS ("the rest of the project root could not be read"); } },
    { "kein timeContext", [] { return TRANS ("no timeContext"); } },
    { "Archiv enthaelt project.xml nicht", [] { return TRANS ("the archive does not contain project.xml"); } },
    { "main track is missing", [] { return TRANS ("the main track is missing"); } },

    // The XML parser's own descriptions.
    { "Could not allocate memory", [] { return TRANS ("there was not enough memory"); } },
    { "Internal error occurred", [] { return TRANS ("the XML parser failed"); } },
    { "Could not determine tag type", [] { return TRANS ("a tag of unknown kind"); } },
    { "Error parsing document declaration/processing instruction", [] { return TRANS ("the XML declaration or a processing instruction is malformed"); } },
    { "Error parsing comment", [] { return TRANS ("a comment is malformed"); } },
    { "Error parsing CDATA section", [] { return TRANS ("a CDATA section is malformed"); } },
    { "Error parsing document type declaration", [] { return TRANS ("the document type declaration is malformed"); } },
    { "Error parsing PCDATA section", [] { return TRANS ("a text is malformed"); } },
    { "Error parsing start element tag", [] { return TRANS ("a start tag is malformed"); } },
    { "Error parsing element attribute", [] { return TRANS ("an attribute is malformed"); } },
    { "Error parsing end element tag", [] { return TRANS ("an end tag is malformed"); } },
    { "Start-end tags mismatch", [] { return TRANS ("a start tag and its end tag do not match"); } },
    { "No document element found", [] { return TRANS ("there is no root element"); } },
    { "Unknown error", [] { return TRANS ("an unknown error"); } },

    // LUNA sessions; the outer sentence names LUNA.
    { "the session was saved by an older LUNA. Open it once in LUNA 3, close it, then import it again.", [] { return TRANS ("the session was saved by an older LUNA. Open it once in LUNA 3, close it, then import it again."); } },
    { "no readable project was built", [] { return TRANS ("no readable project could be built"); } },
    { "converted project not readable", [] { return TRANS ("the converted project could not be read"); } },
    { "database not readable", [] { return TRANS ("the session database could not be read"); } },
    { "database is missing", [] { return TRANS ("the session database is missing"); } },
    { "database is ambiguous", [] { return TRANS ("it is unclear which of the session's databases is the current one"); } },
    { "package has multiple matching databases", [] { return TRANS ("the session folder holds more than one matching database"); } },
    { "package not readable: expected a folder", [] { return TRANS ("a LUNA session is a folder, but this is a file"); } },
    { "root is missing", [] { return TRANS ("the session's root entry is missing"); } },

    // XML property lists, after "property list: ".
    { "too deep", [] { return TRANS ("nested too deeply"); } },
    { "bad integer", [] { return TRANS ("an integer is malformed"); } },
    { "bad real", [] { return TRANS ("a real number is malformed"); } },
    { "bad data", [] { return TRANS ("a data value is malformed"); } },
    { "dictionary value without key", [] { return TRANS ("a dictionary value has no key"); } },
    { "dictionary key without value", [] { return TRANS ("a dictionary key has no value"); } },
    { "XML not readable", [] { return TRANS ("the XML could not be read"); } },
    { "no value", [] { return TRANS ("no value"); } },

    // Logic Pro and GarageBand bundles.
    { "ProjectData is missing", [] { return TRANS ("the project data (ProjectData) is missing"); } },
    { "ProjectInformation.plist not readable", [] { return TRANS ("the project information (ProjectInformation.plist) could not be read"); } },
    { "unclear which alternative is active", [] { return TRANS ("it is unclear which alternative of the project is active"); } },
    { "ProjectData is too short", [] { return TRANS ("the project data (ProjectData) is too short"); } },
    { "ProjectData: the song block is missing at byte 24", [] { return TRANS ("the project data (ProjectData) does not begin with the song"); } },
    { "ProjectData: not Logic project data (its first bytes are not 23 47 C0 AB)", [] { return TRANS ("the file ProjectData is not Logic project data"); } },
    { "projectData: not an NSKeyedArchiver", [] { return TRANS ("the song file (projectData) is not a GarageBand archive"); } },
    { "projectData: song block is missing", [] { return TRANS ("the song file (projectData) holds no song"); } },
    { "projectData: the archive is cut off", [] { return TRANS ("the song file (projectData) is cut off"); } },
    { "Song im aelteren GarageBand-Format, dessen Aufbau nicht bekannt ist", [] { return TRANS ("the song is in an older GarageBand layout, which Tonvik does not know"); } },
    { "older song: no event sequence after the song's settings", [] { return TRANS ("the older GarageBand song holds no event sequence after its settings"); } },
    { "older song: no tempo sequence", [] { return TRANS ("the older GarageBand song holds no tempo sequence"); } },
};

// True for one or more digits and nothing else. The empty test is needed because std::all_of is
// true for an empty range, which would let a missing number pass. The length needs no limit, since
// the digits are copied as text and not converted.
bool isNumber (Text text)
{
    return ! text.empty() && std::all_of (text.begin(), text.end(), isDigit);
}

// Where in Logic project data: "block 371 (AuCU) at byte 203140", the tag left out when the
// data ends before it, and " of 804032" after it when the header promised more bytes than the
// file holds. A place of no such form stays as the reader wrote it.
juce::String logicPlaceText (Text place)
{
    // The place is taken apart from the left: "block 371 (AuCU) at byte 203140 of 804032" gives
    // number 371, tag AuCU, offset 203140 and size 804032. A step that fails returns the whole
    // place as it came, so a place read halfway is not shown.
    Text rest, number, tag, offset, size;
    if (! startsWithThenRest (place, "block ", rest))
        return stringOf (place);
    // The number ends at the first blank. Without one, find gives npos: substr then takes
    // everything as the number, and rest is set empty separately, because substr starting at npos
    // would throw. The missing " at byte " ends the parse a few steps on.
    const auto blank = rest.find (' ');
    number = rest.substr (0, blank);
    rest = blank == Text::npos ? Text() : rest.substr (blank);
    // The tag is four characters of any kind, brackets and blanks among them.
    if (rest.size() >= 7 && startsWith (rest, " (") && rest[6] == ')')
    {
        // In " (AuCU)" the blank and the bracket are at 0 and 1, the tag at 2 to 5 and the closing
        // bracket at 6. Seven bytes are dropped, so that rest goes on with " at byte ".
        tag = rest.substr (2, 4);
        rest = rest.substr (7);
    }
    // Runs with and without a tag, since the same words must follow in both cases. A part in
    // brackets of another length was not cut off above, so it fails here and the place stays as
    // stored.
    if (! startsWithThenRest (rest, " at byte ", rest))
        return stringOf (place);
    // Without " of " the npos makes substr take the whole rest as the offset, and size stays
    // empty. The same variable later decides between the sentences with and without SIZE.
    const auto of = rest.find (" of ");
    offset = rest.substr (0, of);
    size = of == Text::npos ? Text() : rest.substr (of + 4);
    // An empty size is accepted only when there was no " of " at all. "block 3 at byte 12 of " has
    // the word but no number after it, so it is returned unchanged.
    if (! isNumber (number) || ! isNumber (offset) || (of != Text::npos && ! isNumber (size)))
        return stringOf (place);

    // Tag and size are each optional, which makes four cases. Each has a whole sentence of its
    // own, so a translation can order the words as its grammar asks; sentences glued from pieces
    // would not allow that.
    const bool tagged = ! tag.empty(), cut = of != Text::npos;
    const auto text = tagged ? (cut ? TRANS ("block NUMBER (TAG) at byte OFFSET of SIZE") : TRANS ("block NUMBER (TAG) at byte OFFSET"))
                             : (cut ? TRANS ("block NUMBER at byte OFFSET of SIZE") : TRANS ("block NUMBER at byte OFFSET"));
    // All four words are handed over whichever sentence was chosen. One that the sentence does not
    // contain has nothing to replace, so an empty TAG or SIZE leaves no trace in the text.
    return withPlaceholders (text, { { "NUMBER", stringOf (number) }, { "TAG", stringOf (tag) }, { "OFFSET", stringOf (offset) },
                                     { "SIZE", stringOf (size) } });
}

// The block reader of Logic project data names where the data ends inside a block or short of
// the size its header gives, or where a block's head was wiped.
std::optional<juce::String> logicBlockText (Text detail)
{
    Text rest;
    // Header and payload share one wording, since both mean that the data ends inside a block. If
    // something other than ": " and a place follows the beginning, neither branch returns and the
    // checks below get their turn.
    for (const Text cut : { Text ("ProjectData block header is incomplete"), Text ("ProjectData block payload is incomplete") })
    {
        if (! startsWithThenRest (detail, cut, rest))
            continue;
        // The reader gave no place, so the sentence without PLACE is used and no colon is left
        // hanging at its end.
        if (rest.empty())
            return TRANS ("the project data (ProjectData) ends inside a block");
        Text place;
        if (startsWithThenRest (rest, ": ", place))
            return withPlaceholders (TRANS ("the project data (ProjectData) ends inside a block: PLACE"), { { "PLACE", logicPlaceText (place) } });
    }
    // A beginning with nothing after the colon is not accepted, here and in the similar checks
    // below. It would give a sentence that ends in a colon and an empty place.
    if (startsWithThenRest (detail, "ProjectData is cut off: ", rest) && ! rest.empty())
        return withPlaceholders (TRANS ("the project data (ProjectData) is cut off: PLACE"), { { "PLACE", logicPlaceText (rest) } });
    if (startsWithThenRest (detail, "ProjectData block header is zero bytes only: ", rest) && ! rest.empty())
        return withPlaceholders (TRANS ("the project data (ProjectData) holds only zero bytes where a block begins: PLACE"), { { "PLACE", logicPlaceText (rest) } });
    // The rest must be a number and " units": for "12 units" the last six characters are cut off
    // and NUMBER becomes 12. If what is left is not digits alone, the function goes on and may end
    // without a result.
    if (startsWithThenRest (detail, "ProjectData events are zero bytes only: ", rest) && rest.ends_with (" units"))
        if (const auto number = rest.substr (0, rest.size() - 6); isNumber (number))
            return withPlaceholders (TRANS ("the project data (ProjectData) holds only zero bytes where its event lists hold events (NUMBER units of 16 bytes)"),
                                     { { "NUMBER", stringOf (number) } });
    if (startsWithThenRest (detail, "ProjectData plug-in slot is zero bytes only where it names its plug-in: ", rest) && ! rest.empty())
        return withPlaceholders (TRANS ("the project data (ProjectData) holds only zero bytes where a plug-in slot names its plug-in: PLACE"),
                                 { { "PLACE", logicPlaceText (rest) } });
    // A property list carries a detail of its own, worded in turn: "property list: bad real"
    // becomes "the property list could not be read: a real number is malformed". For an unknown
    // inner detail nothing is returned here instead of a half-translated sentence, and
    // wordedInnerDetailText continues with its later rules.
    if (startsWithThenRest (detail, "property list: ", rest))
        if (const auto inner = knownInnerDetailText (rest))
            return withPlaceholders (TRANS ("the property list could not be read: DETAIL"), { { "DETAIL", *inner } });
    return std::nullopt;
}

// Details with numbers in them. A pattern's upper-case words stand for the numbers (ID for two
// hexadecimal digits) and are the words of the translated text.
const ShownText shownPatterns[] = {
    { "zu kurz fuer den Kopf: SIZE Byte", [] { return TRANS ("too short for the header: SIZE"); } },
    { "kein FLhd am Anfang", [] { return TRANS ("no FLhd at the start"); } },
    { "kein FLdt hinter dem Kopf (Byte BYTE, Ereignis EVENT)", [] { return TRANS ("no FLdt after the header (byte BYTE, event EVENT)"); } },
    { "FLdt nennt SIZE Byte, die Datei hat nur noch LEFT Byte", [] { return TRANS ("FLdt gives SIZE, but the file has only LEFT left"); } },
    { "die Laengenzahl laeuft ueber das Stromende hinaus (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("a length runs past the end of the events (byte BYTE, event EVENT)"); } },
    { "die Laengenzahl ist unplausibel lang (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("a length is implausibly large (byte BYTE, event EVENT)"); } },
    { "Ereignis 0xID will SIZE Byte, es sind nur noch LEFT Byte (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("event 0xID needs SIZE, but the data has only LEFT left (byte BYTE, event EVENT)"); } },
    { "nur Nullbytes statt Ereignissen, die Datei ist beschaedigt (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("only zero bytes where events belong: the file is damaged (byte BYTE, event EVENT)"); } },
    { "Ereignis 0xID haelt Nullbytes statt Saetzen, die Datei ist beschaedigt (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("event 0xID holds zero bytes where its records belong: the file is damaged (byte BYTE, event EVENT)"); } },
    { "die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt",
      [] { return TRANS ("the file does not name its FL Studio version, without which the sizes of its records are unknown"); } },
    { "Ereignis 0xID zeigt hinter die uebergebenen Bytes", [] { return TRANS ("event 0xID points past the end of its data"); } },
    { "Playlist-Eintrag NUMBER: Zeit oder Dauer nicht schreibbar", [] { return TRANS ("playlist entry NUMBER: its time or length cannot be written"); } },
    { "Muster NUMBER: Zeit oder Dauer nicht schreibbar", [] { return TRANS ("pattern NUMBER: its time or length cannot be written"); } },
    { "Session MIDI: NUMBER source scenes, SIZE target scenes", [] { return TRANS ("session MIDI: NUMBER scenes in the set but SIZE in the converted project"); } },
    { "NUMBER source scenes, SIZE target scenes", [] { return TRANS ("NUMBER scenes in the set but SIZE in the converted project"); } },
    { "Session MIDI track NUMBER: SIZE ClipSlots, LEFT scenes", [] { return TRANS ("session MIDI track NUMBER: SIZE clip slots but LEFT scenes"); } },
    { "Session audio track NUMBER: SIZE ClipSlots, LEFT scenes", [] { return TRANS ("session audio track NUMBER: SIZE clip slots but LEFT scenes"); } },
    { "Session MIDI scene NUMBER: Lanes is missing", [] { return TRANS ("session MIDI scene NUMBER: Lanes is missing"); } },
    { "Sample resolution: NUMBER references, SIZE results", [] { return TRANS ("sample lookup: NUMBER references but SIZE results"); } },
    // A name first matches widely, so these come last.


    // A name first matches widely, so these come last.


    // A name first matches widely, so these come last.

    // The details of import notes.
    { "IsWarped=true: NUMBER; IsWarped=false: SIZE", [] { return TRANS ("warped clips: NUMBER; unwarped clips: SIZE"); } },
    { "Creator: fehlt; MinorVersion: KIND", [] { return TRANS ("Creator: missing; MinorVersion: KIND"); } },
    { "Creator: NAME; MinorVersion: KIND", [] { return TRANS ("Creator: NAME; MinorVersion: KIND"); } },
    { "Projekt-Taktart NAME nicht uebernommen: passt nicht zu ableton-taktart@1", [] { return TRANS ("the project's time signature NAME was not imported: Tonvik does not know its code"); } },

    // Live sets' tracks and session slots.
    { "track NUMBER: duplicate ID NAME", [] { return TRANS ("track NUMBER: the ID NAME appears twice"); } },
    { "track NUMBER: ID is missing", [] { return TRANS ("track NUMBER: its ID is missing"); } },
    { "track NAME: TrackGroupId is missing", [] { return TRANS ("track NAME: its TrackGroupId is missing"); } },
    { "track NAME: parent group KIND is missing", [] { return TRANS ("track NAME: its parent group KIND is missing"); } },
    { "Session MIDI track NUMBER slot SIZE: duplicate ID NAME", [] { return TRANS ("session MIDI track NUMBER, slot SIZE: the ID NAME appears twice"); } },
    { "Session audio track NUMBER slot SIZE: duplicate ID NAME", [] { return TRANS ("session audio track NUMBER, slot SIZE: the ID NAME appears twice"); } },
    { "Session audio: NUMBER source scenes, SIZE target scenes", [] { return TRANS ("session audio: NUMBER scenes in the set but SIZE in the converted project"); } },
    { "Session audio scene NUMBER: Lanes is missing", [] { return TRANS ("session audio scene NUMBER: Lanes is missing"); } },

    // LUNA tables and XML property lists.
    { "table not readable: NAME", [] { return TRANS ("the table NAME could not be read"); } },
    { "element NAME not read", [] { return TRANS ("the element NAME is not read"); } },
    { "element inside NAME", [] { return TRANS ("an element inside NAME"); } },

    { "Gzip-Verfahren NUMBER wird nicht unterstuetzt", [] { return TRANS ("gzip method NUMBER is not supported"); } },
    { "Gzip-Kopf-CRC ist NAME, erwartet KIND", [] { return TRANS ("the gzip header's CRC is NAME instead of KIND"); } },
    { "Gzip entpackt mehr als die Grenze von SIZE Bytes", [] { return TRANS ("the gzip data unpacks to more than the limit of SIZE"); } },
    { "CRC-32 ist NAME, erwartet KIND", [] { return TRANS ("the CRC-32 is NAME instead of KIND"); } },
    { "Archiv nicht lesbar (DETAIL)", [] { return TRANS ("the archive could not be read (DETAIL)"); } },
    { "Name doppelt im Archiv: NAME", [] { return TRANS ("the name NAME appears twice in the archive"); } },
    { "compression method NUMBER not supported", [] { return TRANS ("compression method NUMBER is not supported"); } },
    { "Container byte NUMBER: DETAIL", [] { return TRANS ("container byte NUMBER: DETAIL"); } },
    { "group nesting deeper than NUMBER levels", [] { return TRANS ("groups nested deeper than NUMBER levels"); } },
    { "track NAME: parent KIND is not a group", [] { return TRANS ("track NAME: its parent KIND is not a group"); } },
    { "project element NAME has no place in schema order", [] { return TRANS ("the project element NAME has no place in the schema's order"); } },
    // A name first matches widely, so these come last.

    { "Eintrag nicht im Archiv: NAME", [] { return TRANS ("the archive has no entry NAME"); } },
    { "Eintrag NAME ist groesser als die Grenze von 256 MiB", [] { return TRANS ("the archive entry NAME is larger than the limit of 256 MiB"); } },
    { "Eintrag NAME nicht entpackt (DETAIL)", [] { return TRANS ("the archive entry NAME could not be unpacked (DETAIL)"); } },
    { "Eintrag NAME uebersteigt mit den schon entpackten Eintraegen die Grenze von SIZE MiB fuer ein Archiv", [] { return TRANS ("the archive entry NAME, with the entries already unpacked, exceeds the limit of SIZE MiB for one archive"); } },
    { "JSON: DETAIL", [] { return TRANS ("JSON: DETAIL"); } },
    { "gzip: DETAIL", [] { return TRANS ("gzip: DETAIL"); } },
    { "XML nicht lesbar: DETAIL", [] { return TRANS ("not readable XML: DETAIL"); } },
    { "The project archive cannot be read: DETAIL", [] { return TRANS ("the project archive cannot be read: DETAIL"); } },
    { "The project archive has no readable project.xml: DETAIL", [] { return TRANS ("the project archive has no readable project.xml: DETAIL"); } },
    { "class has no build plan: NAME", [] { return TRANS ("the class NAME has no build plan"); } },
    { "collection class used as an entry: NAME", [] { return TRANS ("the collection class NAME is used as an entry"); } },
    { "collection kind -2 has NUMBER entries", [] { return TRANS ("collection kind -2 has NUMBER entries"); } },
    { "count NUMBER does not fit NAME", [] { return TRANS ("the count NUMBER does not fit NAME"); } },
    { "duplicate build plan: NAME", [] { return TRANS ("the build plan NAME appears twice"); } },
    { "nesting exceeds NUMBER", [] { return TRANS ("nested deeper than NUMBER levels"); } },
    { "root is NAME, not LiveDocument", [] { return TRANS ("the root is NAME, not LiveDocument"); } },
    { "type marker NUMBER at NAME differs from measurement", [] { return TRANS ("type marker NUMBER at NAME differs from the measured layout"); } },
    { "unknown collection kind NUMBER at NAME", [] { return TRANS ("unknown collection kind NUMBER at NAME"); } },
    { "unknown type marker NUMBER at NAME", [] { return TRANS ("unknown type marker NUMBER at NAME"); } },
    { "unknown type marker NUMBER", [] { return TRANS ("unknown type marker NUMBER"); } },
    { "yes/no field has value NUMBER", [] { return TRANS ("a yes/no field has the value NUMBER"); } },
    { "keine Bitwig-Projektdatei, sondern NAME", [] { return TRANS ("not a Bitwig project file but NAME"); } },
    { "Formatversion NUMBER ist unbekannt", [] { return TRANS ("unknown format version NUMBER"); } },
    { "Objektbaum tiefer als NUMBER", [] { return TRANS ("the object tree is deeper than NUMBER levels"); } },
    { "Verweis auf Objekt NUMBER, das es nicht gibt", [] { return TRANS ("reference to object NUMBER, which does not exist"); } },
    { "Zeichenkettenmodus NUMBER ist unbekannt", [] { return TRANS ("unknown string mode NUMBER"); } },
    { "unbekannter Feldtyp NUMBER", [] { return TRANS ("unknown field type NUMBER"); } },
    { "unbekannter Kartentyp NUMBER", [] { return TRANS ("unknown map type NUMBER"); } },
    { "invalid NAME count", [] { return TRANS ("invalid number of NAME entries"); } },
    { "reference to NAME has no target", [] { return TRANS ("the reference to NAME has no target"); } },
    { "track lists nested deeper than NUMBER", [] { return TRANS ("track lists nested deeper than NUMBER levels"); } },
    { "more than NUMBER referenced objects", [] { return TRANS ("more than NUMBER referenced objects"); } },
    { "Note values cannot be written: NAME", [] { return TRANS ("note values cannot be written: NAME"); } },
    { "Bytes NAME", [] { return TRANS ("bytes NAME"); } },
    { "der Dateikopf nennt NUMBER Ticks je Viertelnote; damit ist keine Zeit zu rechnen", [] { return TRANS ("the header gives NUMBER ticks per quarter note, with which no time can be computed"); } },
    { "Maschine archive not readable: DETAIL", [] { return TRANS ("the Maschine archive could not be read: DETAIL"); } },
    { "more than NUMBER blocks in the session", [] { return TRANS ("more than NUMBER blocks in the session"); } },
    { "session file too short (SIZE bytes)", [] { return TRANS ("the session file is too short (SIZE)"); } },
    { "unknown obfuscation NUMBER", [] { return TRANS ("unknown obfuscation NUMBER"); } },
    { "keine Zahl: NAME", [] { return TRANS ("not a number: NAME"); } },
    { "note file not readable: NAME (DETAIL)", [] { return TRANS ("the note file NAME could not be read (DETAIL)"); } },
    { "note file NAME has an event that is not an object", [] { return TRANS ("the note file NAME has an event that is not an object"); } },
    { "note file NAME has no events", [] { return TRANS ("the note file NAME has no events"); } },
    { "note file NAME has no top-level object", [] { return TRANS ("the note file NAME has no top-level object"); } },
    { "note file NAME is not readable XML", [] { return TRANS ("the note file NAME is not readable XML"); } },
    { "note file NAME: DETAIL", [] { return TRANS ("note file NAME: DETAIL"); } },
    { "type NAME not supported", [] { return TRANS ("type NAME is not supported"); } },
    // A name first matches widely, so these come last.
    { "Automation NAME", [] { return TRANS ("automation of NAME"); } },
    { "NAME: NUMBER KIND nodes", [] { return TRANS ("NAME: NUMBER KIND elements where one is expected"); } },
    { "NAME exceeds its parent object", [] { return TRANS ("NAME runs past its parent object"); } },
    { "NAME is duplicated", [] { return TRANS ("NAME appears twice"); } },
    { "NAME is missing", [] { return TRANS ("NAME is missing"); } },
    { "Song/NAME not readable (DETAIL)", [] { return TRANS ("Song/NAME could not be read (DETAIL)"); } },
    { "Song/NAME not readable", [] { return TRANS ("Song/NAME could not be read"); } },
};

// NAME and KIND stand for any text (a name the file holds), DETAIL for a detail of its own
// that is worded in turn.
const char* const patternWords[] = { "BYTE", "EVENT", "SIZE", "LEFT", "NUMBER", "ID", "NAME", "KIND", "DETAIL" };
// The index of NAME in patternWords. Words before it stand for digits and words from it on for
// free text, so the order of that array carries meaning. patternText also reads it by fixed
// positions, 2 for SIZE and 8 for DETAIL among them. A new word has to respect the split, and
// those positions have to move with it.
constexpr size_t firstTextWord = 6;

// Accepts both cases, since the digits are copied into the shown text as they came and not
// converted.
bool isHexDigit (char c)
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// ASCII letters only. The bytes of an umlaut are no letters, so they count as the border of a
// word, just like a blank, a digit or a bracket.
bool isLetter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A word stands alone, so "MIDI" holds no ID; "0xID" is the one word after a letter, and ID
// stands for digits only there, so a reader's "duplicate ID" keeps its word.
size_t patternWordAt (Text pattern, char previous)
{
    // The array's size, one past its last index, is the answer for "no word begins here". After a
    // letter it is returned at once; x is let through because "0xID" needs it.
    if (isLetter (previous) && previous != 'x')
        return std::size (patternWords);
    size_t word = 0;
    // A word counts only if it also ends here: the character after it must not be a letter, and
    // the end of the pattern is a border too. The length is compared before that character is
    // read, so nothing past the pattern's end is touched.
    while (word < std::size (patternWords)
           && ! (pattern.starts_with (patternWords[word])
                 && (pattern.size() == std::strlen (patternWords[word]) || ! isLetter (pattern[std::strlen (patternWords[word])]))))
        ++word;
    // In "track NUMBER: duplicate ID NAME" a blank stands before ID. So ID is fixed text there,
    // which the detail must contain letter by letter, and NAME takes what follows it.
    if (word < std::size (patternWords) && Text (patternWords[word]) == "ID" && previous != 'x')
        return std::size (patternWords);
    return word;
}

// A text word ends where the pattern's next fixed part begins; at the pattern's end it takes
// the rest, and before the pattern's last fixed part it reaches to the detail's end, so a
// nested detail may hold that part itself.
size_t textWordLength (Text detail, Text pattern)
{
    // The pattern given here is what follows the word. fixed grows to the length of its literal
    // part, up to the next word or the end. In "Eintrag NAME nicht entpackt (DETAIL)" that part is
    // " nicht entpackt (" for NAME and ")" for DETAIL.
    size_t fixed = 0;
    // The character before each position goes along, so that letters inside a longer word are not
    // taken for a place. At position 0 a blank stands for the word just removed, which agrees with
    // numbersOf, where previous is reset to a blank after a word.
    while (fixed < pattern.size() && patternWordAt (pattern.substr (fixed), fixed == 0 ? ' ' : pattern[fixed - 1]) == std::size (patternWords))
        ++fixed;
    // Either the pattern ends with this word or another word follows at once. There is no literal
    // text to stop at, so the word takes all that is left of the detail.
    if (fixed == 0)
        return detail.size();
    const auto part = pattern.substr (0, fixed);
    // The pattern's last part is looked for only at the detail's end. With ")" after DETAIL, the
    // text "type 7 (x))" gives "type 7 (x)", where a search from the left would stop at the first
    // closing bracket. A part in the middle is searched from the left, so a NAME ends at the first
    // spot where the next fixed words begin.
    const auto at = fixed == pattern.size() ? (detail.ends_with (part) ? detail.size() - part.size() : Text::npos) : detail.find (part);
    // Zero stands for no match. numbersOf refuses a word of length zero, so a fixed part that is
    // missing and one that begins at once, leaving the word empty, end the same way.
    return at == Text::npos ? 0 : at;
}

// The words of a detail in the pattern's places, in the order of patternWords; nothing when
// the detail has another form.
std::optional<std::array<Text, std::size (patternWords)>> numbersOf (Text detail, Text pattern)
{
    // A slot that stays empty means that the pattern has no such word. patternText relies on this,
    // and it holds because a word that was found has at least one character. The views point into
    // the detail and are valid as long as its text.
    std::array<Text, std::size (patternWords)> numbers {};
    // Starts as a blank so that a word may stand at the very beginning of a pattern, as in "NAME
    // is missing".
    char previous = ' ';
    while (! pattern.empty())
    {
        // Pattern and detail are consumed side by side from the front. Each round takes either one
        // fixed byte from both, or one word from the pattern and the text it stands for from the
        // detail.
        const size_t word = patternWordAt (pattern, previous);
        if (word == std::size (patternWords))
        {
            // Fixed text is compared byte by byte, case included. The empty test comes first
            // because the detail may be used up while the pattern still goes on.
            if (detail.empty() || detail[0] != pattern[0])
                return std::nullopt;
            // Kept for the next round, where patternWordAt decides by it whether a word may begin.
            // In "0xID" it is x by the time ID is reached, which makes ID a place for digits.
            previous = pattern[0];
            detail.remove_prefix (1);
            pattern.remove_prefix (1);
            continue;
        }
        previous = ' ';
        pattern.remove_prefix (std::strlen (patternWords[word]));
        const bool hex = Text (patternWords[word]) == "ID";
        size_t length = 0;
        // Text words look ahead for the pattern's next fixed part. Number words take the run of
        // digits that follows and do not look at the pattern: with "Ereignis 0xD2 zeigt hinter die
        // uebergebenen Bytes", ID takes D2 and stops at the blank.
        if (word >= firstTextWord)
            length = textWordLength (detail, pattern);
        else
            while (length < detail.size() && (hex ? isHexDigit (detail[length]) : isDigit (detail[length])))
                ++length;
        // A place must be filled. If an empty one were let through, the bare text " is missing"
        // would fit "NAME is missing" and give a sentence without a name.
        if (length == 0)
            return std::nullopt;
        numbers[word] = detail.substr (0, length);
        detail.remove_prefix (length);
    }
    // The pattern is used up, so text left over belongs to a longer and different detail. Without
    // this test "unknown type marker NUMBER" would also take a detail that goes on after its
    // number, and the rest would be lost.
    if (! detail.empty())
        return std::nullopt;
    return numbers;
}

// A number the stored text counts in bytes, with the unit in the singular or the plural.
bool countsBytes (Text pattern, const char* word)
{
    // The unit is looked for in the pattern, not in the detail, and " Byte" finds "Bytes" as well.
    // So "LEFT Byte" marks an amount of bytes, while "SIZE MiB" and "SIZE target scenes" do not
    // and keep their bare number.
    for (const char* unit : { " Byte", " byte" })
        if (pattern.find (std::string (word) + unit) != Text::npos)
            return true;
    return false;
}

// The first pattern that fits wins, so an entry with much fixed text has to stand before one that
// takes almost anything. "track 3: ID is missing" is worded by "track NUMBER: ID is missing"; the
// later "NAME is missing" would fit as well, with "track 3: ID" as the name.
std::optional<juce::String> patternText (Text detail)
{
    for (const auto& entry : shownPatterns)
        if (const auto numbers = numbersOf (detail, entry.stored))
        {
            // A word the pattern does not use stands for itself, so "MIDI" in a text keeps its "ID".
            const auto word = [&] (size_t i) { return (*numbers)[i].empty() ? juce::String (patternWords[i]) : stringOf ((*numbers)[i]); };
            // Adds the unit where the stored pattern has one, which is why the translated text
            // must not repeat it. "FLdt nennt 100 Byte, die Datei hat nur noch 1 Byte" gives SIZE
            // 100 and LEFT 1, and the English text reads "FLdt gives 100 bytes, but the file has
            // only 1 byte left".
            const auto amount = [&] (size_t i)
            { return ! (*numbers)[i].empty() && countsBytes (entry.stored, patternWords[i]) ? byteAmount (word (i)) : word (i); };
            // DETAIL is worded again by all the rules, archive positions included, or copied
            // unchanged when none fits. "Eintrag a.wav nicht entpackt (CRC-32 mismatch)" becomes
            // "the archive entry a.wav could not be unpacked (the CRC-32 does not match)". NAME
            // and KIND are copied as they came, as they are not looked up.
            const auto nested = (*numbers)[8].empty() ? juce::String ("DETAIL") : detailText ((*numbers)[8]);
            // The positions follow the order of patternWords. SIZE and LEFT go through amount,
            // since they are the words that patterns follow with a byte unit to be shown; BYTE is
            // a position and stays a bare number.
            return withPlaceholders (entry.shown(), { { "BYTE", word (0) }, { "EVENT", word (1) }, { "SIZE", amount (2) }, { "LEFT", amount (3) },
                                                       { "NUMBER", word (4) }, { "ID", word (5) }, { "NAME", word (6) }, { "KIND", word (7) },
                                                       { "DETAIL", nested } });
        }
    return std::nullopt;
}

// Where a reader names the place of a fault after its detail.
struct PlaceSuffix
{
    // The words between the detail and the number, with their blanks. placedText looks for their
    // last occurrence and wants nothing but digits after it.
    Text stored;
    // Whether the digits after it are hexadecimal. The 0x itself belongs to the stored words and
    // to the shown sentence, so PLACE gets the bare digits.
    bool hex;
    // Gives a sentence with the words DETAIL and PLACE, both of which placedText fills.
    juce::String (*shown)();
};

const PlaceSuffix placeSuffixes[] = {
    { " at byte ", false, [] { return TRANS ("DETAIL at byte PLACE"); } },
    { " before byte ", false, [] { return TRANS ("DETAIL before byte PLACE"); } },
    { " bei 0x", true, [] { return TRANS ("DETAIL at byte 0xPLACE"); } },
    { " an Stelle ", false, [] { return TRANS ("DETAIL at character PLACE"); } },
};

// Splits a place off the end and words the detail in front of it by itself. "Zahl erwartet an
// Stelle 17" is cut at " an Stelle ": the place is 17, the front becomes "number expected", and
// the result is "number expected at character 17".
std::optional<juce::String> placedText (Text detail)
{
    for (const auto& suffix : placeSuffixes)
    {
        // The last occurrence is taken because the detail in front may name a place of its own,
        // which is then handled when that detail is worded. An occurrence at position 0 has no
        // detail before it and is passed over.
        const auto at = detail.rfind (suffix.stored);
        if (at == Text::npos || at == 0)
            continue;
        const auto place = detail.substr (at + suffix.stored.size());
        // The number has to reach to the end of the detail; words after it mean that this is no
        // place, and the next suffix is tried. The empty test is needed since std::all_of is true
        // for an empty range.
        if (place.empty() || ! std::all_of (place.begin(), place.end(), suffix.hex ? isHexDigit : isDigit))
            continue;
        // An inner detail that no rule knows gives no result, even though the place itself was
        // read. So the whole detail is not reported as known on the strength of its number, and
        // the later rules can still try the full text.
        if (const auto inner = knownInnerDetailText (detail.substr (0, at)))
            return withPlaceholders (suffix.shown(), { { "DETAIL", *inner }, { "PLACE", stringOf (place) } });
    }
    return std::nullopt;
}

// A detail without an archive position in front.
// Details nest (a line, a place, an entry's own detail); a stored reason is outside input, so
// the depth is bounded and a deeper detail is shown as it is.
constexpr int maxNestedDetails = 8;
// One count for each thread, so threads that word details at the same time do not use up each
// other's depth. knownInnerDetailText alone changes it, and it is back at its old value when that
// call returns.
thread_local int nestedDetails = 0;

// Holds the rules themselves, while knownInnerDetailText is the counted way in. Code that words a
// detail inside another one has to go through the latter, as a direct call here would not count
// towards the depth limit.
std::optional<juce::String> wordedInnerDetailText (Text detail);

// Mixcraft's is worded whole, with the reader's other audio failures.
bool isAudioMismatch (Text detail)
{
    // The shared list of mismatch texts, each compared as a whole. They all get one sentence in
    // wordedInnerDetailText, so a text added to that list is worded without a new entry in the
    // tables here.
    const auto& texts = tonvik::audioMismatch::texts;
    return detail != tonvik::audioMismatch::mixcraft && std::find (texts.begin(), texts.end(), detail) != texts.end();
}

std::optional<juce::String> knownInnerDetailText (Text detail)
{
    // The calls let in find the count at 0 to 7, so eight details within one another are worded
    // and the ninth gets nothing. Its caller then shows the text as stored or treats its own rule
    // as not matching.
    if (nestedDetails >= maxNestedDetails)
        return std::nullopt;
    // Raised just for the length of the call. Details that come one after another therefore do not
    // add up; only those inside one another do.
    ++nestedDetails;
    auto shown = wordedInnerDetailText (detail);
    --nestedDetails;
    return shown;
}

// The road's limits on what it loads, worded alike alone and after a reader's sentence.
std::optional<juce::String> loadLimitText (Text detail)
{
    // Gives nothing both for a text of another kind and for one that begins like a limit but has
    // no usable numbers. Either way the callers go on with their other rules.
    Text rest;
    if (startsWithThenRest (detail, "Datei zu gross: ", rest))
    {
        const auto bytes = rest.find (" Bytes, hoechstens ");
        if (bytes == Text::npos)
            return std::nullopt;
        // 19 is the length of " Bytes, hoechstens ". "Datei zu gross: 3000 Bytes, hoechstens 2000"
        // gives size 3000 and largest 2000, and both are then shown through ShownNumber::size.
        const auto size = rest.substr (0, bytes), largest = rest.substr (bytes + 19);
        // std::stoll throws on a number beyond its range, and the text is outside input. Any
        // number of 18 digits fits: the largest is 999999999999999999, and a 64-bit integer
        // reaches about nine times as far. With 19 digits some would fit and some would not, so
        // those are refused.
        if (! tonvik::allDigits (size) || ! tonvik::allDigits (largest) || size.size() > 18 || largest.size() > 18)
            return std::nullopt;
        return withPlaceholders (TRANS ("the file is too large: SIZE, more than the LIMIT Tonvik reads of a project of this kind"),
                                 { { "SIZE", ShownNumber::size (std::stoll (std::string (size))) },
                                   { "LIMIT", ShownNumber::size (std::stoll (std::string (largest))) } });
    }
    if (startsWithThenRest (detail, "Zu wenig Speicher fuer die Datei von ", rest) && rest.ends_with (" Bytes"))
    {
        // The six characters are " Bytes", which ends_with has just found. What is left has to be
        // the number alone.
        rest.remove_suffix (6);
        if (! tonvik::allDigits (rest) || rest.size() > 18)
            return std::nullopt;
        return withPlaceholders (TRANS ("there was not enough memory to read the file (SIZE)"),
                                 { { "SIZE", ShownNumber::size (std::stoll (std::string (rest))) } });
    }
    if (detail == "Zu wenig Speicher")
        return TRANS ("there was not enough memory");
    return std::nullopt;
}

std::optional<juce::String> wordedInnerDetailText (Text detail)
{
    // The order is part of the rules: exact texts and narrow forms first, then a line or place
    // around a known detail, and the wide patterns near the end. "audio clip is missing" has an
    // entry in shownDetails and becomes "an audio clip is missing"; the pattern "NAME is missing"
    // would fit too and drop the article.
    Text rest;
    if (auto limit = loadLimitText (detail))
        return limit;
    // Reads the position as part of the sentence. placedText further down could also split this
    // text at " at byte ", so this rule has to stand before it to have any effect.
    if (startsWithThenRest (detail, "file is cut off at byte ", rest) && tonvik::allDigits (rest))
        return withPlaceholders (TRANS ("the file is cut off at byte BYTE"), { { "BYTE", stringOf (rest) } });
    // The rule holds for a code of exactly four characters, counted as characters, so one with an
    // umlaut fits although it has five bytes. A code of another length goes on to the rules below,
    // as it does for the CPR header.
    if (startsWithThenRest (detail, "invalid CPR container ", rest) && characterCount (rest) == 4)
        return withPlaceholders (TRANS ("invalid CPR container KIND"), { { "KIND", stringOf (rest) } });
    if (startsWithThenRest (detail, "unknown CPR header: ", rest) && characterCount (rest) == 4)
        return withPlaceholders (TRANS ("unknown CPR header: KIND"), { { "KIND", stringOf (rest) } });

    // The whole detail must be equal, so an entry does not catch a longer text that begins the
    // same way. When a stored text stands in the table twice, the first entry decides.
    for (const auto& entry : shownDetails)
        if (detail == entry.stored)
            return entry.shown();
    if (isAudioMismatch (detail))
        return TRANS ("the audio clips and the samples looked up for them do not match");
    // Handles the texts about ProjectData that carry a place or a count; those without one are
    // plain entries of shownDetails and were found above.
    if (auto logic = logicBlockText (detail))
        return *logic;

    // The outer sentence already names the DAW.
    for (const Text named : { Text ("Studio One: "), Text ("Pro Tools reader: ") })
        if (startsWithThenRest (detail, named, rest))
            return knownInnerDetailText (rest);
    if (startsWithThenRest (detail, "Zeile ", rest))
    {
        const auto colon = rest.find (": ");
        // Something must stand between "Zeile " and the colon, and it must be digits. If the
        // detail after the colon is unknown, nothing is returned yet, and the rules below still
        // see the full text with its line number.
        if (colon != Text::npos && colon > 0 && tonvik::allDigits (rest.substr (0, colon)))
            if (const auto inner = knownInnerDetailText (rest.substr (colon + 2)))
                return withPlaceholders (TRANS ("line LINE: DETAIL"), { { "LINE", stringOf (rest.substr (0, colon)) }, { "DETAIL", *inner } });
    }
    // A place at the very end is split off before the patterns run. "JSON: Zahl erwartet an Stelle
    // 17" is first worded without its place as "JSON: number expected", and then becomes "JSON:
    // number expected at character 17".
    if (auto placed = placedText (detail))
        return placed;

    if (startsWithThenRest (detail, "Kopflaenge ist ", rest))
    {
        // 11 is the length of ", erwartet ". "Kopflaenge ist 4, erwartet 6" reads "the header is 4
        // bytes long instead of 6": only the first number goes through byteAmount, since the
        // sentence gives the unit once.
        const auto comma = rest.find (", erwartet ");
        if (comma != Text::npos && tonvik::allDigits (rest.substr (0, comma)) && tonvik::allDigits (rest.substr (comma + 11)))
            return withPlaceholders (TRANS ("the header is LENGTH long instead of EXPECTED"),
                                     { { "LENGTH", byteAmount (stringOf (rest.substr (0, comma))) },
                                       { "EXPECTED", stringOf (rest.substr (comma + 11)) } });
    }
    // Here the number stands in front, so the fixed words are searched instead of compared at the
    // beginning, and a match at position 0 would mean that the number is missing.
    if (const auto unpacked = detail.find (" Bytes entpackt, erwartet "); unpacked != Text::npos && unpacked > 0)
    {
        // 26 is the length of " Bytes entpackt, erwartet ". "120 Bytes entpackt, erwartet 128"
        // gives 120 and 128, and both get their unit from byteAmount, so the first can be singular
        // while the second is plural.
        const auto produced = detail.substr (0, unpacked), stored = detail.substr (unpacked + 26);
        if (tonvik::allDigits (produced) && tonvik::allDigits (stored))
            return withPlaceholders (TRANS ("the gzip data unpacks to SIZE instead of the EXPECTED its end gives"),
                                     { { "SIZE", byteAmount (stringOf (produced)) }, { "EXPECTED", byteAmount (stringOf (stored)) } });
    }
    // innerDetailText falls back to the stored words, so a detail of this form counts as known
    // even when the part after the colon is not. The rules for a line or a place decide the other
    // way.
    if (startsWithThenRest (detail, "altes Binaerformat: ", rest))
        return withPlaceholders (TRANS ("old binary format: DETAIL"), { { "DETAIL", innerDetailText (rest) } });
    // Runs this late because a pattern with NAME takes almost any text around a few fixed words
    // and would get ahead of the narrower rules.
    if (auto shown = patternText (detail))
        return std::move (*shown);

    // The escapes are the two UTF-8 bytes of the umlaut, which is how viewOf presents it. The
    // format's name is copied as the reader wrote it and not looked up.
    if (startsWithThenRest (detail, "Tracker-Format nicht unterst\xc3\xbctzt: ", rest))
        return withPlaceholders (TRANS ("tracker format not supported: FORMAT"), { { "FORMAT", stringOf (rest) } });

    // Nothing is returned instead of the detail itself, so that callers can tell an unknown detail
    // from one whose wording happens to equal the stored text.
    return std::nullopt;
}

// For callers that need a text in any case: an unknown detail, or one nested too deeply, comes
// back in the reader's own words.
juce::String innerDetailText (Text detail)
{
    return knownInnerDetailText (detail).value_or (stringOf (detail));
}

// The converters share the readers' details and add "no project" in both languages.
juce::String convertDetailText (Text detail)
{
    // shownDetails has an entry for the German text but none for the English one, so both are
    // caught before the detail goes the common way.
    if (detail == "kein Projekt" || detail == "no project")
        return TRANS ("no project");
    return detailText (detail);
}

// "Archive byte N: " gives the position inside an archive; readers of nested archives give
// several, outermost first.
bool archiveByteThenRest (Text detail, Text& byte, Text& rest)
{
    // Splits one position off the front: "Archive byte 512: deflate data damaged" gives byte 512
    // and the rest "deflate data damaged". Both results are written only after all tests have
    // passed, so on false they keep their old values.
    Text after;
    if (! startsWithThenRest (detail, "Archive byte ", after))
        return false;
    size_t digits = 0;
    while (digits < after.size() && isDigit (after[digits]))
        ++digits;
    // At least one digit is required, and a colon directly after the last one. That the digits
    // reach the end of the text is tested before the index is used, since there is no character at
    // that position.
    if (digits == 0 || digits == after.size() || after[digits] != ':')
        return false;
    byte = after.substr (0, digits);
    rest = after.substr (digits + 1);
    // One blank after the colon belongs to the form and is dropped. A text without it is accepted
    // as well, and further blanks stay with the detail.
    if (rest.starts_with (' '))
        rest.remove_prefix (1);
    return true;
}

// Nested positions are unwound in a loop and joined once: a reason is outside input and may
// repeat the position thousands of times.
juce::String detailText (Text detail, bool& known)
{
    // Collects the positions, outermost first, as views into the stored text, so that even a long
    // chain copies none of it while it is being read.
    std::vector<Text> bytes;
    Text byte, rest;
    while (archiveByteThenRest (detail, byte, rest))
    {
        bytes.push_back (byte);
        // Each round cuts off at least the fixed words, one digit and the colon. The detail gets
        // shorter every time, so the loop ends however the text was made.
        detail = rest;
    }

    // The rules run once, on what remains after the last position. A chain of positions therefore
    // does not use up the depth that knownInnerDetailText allows.
    const auto worded = knownInnerDetailText (detail);
    // Speaks of the innermost detail alone; the positions around it do not count. When no rule
    // fits that detail, the returned text still has its positions worded, but known is false.
    known = worded.has_value();
    const auto inner = worded.value_or (stringOf (detail));
    if (bytes.empty())
        return inner;

    // The translation is fetched once and cut at the word DETAIL, so the same two halves serve all
    // the positions.
    const auto sentence = TRANS ("archive byte BYTE: DETAIL");
    const int at = sentence.indexOf ("DETAIL");
    // A translation without the word DETAIL offers no place to cut. Its sentence is then used as
    // it is, with the outermost position filled in.
    if (at < 0)
        return withPlaceholders (sentence, { { "BYTE", stringOf (bytes.front()) } });

    // The parts before and after the detail hold each position; the innermost detail sits in
    // the middle of all of them.
    const auto before = sentence.substring (0, at), after = sentence.substring (at + 6);
    // With the positions 10 and 20, the English sentence has the halves "archive byte BYTE: " and
    // an empty one. The parts are "archive byte 10: ", "archive byte 20: ", the inner detail and
    // two empty texts, which join to one line with the outermost position in front.
    juce::StringArray parts;
    // Room for one part before and one after the detail for each position, and for the detail
    // itself: two positions make five parts.
    parts.ensureStorageAllocated ((int) bytes.size() * 2 + 1);
    for (const auto position : bytes)
        parts.add (withPlaceholders (before, { { "BYTE", stringOf (position) } }));
    parts.add (inner);
    // Runs backwards so that the second halves close in the reverse order of the first ones, like
    // brackets. This matters for a translation with words or the position after the detail: the
    // innermost position then stands nearest to it.
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it)
        parts.add (withPlaceholders (after, { { "BYTE", stringOf (*it) } }));
    // Joined with nothing in between, as the blanks and colons are already part of the halves.
    // Adding to one growing string from the inside out would copy the text again for every
    // position.
    return parts.joinIntoString ({});
}

// For callers that show the text either way and do not ask whether a rule knew it.
juce::String detailText (Text detail)
{
    bool known = false;
    return detailText (detail, known);
}

// The outer sentences that a reason naming a DAW can have: its file could not be read, its project
// could not be converted, or its audio failed.
enum class Form { read, convert, audio };

// One pass over the translated template, so a detail that holds a placeholder word stays as
// the reader wrote it.
juce::String inForm (Form form, const char* daw, const juce::String& detail)
{
    // The last branch answers for audio, so a further form would get the audio sentence until it
    // has a branch of its own. The sentence must be chosen before the name is filled in, because
    // nameInCompound is given the translated sentence the name goes into.
    const auto sentence = form == Form::read      ? TRANS ("DAW file not readable: DETAIL")
                          : form == Form::convert ? TRANS ("DAW cannot be converted: DETAIL")
                                                  : TRANS ("DAW audio: DETAIL");
    return withPlaceholders (sentence, { { "DAW", nameInCompound (sentence, "DAW", daw) }, { "DETAIL", detail } });
}

// A DAW whose reasons are stored in English as its name followed by a fixed ending. The ending "
// file not readable: " is tried for each row, the other two as the flags say.
struct EnglishPrefix
{
    // The name as the reasons begin with it, without a blank after it, since the endings bring
    // their own.
    Text stored;
    // The name the user sees, which can be longer than the stored one: "ACID" is shown as "ACID
    // Pro" and "Sonar" as "Cakewalk Sonar".
    const char* display;
    // Whether the endings " cannot be converted: " and " audio: " are tried for this name. With
    // false, such a reason passes the row by and can still fit a later rule, as "Sonar audio: "
    // does through germanPrefixes.
    bool convert, audio;
};

const EnglishPrefix englishPrefixes[] = {
    { "Cubase", "Cubase", true, true },
    { "Sonar", "Cakewalk Sonar", true, false },
    { "Studio One", "Studio One", true, true },
    { "Mixcraft", "Mixcraft", true, false },
    { "Renoise", "Renoise", true, false },
    { "Tracktion", "Tracktion Waveform", true, true },
    { "ACID", "ACID Pro", true, true },
    { "Reason", "Reason", true, false },
    { "DAWproject", "DAWproject", false, false },
    { "Pro Tools", "Pro Tools", true, true },
    { "MorningDAW", "MorningDAW", true, false },
    { "Digital Performer", "Digital Performer", true, false },
};

// A DAW whose reasons are stored in German. The subject changes with the sentence,
// "FL-Studio-Datei nicht lesbar: " but "FL Studio nicht umwandelbar: ", so each sentence has its
// own text instead of one shared name.
struct GermanPrefix
{
    // Both are filled in each row and have to be: an empty one would fit any reason that begins
    // with the ending alone.
    Text read, convert;
    const char* display;
    // Followed by ": " in the stored reason. Empty for a DAW without an audio sentence, which
    // knownImportErrorText tests before it compares.
    Text audio;
};

// A DAW may have several rows, as Cubase has for its two file names. Both carry the same
// conversion text there, and the first row answers it. "Session audio" and "Sonar audio" are
// English yet work here, because this table takes any text in front of the colon.
const GermanPrefix germanPrefixes[] = {
    { "Cubase-Datei", "Cubase", "Cubase", "Cubase-Audio" },
    { "Cubase-Songdatei", "Cubase", "Cubase", {} },
    { "Bitwig-Datei", "Bitwig", "Bitwig", {} },
    { "REAPER-Datei", "REAPER", "REAPER", "REAPER-Audio" },
    { "FL-Studio-Datei", "FL Studio", "FL Studio", {} },
    { "Pro-Tools-Datei", "Pro Tools", "Pro Tools", "Pro-Tools-Audio" },
    { "Studio-One-Datei", "Studio One", "Studio One", "Studio-One-Audio" },
    { "Reason-Datei", "Reason", "Reason", {} },
    { "ACID-Datei", "ACID", "ACID Pro", "ACID-Audio" },
    { "Sonar-Datei", "Sonar", "Cakewalk Sonar", "Sonar audio" },
    { "Mixcraft-Datei", "Mixcraft", "Mixcraft", {} },
    { "Tracktion-Datei", "Tracktion", "Tracktion Waveform", "Tracktion-Audio" },
    { "Renoise-Datei", "Renoise", "Renoise", {} },
    { "Tracker-Datei", "Tracker", "Tracker", {} },
    { "Maschine-Datei", "Maschine", "Maschine", {} },
    { "MPC-Datei", "MPC", "MPC", {} },
    { "Logic-Datei", "Logic", "Logic Pro", "Logic-Audio" },
    { "GarageBand-Datei", "GarageBand", "GarageBand", "GarageBand-Audio" },
    { "Ableton", "Ableton", "Ableton", "Session audio" },
    { "Audition-Sitzung", "Audition", "Adobe Audition", "Audition-Audio" },
    { "Notator-Datei", "Notator", "Notator", {} },
    { "KCS-Datei", "KCS", "KCS", {} },
    { "Pro-24-.sng-Datei", "Pro-24", "Pro-24", {} },
    { "Cakewalk-.wrk-Datei", "Cakewalk-.wrk-Datei", "Cakewalk", {} },
};

// Whole reasons of no DAW sentence.
const ShownText wholeReasons[] = {
    { "Archiv enthaelt project.xml nicht", [] { return TRANS ("the archive does not contain project.xml"); } },
    { "Cakewalk-.wrk-Datei nicht umwandelbar", [] { return TRANS ("Cakewalk file cannot be converted"); } },
    { "KCS-Datei ohne lesbare Note", [] { return withPlaceholders (TRANS ("DAW file contains no readable notes"), { { "DAW", "KCS" } }); } },
    { "Notator-Datei ohne lesbare Note", [] { return withPlaceholders (TRANS ("DAW file contains no readable notes"), { { "DAW", "Notator" } }); } },
    { "Pro-24-.sng-Datei ohne lesbare Note", [] { return withPlaceholders (TRANS ("DAW file contains no readable notes"), { { "DAW", "Pro-24" } }); } },
    { "the archive does not contain this entry", [] { return TRANS ("the archive does not contain this entry"); } },
    { "The GoatTracker file could not be read", [] { return TRANS ("the GoatTracker file could not be read"); } },
    { "GoatTracker file contains no readable notes", [] { return TRANS ("GoatTracker file contains no readable notes"); } },
    { "Converted GoatTracker project could not be read", [] { return TRANS ("converted GoatTracker project could not be read"); } },
    { "The Sidplayer file could not be read", [] { return TRANS ("the Sidplayer file could not be read"); } },
    { tonvik::sidplayer::badHeader, [] { return TRANS ("the Sidplayer file could not be read because its header or voice lengths are invalid"); } },
    { "The Sidplayer file contains no readable notes", [] { return TRANS ("the Sidplayer file contains no readable notes"); } },
    { "Converted Sidplayer project could not be read", [] { return TRANS ("the converted Sidplayer project could not be read"); } },
    { "ProjectInformation.plist not readable", [] { return TRANS ("the project information (ProjectInformation.plist) could not be read"); } },
    { "ProjectData is missing", [] { return TRANS ("the project data (ProjectData) is missing"); } },
    { "The SID file could not be read", [] { return TRANS ("The SID file could not be read"); } },
    { "The SID file contains no readable notes", [] { return TRANS ("The SID file contains no readable notes"); } },
    { "The converted SID project could not be read", [] { return TRANS ("The converted SID project could not be read"); } },
    { tonvik::audioMismatch::mixcraft, [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
    { "Mixcraft audio lanes missing", [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
    { "Mixcraft audio clip missing", [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
    { "Mixcraft audio clip has no loopEnd", [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
    { "not an Audition session", [] { return TRANS ("not an Adobe Audition session"); } },
    { "Audition session not readable", [] { return TRANS ("the Adobe Audition session could not be read"); } },
};

// The stored name followed by one of the fixed endings, without building the joined text.
bool startsWithNameThen (Text text, Text name, Text ending, Text& rest)
{
    // Keeps the text after the name to itself, so a reason that fits the name but not the ending
    // leaves the caller's rest as it was.
    Text afterName;
    return startsWithThenRest (text, name, afterName) && startsWithThenRest (afterName, ending, rest);
}
} // namespace

// The first rule that fits returns, so the order of the blocks matters. A reason counts as known
// as soon as its outer sentence is recognised; a detail inside it that no rule knows is then shown
// in the reader's words. Nothing is returned when not even the outer sentence is known.
std::optional<juce::String> knownImportErrorText (const juce::String& storedError)
{
    // Views the caller's string, which outlives the call, and the returned text is a String of its
    // own. rest is shared by all the rules below and is read only right after a match.
    const Text text = viewOf (storedError);
    Text rest;

    // The writer passes SQLite's own words on ("COMMIT: database or disk is full").
    if (TonvikDatabase::isFullError (storedError))
        return TRANS ("the disk that holds the library is full, so the project could not be stored: free up space and read it again");

    if (auto limit = loadLimitText (text))
        return limit;
    if (startsWithThenRest (text, "Leser fuer ", rest))
    {
        // The eleven characters are " fehlt noch". "Leser fuer Reason fehlt noch" leaves "Reason",
        // which goes through dawDisplayName. A text without that ending keeps its whole rest as
        // the name.
        if (rest.ends_with (" fehlt noch"))
            rest.remove_suffix (11);
    {
        // Kept in a variable because it is needed twice: nameInCompound gets it along with the
        // name, and withPlaceholders then fills it.
        const auto sentence = TRANS ("Tonvik cannot read DAW projects yet");
        return withPlaceholders (sentence, { { "DAW", nameInCompound (sentence, "DAW", dawDisplayName (stringOf (rest))) } });
    }
    }
    // The beginning chooses the sentence and the rest is worded as a detail: "Nicht entpackbar:
    // kein Gzip-Kopf" becomes "the file could not be unpacked: no gzip header". The next two rules
    // work the same way.
    if (startsWithThenRest (text, "Nicht entpackbar: ", rest))
        return withPlaceholders (TRANS ("the file could not be unpacked: DETAIL"), { { "DETAIL", detailText (rest) } });
    if (startsWithThenRest (text, "Kein lesbares XML: ", rest))
        return withPlaceholders (TRANS ("the file is not readable XML: DETAIL"), { { "DETAIL", detailText (rest) } });
    if (startsWithThenRest (text, "Sampleaufloesung gescheitert: ", rest))
        return withPlaceholders (TRANS ("the samples could not be looked up: DETAIL"), { { "DETAIL", detailText (rest) } });
    // Reasons about these two entries begin with the entry's name, which is copied into the text.
    // The two endings tell different faults apart: the entry is not proper XML, or it could not be
    // read from the archive at all.
    for (const Text entry : { Text ("project.xml"), Text ("metadata.xml") })
    {
        if (startsWithNameThen (text, entry, " ist kein lesbares XML: ", rest))
            return withPlaceholders (TRANS ("NAME is not readable XML: DETAIL"), { { "NAME", stringOf (entry) }, { "DETAIL", detailText (rest) } });
        if (startsWithNameThen (text, entry, " nicht lesbar: ", rest))
            return withPlaceholders (TRANS ("NAME could not be read from the archive: DETAIL"),
                                     { { "NAME", stringOf (entry) }, { "DETAIL", detailText (rest) } });
    }
    if (startsWithThenRest (text, "Bitwig-Datei nur teilweise gelesen: der Objektstrom endet bei ", rest))
    {
        // An ending "100 statt bei 200" gives END 100 and SIZE 200; 11 is the length of " statt
        // bei ". The two parts are not tested for digits and go into the text as they were
        // written.
        const auto instead = rest.find (" statt bei ");
        if (instead != Text::npos)
            return withPlaceholders (TRANS ("Bitwig file read only in part: its objects end at byte END instead of SIZE"),
                                     { { "END", stringOf (rest.substr (0, instead)) }, { "SIZE", stringOf (rest.substr (instead + 11)) } });
        // Without " statt bei " there is no second number to name, so the rest is shown whole as
        // the detail.
        return withPlaceholders (TRANS ("Bitwig file read only in part: DETAIL"), { { "DETAIL", stringOf (rest) } });
    }
    // Equality of the whole text is asked for. A reason that goes on with a detail is left to the
    // beginnings further down.
    for (const auto& whole : wholeReasons)
        if (text == whole.stored)
            return whole.shown();
    // A DAWproject archive the zip reader refused stands without a DAW sentence.
    if (startsWith (text, "Archiv nicht lesbar ("))
        if (auto archive = knownInnerDetailText (text))
            return archive;
    if (startsWithThenRest (text, "Datenordner nicht nutzbar: ", rest))
    {
        // The cause is set off from the path by " | ". Searching from the right keeps a path whole
        // that holds the same characters: "/a | b | No write access" gives the path "/a | b".
        const auto bar = rest.rfind (" | ");
        const auto why = bar == Text::npos ? Text() : rest.substr (bar + 3);
        // "No write access" is the one cause worded here; another is shown as stored. Without a
        // separator the whole rest is taken as the path, and DETAIL is left empty.
        return withPlaceholders (TRANS ("the data folder PATH cannot be used: DETAIL"),
                                 { { "PATH", stringOf (bar == Text::npos ? rest : rest.substr (0, bar)) },
                                   { "DETAIL", why == "No write access" ? TRANS ("Tonvik may not write into it") : stringOf (why) } });
    }

    // The three LUNA rules have to keep this order. The beginning "LUNA " of the last one fits the
    // other two as well and would report a failed conversion as a file that could not be read.
    if (startsWithThenRest (text, "LUNA cannot be converted: ", rest))
        return inForm (Form::convert, "LUNA", convertDetailText (rest));
    // Compares the beginning alone, and whatever follows it is not shown.
    if (startsWith (text, "LUNA database is cut off"))
        return inForm (Form::read, "LUNA", TRANS ("the file is cut off"));
    // The remaining LUNA reasons have no fixed ending after the name; the detail follows at once.
    // "LUNA database is missing" leaves "database is missing", which is worded as "the session
    // database is missing".
    if (startsWithThenRest (text, "LUNA ", rest))
        return inForm (Form::read, "LUNA", detailText (rest));
    // GoatTracker files, and SID files below, have sentences of their own with the kind of file
    // written out, so they do not go through inForm.
    if (startsWithThenRest (text, "GoatTracker file could not be read: ", rest))
        return withPlaceholders (TRANS ("GoatTracker file could not be read: DETAIL"), { { "DETAIL", detailText (rest) } });
    if (startsWithThenRest (text, "SID file could not be read: ", rest))
        return withPlaceholders (TRANS ("SID file could not be read: DETAIL"), { { "DETAIL", detailText (rest) } });
    // The tables hold MPC with its German reasons, so the English form is handled here.
    if (startsWithThenRest (text, "MPC file not readable: ", rest))
        return inForm (Form::read, "MPC", detailText (rest));
    // The second beginning is tried only if the first does not fit, and rest comes from the one
    // that did. It is a path, so it is copied and not worded as a detail.
    if (startsWithThenRest (text, "Datei nicht lesbar: ", rest) || startsWithThenRest (text, "File not readable: ", rest))
        return withPlaceholders (TRANS ("file not readable: PATH"), { { "PATH", stringOf (rest) } });

    // The ending has to follow the name directly. So "Reason" does not catch a text that begins
    // with "Reason-Datei", which is left to the German table below.
    for (const auto& prefix : englishPrefixes)
    {
        if (startsWithNameThen (text, prefix.stored, " file not readable: ", rest))
            return inForm (Form::read, prefix.display, detailText (rest));
        // Conversions go through convertDetailText instead of detailText, as "no project" can
        // follow them in English.
        if (prefix.convert && startsWithNameThen (text, prefix.stored, " cannot be converted: ", rest))
            return inForm (Form::convert, prefix.display, convertDetailText (rest));
        if (prefix.audio && startsWithNameThen (text, prefix.stored, " audio: ", rest))
            return inForm (Form::audio, prefix.display, detailText (rest));
    }

    // Both languages lead to one sentence. The detail is passed on as stored here and is not
    // looked up in the tables.
    if (startsWithThenRest (text, "Converted project not readable: ", rest)
        || startsWithThenRest (text, "Umgewandeltes Projekt nicht lesbar: ", rest))
        return withPlaceholders (TRANS ("converted project not readable: DETAIL"), { { "DETAIL", stringOf (rest) } });
    if (startsWithThenRest (text, "Unbekannte Endung: ", rest))
        return withPlaceholders (TRANS ("unknown file ending: NAME"), { { "NAME", stringOf (rest) } });
    // This text and the next two are complete sentences without a detail. They are compared whole
    // and serve as their own translation keys, so a change to the stored wording has to be made in
    // both places.
    if (text == "This is a Finale or MakeMusic notation file; Finale files are not imported")
        return TRANS ("This is a Finale or MakeMusic notation file; Finale files are not imported");
    if (text == "Pro Tools sessions before version 10 are not read")
        return TRANS ("Pro Tools sessions before version 10 are not read");
    if (text == "Mixcraft 7 projects are not read")
        return TRANS ("Mixcraft 7 projects are not read");
    // Here the shown sentence says more than the stored one: it adds that there is nothing to
    // import.
    if (text == "Maschine project without notes and audio")
        return TRANS ("the Maschine project contains no notes and no audio clips, so there is nothing to import");

    // Each row tries audio, reading and conversion in turn. "ACID-Datei nicht lesbar: Blockbaum
    // kaputt" fits the reading text of the ACID row, and its detail is worded as "corrupt ACID
    // block tree".
    for (const auto& prefix : germanPrefixes)
    {
        // An empty audio text would fit any reason that begins with ": ", so rows without one are
        // passed over first.
        if (! prefix.audio.empty() && startsWithNameThen (text, prefix.audio, ": ", rest))
            return inForm (Form::audio, prefix.display, detailText (rest));
        if (startsWithNameThen (text, prefix.read, " nicht lesbar: ", rest))
            return inForm (Form::read, prefix.display, detailText (rest));
        if (startsWithNameThen (text, prefix.convert, " nicht umwandelbar: ", rest))
            return inForm (Form::convert, prefix.display, convertDetailText (rest));
    }

    // No rule fits, and the result says so instead of repeating the reason. That lets a caller
    // treat unknown reasons differently, as importErrorText does below.
    return std::nullopt;
}

// Gives a text in any case: a reason that no rule knows comes back exactly as it was stored.
juce::String importErrorText (const juce::String& storedError)
{
    return knownImportErrorText (storedError).value_or (storedError);
}

// For a reader's detail that stands alone, without the outer sentence of an import error. It is
// stricter than knownImportErrorText, because the innermost detail itself has to be known.
std::optional<juce::String> knownReaderDetailText (const juce::String& detail)
{
    bool known = false;
    // Has to run before known is looked at, since detailText sets it through the reference.
    auto shown = detailText (viewOf (detail), known);
    // Drops the text when the innermost detail was unknown, even if archive positions around it
    // were worded, so no mixture of two languages is returned as known.
    if (! known)
        return std::nullopt;
    return shown;
}
