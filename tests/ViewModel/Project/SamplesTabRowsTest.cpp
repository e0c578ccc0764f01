/*
 * Checks the rows of the Samples tab: the text, tooltip, sort number and known flag of the cells,
 * where a file was found, and what a waveform result or a failed drag changes. Sample rows go
 * through samplePage into a ProjectViewModel, and the tests read the finished rows back by
 * position. In a row's cells, index 0 is the file name, 1 the length, 2 the tempo, 3 the key, 4
 * the tracks and 5 the uses. Later tests also change the built page through setSampleResult and
 * setDragFailure, and call the static functions that make the same cells without a page.
 */
#include "ViewModel/PageRows.h"

#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace tonvik::test;
using tonvik::Origin;
using tonvik::Value;

namespace
{
// The samples replace those in rows, while everything else in rows is kept, so a test can pass its
// own tracks and clips. Tests hold references into the page, so the returned pointer has to be
// kept in a local variable for as long as they are used.
std::unique_ptr<ProjectViewModel> samplePage (std::vector<TonvikQueries::SampleViewRow> samples,
                                              TonvikQueries::ProjectViewRows rows = pageRows())
{
    rows.samples = std::move (samples);
    auto model = std::make_unique<ProjectViewModel>();
    model->setRows (rows);
    return model;
}

// Uses EXPECT, since a fatal gtest assertion works only in functions that return void. The result
// refers into the model and lasts no longer than it does.
const SampleRowView& onlyRow (const ProjectViewModel& model)
{
    EXPECT_EQ (model.samples().size(), 1u);
    return model.samples().front();
}

// The defaults describe two seconds of sound: 96000 frames / 48000 per second. The picture test
// below relies on that length.
tonvik::WaveformProbe::Result waveResult (std::vector<tonvik::EnvelopePair> envelope, std::vector<tonvik::BandShares> bands,
                                          double rate = 48000.0, std::int64_t frames = 96000)
{
    tonvik::WaveformProbe::Result result;
    result.envelope = std::move (envelope);
    result.bands = std::move (bands);
    result.sampleRate = rate;
    result.frames = frames;
    return result;
}

using Fits = tonvik::Value<std::vector<tonvik::KeyName>>;
// The number counts semitones up from C and the flag is true for minor: 9 with true is A minor, 7
// with false is G major.
const tonvik::KeyName cMajor { 0, false }, aMinor { 9, true }, gMajor { 7, false }, eMinor { 4, true }, fMajor { 5, false };
} // namespace

