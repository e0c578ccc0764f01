/*
 * Feeds stored import notes, a JSON array of coded findings, to `ProjectViewModel` and checks the
 * rows a user would read. Most cases run through `expectRows`, which loads one stored text into a
 * new model and compares each row's text, detail and two flags. Other tests query the finding
 * table directly through `findingText` and `findingTableCodes`, so wording and loss flags are
 * pinned apart from the row building. The last test hands the notes over with the page rows
 * instead and checks the tab labels.
 */
#include "PageRows.h"

#include "ViewModel/FindingTexts.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>

#include <set>

using namespace tonvik::test;

namespace
{
// Each call builds its own model, so no findings carry over from one stored text to the next. The
// rows come back by value because the model ends with this function. No source format is passed
// here; the cases that depend on one call `setFindings` themselves.
std::vector<FindingRowView> findingsOf (const std::string& stored)
{
    ProjectViewModel model;
    model.setFindings (stored);
    return model.findings();
}

// `named` tells whether the finding has wording of its own: a code without any, such as
// `neuer_code`, is shown as the bare code with `named` false. `loss` marks content that did not
// make it into the project. The two are independent, since unreadable notes give an unnamed row
// that still counts as a loss.
struct Row
{
    const char* text;
    juce::String detail;
    bool named;
    bool loss;
};

void expectRows (const std::string& stored, const std::vector<Row>& expected)
{
    const auto rows = findingsOf (stored);
    // The sizes must match before the loop indexes `expected` with positions of `rows`. A failed
    // ASSERT leaves only this helper, so the calling test goes on with its next case. As failures
    // are reported at these lines, the stored text is printed to tell which call broke.
    ASSERT_EQ (rows.size(), expected.size()) << stored;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i].text, expected[i].text) << stored;
        EXPECT_EQ (rows[i].detail, expected[i].detail) << stored;
        EXPECT_EQ (rows[i].named, expected[i].named) << stored;
        EXPECT_EQ (rows[i].loss, expected[i].loss) << stored;
    }
}
} // namespace

TEST (ImportNotesRows, StoredTextsThatAreNoArray)
{
    // Text that does not parse to an array gives exactly one row with this message and the start
    // of the stored text as detail. Valid JSON of another kind, such as `{}`, counts as unreadable
    // too, while an array without entries gives no row.
    const char* unreadable = "The import notes of this project could not be read";
    expectRows ("[]", {});
    expectRows (" [ ] \n", {});
    expectRows ("x", { { unreadable, "x", false, true } });
    expectRows ("", { { unreadable, "", false, true } });
    expectRows ("{}", { { unreadable, "{}", false, true } });

    // The array is never closed, so it cannot be read. Its 25 characters plus 100 spaces make 125,
    // and the detail keeps the first 80: the 25 characters and 55 of the spaces, which are not
    // trimmed.
    const std::string longText = "[{\"code\":\"tempo_mehrfach\"" + std::string (100, ' ');
    const auto rows = findingsOf (longText);
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].detail, juce::String (longText.substr (0, 80)));

    // Nesting past the reader's limit is an unreadable text, not a crash.
    expectRows (std::string (100000, '[') + std::string (100000, ']'), { { unreadable, juce::String (std::string (80, '[')), false, true } });
}

