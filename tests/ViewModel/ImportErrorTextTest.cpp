/*
 * Checks that a stored import failure, a German or English sentence often with details nested in
 * it, comes out in the words the user reads. Tables of stored texts cover the sentences and
 * details, while other tests hand broken input to real readers and parsers and word whatever text
 * these return. The translation is one setting for the whole process in JUCE, so a test that
 * installs one puts English back before it ends, and the expected English texts rely on that.
 */
#include "ViewModel/ImportErrorText.h"

#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/Data/XmlReader.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/PluginStates/XmlPlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A stored text and the text expected for it. The details table holds bare details, which its
// tests put behind a sentence such as "Cubase-Datei nicht lesbar: "; the tables inside the tests
// hold whole stored texts, which are handed over as they are.
struct Case
{
    // UTF-8 bytes, in German or English as the reader wrote them.
    const char* stored;
    // The English wording, or the same text as stored where nothing of it may be changed.
    const char* shown;
};

// The tables' strings go through here because juce::String takes a plain const char* as ASCII: the
// two bytes of the ü in "Tracker-Stück" would not become one letter, and the stored text would no
// longer match the form that is looked for.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// The details a reader may give and the words the user reads for them; a detail that is
// already in the user's words stands for itself.
const Case details[] = {
    { "file is cut off", "the file is cut off" },
    { "chunk is cut off", "a chunk of the file is cut off" },
    { "reference without marker", "reference without a marker" },
    { "Tempo or time signature track not found exactly once", "tempo or time signature track not found exactly once" },
    { "RSID C64 BASIC files are not supported", "RSID files using C64 BASIC are not supported" },
    { "kein ACID-Projekt", "not an ACID project" },
    { "mehrere .acd-Dateien im .acd-zip", "more than one .acd file in the .acd-zip" },
    { "Blockbaum kaputt", "corrupt ACID block tree" },
    { "kein Mixcraft-Projekt", "not a Mixcraft project" },
    { "keine Cubase-Songdatei", "not a Cubase song file" },
    { "Cubase-Songdatei nicht lesbar", "the Cubase song file could not be read" },
    { "not an Audition session", "not an Adobe Audition session" },
    { "Audition session not readable", "the Adobe Audition session could not be read" },
    { "The file is not a Tracktion edit", "not a Tracktion edit" },
    { "Kein Tracker-St\xc3\xbc" "ck", "not a tracker module" },
    { "The Tracktion edit could not be read", "the Tracktion edit could not be read" },
    { "unknown Maschine version", "saved by a Maschine version Tonvik does not know" },
    { "Maschine archive not readable", "the Maschine project is saved in a form Tonvik cannot read reliably" },
    { ".acd-zip ohne .acd", ".acd-zip without an .acd file" },
    { "The GoatTracker file is shorter than its four-byte identifier", "the GoatTracker file is shorter than its four-byte identifier" },
    { "The GTS! file does not end exactly after its legacy layout", "the GoatTracker file does not end exactly after its layout" },
    { "The GTS2 file does not end exactly after its legacy layout", "the GoatTracker file does not end exactly after its layout" },
    { "The .sng file does not have a supported GoatTracker identifier", "the .sng file does not have a supported GoatTracker identifier" },
    { "The GoatTracker file fits both the three-voice and the six-voice layout", "the GoatTracker file fits both the three-voice and the six-voice layout" },
    { "The GoatTracker file has an incomplete or inconsistent three-voice layout", "the GoatTracker file has an incomplete or inconsistent three-voice layout" },
    { "The GoatTracker file could not be read", "the GoatTracker file could not be read" },
    { "Converted GoatTracker project could not be read", "converted GoatTracker project could not be read" },
    { "sequence file is corrupt", "a sequence file is corrupt" },
    { "verschlossen", "Reason song from an older Reason version or a demo song: its content is locked" },
    { "locked", "Reason song from an older Reason version or a demo song: its content is locked" },
    { "song stored encrypted", "the song is stored encrypted, as Reason 11 and earlier save songs, and Tonvik does not decipher it" },

    { "no marker", "no marker" },
    { "invalid field type", "invalid field type" },
    { "invalid MIDI status", "invalid MIDI status" },
    { "object is cut off", "object is cut off" },
    { "shared clip without a source", "shared clip without a source" },
    { "invalid channel", "invalid channel" },
    { "RSID version is unsupported", "RSID version is unsupported" },
    { "SID header is too short", "SID header is too short" },
    { "SID format is neither PSID nor RSID", "SID format is neither PSID nor RSID" },
    { "PSID version is unsupported", "PSID version is unsupported" },
    { "SID data offset is invalid", "SID data offset is invalid" },
    { "SIDplayer MUS data is not supported", "SIDplayer MUS data is not supported" },
    { "PSID has no songs", "PSID has no songs" },
    { "PSID songs count exceeds 256", "PSID songs count exceeds 256" },
    { "SID data is empty", "SID data is empty" },
    { "SID load address data is too short", "SID load address data is too short" },
    { "SID data does not fit in C64 memory", "SID data does not fit in C64 memory" },
    { "PSID v5 SID configuration is invalid or exceeds available addresses", "PSID v5 SID configuration is invalid or exceeds available addresses" },
    { "The SID file could not be read", "The SID file could not be read" },
    { "The SID file contains no readable notes", "The SID file contains no readable notes" },
    { "The converted SID project could not be read", "The converted SID project could not be read" },
    { "not an ACID project", "not an ACID project" },
    { "more than one .acd file in the .acd-zip", "more than one .acd file in the .acd-zip" },
    { "corrupt ACID block tree", "corrupt ACID block tree" },
    { "not a Cakewalk Sonar project", "not a Cakewalk Sonar project" },
    { "corrupt Sonar block tree", "corrupt Sonar block tree" },
    { "corrupt Mixcraft block tree", "corrupt Mixcraft block tree" },
    { "not a Mixcraft project", "not a Mixcraft project" },
    { "not a Studio One song", "not a Studio One song" },
    { "not a Renoise song file", "not a Renoise song file" },
    { "not a Maschine project", "not a Maschine project" },
    { "corrupt Maschine container", "corrupt Maschine container" },
    { ".acd-zip without an .acd file", ".acd-zip without an .acd file" },
    { "not an MPC project", "not an MPC project" },
    { ".xpa without an .xpj file", ".xpa without an .xpj file" },
    { "more than one .xpj file in the .xpa", "more than one .xpj file in the .xpa" },
    { "MPC 3 archives are not imported", "MPC 3 archives are not imported" },
    { "the MPC archive is unreadable", "the MPC archive is unreadable" },
    { "the MPC 3 project is damaged or saved in a form Tonvik does not know", "the MPC 3 project is damaged or saved in a form Tonvik does not know" },
    { "GoatTracker file contains no readable notes", "GoatTracker file contains no readable notes" },
    { "the folder _[ProjectData] next to the project is missing", "the folder _[ProjectData] next to the project is missing" },
    { "the list of sequences is not readable", "the list of sequences is not readable" },
    { "ProjectData: not Logic project data (its first bytes are not 23 47 C0 AB)", "the file ProjectData is not Logic project data" },
    { "Song im aelteren GarageBand-Format, dessen Aufbau nicht bekannt ist",
      "the song is in an older GarageBand layout, which Tonvik does not know" },
    { "ProjectData block header is incomplete", "the project data (ProjectData) ends inside a block" },
};