TEST (SamplesTabRows, LengthAndTempoCells)
{
    struct Case
    {
        tonvik::Value<double> length;
        tonvik::Value<double> tempo;
        const char* lengthText;
        const char* lengthTooltip;
        const char* tempoText;
        const char* tempoTooltip;
    };
    // A length of 0.004 would round to 0.00, so it is shown as "<0.01 s", while a true zero stays
    // "0.00 s". Tempos keep one decimal and lose it when it is zero: 120.25 gives 120.3 and 99.96
    // gives 100. The origin "computed" reads differently for the two, the audio file for a length
    // and the warp markers for a tempo. An origin without a sentence of its own shows its plain
    // name, as filesystem does.
    const Case cases[] = {
        { Value<double>::of (0.004, Origin::file), Value<double>::of (120.04, Origin::filename), "<0.01 s",
          "<0.01 s\nfrom the project file", "120", "120\nfrom the file name" },
        { Value<double>::of (0.0, Origin::computed), Value<double>::of (120.25, Origin::computed), "0.00 s",
          "0.00 s\ncomputed from the audio file", "120.3", "120.3\nfrom the warp markers in the project" },
        { Value<double>::of (2.125, Origin::filename), Value<double>::of (99.96, Origin::file), "2.13 s",
          "2.13 s\nfrom the file name", "100", "100\nfrom the project file" },
        { Value<double>::of (61.0, Origin::filesystem), Value<double>::of (87.5, Origin::filesystem), "61.00 s",
          "61.00 s\nfilesystem", "87.5", "87.5\nfilesystem" },
    };
    for (const auto& c : cases)
    {
        auto row = sample (1, "a.wav");
        row.length = c.length;
        row.tempo = c.tempo;
        const auto page = samplePage ({ row });
        // A reference into the page, which is why the page has a name here: a temporary would be
        // gone before the checks below.
        const auto& cells = onlyRow (*page).cells;
        EXPECT_EQ (cells[1].text, c.lengthText);
        EXPECT_EQ (cells[1].tooltip, c.lengthTooltip);
        EXPECT_EQ (cells[1].number, c.length.value) << "sorted by the unrounded value";
        EXPECT_EQ (cells[2].text, c.tempoText);
        EXPECT_EQ (cells[2].tooltip, c.tempoTooltip);
        EXPECT_EQ (cells[2].number, c.tempo.value);
        EXPECT_TRUE (cells[1].known && cells[2].known);
    }

    auto unknown = sample (1, "a.wav");
    // The first reason is plain text and passes through unchanged; the second is a stored code
    // that the tooltip turns into a sentence.
    unknown.length = Value<double>::none ("unknown project format");
    unknown.tempo = Value<double>::none ("mehrere_werte");
    const auto page = samplePage ({ unknown });
    const auto& cells = onlyRow (*page).cells;
    EXPECT_EQ (cells[1].text, "unknown");
    EXPECT_EQ (cells[1].tooltip, "unknown\nunknown project format");
    EXPECT_FALSE (cells[1].known);
    // Without a value there must be no number either, or an unknown length would sort as if it had
    // been measured.
    EXPECT_FALSE (cells[1].number.has_value());
    EXPECT_EQ (cells[2].tooltip, "unknown\nmultiple values in the file name");

    // In German with the decimal comma, the numbers behind them as they were.
    const ShippedLanguage german ("de");
    // The comma belongs to the shown text alone: 87.5 reads "87,5" but remains 87.5 as the sort
    // number. The language stays German until the test ends, so English expectations have to come
    // before it.
    for (const auto& [length, tempo, lengthText, tempoText] : { std::tuple { 2.125, 87.5, "2,13 s", "87,5" },
                                                                 std::tuple { 0.004, 120.04, "<0,01 s", "120" } })
    {
        auto row = sample (1, "a.wav");
        row.length = Value<double>::of (length, Origin::file);
        row.tempo = Value<double>::of (tempo, Origin::file);
        const auto shown = samplePage ({ row });
        EXPECT_EQ (onlyRow (*shown).cells[1].text, lengthText);
        EXPECT_EQ (onlyRow (*shown).cells[2].text, tempoText);
        EXPECT_EQ (onlyRow (*shown).cells[2].number, tempo);
    }
}