// Entries of one code that carry integer counts merge into one row, placed where the code first
// appeared. Entries without a count keep a row each, with their own detail.
TEST (ImportNotesRows, FindingsBecomeRows)
{
    // The three tempo entries add up to 2 + 0 + 5 = 7. The sum replaces the details a, b and c,
    // and the row stays ahead of the track row although two of its entries come later.
    expectRows (R"([{"code":"tempo_mehrfach","detail":"a","count":2},{"code":"track_ohne_id","detail":"Bass"},)"
                R"({"code":"tempo_mehrfach","detail":"b","count":0},{"code":"tempo_mehrfach","detail":"c","count":5}])",
                { { "The file gives the tempo more than once", "7", true, true },
                  { "Tracks were left out because they carry no identifier", "Bass", true, true } });

    // Without counts the same code gives two rows. A detail starting with `fehler:` is replaced by
    // fixed wording, so the x after it is not shown.
    expectRows (R"([{"code":"track_ohne_id","detail":"one"},{"code":"track_ohne_id","detail":"fehler: x"}])",
                { { "Tracks were left out because they carry no identifier", "one", true, true },
                  { "Tracks were left out because they carry no identifier", "the calculation failed", true, true } });

    // Singular and plural code share one row. It shows the stored 4, not 5, and the file name from
    // the singular entry does not appear.
    expectRows (R"([{"code":"sampleverweis","detail":"a.wav"},{"code":"sampleverweise","detail":"","count":4}])",
                { { "Sample references found in this project", "4", true, false } });

    // An unknown code is shown as it stands and is not counted as a loss. A negative count is kept
    // as -3. The entry without a code and the bare number 7 give no row and do not make the rest
    // unreadable.
    expectRows (R"([{"code":"neuer_code","detail":"d"},{"code":"spurname_fehlt","count":-3},{"code":""},{"detail":"x"},7])",
                { { "neuer_code", "d", false, false }, { "Some tracks have no name of their own. The DAW shows the instrument name there instead", "-3", true, false } });

    // A count that is no integer is no count.
    expectRows (R"([{"code":"tempo_mehrfach","count":2.5,"detail":"x"},{"code":"tempo_mehrfach","count":"3","detail":"y"}])",
                { { "The file gives the tempo more than once", "x", true, true },
                  { "The file gives the tempo more than once", "y", true, true } });

    // A sum past 64 bits stays at the limit.
    expectRows (R"([{"code":"tempo_mehrfach","count":9223372036854775807},{"code":"tempo_mehrfach","count":5}])",
                { { "The file gives the tempo more than once", "9,223,372,036,854,775,807", true, true } });

    // German count labels of a detail are worded; anything else in it stays.
    expectRows (R"([{"code":"audio_warp_zeit_uebernommen","detail":"Warps-Knoten: 0; Warp-Punkte: 12"},)"
                R"({"code":"audio_warp_zeit_uebernommen","detail":"Warps-Knoten: 3; Fremd: 1"}])",
                { { "Warp markers were imported", "Warps elements: 0; warp points: 12", true, false },
                  { "Warp markers were imported", "Warps elements: 3; Fremd: 1", true, false } });
    // These labels contain an equals sign themselves, so the count is what follows the colon:
    // `IsWarped=true: 2` becomes `warped clips: 2`.
    expectRows (R"([{"code":"audio_warp_zeit_uebernommen","detail":"IsWarped=true: 2; IsWarped=false: 1"}])",
                { { "Warp markers were imported", "warped clips: 2; unwarped clips: 1", true, false } });
    expectRows (R"([{"code":"logic_audio_ohne_tonquelle","detail":"Datei nicht gefunden: 11; Kopf nicht lesbar: 0"}])",
                { { "Logic audio regions were imported without sound, for example because the file was not found", "file not found: 11; header not readable: 0", true, true } });

    // A count split by kind names the kinds; a sum of two findings only counts.
    const char* unread = "REAPER plugins of a kind Tonvik does not read are not listed";
    // The leading 3 is the total of 1 and 2. It is dropped and the kinds are separated by a
    // semicolon.
    expectRows (R"([{"code":"reaper_plugins_nicht_gelesen","detail":"3 DX: 1 LV2: 2","count":3}])", { { unread, "DX: 1; LV2: 2", true, true } });
    // With two counted entries the kinds are given up and only 3 + 1 = 4 remains.
    expectRows (R"([{"code":"reaper_plugins_nicht_gelesen","detail":"3 LV2: 3","count":3},)"
                R"({"code":"reaper_plugins_nicht_gelesen","detail":"1 DX: 1","count":1}])",
                { { unread, "4", true, true } });

    // A stored code may already be a finished sentence. It then serves as the row text and counts
    // as named, unlike `neuer_code`, but not as a loss.
    expectRows (R"([{"code":"clip_kurve_ziel_unpassend","detail":"pitchBend"},{"code":"The project tempo is unknown"}])",
                { { "Clip curves whose target does not fit their kind were left out", "pitchBend", true, true },
                  { "The project tempo is unknown", "", true, false } });
}

TEST (ImportNotesRows, OmittedPartsAreNamedAfterTheUsersFile)
{
    const std::string stored = R"([{"code":"dawproject_teil_ausgelassen","detail":"2","count":2}])";
    // The stored finding stays the same and only the format passed with it changes the wording.
    // `std::pair` deduces `const char*` for both members, so literals of different lengths fit in
    // one list.
    for (const auto& [format, text] : { std::pair { "dawproject", "Invalid DAWproject parts were omitted" },
                                        std::pair { "tracker", "Invalid parts of the project were omitted" },
                                        std::pair { "ableton", "Invalid parts of the project were omitted" } })
    {
        ProjectViewModel model;
        model.setFindings (stored, format);
        ASSERT_EQ (model.findings().size(), 1u) << format;
        EXPECT_EQ (model.findings()[0].text, text) << format;
        EXPECT_TRUE (model.findings()[0].loss) << format;
    }
}

TEST (ImportNotesRows, TheFindingTable)
{
    const auto codes = findingTableCodes();
    const std::set<std::string> unique (codes.begin(), codes.end());
    // Adding or removing a code changes this number, and the loss total below as well if the
    // finding is a loss. At present 395 of 539 are losses, which leaves 144 that are not.
    EXPECT_EQ (codes.size(), 539u);
    EXPECT_EQ (unique.size(), codes.size()) << "codes are unique";
    int losses = 0;
    for (const auto& code : codes)
    {
        // The lookup returns a pointer that is null for an unknown code, so it is asserted before
        // `text` is read.
        const auto* text = findingText (code);
        ASSERT_NE (text, nullptr) << code;
        EXPECT_NE (std::string (text->text), "") << code;
        losses += text->loss ? 1 : 0;
    }
    EXPECT_EQ (losses, 395);
    EXPECT_EQ (codes.front(), "track_ohne_id");

    const auto family = findingTableFamilyTexts();
    // `front()` on an empty vector is undefined, so the test must stop here if there are no family
    // texts.
    ASSERT_FALSE (family.empty());
    for (const auto& [code, text] : family)
        EXPECT_TRUE (code == "dawproject_teil_ausgelassen" || code.starts_with ("sonar_") || code.starts_with ("mixcraft_")
                     || code.starts_with ("maschine_"))
            << code;
    EXPECT_EQ (family.front().first, "dawproject_teil_ausgelassen");
    // The singular code has no table entry, although a stored finding with it is accepted when
    // rows are built.
    EXPECT_EQ (findingText ("sampleverweis"), nullptr);
    EXPECT_EQ (findingText ("TRACK_OHNE_ID"), nullptr) << "codes compare exactly";
}