// Installs a translation that brackets every text, so a test sees which texts went through
// the lookup; English comes back when it ends.
struct BracketedTranslation
{
    // Writes one line per key in the form JUCE parses, so "no marker" is translated as "[no
    // marker]". A text whose key is absent comes back without brackets, which is how a test sees
    // that it was not looked up or was looked up under other words. Brackets inside brackets show
    // that a detail was translated on its own before it was put into its sentence.
    explicit BracketedTranslation (const juce::StringArray& keys)
    {
        juce::String file ("language: Brackets\n");
        for (const auto& key : keys)
            file << "\"" << key << "\" = \"[" << key << "]\"\n";
        // JUCE takes ownership of the new mapping and deletes it when the next one is set, so no
        // pointer is kept here. The false makes the keys case-sensitive: a text that differs from
        // its key in one capital letter gets no brackets.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (file, false));
    }
    // Without a mapping JUCE gives each key back as it is, and the keys are the English texts. As
    // a destructor this also runs when a fatal check leaves the test early, so the brackets cannot
    // reach the next test.
    ~BracketedTranslation() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};
} // namespace

// The words before the first colon decide the DAW's name and the kind of failure, and the rest is
// worded as a detail. The two are independent: "Sonar audio: z" gets its new name though z is
// unknown, and "Ableton nicht lesbar: Blockbaum kaputt" gets a detail that speaks of ACID. The
// forms are exact, capitals included, so "cubase-datei nicht lesbar: x" is left as stored.
TEST (ImportErrorText, WordsTheReadersTextsAsOneSentencePerDaw)
{
    const Case cases[] = {
        // German format names, the detail reworded in the read and the convert form.
        { "Cubase-Datei nicht lesbar: file is cut off at byte 120", "Cubase file not readable: the file is cut off at byte 120" },
        { "Cubase-Songdatei nicht lesbar: keine Cubase-Songdatei", "Cubase file not readable: not a Cubase song file" },
        { "REAPER-Audio: x", "REAPER audio: x" },
        { "REAPER nicht umwandelbar: y", "REAPER cannot be converted: y" },
        { "REAPER nicht umwandelbar: file is cut off", "REAPER cannot be converted: the file is cut off" },
        { "Sonar audio: z", "Cakewalk Sonar audio: z" },
        { "Session audio: drums.wav missing", "Ableton audio: drums.wav missing" },
        { "Ableton nicht lesbar: Blockbaum kaputt", "Ableton file not readable: corrupt ACID block tree" },
        { "ACID-Datei nicht lesbar: Archive byte 77: Blockbaum kaputt", "ACID Pro file not readable: archive byte 77: corrupt ACID block tree" },
        { "Audition-Sitzung nicht lesbar: not an Audition session", "Adobe Audition file not readable: not an Adobe Audition session" },
        { "Logic-Audio: a.aif", "Logic Pro audio: a.aif" },
        { "GarageBand-Datei nicht lesbar: ProjectData block payload is incomplete: block 1 ( ??\?) at byte 24",
          "GarageBand file not readable: the project data (ProjectData) ends inside a block: block 1 ( ??\?) at byte 24" },
        { "GarageBand-Datei nicht lesbar: ProjectData is cut off: block 312 at byte 106496 of 804032",
          "GarageBand file not readable: the project data (ProjectData) is cut off: block 312 at byte 106496 of 804032" },
        { "GarageBand-Datei nicht lesbar: projectData: the archive is cut off", "GarageBand file not readable: the song file (projectData) is cut off" },
        { "Logic-Datei nicht lesbar: ProjectData block header is zero bytes only: block 8014 (?\?\?\?) at byte 536120",
          "Logic Pro file not readable: the project data (ProjectData) holds only zero bytes where a block begins: block 8014 (?\?\?\?) at byte 536120" },
        { "GarageBand-Datei nicht lesbar: ProjectData events are zero bytes only: 255 units",
          "GarageBand file not readable: the project data (ProjectData) holds only zero bytes where its event lists hold events (255 units of 16 bytes)" },
        { "GarageBand-Datei nicht lesbar: ProjectData plug-in slot is zero bytes only where it names its plug-in: block 425 (AuCU) at byte 245598",
          "GarageBand file not readable: the project data (ProjectData) holds only zero bytes where a plug-in slot names its plug-in: block 425 (AuCU) at byte 245598" },
        { "Logic-Datei nicht lesbar: property list: invalid offset table", "Logic Pro file not readable: the property list could not be read: invalid offset table" },
        { "Tracker-Datei nicht lesbar: Tracker-Format nicht unterst\xc3\xbctzt: XM 1.02", "Tracker file not readable: tracker format not supported: XM 1.02" },
        // English DAW names.
        { "Cubase file not readable: invalid CPR container ABCD", "Cubase file not readable: invalid CPR container ABCD" },
        { "Cubase file not readable: unknown CPR header: RIFF", "Cubase file not readable: unknown CPR header: RIFF" },
        { "Cubase audio: a.wav", "Cubase audio: a.wav" },
        { "Sonar file not readable: locked", "Cakewalk Sonar file not readable: Reason song from an older Reason version or a demo song: its content is locked" },
        { "Sonar audio: w", "Cakewalk Sonar audio: w" },
        { "Tracktion cannot be converted: file is cut off", "Tracktion Waveform cannot be converted: the file is cut off" },
        { "Tracktion audio: loop.wav", "Tracktion Waveform audio: loop.wav" },
        { "DAWproject file not readable: file is cut off at byte 9", "DAWproject file not readable: the file is cut off at byte 9" },
        { "DAWproject cannot be converted: x", "DAWproject cannot be converted: x" },
        { "Pro Tools audio: take 1", "Pro Tools audio: take 1" },
        { "Mixcraft file not readable: not a Mixcraft project", "Mixcraft file not readable: not a Mixcraft project" },
        { "Mixcraft cannot be converted: no project", "Mixcraft cannot be converted: no project" },
        { "Mixcraft audio clip missing", "Mixcraft audio could not be placed on its clips" },
        { "Mixcraft audio references and resolutions differ", "Mixcraft audio could not be placed on its clips" },
        { "Studio One file not readable: not a Studio One song", "Studio One file not readable: not a Studio One song" },
        // The fixed forms.
        { "LUNA database is cut off at 15", "LUNA file not readable: the file is cut off" },
        { "LUNA database is cut off", "LUNA file not readable: the file is cut off" },
        { "LUNA cannot be converted: no tracks", "LUNA cannot be converted: no tracks" },
        { "LUNA session has no tracks", "LUNA file not readable: session has no tracks" },
        { "GoatTracker file could not be read: The GTS2 file does not end exactly after its legacy layout",
          "GoatTracker file could not be read: the GoatTracker file does not end exactly after its layout" },
        { "SID file could not be read: RSID C64 BASIC files are not supported", "SID file could not be read: RSID files using C64 BASIC are not supported" },
        { "MPC file not readable: Archive byte 3: Archive byte 40: file is cut off",
          "MPC file not readable: archive byte 3: archive byte 40: the file is cut off" },
        { "Datei nicht lesbar: /a/b.als", "file not readable: /a/b.als" },
        { "File not readable: /a/b.als", "file not readable: /a/b.als" },
        { "Converted project not readable: line 4", "converted project not readable: line 4" },
        { "Umgewandeltes Projekt nicht lesbar: file is cut off", "converted project not readable: file is cut off" },
        { "Unbekannte Endung: a.xyz", "unknown file ending: a.xyz" },
        { "This is a Finale or MakeMusic notation file; Finale files are not imported",
          "This is a Finale or MakeMusic notation file; Finale files are not imported" },
        { "Pro Tools sessions before version 10 are not read", "Pro Tools sessions before version 10 are not read" },
        { "Mixcraft 7 projects are not read", "Mixcraft 7 projects are not read" },
        { "Mixcraft file not readable: Mixcraft file is cut off", "Mixcraft file not readable: Mixcraft file is cut off" },
        { "Pro Tools file not readable: Pro Tools reader: blocks are missing", "Pro Tools file not readable: blocks of the file are missing" },
        { "Pro Tools file not readable: Pro Tools reader: file is cut off", "Pro Tools file not readable: the file is cut off" },
        { "Tracker-Datei nicht lesbar: file is cut off", "Tracker file not readable: the file is cut off" },
        { "Maschine project without notes and audio",
          "the Maschine project contains no notes and no audio clips, so there is nothing to import" },
        // Details of no known form, and texts of none, stay as stored.
        { "Cubase-Datei nicht lesbar: Archive byte :", "Cubase file not readable: Archive byte :" },
        { "Cubase-Datei nicht lesbar: Archive byte 12", "Cubase file not readable: Archive byte 12" },
        { "Cubase-Datei nicht lesbar: file is cut off at byte 12a", "Cubase file not readable: file is cut off at byte 12a" },
        { "Cubase-Datei nicht lesbar: file is cut off at byte ", "Cubase file not readable: file is cut off at byte " },
        { "Cubase-Datei nicht lesbar: invalid CPR container ABCDE", "Cubase file not readable: invalid CPR container ABCDE" },
        { "Cubase-Datei nicht lesbar: no marker.", "Cubase file not readable: no marker." },
        { "Archive byte :", "Archive byte :" },
        { "file is cut off at byte 12a", "file is cut off at byte 12a" },
        { "invalid CPR container ABCDE", "invalid CPR container ABCDE" },
        { "", "" },
        { "Something else went wrong", "Something else went wrong" },
        { "cubase-datei nicht lesbar: x", "cubase-datei nicht lesbar: x" },
        { "MPC nicht lesbar: x", "MPC nicht lesbar: x" },
        // A detail holding placeholder words is shown as the reader wrote it.
        { "Cubase-Datei nicht lesbar: DAW DETAIL", "Cubase file not readable: DAW DETAIL" },
        { "ACID-Datei nicht lesbar: Archive byte 5: BYTE DETAIL", "ACID Pro file not readable: archive byte 5: BYTE DETAIL" },
    };
    // Some fixed forms drop or keep more than the DAW sentences do. "LUNA database is cut off at
    // 15" loses its number, and behind "Umgewandeltes Projekt nicht lesbar: " even the known
    // detail "file is cut off" stays as stored. The rows with DAW DETAIL guard the filling of
    // placeholders: if the inserted detail were searched again, its word DAW would be replaced by
    // Cubase. A mismatch does not end the loop, and the stored text in the message names its row.
    for (const auto& c : cases)
        EXPECT_EQ (importErrorText (utf8 (c.stored)), utf8 (c.shown)) << c.stored;
}