TEST (SamplesTabRows, KeyCellsWeighTheFileNameAgainstTheSound)
{
    const auto fitsLine = [] (const char* list)
    { return juce::String ("The sound is compatible with these keys (up to 15 % outside the scale): ") + list; };
    const juce::String noScale = "The sound fits no major or minor scale.";
    const juce::String notAmong = "The key in the file name is not among them.";
    const juce::String computed = "computed from the sound, not a detected key";

    struct Case
    {
        const char* what;
        tonvik::Value<std::string> key;
        Fits fits;
        juce::String text;
        juce::String tooltip;
        bool known;
    };
    const auto fromName = Value<std::string>::of ("A minor", Origin::filename);
    const auto noKey = Value<std::string>::none ("nicht_im_namen");
    // Fits can be absent in two ways. A known but empty list means the sound was analysed and no
    // scale fits, which is a result with its own text; none means there is no analysis. A key from
    // the file name wins the cell, and the fits appear in its tooltip, with a remark when that key
    // is not among them. Without such a key the first two fits are shown and the rest counted:
    // five give "+3". "nicht gerechnet" adds no line about the sound, whereas "too short" does.
    const Case cases[] = {
        { "named key among the fits", fromName, Fits::of ({ aMinor, cMajor }, Origin::computed), "A minor",
          "A minor\nfrom the file name\n" + fitsLine ("A minor, C major"), true },
        { "named key not among them", fromName, Fits::of ({ cMajor }, Origin::computed), "A minor",
          "A minor\nfrom the file name\n" + fitsLine ("C major") + "\n" + notAmong, true },
        { "named key, no scale fits", fromName, Fits::of ({}, Origin::computed), "A minor",
          "A minor\nfrom the file name\n" + noScale + "\n" + notAmong, true },
        { "named key, sound not analysed", fromName, Fits::none ("nicht gerechnet"), "A minor", "A minor\nfrom the file name",
          true },
        { "no key, no scale fits", noKey, Fits::of ({}, Origin::computed), "no scale", noScale, true },
        { "no key, five fits", noKey, Fits::of ({ cMajor, aMinor, gMajor, eMinor, fMajor }, Origin::computed),
          "C major, A minor +3", fitsLine ("C major, A minor, G major, E minor, F major") + "\n" + computed, true },
        { "no key, two fits", noKey, Fits::of ({ gMajor, eMinor }, Origin::computed), "G major, E minor",
          fitsLine ("G major, E minor") + "\n" + computed, true },
        { "neither, never analysed", noKey, Fits::none ("nicht gerechnet"), "unknown", "unknown\nnot in the file name", false },
        { "neither, sound too short", Value<std::string>::none ("schlagzeug_oder_geraeusch"), Fits::none ("too short"),
          "unknown", "unknown\ndrum or noise in the file name\nSound: shorter than 4 seconds", false },
    };
    for (const auto& c : cases)
    {
        auto row = sample (1, "a.wav");
        row.key = c.key;
        row.keyFits = c.fits;
        const auto page = samplePage ({ row });
        const auto& cell = onlyRow (*page).cells[3];
        EXPECT_EQ (cell.text, c.text) << c.what;
        EXPECT_EQ (cell.tooltip, c.tooltip) << c.what;
        EXPECT_EQ (cell.known, c.known) << c.what;
        // Key cells carry no number in any of the cases, known or not.
        EXPECT_FALSE (cell.number.has_value()) << c.what;

        // The same key is passed in loose parts, as another screen would have them, with value and
        // origin absent when the key is unknown. The tooltip must match the one in the table row.
        const auto shown = ProjectViewModel::shownSampleKey (c.key.known ? std::optional (c.key.value) : std::nullopt,
                                                             c.key.known ? std::optional (c.key.origin) : std::nullopt,
                                                             c.key.reason, c.fits);
        EXPECT_EQ (shown.tooltip, c.tooltip) << c.what << " (shown elsewhere)";
    }
}

