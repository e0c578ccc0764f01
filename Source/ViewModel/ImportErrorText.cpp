#include "ViewModel/ImportErrorText.h"

#include "Core/Bytes/NumberText.h"
#include "ViewModel/DawNames.h"
#include "ViewModel/PlaceholderText.h"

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

Text viewOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::String stringOf (Text text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// Most texts differ from a prefix in its first letter; that is checked before the bytes are
// compared.
bool startsWith (Text text, Text prefix)
{
    return text.size() >= prefix.size() && (prefix.empty() || text[0] == prefix[0])
           && std::memcmp (text.data(), prefix.data(), prefix.size()) == 0;
}

bool startsWithThenRest (Text text, Text prefix, Text& rest)
{
    if (! startsWith (text, prefix))
        return false;
    rest = text.substr (prefix.size());
    return true;
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

size_t characterCount (Text text)
{
    size_t count = 0;
    for (const char c : text)
        if (((unsigned char) c & 0xc0) != 0x80)
            ++count;
    return count;
}

struct ShownText
{
    Text stored;
    juce::String (*shown)();
};

// Looked up only for the text that matched, so words that no reason uses cost nothing.
const ShownText shownDetails[] = {
    { "file is cut off", [] { return TRANS ("the file is cut off"); } },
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

    // Logic Pro and GarageBand bundles.
    { "ProjectData is missing", [] { return TRANS ("the project data (ProjectData) is missing"); } },
    { "ProjectInformation.plist not readable", [] { return TRANS ("the project information (ProjectInformation.plist) could not be read"); } },
    { "unclear which alternative is active", [] { return TRANS ("it is unclear which alternative of the project is active"); } },
    { "ProjectData is too short", [] { return TRANS ("the project data (ProjectData) is too short"); } },
    { "ProjectData: the song block is missing at byte 24", [] { return TRANS ("the project data (ProjectData) does not begin with the song"); } },
    { "ProjectData: not Logic project data (its first bytes are not 23 47 C0 AB)", [] { return TRANS ("the file ProjectData is not Logic project data"); } },
    { "projectData: not an NSKeyedArchiver", [] { return TRANS ("the song file (projectData) is not a GarageBand archive"); } },
    { "projectData: song block is missing", [] { return TRANS ("the song file (projectData) holds no song"); } },
    { "Song im aelteren GarageBand-Format, dessen Aufbau nicht bekannt ist", [] { return TRANS ("the song is in an older GarageBand layout, which Tonvik does not know"); } },
};

// The block reader of Logic project data names where the data ends inside a block.
std::optional<juce::String> logicBlockText (Text detail)
{
    Text rest;
    for (const Text cut : { Text ("ProjectData block header is incomplete"), Text ("ProjectData block payload is incomplete") })
    {
        if (! startsWithThenRest (detail, cut, rest))
            continue;
        if (rest.empty())
            return TRANS ("the project data (ProjectData) ends inside a block");
        Text place;
        if (startsWithThenRest (rest, ": ", place))
            return withPlaceholders (TRANS ("the project data (ProjectData) ends inside a block: PLACE"), { { "PLACE", stringOf (place) } });
    }
    if (startsWithThenRest (detail, "property list", rest))
        return withPlaceholders (TRANS ("the property list could not be read: DETAIL"), { { "DETAIL", stringOf (rest.starts_with (": ") ? rest.substr (2) : rest) } });
    return std::nullopt;
}

// Details with numbers in them. A pattern's upper-case words stand for the numbers (ID for two
// hexadecimal digits) and are the words of the translated text.
const ShownText shownPatterns[] = {
    { "zu kurz fuer den Kopf: SIZE Byte", [] { return TRANS ("too short for the header: SIZE bytes"); } },
    { "kein FLhd am Anfang", [] { return TRANS ("no FLhd at the start"); } },
    { "kein FLdt hinter dem Kopf (Byte BYTE, Ereignis EVENT)", [] { return TRANS ("no FLdt after the header (byte BYTE, event EVENT)"); } },
    { "FLdt nennt SIZE Byte, die Datei hat nur noch LEFT Byte", [] { return TRANS ("FLdt gives SIZE bytes, but only LEFT bytes are left in the file"); } },
    { "die Laengenzahl laeuft ueber das Stromende hinaus (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("a length runs past the end of the events (byte BYTE, event EVENT)"); } },
    { "die Laengenzahl ist unplausibel lang (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("a length is implausibly large (byte BYTE, event EVENT)"); } },
    { "Ereignis 0xID will SIZE Byte, es sind nur noch LEFT Byte (Byte BYTE, Ereignis EVENT)",
      [] { return TRANS ("event 0xID needs SIZE bytes, but only LEFT are left (byte BYTE, event EVENT)"); } },
    { "die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt",
      [] { return TRANS ("the file does not name its FL Studio version, without which the sizes of its records are unknown"); } },
    { "Ereignis 0xID zeigt hinter die uebergebenen Bytes", [] { return TRANS ("event 0xID points past the end of its data"); } },
    { "Playlist-Eintrag NUMBER: Zeit oder Dauer nicht schreibbar", [] { return TRANS ("playlist entry NUMBER: its time or length cannot be written"); } },
    { "Muster NUMBER: Zeit oder Dauer nicht schreibbar", [] { return TRANS ("pattern NUMBER: its time or length cannot be written"); } },
};

const char* const patternWords[] = { "BYTE", "EVENT", "SIZE", "LEFT", "NUMBER", "ID" };

bool isHexDigit (char c)
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The numbers of a detail in the pattern's places, in the order of patternWords; nothing when
// the detail has another form.
std::optional<std::array<Text, std::size (patternWords)>> numbersOf (Text detail, Text pattern)
{
    std::array<Text, std::size (patternWords)> numbers {};
    while (! pattern.empty())
    {
        size_t word = 0;
        while (word < std::size (patternWords) && ! pattern.starts_with (patternWords[word]))
            ++word;
        if (word == std::size (patternWords))
        {
            if (detail.empty() || detail[0] != pattern[0])
                return std::nullopt;
            detail.remove_prefix (1);
            pattern.remove_prefix (1);
            continue;
        }
        pattern.remove_prefix (std::strlen (patternWords[word]));
        const bool hex = Text (patternWords[word]) == "ID";
        size_t length = 0;
        while (length < detail.size() && (hex ? isHexDigit (detail[length]) : isDigit (detail[length])))
            ++length;
        if (length == 0)
            return std::nullopt;
        numbers[word] = detail.substr (0, length);
        detail.remove_prefix (length);
    }
    if (! detail.empty())
        return std::nullopt;
    return numbers;
}

std::optional<juce::String> patternText (Text detail)
{
    for (const auto& entry : shownPatterns)
        if (const auto numbers = numbersOf (detail, entry.stored))
        {
            const auto& n = *numbers;
            return withPlaceholders (entry.shown(), { { "BYTE", stringOf (n[0]) }, { "EVENT", stringOf (n[1]) }, { "SIZE", stringOf (n[2]) },
                                                       { "LEFT", stringOf (n[3]) }, { "NUMBER", stringOf (n[4]) }, { "ID", stringOf (n[5]) } });
        }
    return std::nullopt;
}

// A detail without an archive position in front.
juce::String innerDetailText (Text detail)
{
    Text rest;
    if (startsWithThenRest (detail, "file is cut off at byte ", rest) && tonvik::allDigits (rest))
        return withPlaceholders (TRANS ("the file is cut off at byte BYTE"), { { "BYTE", stringOf (rest) } });
    if (startsWithThenRest (detail, "invalid CPR container ", rest) && characterCount (rest) == 4)
        return withPlaceholders (TRANS ("invalid CPR container KIND"), { { "KIND", stringOf (rest) } });
    if (startsWithThenRest (detail, "unknown CPR header: ", rest) && characterCount (rest) == 4)
        return withPlaceholders (TRANS ("unknown CPR header: KIND"), { { "KIND", stringOf (rest) } });

    for (const auto& entry : shownDetails)
        if (detail == entry.stored)
            return entry.shown();
    if (auto logic = logicBlockText (detail))
        return *logic;

    if (startsWithThenRest (detail, "Kopflaenge ist ", rest))
    {
        const auto comma = rest.find (", erwartet ");
        if (comma != Text::npos && tonvik::allDigits (rest.substr (0, comma)) && tonvik::allDigits (rest.substr (comma + 11)))
            return withPlaceholders (TRANS ("the header is LENGTH bytes long instead of EXPECTED"),
                                     { { "LENGTH", stringOf (rest.substr (0, comma)) }, { "EXPECTED", stringOf (rest.substr (comma + 11)) } });
    }
    if (startsWithThenRest (detail, "altes Binaerformat: ", rest))
        return withPlaceholders (TRANS ("old binary format: DETAIL"), { { "DETAIL", innerDetailText (rest) } });
    if (auto shown = patternText (detail))
        return std::move (*shown);

    if (startsWithThenRest (detail, "Tracker-Format nicht unterst\xc3\xbctzt: ", rest))
        return withPlaceholders (TRANS ("tracker format not supported: FORMAT"), { { "FORMAT", stringOf (rest) } });

    return stringOf (detail);
}

// The convert form keeps what the converter said, but for the few German words it uses.
juce::String convertDetailText (Text detail)
{
    Text rest;
    if (detail == "kein Projekt" || detail == "no project")
        return TRANS ("no project");
    if (startsWithThenRest (detail, "altes Binaerformat: ", rest))
        return withPlaceholders (TRANS ("old binary format: DETAIL"), { { "DETAIL", innerDetailText (rest) } });
    if (auto shown = patternText (detail))
        return std::move (*shown);
    return stringOf (detail);
}

// "Archive byte N: " gives the position inside an archive; readers of nested archives give
// several, outermost first.
bool archiveByteThenRest (Text detail, Text& byte, Text& rest)
{
    Text after;
    if (! startsWithThenRest (detail, "Archive byte ", after))
        return false;
    size_t digits = 0;
    while (digits < after.size() && isDigit (after[digits]))
        ++digits;
    if (digits == 0 || digits == after.size() || after[digits] != ':')
        return false;
    byte = after.substr (0, digits);
    rest = after.substr (digits + 1);
    if (rest.starts_with (' '))
        rest.remove_prefix (1);
    return true;
}

// Nested positions are unwound in a loop and joined once: a reason is outside input and may
// repeat the position thousands of times.
juce::String detailText (Text detail)
{
    std::vector<Text> bytes;
    Text byte, rest;
    while (archiveByteThenRest (detail, byte, rest))
    {
        bytes.push_back (byte);
        detail = rest;
    }

    const auto inner = innerDetailText (detail);
    if (bytes.empty())
        return inner;

    const auto sentence = TRANS ("archive byte BYTE: DETAIL");
    const int at = sentence.indexOf ("DETAIL");
    if (at < 0)
        return withPlaceholders (sentence, { { "BYTE", stringOf (bytes.front()) } });

    // The parts before and after the detail hold each position; the innermost detail sits in
    // the middle of all of them.
    const auto before = sentence.substring (0, at), after = sentence.substring (at + 6);
    juce::StringArray parts;
    parts.ensureStorageAllocated ((int) bytes.size() * 2 + 1);
    for (const auto position : bytes)
        parts.add (withPlaceholders (before, { { "BYTE", stringOf (position) } }));
    parts.add (inner);
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it)
        parts.add (withPlaceholders (after, { { "BYTE", stringOf (*it) } }));
    return parts.joinIntoString ({});
}

enum class Form { read, convert, audio };

// One pass over the translated template, so a detail that holds a placeholder word stays as
// the reader wrote it.
juce::String inForm (Form form, const char* daw, const juce::String& detail)
{
    const auto sentence = form == Form::read      ? TRANS ("DAW file not readable: DETAIL")
                          : form == Form::convert ? TRANS ("DAW cannot be converted: DETAIL")
                                                  : TRANS ("DAW audio: DETAIL");
    return withPlaceholders (sentence, { { "DAW", juce::String (daw) }, { "DETAIL", detail } });
}

struct EnglishPrefix
{
    Text stored;
    const char* display;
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

struct GermanPrefix
{
    Text read, convert;
    const char* display;
    Text audio;
};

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
    { "The Sidplayer file contains no readable notes", [] { return TRANS ("the Sidplayer file contains no readable notes"); } },
    { "Converted Sidplayer project could not be read", [] { return TRANS ("the converted Sidplayer project could not be read"); } },
    { "ProjectInformation.plist not readable", [] { return TRANS ("the project information (ProjectInformation.plist) could not be read"); } },
    { "ProjectData is missing", [] { return TRANS ("the project data (ProjectData) is missing"); } },
    { "The SID file could not be read", [] { return TRANS ("The SID file could not be read"); } },
    { "The SID file contains no readable notes", [] { return TRANS ("The SID file contains no readable notes"); } },
    { "The converted SID project could not be read", [] { return TRANS ("The converted SID project could not be read"); } },
    { "Mixcraft audio references and resolutions differ", [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
    { "Mixcraft audio lanes missing", [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
    { "Mixcraft audio clip missing", [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
    { "Mixcraft audio clip has no loopEnd", [] { return TRANS ("Mixcraft audio could not be placed on its clips"); } },
};

// The stored name followed by one of the fixed endings, without building the joined text.
bool startsWithNameThen (Text text, Text name, Text ending, Text& rest)
{
    Text afterName;
    return startsWithThenRest (text, name, afterName) && startsWithThenRest (afterName, ending, rest);
}
} // namespace

std::optional<juce::String> knownImportErrorText (const juce::String& storedError)
{
    const Text text = viewOf (storedError);
    Text rest;

    if (startsWithThenRest (text, "Leser fuer ", rest))
    {
        if (rest.ends_with (" fehlt noch"))
            rest.remove_suffix (11);
        return withPlaceholders (TRANS ("Tonvik cannot read DAW projects yet"), { { "DAW", dawDisplayName (stringOf (rest)) } });
    }
    if (startsWithThenRest (text, "Nicht entpackbar: ", rest))
        return withPlaceholders (TRANS ("the file could not be unpacked: DETAIL"), { { "DETAIL", detailText (rest) } });
    if (startsWithThenRest (text, "Kein lesbares XML: ", rest))
        return withPlaceholders (TRANS ("the file is not readable XML: DETAIL"), { { "DETAIL", detailText (rest) } });
    if (startsWithThenRest (text, "Sampleaufloesung gescheitert: ", rest))
        return withPlaceholders (TRANS ("the samples could not be looked up: DETAIL"), { { "DETAIL", detailText (rest) } });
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
        const auto instead = rest.find (" statt bei ");
        if (instead != Text::npos)
            return withPlaceholders (TRANS ("Bitwig file read only in part: its objects end at byte END instead of SIZE"),
                                     { { "END", stringOf (rest.substr (0, instead)) }, { "SIZE", stringOf (rest.substr (instead + 11)) } });
        return withPlaceholders (TRANS ("Bitwig file read only in part: DETAIL"), { { "DETAIL", stringOf (rest) } });
    }
    for (const auto& whole : wholeReasons)
        if (text == whole.stored)
            return whole.shown();

    if (startsWithThenRest (text, "LUNA cannot be converted: ", rest))
        return inForm (Form::convert, "LUNA", stringOf (rest));
    if (startsWith (text, "LUNA database is cut off"))
        return inForm (Form::read, "LUNA", TRANS ("the file is cut off"));
    if (startsWithThenRest (text, "LUNA ", rest))
        return inForm (Form::read, "LUNA", stringOf (rest));
    if (startsWithThenRest (text, "GoatTracker file could not be read: ", rest))
        return withPlaceholders (TRANS ("GoatTracker file could not be read: DETAIL"), { { "DETAIL", detailText (rest) } });
    if (startsWithThenRest (text, "SID file could not be read: ", rest))
        return withPlaceholders (TRANS ("SID file could not be read: DETAIL"), { { "DETAIL", detailText (rest) } });
    if (startsWithThenRest (text, "MPC file not readable: ", rest))
        return inForm (Form::read, "MPC", detailText (rest));
    if (startsWithThenRest (text, "Datei nicht lesbar: ", rest) || startsWithThenRest (text, "File not readable: ", rest))
        return withPlaceholders (TRANS ("file not readable: PATH"), { { "PATH", stringOf (rest) } });

    for (const auto& prefix : englishPrefixes)
    {
        if (startsWithNameThen (text, prefix.stored, " file not readable: ", rest))
            return inForm (Form::read, prefix.display, detailText (rest));
        if (prefix.convert && startsWithNameThen (text, prefix.stored, " cannot be converted: ", rest))
            return inForm (Form::convert, prefix.display, convertDetailText (rest));
        if (prefix.audio && startsWithNameThen (text, prefix.stored, " audio: ", rest))
            return inForm (Form::audio, prefix.display, stringOf (rest));
    }

    if (startsWithThenRest (text, "Converted project not readable: ", rest)
        || startsWithThenRest (text, "Umgewandeltes Projekt nicht lesbar: ", rest))
        return withPlaceholders (TRANS ("converted project not readable: DETAIL"), { { "DETAIL", stringOf (rest) } });
    if (startsWithThenRest (text, "Unbekannte Endung: ", rest))
        return withPlaceholders (TRANS ("unknown file ending: NAME"), { { "NAME", stringOf (rest) } });
    if (text == "This is a Finale or MakeMusic notation file; Finale files are not imported")
        return TRANS ("This is a Finale or MakeMusic notation file; Finale files are not imported");
    if (text == "Pro Tools sessions before version 10 are not read")
        return TRANS ("Pro Tools sessions before version 10 are not read");
    if (text == "Maschine project without notes and audio")
        return TRANS ("the Maschine project contains no notes and no audio clips, so there is nothing to import");

    for (const auto& prefix : germanPrefixes)
    {
        if (! prefix.audio.empty() && startsWithNameThen (text, prefix.audio, ": ", rest))
            return inForm (Form::audio, prefix.display, stringOf (rest));
        if (startsWithNameThen (text, prefix.read, " nicht lesbar: ", rest))
            return inForm (Form::read, prefix.display, detailText (rest));
        if (startsWithNameThen (text, prefix.convert, " nicht umwandelbar: ", rest))
            return inForm (Form::convert, prefix.display, convertDetailText (rest));
    }

    return std::nullopt;
}

juce::String importErrorText (const juce::String& storedError)
{
    return knownImportErrorText (storedError).value_or (storedError);
}