// Every code the importers and the library writer emit has a text of its own.
TEST (ImportNotesRows, CodesEmittedOnMainHaveTexts)
{
    for (const char* code : { "clip_kurve_ziel_unpassend", "wert_ausser_bereich", "szenenclip_ohne_slot", "spur_kurve_nicht_uebernommen",
                              "marker_zeit_nicht_in_schlaegen", "marker_zeit_keine_zahl", "ableton_leiter_nicht_dur_moll",
                              "session_midi_clipslot_id_fehlt", "liedangaben_nicht_lesbar" })
        EXPECT_NE (findingText (code), nullptr) << code;
}

// What the C64 song readers leave out counts as lost; their notes on commands do not.
TEST (ImportNotesRows, GoatTrackerAndSidplayerRows)
{
    const struct
    {
        const char* code;
        const char* text;
        bool loss;
    } rows[] = {
        { "goattracker_orderliste_unlesbar", "The GoatTracker order list could not be read", true },
        { "goattracker_tonhoehe_unlesbar", "GoatTracker notes outside the MIDI pitch range were not imported", true },
        { "goattracker_toncode_unbekannt", "GoatTracker rows with an unknown note code were skipped", true },
        { "goattracker_muster_unlesbar", "A GoatTracker pattern was left out because its rows were cut off", true },
        { "goattracker_tempo_unbekannt", "The project tempo is unknown because the file gives no playback clock", true },
        { "goattracker_taktart_unbekannt", "The time signature is unknown because the file does not state it", true },
        { "goattracker_takte_unbekannt", "The number of bars is unknown because the file does not state it", true },
        { "goattracker_tempo_befehle", "GoatTracker tempo commands were noted but not converted to BPM", false },
        { "goattracker_funktempo_befehle", "GoatTracker funk tempo commands were not converted to BPM", false },
        { "goattracker_keyon_befehle", "GoatTracker key-on commands were not applied", false },
        { "goattracker_keyoff_befehle", "GoatTracker key-off commands shorten notes", false },
        { "goattracker_portamento_befehle", "GoatTracker portamento commands were noted but not applied", false },
        { "sidplayer_befehl_nicht_unterstuetzt", "An unsupported command caused this voice to be skipped", true },
        { "sidplayer_jif_tempo_unbekannt", "The tempo could not be read because JIF changes the C64 clock", true },
        { "sidplayer_klangbefehle_ignoriert", "Sidplayer volume and sound settings were not applied", false },
        { "sidplayer_stimme_unlesbar", "The voice could not be read. Its notes were not imported", true },
        { "sidplayer_taktmarken_nicht_ausgerichtet", "Sidplayer measure numbers could not be aligned across voices", true },
        { "sidplayer_tempo_unbekannt", "The project tempo is unknown", true },
        { "sidplayer_voices_end_early", "Sidplayer: voices end early", true },
    };
    for (const auto& row : rows)
    {
        const auto* text = findingText (row.code);
        ASSERT_NE (text, nullptr) << row.code;
        // Both sides are C strings. STREQ compares their characters, where EXPECT_EQ would compare
        // the addresses.
        EXPECT_STREQ (text->text, row.text) << row.code;
        EXPECT_EQ (text->loss, row.loss) << row.code;
    }
    // For these two codes only the existence of a text is checked, so their wording can change
    // without touching this test.
    for (const char* code : { "sidplayer_str_unlesbar", "sidplayer_str_uneindeutig" })
        EXPECT_NE (findingText (code), nullptr) << code;
}

TEST (ImportNotesRows, TheTabCountsTheRows)
{
    auto rows = pageRows();
    rows.meta.sourceFormat = "unknown-format";
    // Three stored entries become two rows: the tempo entries merge, and the unknown code x still
    // gets its own. The tab label therefore says 2, not 3.
    rows.meta.importFindings = R"([{"code":"tempo_mehrfach","count":1},{"code":"tempo_mehrfach","count":1},{"code":"x"}])";
    ProjectViewModel model;
    model.setRows (rows);
    juce::StringArray tabs;
    for (const auto& tab : model.tabs())
        tabs.add (tab.text);
    // The whole list is compared, so an added, missing or reordered tab fails here too.
    EXPECT_EQ (tabs, juce::StringArray ({ "Arrangement", "Samples (0)", "MIDI (0)", "Import notes (2)" }));
}