TEST (SamplesTabRows, KeyCellsNameTheKeysInTheUsersLanguage)
{
    // The key from the file name and the keys the sound fits, as the MIDI tab names keys.
    struct Case
    {
        const char* language;
        const char* named;
        const char* fitsCell;
        const char* fitsList;
    };
    // The Japanese texts are UTF-8 bytes written as escapes, so they go through fromUTF8 below
    // before they are compared.
    const Case cases[] = {
        { "de", "a-Moll", "C-Dur, a-Moll +3", "C-Dur, a-Moll, G-Dur, e-Moll, F-Dur" },
        { "ja", "\xe3\x82\xa4\xe7\x9f\xad\xe8\xaa\xbf", "\xe3\x83\x8f\xe9\x95\xb7\xe8\xaa\xbf\xe3\x80\x81\xe3\x82\xa4\xe7\x9f\xad\xe8\xaa\xbf +3",
          "\xe3\x83\x8f\xe9\x95\xb7\xe8\xaa\xbf\xe3\x80\x81\xe3\x82\xa4\xe7\x9f\xad\xe8\xaa\xbf\xe3\x80\x81\xe3\x83\x88\xe9\x95\xb7\xe8\xaa\xbf\xe3\x80\x81\xe3\x83\x9b\xe7\x9f\xad\xe8\xaa\xbf\xe3\x80\x81\xe3\x83\x98\xe9\x95\xb7\xe8\xaa\xbf" },
    };
    // More fits than the cell has room for, so the shortened cell text and the full list in the
    // tooltip are both covered in each language.
    const Fits five = Fits::of ({ cMajor, aMinor, gMajor, eMinor, fMajor }, Origin::computed);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.language);
        // Has to be in place before the TRANS call and before the pages are built, since both take
        // their texts from the current language. It ends with each round of the loop.
        const ShippedLanguage language (c.language);
        // The sentence is translated with the word LIST still in it and the keys are put in
        // afterwards. The other way round, the finished sentence would not be found in the
        // translations.
        const auto fitsLine = TRANS ("The sound is compatible with these keys (up to 15 % outside the scale): LIST")
                                  .replace ("LIST", juce::String::fromUTF8 (c.fitsList));

        auto named = sample (1, "Pad_Am.wav");
        named.key = Value<std::string>::of ("A minor", Origin::filename);
        named.keyFits = five;
        const auto namedPage = samplePage ({ named });
        const auto& namedCell = onlyRow (*namedPage).cells[3];
        EXPECT_EQ (namedCell.text, juce::String::fromUTF8 (c.named));
        // Each call drops one line, first the key and then its origin. What remains must be
        // exactly the line about the fits.
        EXPECT_EQ (namedCell.tooltip.fromFirstOccurrenceOf ("\n", false, false).fromFirstOccurrenceOf ("\n", false, false), fitsLine);

        auto unnamed = sample (1, "Pad.wav");
        unnamed.key = Value<std::string>::none ("nicht_im_namen");
        unnamed.keyFits = five;
        const auto unnamedPage = samplePage ({ unnamed });
        const auto& fitsCell = onlyRow (*unnamedPage).cells[3];
        EXPECT_EQ (fitsCell.text, juce::String::fromUTF8 (c.fitsCell));
        // One more line follows the fits when the file name has no key, so only the beginning is
        // compared.
        EXPECT_TRUE (fitsCell.tooltip.startsWith (fitsLine + "\n")) << fitsCell.tooltip;
    }
}