// Puts each known detail behind a sentence of another DAW, whatever DAW the detail itself speaks
// of, so the wording of a detail may not depend on the sentence around it. A detail added to the
// table is covered here and in the bracket test below without further change.
TEST (ImportErrorText, EveryKnownDetailIsShownInTheUsersWordsInTheReadForm)
{
    // Several stored texts may lead to one shown text: the GTS! and GTS2 rows end in the same
    // words, and so do "verschlossen" and "locked". The way back from shown to stored is therefore
    // not unique.
    for (const auto& c : details)
    {
        // The read form, "nicht lesbar"; the next line puts the same detail behind the convert
        // form, "nicht umwandelbar". Both have to word it alike.
        EXPECT_EQ (importErrorText ("Cubase-Datei nicht lesbar: " + utf8 (c.stored)), "Cubase file not readable: " + utf8 (c.shown)) << c.stored;
        EXPECT_EQ (importErrorText ("REAPER nicht umwandelbar: " + utf8 (c.stored)), "REAPER cannot be converted: " + utf8 (c.shown)) << c.stored;
    }
}

// In English a detail that was recognised and one that was passed through can look the same, as
// "no marker" does. The brackets tell them apart: a sentence or detail that skips the translation
// shows up bare, and would stay English for a user of another language.
TEST (ImportErrorText, TranslatesTheSentenceAndTheDetail)
{
    // The sentences are looked up with their placeholder words still in them and filled
    // afterwards. "[Bitwig file not readable: [no marker]]" has the DAW's name inside the outer
    // brackets, though no key here names Bitwig. Filling first would look for "Bitwig file not
    // readable: no marker", find no key and give no brackets. A changed placeholder word therefore
    // needs the same change here and in the translations.
    juce::StringArray keys { "DAW file not readable: DETAIL", "DAW cannot be converted: DETAIL", "DAW audio: DETAIL",
                             "archive byte BYTE: DETAIL", "the file is cut off at byte BYTE", "unknown file ending: NAME",
                             "no project", "Mixcraft audio could not be placed on its clips" };
    // The shown texts repeat, because a stored German detail and its English twin share one
    // wording. Each is added once, so the translation has one line per key.
    for (const auto& c : details)
        keys.addIfNotAlreadyThere (utf8 (c.shown));
    // The constructor writes the keys out at once, so the list has to be complete before this
    // line. The object is named and not a temporary because a temporary would put English back
    // before the first check.
    const BracketedTranslation translation (keys);

    // The stored "kein Mixcraft-Projekt" has to come out as "[Bitwig file not readable: [not a
    // Mixcraft project]]": the inner pair shows the lookup of the detail, the outer one that of
    // the sentence.
    for (const auto& c : details)
        EXPECT_EQ (importErrorText ("Bitwig-Datei nicht lesbar: " + utf8 (c.stored)), "[Bitwig file not readable: [" + utf8 (c.shown) + "]]")
            << c.stored;

    // The first row has three layers, each looked up by itself: the sentence, the archive position
    // and the detail with its byte. In the last row "no marker" stands alone and gets no brackets
    // although its key is installed, since a detail of this kind is worded only behind a sentence.
    // The file ending DETAIL.xyz shows that an inserted name is not searched for placeholder
    // words.
    const Case cases[] = {
        { "Cubase-Datei nicht lesbar: Archive byte 7: file is cut off at byte 120",
          "[Cubase file not readable: [archive byte 7: [the file is cut off at byte 120]]]" },
        { "Cubase-Audio: no marker", "[Cubase audio: [no marker]]" },
        // The English forms reach the user in the user's words, as the German ones do.
        { "Mixcraft file not readable: not a Mixcraft project", "[Mixcraft file not readable: [not a Mixcraft project]]" },
        { "Mixcraft cannot be converted: no project", "[Mixcraft cannot be converted: [no project]]" },
        { "Mixcraft audio lanes missing", "[Mixcraft audio could not be placed on its clips]" },
        { "Studio One file not readable: not a Studio One song", "[Studio One file not readable: [not a Studio One song]]" },
        { "Unbekannte Endung: DETAIL.xyz", "[unknown file ending: DETAIL.xyz]" },
        { "no marker", "no marker" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (importErrorText (utf8 (c.stored)), utf8 (c.shown)) << c.stored;
}

// Archive positions may follow one another without a limit, and each has to be worded along with
// the detail after the last. Wording that called itself once per position would go 20000 calls
// deep on this text, so the positions need a loop or something else that does not grow the stack
// with them.
TEST (ImportErrorText, DeeplyNestedArchivePositionsAreAllWorded)
{
    std::string stored ("Cubase-Datei nicht lesbar: "), shown ("Cubase file not readable: ");
    // Each round adds one position to both texts, for i = 7 "Archive byte 7: " and "archive byte
    // 7: ". The running number makes a lost, doubled or swapped position show up in the
    // comparison.
    for (int i = 0; i < 20000; ++i)
    {
        stored += "Archive byte " + std::to_string (i) + ": ";
        shown += "archive byte " + std::to_string (i) + ": ";
    }
    // A known detail ends the chain: it shows that the text behind all the positions is still
    // reached, and a last position with nothing behind it would not be worded at all.
    stored += "file is cut off";
    shown += "the file is cut off";
    EXPECT_EQ (importErrorText (juce::String (stored)), juce::String (shown));
}

// A stored reason is outside input: details nested without end are worded a few levels deep
// and then shown as stored, without running out of stack.
TEST (ImportErrorText, EndlesslyNestedDetailsEndInTheStoredText)
{
    // The nesting grows from the inside out. After two rounds inner is "Eintrag a nicht entpackt
    // (Eintrag a nicht entpackt (CRC-32 mismatch))", and after 2000 it has as many open brackets
    // before the reason.
    std::string stored ("Nicht entpackbar: "), inner ("CRC-32 mismatch");
    for (int i = 0; i < 2000; ++i)
        inner = "Eintrag a nicht entpackt (" + inner + ")";
    const auto shown = importErrorText (juce::String (stored + inner));
    // Asks for two worded levels at the front, and the next check for at least one level left in
    // German further in. The exact depth is not fixed here, so it may be changed as long as it
    // stays between the two.
    EXPECT_TRUE (shown.startsWith ("the file could not be unpacked: the archive entry a could not be unpacked (the archive entry a")) << shown.substring (0, 200);
    EXPECT_TRUE (shown.contains ("(Eintrag a nicht entpackt (")) << "the depth beyond the bound stays as stored";

    // A second kind of nesting, line positions in front of a detail. Unlike the archive positions
    // above, these need not be worded to the last one.
    std::string lines ("REAPER-Datei nicht lesbar: ");
    for (int i = 0; i < 20000; ++i)
        lines += "Zeile 1: ";
    // Only some text has to come back, since the point is that the call returns at all from 20000
    // positions. An empty result would leave the user without a reason.
    EXPECT_FALSE (importErrorText (juce::String (lines + "Zahl fehlt")).isEmpty());
}

// Reasons the scan writes in German with no DAW sentence of their own, and German details after
// a worded prefix.
TEST (ImportErrorText, WordsTheScansOwnGermanReasons)
{
    // The numbers are read and not just copied. "Kopflaenge ist 8, erwartet 6" is worded, but with
    // "acht" in place of 8 the detail stays as stored while its sentence is still worded. The unit
    // follows the number: 1 gives "byte", 0 and 300 give "bytes", and a text with two counts
    // chooses for each. A name the wording does not know is kept, as in "Tonvik cannot read
    // unbekanntes projects yet". Details may also stand in brackets, as after "Archiv nicht
    // lesbar".
    const Case cases[] = {
        { "Leser fuer cubase fehlt noch", "Tonvik cannot read Cubase projects yet" },
        { "Leser fuer unbekanntes fehlt noch", "Tonvik cannot read unbekanntes projects yet" },
        { "Nicht entpackbar: zu kurz fuer Gzip", "the file could not be unpacked: too short for gzip data" },
        { "Nicht entpackbar: CRC-32 ist 1, erwartet 2", "the file could not be unpacked: the CRC-32 is 1 instead of 2" },
        { "Archiv enthaelt project.xml nicht", "the archive does not contain project.xml" },
        { "project.xml ist kein lesbares XML: unbekannter Grund", "project.xml is not readable XML: reason unknown" },
        { "metadata.xml nicht lesbar: file is cut off", "metadata.xml could not be read from the archive: the file is cut off" },
        { "Kein lesbares XML: unbekannter Grund", "the file is not readable XML: reason unknown" },
        { "Sampleaufloesung gescheitert: x", "the samples could not be looked up: x" },
        { "Bitwig-Datei nur teilweise gelesen: der Objektstrom endet bei 100 statt bei 120",
          "Bitwig file read only in part: its objects end at byte 100 instead of 120" },
        { "FL-Studio-Datei nicht lesbar: Kopflaenge ist 8, erwartet 6", "FL Studio file not readable: the header is 8 bytes long instead of 6" },
        { "FL-Studio-Datei nicht lesbar: Kopflaenge ist acht, erwartet 6", "FL Studio file not readable: Kopflaenge ist acht, erwartet 6" },
        { "FL-Studio-Datei nicht lesbar: FLdt nennt 1 Byte, die Datei hat nur noch 0 Byte",
          "FL Studio file not readable: FLdt gives 1 byte, but the file has only 0 bytes left" },
        { "FL-Studio-Datei nicht lesbar: FLdt nennt 9 Byte, die Datei hat nur noch 1 Byte",
          "FL Studio file not readable: FLdt gives 9 bytes, but the file has only 1 byte left" },
        { "FL-Studio-Datei nicht lesbar: Kopflaenge ist 1, erwartet 6", "FL Studio file not readable: the header is 1 byte long instead of 6" },
        { "FL-Studio-Datei nicht lesbar: kein FLhd am Anfang", "FL Studio file not readable: no FLhd at the start" },
        { "FL-Studio-Datei nicht lesbar: Ereignis 0xc7 will 300 Byte, es sind nur noch 12 Byte (Byte 40, Ereignis 3)",
          "FL Studio file not readable: event 0xc7 needs 300 bytes, but the data has only 12 bytes left (byte 40, event 3)" },
        { "FL-Studio-Datei nicht lesbar: Ereignis 0xe1 haelt Nullbytes statt Saetzen, die Datei ist beschaedigt (Byte 32603, Ereignis 1002)",
          "FL Studio file not readable: event 0xe1 holds zero bytes where its records belong: the file is damaged (byte 32603, event 1002)" },
        { "FL Studio nicht umwandelbar: die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt",
          "FL Studio cannot be converted: the file does not name its FL Studio version, without which the sizes of its records are unknown" },
        { "FL Studio nicht umwandelbar: Muster 12: Zeit oder Dauer nicht schreibbar",
          "FL Studio cannot be converted: pattern 12: its time or length cannot be written" },
        // A number where the pattern has one, or nothing of the pattern: as stored.
        { "FL-Studio-Datei nicht lesbar: FLdt nennt viele Byte, die Datei hat nur noch 0 Byte",
          "FL Studio file not readable: FLdt nennt viele Byte, die Datei hat nur noch 0 Byte" },
        { "FL-Studio-Datei nicht lesbar: kein FLhd am Anfang!", "FL Studio file not readable: kein FLhd am Anfang!" },
        { "Ableton nicht umwandelbar: altes Binaerformat: zu kurz fuer Gzip", "Ableton cannot be converted: old binary format: too short for gzip data" },
        { "Notator-Datei nicht lesbar: kein Notator-Kopf", "Notator file not readable: not a Notator file" },
        { "Pro-24-.sng-Datei nicht lesbar: kein Pro-24-Kopf", "Pro-24 file not readable: not a Pro-24 file" },
        { "KCS-Datei nicht lesbar: keine KCS-Datei", "KCS file not readable: not a KCS file" },
        { "Cakewalk-.wrk-Datei nicht lesbar: kein Cakewalk-Kopf", "Cakewalk file not readable: not a Cakewalk file" },
        { "Cakewalk-.wrk-Datei nicht umwandelbar", "Cakewalk file cannot be converted" },
        { "Mixcraft nicht umwandelbar: kein Projekt", "Mixcraft cannot be converted: no project" },
        { "MorningDAW file not readable: x", "MorningDAW file not readable: x" },
        { "ProjectData is missing", "the project data (ProjectData) is missing" },
        // Whole reasons of a road without a DAW sentence, and details inside one.
        { "Audition session not readable", "the Adobe Audition session could not be read" },
        { "not an Audition session", "not an Adobe Audition session" },
        { "Archiv nicht lesbar (no end of central directory found)",
          "the archive could not be read (the end of the archive's directory was not found)" },
        { "Archiv nicht lesbar (keine Bytes)", "the archive could not be read (the file is empty)" },
        { "Nicht entpackbar: 1200 Bytes entpackt, erwartet 1",
          "the file could not be unpacked: the gzip data unpacks to 1200 bytes instead of the 1 byte its end gives" },
        { "Datenordner nicht nutzbar: /data/Tonvik | No write access",
          "the data folder /data/Tonvik cannot be used: Tonvik may not write into it" },
        { "Cubase-Songdatei nicht lesbar: Leser fuer Cubase-Songs fehlt noch",
          "Cubase file not readable: Tonvik cannot read these older Cubase songs yet" },
        { "Reason-Datei nicht lesbar: not a Reason song", "Reason file not readable: not a Reason song" },
        { "Reason file not readable: song part damaged", "Reason file not readable: a part of the song is damaged" },
    };
    for (const auto& c : cases)
    {
        // The whole text is compared, so a word of the stored German left in the middle fails the
        // row as surely as a wrong number does.
        EXPECT_EQ (importErrorText (utf8 (c.stored)), utf8 (c.shown)) << c.stored;
        // Holds for the rows with an unknown detail as well: a known sentence is enough for a text
        // to count as known, even where "kein FLhd am Anfang!" is left behind it unworded.
        EXPECT_TRUE (knownImportErrorText (utf8 (c.stored)).has_value()) << c.stored;
    }
    // The opposite case. importErrorText gives such a text back unchanged, which looks the same as
    // a text that needed no change, so a caller that has to know the difference needs this
    // function and its empty result.
    EXPECT_FALSE (knownImportErrorText ("Something else went wrong").has_value());
}

// What the road refuses before a reader sees the file, alone and after a reader's sentence.
TEST (ImportErrorText, WordsTheLoadLimitsWithTheSizesInUnits)
{
    // Sizes are divided by powers of 1024 and shown with one decimal: 3221225472 / 1073741824 is
    // 3.0 GB, and 2000000 / 1048576 is about 1.907, shown as 1.9 MB. A file one byte over its
    // limit therefore shows the same size twice, 1.0 MB against 1.0 MB. The number with twenty
    // digits is more than a signed 64-bit integer holds, so the text stays as stored and no wrong
    // size is shown.
    const Case cases[] = {
        { "REAPER-Datei nicht lesbar: Datei zu gross: 3221225472 Bytes, hoechstens 1073741824",
          "REAPER file not readable: the file is too large: 3.0 GB, more than the 1.0 GB Tonvik reads of a project of this kind" },
        { "Datei zu gross: 1048577 Bytes, hoechstens 1048576",
          "the file is too large: 1.0 MB, more than the 1.0 MB Tonvik reads of a project of this kind" },
        { "SID file could not be read: Datei zu gross: 2000000 Bytes, hoechstens 1048576",
          "SID file could not be read: the file is too large: 1.9 MB, more than the 1.0 MB Tonvik reads of a project of this kind" },
        { "Zu wenig Speicher fuer die Datei von 2040109465 Bytes", "there was not enough memory to read the file (1.9 GB)" },
        { "Zu wenig Speicher", "there was not enough memory" },
        // Numbers that are none, or too long to be a size, are shown as stored.
        { "Datei zu gross: viele Bytes, hoechstens 4", "Datei zu gross: viele Bytes, hoechstens 4" },
        { "Zu wenig Speicher fuer die Datei von 99999999999999999999 Bytes", "Zu wenig Speicher fuer die Datei von 99999999999999999999 Bytes" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (importErrorText (utf8 (c.stored)), utf8 (c.shown)) << c.stored;
}

// Every way the FL Studio event stream refuses a file reaches the user in the user's words,
// numbers and all, and never as the reader's German.
TEST (ImportErrorText, EveryRefusalOfTheFlStudioStreamIsWorded)
{
    using Bytes = std::vector<std::uint8_t>;
    // Appends the lowest byte first, the order in which the lengths of the file are read: 259 in
    // four bytes becomes 3, 1, 0, 0, since 259 is 1 * 256 + 3. The bytes are shifted out one by
    // one, so the result does not depend on the byte order of the machine.
    const auto little = [] (Bytes& bytes, std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
    };
    // Puts a small file together from its header mark and length, six header bytes, the stream's
    // mark and length, and the events. The two lengths are written as given and not derived from
    // the content, so that a case can claim what the file does not hold: a stream length of 1 with
    // no events describes a byte that is not there.
    const auto file = [&] (std::uint32_t headerLength, const char* stream, std::uint32_t streamLength, const Bytes& events)
    {
        Bytes bytes { 'F', 'L', 'h', 'd' };
        little (bytes, headerLength, 4);
        little (bytes, 0, 6);
        // Copies four characters and leaves out the literal's closing zero, so a mark needs at
        // least four characters.
        bytes.insert (bytes.end(), stream, stream + 4);
        little (bytes, streamLength, 4);
        bytes.insert (bytes.end(), events.begin(), events.end());
        return bytes;
    };
    // Starts as a file with the right marks and lengths and loses only its first letter, so the
    // refusal can be put down to the missing FLhd alone.
    auto noMagic = file (6, "FLdt", 0, {});
    noMagic[0] = 'X';
    // Each case aims at one refusal, in the order in which a reader meets the parts: the header
    // mark, the header length, the stream's mark and length, and then the events. In the last case
    // resize adds zero bytes to three leading ones until there are 259, the stream length passed
    // along with them, so the list is complete but holds nothing except zeros.
    const struct
    {
        // Names the case in a failure message, where the bytes themselves would say little.
        const char* label;
        Bytes bytes;
    } refusals[] = {
        { "empty", {} },
        { "no FLhd", noMagic },
        { "header length", file (8, "FLdt", 0, {}) },
        { "no FLdt", file (6, "FLxx", 0, {}) },
        { "stream longer than the file", file (6, "FLdt", 1, {}) },
        { "length past the end", file (6, "FLdt", 2, { 0xC7, 0x80 }) },
        { "length too long", file (6, "FLdt", 6, { 0xC7, 0x80, 0x80, 0x80, 0x80, 0x80 }) },
        { "event past the end", file (6, "FLdt", 2, { 0x40, 0x01 }) },
        { "zero events", file (6, "FLdt", 2, { 0x00, 0x00 }) },
        { "a zeroed record list", file (6, "FLdt", 259, [] { Bytes list { 0xE0, 0x80, 0x02 }; list.resize (259); return list; }()) },
    };
    for (const auto& r : refusals)
    {
        // An empty vector may give a null pointer or some other one from data(), so the empty case
        // passes nullptr outright, with the size 0.
        const auto read = tonvik::readFlStudio (r.bytes.empty() ? nullptr : r.bytes.data(), r.bytes.size());
        // Ends the test if a file is accepted after all: without an error text there is nothing to
        // word, and an empty detail would count as contained in the shown text below.
        ASSERT_FALSE (read.error.empty()) << r.label;
        const auto detail = utf8 (read.error.c_str());
        // The detail comes from the reader itself and not from a copied table, so a text that is
        // changed in the reader but not in the wording fails here.
        const auto shown = importErrorText ("FL-Studio-Datei nicht lesbar: " + detail);
        EXPECT_TRUE (shown.startsWith ("FL Studio file not readable: ")) << r.label;
        // An unknown detail would be passed through in full behind the worded sentence, and this
        // check finds it there.
        EXPECT_FALSE (shown.contains (detail)) << r.label << ": " << shown;
        // Finds single German words in a text that is worded only in part. The search is
        // case-sensitive, so "Byte," with its capital letter does not match the English "byte,".
        for (const char* german : { "Byte,", "Ereignis", "nennt", "kein", "fuer" })
            EXPECT_FALSE (shown.contains (german)) << r.label << ": " << shown;
    }
}

// The readers' own details reach the user in the interface's language, with the line, the
// place and a nested detail each worded: English shows no German and German no English.
TEST (ImportErrorText, TheReadersDetailsAreShownInTheInterfacesLanguage)
{
    // The layers are worded one by one in both languages. "Nicht entpackbar: Eintrag Audio/a.wav
    // nicht entpackt (CRC-32 mismatch)" is a sentence, an archive entry and a reason in brackets,
    // and the entry's path is kept as it is. A reader's name that only repeats the sentence falls
    // away, as "Studio One: " does before "extra data". A place that does not fit its pattern,
    // such as "block x at byte 24", stays as stored in both languages while the text before it is
    // worded.
    const struct
    {
        // German or English, whichever the reader used, and sometimes both in one text, as in
        // "Cubase-Datei nicht lesbar: Container byte 12: chunk is cut off".
        const char* stored;
        // Numbers choose their unit afresh here: the stored "1 bytes" is shown as "1 byte".
        const char* english;
        // Comes from the translation even where the stored text is German already. The stored "hat
        // nur noch 0 Byte" is shown as "hat aber nur noch 0 Bytes", so passing the stored text
        // through would fail the row. A DAW name of several words is joined with hyphens, as in
        // "Pro-Tools-Datei".
        const char* german;
    } cases[] = {
        { "REAPER-Datei nicht lesbar: Zeile 12: Anfuehrungszeichen offen", "REAPER file not readable: line 12: a quotation mark is not closed",
          "REAPER-Datei nicht lesbar: Zeile 12: ein Anf\xc3\xbchrungszeichen ist nicht geschlossen" },
        { "Cubase-Datei nicht lesbar: Container byte 12: chunk is cut off", "Cubase file not readable: container byte 12: a chunk of the file is cut off",
          "Cubase-Datei nicht lesbar: Container-Byte 12: ein Abschnitt der Datei ist abgeschnitten" },
        { "REAPER-Datei nicht lesbar: Zeile 40: Nullbyte im Text", "REAPER file not readable: line 40: a null byte in the text: the file is damaged",
          "REAPER-Datei nicht lesbar: Zeile 40: ein Nullbyte im Text: die Datei ist besch\xc3\xa4" "digt" },
        { "Bitwig-Datei nicht lesbar: Datei endet mitten in einem Wert bei 0x1f", "Bitwig file not readable: the file ends in the middle of a value at byte 0x1f",
          "Bitwig-Datei nicht lesbar: die Datei endet mitten in einem Wert bei Byte 0x1f" },
        { "Studio One file not readable: Studio One: extra data after the top-level value at byte 40",
          "Studio One file not readable: extra data after the top-level value at byte 40",
          "Studio-One-Datei nicht lesbar: weitere Daten nach dem Wert der obersten Ebene bei Byte 40" },
        { "Logic-Datei nicht lesbar: property list not readable", "Logic Pro file not readable: the property list could not be read",
          "Logic-Pro-Datei nicht lesbar: die Eigenschaftsliste konnte nicht gelesen werden" },
        { "Logic-Datei nicht lesbar: property list: root is not a dictionary",
          "Logic Pro file not readable: the property list could not be read: the root is not a dictionary",
          "Logic-Pro-Datei nicht lesbar: die Eigenschaftsliste konnte nicht gelesen werden: die Wurzel ist kein Verzeichnis" },
        { "Nicht entpackbar: Eintrag Audio/a.wav nicht entpackt (CRC-32 mismatch)",
          "the file could not be unpacked: the archive entry Audio/a.wav could not be unpacked (the CRC-32 does not match)",
          "die Datei konnte nicht entpackt werden: der Archiveintrag Audio/a.wav lie\xc3\x9f sich nicht entpacken (die CRC-32 stimmt nicht)" },
        { "MPC file not readable: JSON: Komma oder } erwartet an Stelle 5", "MPC file not readable: JSON: comma or } expected at character 5",
          "MPC-Datei nicht lesbar: JSON: Komma oder } erwartet an Stelle 5" },
        { "Ableton nicht umwandelbar: altes Binaerformat: unknown type marker 9 at Clip.Name before byte 77",
          "Ableton cannot be converted: old binary format: unknown type marker 9 at Clip.Name before byte 77",
          "Ableton nicht umwandelbar: altes Bin\xc3\xa4rformat: unbekannte Typmarke 9 bei Clip.Name vor Byte 77" },
        { "REAPER-Audio: REAPER-Audiolanes fehlen", "REAPER audio: the audio lanes are missing", "REAPER-Audio: die Audiospuren fehlen" },
        { "Studio One audio: Studio One: audio references and resolutions differ",
          "Studio One audio: the audio clips and the samples looked up for them do not match",
          "Studio-One-Audio: die Audioclips und die f\xc3\xbcr sie gesuchten Samples passen nicht zusammen" },
        // A count of bytes takes its unit in the singular or the plural.
        { "FL-Studio-Datei nicht lesbar: FLdt nennt 1 Byte, die Datei hat nur noch 0 Byte",
          "FL Studio file not readable: FLdt gives 1 byte, but the file has only 0 bytes left",
          "FL-Studio-Datei nicht lesbar: FLdt nennt 1 Byte, die Datei hat aber nur noch 0 Bytes" },
        { "FL-Studio-Datei nicht lesbar: nur Nullbytes statt Ereignissen, die Datei ist beschaedigt (Byte 974, Ereignis 30)",
          "FL Studio file not readable: only zero bytes where events belong: the file is damaged (byte 974, event 30)",
          "FL-Studio-Datei nicht lesbar: nur Nullbytes, wo Ereignisse stehen m\xc3\xbcssten: die Datei ist besch\xc3\xa4" "digt (Byte 974, Ereignis 30)" },
        { "Pro Tools file not readable: Pro Tools reader: session file too short (1 bytes)", "Pro Tools file not readable: the session file is too short (1 byte)",
          "Pro-Tools-Datei nicht lesbar: die Sitzungsdatei ist zu kurz (1 Byte)" },
        // "MIDI" holds no placeholder word.
        { "Ableton nicht umwandelbar: Session MIDI track 2: 3 ClipSlots, 4 scenes",
          "Ableton cannot be converted: session MIDI track 2: 3 clip slots but 4 scenes",
          "Ableton nicht umwandelbar: Session-MIDI-Spur 2: 3 Clip-Slots, aber 4 Szenen" },
        { "Bitwig nicht umwandelbar: Wurzel ist kein Bitwig-Dokument", "Bitwig cannot be converted: the root is not a Bitwig document",
          "Bitwig nicht umwandelbar: die Wurzel ist kein Bitwig-Dokument" },
        // "ID" is a word of its own where it does not follow "0x".
        { "Ableton nicht umwandelbar: track 3: duplicate ID 12", "Ableton cannot be converted: track 3: the ID 12 appears twice",
          "Ableton nicht umwandelbar: Spur 3: die ID 12 kommt zweimal vor" },
        { "Ableton nicht umwandelbar: Session audio track 1 slot 2: duplicate ID 7",
          "Ableton cannot be converted: session audio track 1, slot 2: the ID 7 appears twice",
          "Ableton nicht umwandelbar: Session-Audiospur 1, Slot 2: die ID 7 kommt zweimal vor" },
        { "Ableton nicht umwandelbar: track 4: ID is missing", "Ableton cannot be converted: track 4: its ID is missing",
          "Ableton nicht umwandelbar: Spur 4: ihre ID fehlt" },
        { "Ableton nicht umwandelbar: track 8: parent group 9 is missing", "Ableton cannot be converted: track 8: its parent group 9 is missing",
          "Ableton nicht umwandelbar: Spur 8: ihre Elterngruppe 9 fehlt" },
        { "Kein lesbares XML: XML nicht lesbar: Start-end tags mismatch",
          "the file is not readable XML: not readable XML: a start tag and its end tag do not match",
          "die Datei ist kein lesbares XML: kein lesbares XML: ein Start-Tag und sein End-Tag passen nicht zusammen" },
        { "DAWproject file not readable: Archiv enthaelt project.xml nicht", "DAWproject file not readable: the archive does not contain project.xml",
          "DAWproject-Datei nicht lesbar: das Archiv enth\xc3\xa4lt keine project.xml" },
        // LUNA's own texts, the session's word after the DAW's name.
        { "LUNA database not readable", "LUNA file not readable: the session database could not be read",
          "LUNA-Datei nicht lesbar: die Datenbank der Sitzung konnte nicht gelesen werden" },
        { "LUNA table not readable: clips", "LUNA file not readable: the table clips could not be read",
          "LUNA-Datei nicht lesbar: die Tabelle clips konnte nicht gelesen werden" },
        { "LUNA package not readable: expected a folder", "LUNA file not readable: a LUNA session is a folder, but this is a file",
          "LUNA-Datei nicht lesbar: eine LUNA-Sitzung ist ein Ordner, dies ist aber eine Datei" },
        { "LUNA cannot be converted: no readable project was built", "LUNA cannot be converted: no readable project could be built",
          "LUNA nicht umwandelbar: es lie\xc3\x9f sich kein lesbares Projekt bilden" },
        { "LUNA cannot be converted: LUNA audio references and resolutions differ",
          "LUNA cannot be converted: the audio clips and the samples looked up for them do not match",
          "LUNA nicht umwandelbar: die Audioclips und die f\xc3\xbcr sie gesuchten Samples passen nicht zusammen" },
        // German joins a DAW name of several words into the word it leads.
        { "Cubase-Datei nicht lesbar: file is cut off", "Cubase file not readable: the file is cut off",
          "Cubase-Datei nicht lesbar: die Datei ist abgeschnitten" },
        { "Leser fuer protools fehlt noch", "Tonvik cannot read Pro Tools projects yet", "Tonvik kann Pro-Tools-Projekte noch nicht lesen" },
        // Where in Logic project data, in the words of the sentence around it.
        { "GarageBand-Datei nicht lesbar: ProjectData block payload is incomplete: block 371 (AuCU) at byte 203140",
          "GarageBand file not readable: the project data (ProjectData) ends inside a block: block 371 (AuCU) at byte 203140",
          "GarageBand-Datei nicht lesbar: die Projektdaten (ProjectData) enden mitten in einem Block: Block 371 (AuCU) bei Byte 203140" },
        { "Logic-Datei nicht lesbar: ProjectData block header is incomplete: block 9 at byte 1022",
          "Logic Pro file not readable: the project data (ProjectData) ends inside a block: block 9 at byte 1022",
          "Logic-Pro-Datei nicht lesbar: die Projektdaten (ProjectData) enden mitten in einem Block: Block 9 bei Byte 1022" },
        { "GarageBand-Datei nicht lesbar: ProjectData is cut off: block 312 at byte 106496 of 804032",
          "GarageBand file not readable: the project data (ProjectData) is cut off: block 312 at byte 106496 of 804032",
          "GarageBand-Datei nicht lesbar: die Projektdaten (ProjectData) sind abgeschnitten: Block 312 bei Byte 106496 von 804032" },
        { "Logic-Datei nicht lesbar: ProjectData block header is zero bytes only: block 8014 (?\?\?\?) at byte 536120",
          "Logic Pro file not readable: the project data (ProjectData) holds only zero bytes where a block begins: block 8014 (?\?\?\?) at byte 536120",
          "Logic-Pro-Datei nicht lesbar: die Projektdaten (ProjectData) enthalten dort, wo ein Block beginnt, nur Nullbytes: Block 8014 (?\?\?\?) bei Byte 536120" },
        { "GarageBand-Datei nicht lesbar: ProjectData block payload is incomplete: block 1 ( (A)) at byte 24",
          "GarageBand file not readable: the project data (ProjectData) ends inside a block: block 1 ( (A)) at byte 24",
          "GarageBand-Datei nicht lesbar: die Projektdaten (ProjectData) enden mitten in einem Block: Block 1 ( (A)) bei Byte 24" },
        // A place of another form stays as the reader wrote it.
        { "GarageBand-Datei nicht lesbar: ProjectData block payload is incomplete: block x at byte 24",
          "GarageBand file not readable: the project data (ProjectData) ends inside a block: block x at byte 24",
          "GarageBand-Datei nicht lesbar: die Projektdaten (ProjectData) enden mitten in einem Block: block x at byte 24" },
        { "The Sidplayer file could not be read because its header or voice lengths are invalid",
          "the Sidplayer file could not be read because its header or voice lengths are invalid",
          "die Sidplayer-Datei konnte nicht gelesen werden, weil ihr Kopf oder ihre Stimml\xc3\xa4ngen ung\xc3\xbcltig sind" },
        // The writer's SQLite words for a full disk.
        { "COMMIT: database or disk is full",
          "the disk that holds the library is full, so the project could not be stored: free up space and read it again",
          "das Laufwerk mit der Bibliothek ist voll, daher konnte das Projekt nicht gespeichert werden: Schaffe Platz und lies es erneut ein" },
    };
    // Reads the German translation file itself, so the expected texts are tied to its words:
    // changing a translation there means changing its row here. JUCE gives an empty string for a
    // file it cannot read; the mapping would then translate nothing, and the German checks would
    // fail.
    const auto german = juce::File (TONVIK_LOCALIZATION_DIR).getChildFile ("de.txt").loadFileAsString();
    for (const auto& c : cases)
    {
        // Has to run while no mapping is installed, which holds for the first row at the start and
        // for later rows through the reset at the end of each round.
        EXPECT_EQ (importErrorText (utf8 (c.stored)), utf8 (c.english)) << c.stored;
        // Made anew for each row because JUCE owns the mapping and deletes it at the reset below,
        // so a pointer kept from an earlier row would no longer be valid. The file's text is read
        // once and only parsed again.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (german, false));
        EXPECT_EQ (importErrorText (utf8 (c.stored)), utf8 (c.german)) << c.stored;
        // Also serves the tests that follow, since the last row leaves English installed. The
        // checks above do not end the test when they fail, so this line is reached in each round.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
}

// Each reader words the failed sample search its own way; the user reads one sentence for all but
// Mixcraft, whose audio failures share their own.
TEST (ImportErrorText, EveryReadersAudioMismatchIsWorded)
{
    // Goes through the list shared with the readers and not through copies, so a text added to
    // that list is checked here at once and fails until it has its wording.
    for (const auto text : tonvik::audioMismatch::texts)
    {
        // Passes the length along, because such a text gives a pointer and a size and need not end
        // in a zero byte. The cast is there because JUCE takes the length as an int.
        const auto stored = juce::String::fromUTF8 (text.data(), (int) text.size());
        // Mixcraft's text is a whole reason and goes through importErrorText. The others are
        // details that come behind a sentence, so they are asked for directly. A detail that is
        // not known gives an empty result, which compares unequal and fails the check without
        // being read.
        if (text == tonvik::audioMismatch::mixcraft)
            EXPECT_EQ (importErrorText (stored), "Mixcraft audio could not be placed on its clips");
        else
            EXPECT_EQ (knownReaderDetailText (stored), juce::String ("the audio clips and the samples looked up for them do not match")) << stored;
    }
}

// The shared XML reader passes the parser's own English description on; a scan that meets a
// broken file shows it in the user's words, as every other reason.
TEST (ImportErrorText, EveryRefusalOfTheXmlParserIsWorded)
{
    // Each text breaks off or goes wrong at another place, to draw a different description from
    // the parser: a wrong end tag, a tag cut short, an attribute without a value, a comment, a
    // CDATA section, a declaration and a document type left open, an end tag without a start, a
    // bare ampersand and no text at all.
    const char* broken[] = {
        "<a></b>", "<a", "<a b=></a>", "<a><!-- x", "<a><![CDATA[x</a>", "<?xml", "<!DOCTYPE", "</a>", "<a>x</a", "<a>&</a>", "",
    };
    // The second half of each round runs in German because the parser's descriptions are English.
    // In an English interface the proper wording could share words with the parser's text, while
    // in German what is left of that text stands out.
    const auto german = juce::File (TONVIK_LOCALIZATION_DIR).getChildFile ("de.txt").loadFileAsString();
    for (const auto* text : broken)
    {
        // Calls the reader so that the descriptions are those of the parser in use. If its words
        // change, the lookup below fails and names the new text.
        const auto read = tonvik::readXmlThroughParser (text);
        // Has to come before the next line, since front() on an empty list is undefined. It also
        // ends the test if one of the texts is read without an error.
        ASSERT_FALSE (read.errors.empty()) << text;
        const auto stored = utf8 (read.errors.front().c_str());
        // Asked before the German mapping is installed: whether a detail is known is checked apart
        // from how it is translated.
        EXPECT_TRUE (knownReaderDetailText (stored).has_value()) << text << ": " << stored;
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (german, false));
        // Adds the sentence in front, as a stored scan failure has it, so the detail is reached by
        // the same way as in the application's stored texts.
        const auto shown = importErrorText ("Kein lesbares XML: " + stored);
        // Reset right after the one call that needs German, so the checks below and the next round
        // start from English again.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        // The reader's own refusals have no parser text after them.
        const auto parserText = stored.fromFirstOccurrenceOf ("XML nicht lesbar: ", false, false);
        // An empty parserText has to be let through first, because an empty string counts as
        // contained in any text and the second half would then always fail. The empty text arises
        // when the mark "XML nicht lesbar: " is not in the stored text.
        EXPECT_TRUE (parserText.isEmpty() || ! shown.contains (parserText)) << text << ": " << shown;
    }
}

// The property-list reader of plug-in states writes English texts; each is worded.
TEST (ImportErrorText, EveryRefusalOfTheXmlPropertyListReaderIsWorded)
{
    // Wraps 600 arrays around each other. The tags are balanced, so the text is sound as XML and
    // the reader has to refuse it for its depth; the bound on nesting has to stay below that
    // number for this case to hold.
    std::string deep;
    for (int i = 0; i < 600; ++i)
        deep = "<array>" + deep + "</array>";
    // The first text is cut off. The others are well-formed XML that breaks a rule of property
    // lists: a number or date that is none, data that does not decode, an element inside a string,
    // a value without a key, a key without a value, and a list with no value in it.
    const char* lists[] = {
        "<plist", "<plist><integer>x</integer></plist>", "<plist><real>x</real></plist>", "<plist><data>!!</data></plist>",
        "<plist><date>2020</date></plist>", "<plist><string><a/></string></plist>", "<plist><dict><string>v</string></dict></plist>",
        "<plist><dict><key>k</key></dict></plist>", "<plist></plist>",
    };
    // Copied into strings so that the nested text, which is built at run time, can join the
    // literals and run through the same loop.
    std::vector<std::string> texts (std::begin (lists), std::end (lists));
    texts.push_back ("<plist>" + deep + "</plist>");
    for (const auto& text : texts)
    {
        const auto read = tonvik::readXmlPlist (text);
        // Ends the test if a list is accepted, since the checks below need the reader's text.
        ASSERT_FALSE (read.error.empty()) << text;
        // The Logic sentence stands in front because a property list that cannot be read is stored
        // behind it, as in the table of the readers' details above.
        const auto shown = importErrorText ("Logic-Datei nicht lesbar: " + utf8 (read.error.c_str()));
        // The colon at the end asks for a reason behind the general words, so "the property list
        // could not be read" alone is not enough. The reason's own wording is left open, and the
        // message prints the reader's text beside the shown one for comparison.
        EXPECT_TRUE (shown.startsWith ("Logic Pro file not readable: the property list could not be read: ")) << read.error << ": " << shown;
    }
}