TEST (SamplesTabRows, TracksAndUses)
{
    const juce::String cannotTell = "unknown\nTonvik cannot tell where this file is used";
    auto nowhere = missingSample ("vox.wav");

    // One track without a name beside one that has one: the first is listed as "Unnamed track", so
    // the cell still tells that there are two.
    auto twoTracks = sample (2, "b.wav");
    twoTracks.useCount = 3;
    twoTracks.trackRefs = { { 1, std::nullopt }, { 2, "Lead" } };

    // An empty name and an absent one count the same. When no track has a name, the cell is
    // unknown instead of repeating "Unnamed track".
    auto unnamed = sample (3, "c.wav");
    unnamed.trackRefs = { { 1, "" }, { 2, std::nullopt } };

    auto instrumentOnly = sample (4, "d.wav");
    instrumentOnly.useCount = 0;
    // Ten uses, of which the first has track id 0 and so is on no imported track. The keys run
    // from 36 to 45, and 36 is written C2.
    for (int i = 0; i < 10; ++i)
        instrumentOnly.instrumentUses.push_back (instrumentUse ("ableton_drum_rack", "C" + std::to_string (i), i == 0 ? 0 : 5, i,
                                                                36 + i, 36 + i, "Drums"));
    // Three variations for the tooltip lines: a range from 37 to 40 reads C#2-E2, a use without
    // keys has no note text, and an empty track name becomes "Unnamed track". Equal low and high
    // keys are written as one note.
    instrumentOnly.instrumentUses[1].keyHigh = 40;
    instrumentOnly.instrumentUses[2].keyLow.reset();
    instrumentOnly.instrumentUses[2].keyHigh.reset();
    instrumentOnly.instrumentUses[3].trackName = "";

    // Uses in clips and in instruments add up: 2 + 1 gives "3x", and the tooltip then lists the
    // two kinds apart.
    auto both = sample (5, "e.wav");
    both.useCount = 2;
    both.trackRefs = { { 7, "Keys" } };
    both.instrumentUses = { instrumentUse ("fl_sampler", "", 7, 0, std::nullopt, std::nullopt, "Keys") };

    auto missingButUsed = missingSample ("f.wav");
    missingButUsed.useCount = 1;
    missingButUsed.trackRefs = { { 7, "Keys" } };

    // The checks below address the rows by their place in this list, so a new sample belongs at
    // the end.
    const auto page = samplePage ({ nowhere, twoTracks, unnamed, instrumentOnly, both, missingButUsed });
    const auto& rows = page->samples();
    ASSERT_EQ (rows.size(), 6u);

    EXPECT_EQ (rows[0].cells[4].tooltip, cannotTell);
    EXPECT_EQ (rows[0].cells[5].tooltip, cannotTell);
    EXPECT_FALSE (rows[0].cells[4].known || rows[0].cells[5].known);

    EXPECT_EQ (rows[1].cells[4].text, "Unnamed track, Lead");
    EXPECT_EQ (rows[1].cells[4].tooltip, "Unnamed track, Lead\nfrom the project file");
    EXPECT_EQ (rows[1].cells[5].text, "3x");
    EXPECT_EQ (rows[1].cells[5].tooltip, "3x\nfrom the project file");
    EXPECT_EQ (rows[1].cells[5].number, 3.0);

    EXPECT_EQ (rows[2].cells[4].text, "unknown");
    EXPECT_EQ (rows[2].cells[4].tooltip, "unknown\nno track name in the project file");

    // The track name "Drums" in the instrument uses does not fill the track cell, which remains
    // unknown.
    EXPECT_EQ (rows[3].cells[4].tooltip, "unknown\nthe instrument is on no imported track");
    EXPECT_EQ (rows[3].cells[5].text, "10x");
    // The count covers all ten uses, but the tooltip lists the first eight and sums up the others
    // as "and 2 more".
    EXPECT_EQ (rows[3].cells[5].tooltip, "10x\nfrom the project file\n"
                                         "Drum Rack pad C0, on no imported track, C2\n"
                                         "Drum Rack pad C1, Drums, C#2-E2\n"
                                         "Drum Rack pad C2, Drums\n"
                                         "Drum Rack pad C3, Unnamed track, D#2\n"
                                         "Drum Rack pad C4, Drums, E2\n"
                                         "Drum Rack pad C5, Drums, F2\n"
                                         "Drum Rack pad C6, Drums, F#2\n"
                                         "Drum Rack pad C7, Drums, G2\n"
                                         "and 2 more");

    EXPECT_EQ (rows[4].cells[4].text, "Keys");
    EXPECT_EQ (rows[4].cells[5].tooltip, "3x\nfrom the project file\nin 2 clips\nSampler channel, Keys");

    EXPECT_EQ (rows[5].cells[4].text, "Keys") << "a missing file some clip uses says where";
    EXPECT_EQ (rows[5].cells[5].text, "1x");
}

TEST (SamplesTabRows, WhereAFileWasFoundAndWhetherItCanBeLocated)
{
    auto vox = missingSample ("vox.wav");
    vox.path = "/old/vox.wav";
    vox.lookupPath = "/old/vox.wav";

    // A file found through a sample folder: the tooltip gains the rule that matched and the folder
    // itself, one line each.
    auto sampleFolder = sample (2, "kick.wav");
    sampleFolder.sampleFolder = "/Samples";
    sampleFolder.folderMatch = "name_groesse";

    // Three files share this name, so none could be picked. The row remains missing but offers the
    // three as candidates.
    auto ambiguous = missingSample ("snare.wav");
    ambiguous.folderMatches = 3;
    ambiguous.hasChoice = true;

    auto unscoped = missingSample ("hat.wav");
    unscoped.noLookupScope = true;

    // A choice made by hand and one that followed from it, by looking in the same folder, differ
    // in their rule and get different labels and tooltips.
    auto chosen = sample (5, "pad.wav");
    chosen.choiceId = 9;
    chosen.choiceRule = "von_hand";

    auto sameFolder = sample (6, "pad2.wav");
    sameFolder.choiceId = 10;
    sameFolder.choiceRule = "gleicher_ordner";

    // Vanished and ambiguous at once, to show which of the two decides the label and which decides
    // the candidates.
    auto vanished = missingSample ("gone.wav");
    vanished.vanished = true;
    vanished.folderMatches = 2;

    const auto page = samplePage ({ vox, sampleFolder, ambiguous, unscoped, chosen, sameFolder, vanished });
    const auto& rows = page->samples();
    ASSERT_EQ (rows.size(), 7u);

    // The uid of a missing row is made from its path, while a row that was found uses its id as
    // text, such as "2" below.
    EXPECT_EQ (rows[0].uid, "missing:/old/vox.wav");
    EXPECT_TRUE (rows[0].missing);
    EXPECT_EQ (rows[0].waveCell.text, "missing");
    EXPECT_EQ (rows[0].waveCell.tooltip, "The file is not where the project says:\n/old/vox.wav");
    EXPECT_TRUE (rows[0].canLocate);
    EXPECT_EQ (rows[0].locateNote, "");
    EXPECT_EQ (rows[0].cells[0].text, "vox.wav");
    EXPECT_EQ (rows[0].cells[0].tooltip, "/old/vox.wav");

    EXPECT_EQ (rows[1].uid, "2");
    EXPECT_EQ (rows[1].originLabel, "sample folder");
    EXPECT_EQ (rows[1].cells[0].tooltip,
               "/music/Samples/kick.wav\nFound in a sample folder.\nMatched by name and size.\nFolder /Samples");

    EXPECT_EQ (rows[2].originLabel, "ambiguous");
    EXPECT_TRUE (rows[2].ambiguous);
    EXPECT_TRUE (rows[2].cells[0].tooltip.endsWith ("\n3 files with this name in your sample folders, none could be chosen"));
    EXPECT_EQ (rows[2].candidateCount, 3);
    EXPECT_TRUE (rows[2].hasChoice);
    EXPECT_FALSE (rows[2].canLocate);
    EXPECT_EQ (rows[2].locateNote, "Several samples in this project have this name");

    EXPECT_EQ (rows[3].locateNote, "Read this project again first");
    EXPECT_EQ (rows[3].candidateCount, 0);

    EXPECT_EQ (rows[4].originLabel, "chosen by you");
    EXPECT_TRUE (rows[4].choiceRule);
    EXPECT_TRUE (rows[4].cells[0].tooltip.endsWith ("\nYou chose this file in Tonvik."));
    EXPECT_EQ (rows[5].originLabel, "same folder");
    EXPECT_TRUE (rows[5].cells[0].tooltip.endsWith ("\nFound in the folder of a sample you chose."));

    EXPECT_EQ (rows[6].originLabel, "ambiguous") << "the labels come before the vanished check";
    EXPECT_EQ (rows[6].candidateCount, 0) << "a vanished file is not offered for locating";
    EXPECT_EQ (rows[6].locateNote, "");

    // Rows are looked up by uid, for missing files with the "missing:" prefix and the path. A uid
    // that no row has gives null.
    EXPECT_EQ (page->sampleRow ("missing:/old/vox.wav")->fileName, "vox.wav");
    EXPECT_EQ (page->sampleRow ("2")->id, 2);
    EXPECT_EQ (page->sampleRow ("0"), nullptr);
    // The three uids belong to kick.wav, pad.wav and pad2.wav, the rows whose file was found.
    EXPECT_EQ (page->waitingSampleUids(), juce::StringArray ({ "2", "5", "6" })) << "missing rows never wait";
}

TEST (SamplesTabRows, AProbeResultFillsItsRowOnceAndSharesThePicture)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Loop") };
    auto bar = audioClip (11, 1, "0", 3840, 7);
    // The arrangement clip plays the first half of sample 7 and the session cell below plays the
    // second half. Clip 12 belongs to sample 8 and has no share.
    bar.fileShare = std::make_pair (0.0, 0.5);
    rows.arrClips = { bar, audioClip (12, 1, "8", 3840, 8) };
    rows.scenes = { { 100, 0, std::nullopt } };
    rows.sceneCount = 1;
    TonvikQueries::SessionCellRow cell;
    cell.sceneId = 100;
    cell.trackId = 1;
    cell.trackDawId = "t1";
    cell.clipId = 21;
    cell.sampleId = 7;
    cell.fileShare = std::make_pair (0.5, 1.0);
    rows.sessionCells = { cell };
    const auto page = samplePage ({ sample (7, "loop.wav"), sample (8, "other.wav") }, rows);

    // Four envelope points but only two entries of band shares, so the last two points have to do
    // without them.
    auto result = waveResult ({ { -0.5f, 0.25f }, { -0.1f, 0.75f }, { -0.2f, 0.2f }, { 0.0f, 0.1f } },
                              { { 0.1f, 0.8f, 0.1f }, { 0.2f, 0.7f, 0.1f } });
    // A reason against playing turns playback off and becomes the tooltip of the play cell, yet
    // the row can still be dragged.
    result.playReason = "more than two channels, you hear the first two";
    ASSERT_TRUE (page->setSampleResult ("7", result));

    const auto& row = page->samples()[0];
    ASSERT_EQ (row.wavePoints.size(), 4u);
    EXPECT_EQ (row.wavePoints[1].max, 0.75f);
    // The second point takes its shares from the second entry, whose low part is 0.2.
    EXPECT_EQ (row.wavePoints[1].low, 0.2f);
    EXPECT_EQ (row.wavePoints[3].mid, 0.0f) << "points past the band list have no shares";
    ASSERT_NE (row.wavePicture, nullptr);
    // The peak is the largest value in the envelope, 0.75 from the second point. The length is
    // 96000 / 48000 = 2 seconds.
    EXPECT_EQ (row.wavePicture->peak, 0.75f);
    EXPECT_DOUBLE_EQ (row.wavePicture->seconds, 2.0);
    EXPECT_EQ (row.waveCell.text, "");
    EXPECT_EQ (row.waveCell.tooltip, "computed from the audio file");
    EXPECT_FALSE (row.playable);
    EXPECT_EQ (row.playCell.tooltip, "more than two channels, you hear the first two");
    EXPECT_TRUE (row.draggable);
    EXPECT_EQ (row.dragCell.tooltip, "Drag this sample into your DAW");

    const auto& bars = page->arrangement().bars;
    ASSERT_EQ (bars.size(), 2u);
    // Compares the pointers, not the contents. The bar keeps the whole picture although its clip
    // plays half of the file; waveWindow tells which part. The second bar has none, as sample 8
    // has had no answer yet.
    EXPECT_EQ (bars[0].wave, row.wavePicture) << "the bar shares the one picture";
    EXPECT_EQ (bars[1].wave, nullptr);
    ASSERT_EQ (page->session().cells.size(), 1u);
    const auto& cellWave = page->session().cells[0].wave;
    ASSERT_NE (cellWave, nullptr);
    // The cell plays from 0.5 to 1.0, so two of the four points and one of the two seconds are
    // left. It therefore needs a picture of its own.
    EXPECT_EQ (cellWave->points.size(), 2u) << "the cell's picture is cut to the part it plays";
    EXPECT_DOUBLE_EQ (cellWave->seconds, 1.0);

    // Row 7 is already answered and 99 belongs to no row, so both calls return false. Sample 8
    // goes on waiting.
    EXPECT_FALSE (page->setSampleResult ("7", result)) << "a second answer for the uid is refused";
    EXPECT_FALSE (page->setSampleResult ("99", result));
    EXPECT_EQ (page->waitingSampleUids(), juce::StringArray ({ "8" }));

    // A file that cannot be read is an answer as well: the call succeeds, the cell gives the
    // reason, and the row leaves the waiting list. Otherwise it would wait for good.
    auto failed = tonvik::WaveformProbe::Result::unreadable();
    ASSERT_TRUE (page->setSampleResult ("8", failed));
    const auto& other = page->samples()[1];
    EXPECT_EQ (other.waveCell.text, "unknown");
    EXPECT_EQ (other.waveCell.tooltip, "unknown\nthis audio format cannot be read");
    EXPECT_EQ (other.wavePicture, nullptr);
    EXPECT_TRUE (page->waitingSampleUids().isEmpty()) << "an answer without a waveform answers too";

    // Finds arrangement clips and session cells by clip id alike: 11 is a bar, 21 a cell.
    EXPECT_EQ (page->waveWindow (11)->end, 0.5);
    EXPECT_FALSE (page->waveWindow (12).has_value()) << "the whole file";
    EXPECT_EQ (page->waveWindow (21)->start, 0.5);
    // An unknown id gives no window either, so an empty result does not tell it apart from a clip
    // that plays the whole file.
    EXPECT_FALSE (page->waveWindow (404).has_value());

    // Slices are passed per clip id. Clip 12 receives one, and clip 11, which is not in the list,
    // has none.
    page->setArrangementWaveSlices ({ { 12, { WaveSlice { 0.0, 1.0, 0.0, 2.0 } } } });
    EXPECT_TRUE (page->arrangement().bars[0].slices.empty());
    EXPECT_EQ (page->arrangement().bars[1].slices.size(), 1u);
}

TEST (SamplesTabRows, DragFailuresChangeOnlyTheDragCells)
{
    auto first = sample (3, "a.wav");
    // The copy keeps id 3 and so has the same uid, which makes two rows that one failure must
    // reach.
    auto copy = first;
    copy.fileName = "a copy.wav";
    const auto page = samplePage ({ first, copy, sample (4, "b.wav") });
    // Fills the row first, so that the checks below can show that a drag failure leaves its
    // waveform alone. The empty band list is allowed.
    ASSERT_TRUE (page->setSampleResult ("3", waveResult ({ { -1.0f, 1.0f } }, {})));
    // A copy, not a reference: it has to keep the state from before the failure for the
    // comparison.
    const auto before = page->samples()[0].cells;

    page->setDragFailure ("3", "the file is missing");
    EXPECT_EQ (page->samples()[0].dragCell.tooltip, "the file is missing");
    EXPECT_EQ (page->samples()[0].dragCell.text, "");
    EXPECT_EQ (page->samples()[1].dragCell.tooltip, "the file is missing") << "every row of the uid";
    EXPECT_EQ (page->samples()[2].dragCell.tooltip, "");
    EXPECT_EQ (page->samples()[0].cells[1].text, before[1].text);
    EXPECT_EQ (page->samples()[0].wavePoints.size(), 1u);

    // An empty text clears the failure again and leaves the cell known.
    page->setDragFailure ("3", "");
    EXPECT_EQ (page->samples()[0].dragCell.tooltip, "");
    EXPECT_TRUE (page->samples()[0].dragCell.known);
}

TEST (SamplesTabRows, CellsForOtherScreens)
{
    // The same origin reads "from the project file" in the table above, but here the length counts
    // as measured from the audio.
    const auto length = ProjectViewModel::shownSampleLength (2.125, Origin::file, "");
    EXPECT_EQ (length.tooltip, "2.13 s\ncomputed from the audio file") << "measured from the file, whatever was stored";
    EXPECT_EQ (ProjectViewModel::shownSampleLength (2.0, std::nullopt, "the file is missing").tooltip,
               "unknown\nthe file is missing");
    // The origin decides the second line of the tooltip, but it cannot replace a value: the next
    // check passes an origin without a tempo and gets "unknown".
    EXPECT_EQ (ProjectViewModel::shownSampleTempo (128.0, Origin::filename, "").tooltip, "128\nfrom the file name");
    EXPECT_EQ (ProjectViewModel::shownSampleTempo (std::nullopt, Origin::file, "fehler").text, "unknown");
    EXPECT_EQ (ProjectViewModel::shownSampleKey ("C major", std::nullopt, "drums", Fits::none ("nicht gerechnet")).tooltip,
               "unknown\ndrums in the file name")
        << "a key counts only with its origin";
    // A stored code is turned into a sentence; any other text is returned unchanged, so a reason
    // that is already readable survives.
    EXPECT_EQ (ProjectViewModel::shownSampleReason ("fehler"), "error while reading the file name");
    EXPECT_EQ (ProjectViewModel::shownSampleReason ("anything else"), "anything else");
}
