/*
 * Turns stored sample rows into the cells of the Samples tab and later fills in what a waveform
 * probe found. setSamples sends each stored row through sampleView and keeps shown and stored rows
 * in the same order, so one index means the same sample in both lists. A row waits while it has no
 * wave points and no wave cell text; waitingSampleUids lists such rows and setSampleResult answers
 * one of them per call. A successful answer also hands the picture to the arrangement bars and
 * session cells the model holds at that moment, so these have to be filled beforehand. The static
 * shownSample functions use the same cell builders, which keeps the wording equal on other
 * screens.
 */
#include "ViewModel/Project/ProjectPageModel.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/Project/InstrumentPartText.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/Pictures/WavePointsOf.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ReasonTexts.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
using tonvik::Origin;

// Uses listed one per line in the tooltip of the uses cell; the rest are counted.
constexpr std::size_t listedInstrumentUses = 8;

// Only the codes whose wording is special to samples are matched here, by exact text; everything
// else, including the plain English reasons used further down, goes on to reasonText.
juce::String sampleReasonText (std::string_view code)
{
    if (code == "nicht_im_namen")
        return TRANS ("not in the file name");
    if (code == "mehrere_werte")
        return TRANS ("multiple values in the file name");
    if (code == "fehler")
        return TRANS ("error while reading the file name");
    if (code == "schlagzeug_oder_geraeusch")
        return TRANS ("drum or noise in the file name");
    if (code == "drums")
        return TRANS ("drums in the file name");
    return reasonText (code);
}

// Origin::computed gets no wording of its own here, because lengthCell and tempoCell each name
// their own source of computation before they fall back to this.
juce::String originLine (Origin origin)
{
    if (origin == Origin::file)
        return TRANS ("from the project file");
    if (origin == Origin::filename)
        return TRANS ("from the file name");
    return tonvik::originName (origin);
}

CellView knownCell (const juce::String& text, Origin origin)
{
    return ClipTexts::knownCell (text, originLine (origin));
}

CellView unknownCell (std::string_view reason)
{
    CellView cell;
    cell.text = TRANS ("unknown");
    cell.tooltip = cell.text + "\n" + sampleReasonText (reason);
    cell.known = false;
    return cell;
}

// The text stays empty in either case: a reason shows only as tooltip, and an empty reason gives a
// blank cell.
CellView stripCell (std::string_view reason)
{
    CellView cell;
    if (! reason.empty())
        cell.tooltip = sampleReasonText (reason);
    return cell;
}

// In the user's number form, whatever the process locale.
juce::String fixed (int decimals, double value)
{
    // std::to_chars reports an error instead of overrunning when a huge value needs more than 64
    // characters; the result is then an empty text.
    char text[64];
    const auto end = std::to_chars (std::begin (text), std::end (text), value, std::chars_format::fixed, decimals);
    // std::to_chars writes no terminating zero, so the length has to come from the end pointer.
    return end.ec == std::errc() ? ShownNumber::decimal (juce::String (text, (size_t) (end.ptr - text))) : juce::String();
}

CellView lengthCell (double seconds, Origin origin)
{
    CellView cell;
    // A positive length below 0.01 s would otherwise round to 0.00 or 0.01: 0.004 shows as
    // "<0.01", while 1.239 shows as 1.24 and exactly 0 as 0.00, in the user's number form.
    const auto shown = seconds > 0.0 && seconds < 0.01 ? "<" + fixed (2, 0.01) : fixed (2, std::round (seconds * 100.0) / 100.0);
    cell.text = TRANS ("SECONDS s").replace ("SECONDS", shown);
    cell.tooltip = cell.text + "\n" + (origin == Origin::computed ? TRANS ("computed from the audio file") : originLine (origin));
    // The number keeps the unrounded seconds, so two lengths with the same shown text can still
    // differ here.
    cell.number = seconds;
    return cell;
}

CellView tempoCell (double bpm, Origin origin)
{
    // Rounding comes before the choice of decimals, so 120.04 becomes 120 and shows no decimal,
    // while 93.47 becomes 93.5 and shows one.
    const auto rounded = std::round (bpm * 10.0) / 10.0;
    CellView cell;
    cell.text = fixed (rounded != std::floor (rounded) ? 1 : 0, rounded);
    cell.tooltip = cell.text + "\n"
                 + (origin == Origin::computed ? TRANS ("from the warp markers in the project") : originLine (origin));
    cell.number = bpm;
    return cell;
}

// Three outcomes in falling priority: a stored key with the fits as extra tooltip lines, the
// computed fits alone, or an unknown cell with the key's reason. keyOrigin is read only in the
// first case.
CellView keyCell (const std::optional<std::string>& key, Origin keyOrigin, std::string_view keyReason,
                  const tonvik::Value<std::vector<tonvik::KeyName>>& fits)
{
    // Stays empty when the fits are unknown, which the first case below uses to leave the line
    // out.
    juce::String fitsLine;
    if (fits.known)
        fitsLine = fits.value.empty()
                     ? TRANS ("The sound fits no major or minor scale.")
                     : withPlaceholders (TRANS ("The sound is compatible with these keys (up to 15 % outside the scale): LIST"),
                                         { { "LIST", shownKeyNames (fits.value) } });

    if (key.has_value())
    {
        auto cell = knownCell (shownKeyName (storedText (*key)), keyOrigin);
        if (fitsLine.isNotEmpty())
            cell.tooltip << "\n" << fitsLine;
        // The comparison uses the stored spelling of the key, not the shown one. An empty list of
        // fits also counts as not containing the key, so the tooltip then carries both the "no
        // scale" line and this one.
        if (fits.known
            && std::none_of (fits.value.begin(), fits.value.end(),
                             [&] (const tonvik::KeyName& fit) { return tonvik::keyNameText (fit) == *key; }))
            cell.tooltip << "\n" << TRANS ("The key in the file name is not among them.");
        return cell;
    }

    if (fits.known)
    {
        CellView cell;
        if (fits.value.empty())
        {
            cell.text = TRANS ("no scale");
            cell.tooltip = fitsLine;
            return cell;
        }
        // At most two names fit the cell and the tooltip lists them all: five fits show two names
        // and " +3".
        const auto shown = std::min<std::size_t> (fits.value.size(), 2);
        cell.text = shownKeyNames ({ fits.value.begin(), fits.value.begin() + (std::ptrdiff_t) shown });
        if (fits.value.size() > 2)
            cell.text << " +" << ShownNumber::count ((std::int64_t) (fits.value.size() - 2));
        cell.tooltip = fitsLine + "\n" + TRANS ("computed from the sound, not a detected key");
        return cell;
    }

    auto cell = unknownCell (keyReason);
    // A sound that was never analysed is the normal case and not worth a line.
    if (fits.reason != "nicht gerechnet")
        cell.tooltip << "\n"
                     << withPlaceholders (TRANS ("Sound: REASON"), { { "REASON", sampleReasonText (fits.reason) } });
    return cell;
}

juce::String trackText (const std::optional<std::string>& name)
{
    return name.has_value() && ! name->empty() ? storedText (*name) : TRANS ("Unnamed track");
}

CellView tracksCell (const TonvikQueries::SampleViewRow& row)
{
    // The second message is meant for a sample that only instruments use and that has no track
    // reference. With neither references nor instrument uses the loop adds nothing, and the cell
    // says that no track name is stored.
    if (! row.trackRefs.empty() || row.instrumentUses.empty())
    {
        juce::StringArray names;
        // One named track is enough to list them all, with the unnamed ones as "Unnamed track"; a
        // list of nothing but unnamed tracks becomes an unknown cell.
        bool anyNamed = false;
        for (const auto& ref : row.trackRefs)
        {
            anyNamed = anyNamed || (ref.name.has_value() && ! ref.name->empty());
            names.add (trackText (ref.name));
        }
        return anyNamed ? knownCell (names.joinIntoString (", "), Origin::file) : unknownCell ("no track name in the project file");
    }
    return unknownCell ("the instrument is on no imported track");
}

CellView usesCell (const TonvikQueries::SampleViewRow& row)
{
    // Clip uses and instrument uses are added up: 3 clips and 2 instrument uses show as 5x, and
    // the tooltip then splits them.
    const auto total = row.useCount + (std::int64_t) row.instrumentUses.size();
    CellView cell;
    cell.text = TRANS ("COUNTx").replace ("COUNT", ShownNumber::count (total));
    cell.tooltip = cell.text + "\n" + TRANS ("from the project file");
    cell.number = (double) total;
    if (row.instrumentUses.empty())
        return cell;

    if (row.useCount > 0)
        cell.tooltip << "\n" << countedText (row.useCount, "in COUNT clip", "in COUNT clips");
    for (std::size_t i = 0; i < row.instrumentUses.size() && i < listedInstrumentUses; ++i)
    {
        const auto& use = row.instrumentUses[i];
        cell.tooltip << "\n" << instrumentPartText (use.device, use.part) << ", " << instrumentTrackText (use.trackId, use.trackName);
        if (const auto keys = ProjectViewModel::keysText (use); keys.isNotEmpty())
            cell.tooltip << ", " << keys;
    }
    // With 11 instrument uses the loop above lists 8 and this line counts the other 3.
    if (row.instrumentUses.size() > listedInstrumentUses)
        cell.tooltip << "\n"
                     << withPlaceholders (TRANS ("and COUNT more"),
                                          { { "COUNT", ShownNumber::count ((std::int64_t) (row.instrumentUses.size() - listedInstrumentUses)) } });
    return cell;
}

juce::String matchLine (const std::string& match)
{
    if (match == "pfadende")
        return TRANS ("Matched by folder and name.");
    if (match == "name_groesse")
        return TRANS ("Matched by name and size.");
    // Any other match code, not only one for a bare name match, ends here.
    return TRANS ("Matched by name.");
}

SampleRowView sampleView (const TonvikQueries::SampleViewRow& row)
{
    SampleRowView view;
    view.name = storedText (row.fileName);
    // A reference into view.cells, so the tooltip lines appended further down land in the returned
    // row.
    auto& nameCell = view.cells[0];
    nameCell.text = view.name;
    nameCell.tooltip = storedText (row.path);

    view.cells[1] = row.length.known ? lengthCell (row.length.value, row.length.origin) : unknownCell (row.length.reason);
    view.cells[2] = row.tempo.known ? tempoCell (row.tempo.value, row.tempo.origin) : unknownCell (row.tempo.reason);
    view.cells[3] = keyCell (row.key.known ? std::optional (row.key.value) : std::nullopt, row.key.origin, row.key.reason,
                             row.keyFits);

    // A missing file that no clip and no instrument uses has no place the project names.
    if (row.missing && row.useCount == 0 && row.instrumentUses.empty())
    {
        view.cells[4] = unknownCell ("Tonvik cannot tell where this file is used");
        view.cells[5] = unknownCell ("Tonvik cannot tell where this file is used");
    }
    else
    {
        view.cells[4] = tracksCell (row);
        view.cells[5] = usesCell (row);
    }

    // The plain id is what sampleIdOf can read back to find the sample's bars and cells.
    view.uid = juce::String (row.id);
    if (row.missing)
    {
        view.missing = true;
        // This text also keeps the row out of the waiting ones, so no waveform is requested for a
        // missing file.
        view.waveCell.text = TRANS ("missing");
        view.waveCell.tooltip = TRANS ("The file is not where the project says:") + "\n" + storedText (row.path);
        // The prefix makes the uid non-numeric, so it can't be taken for a sample id, and the path
        // tells missing files apart.
        view.uid = "missing:" + storedText (row.path);
    }

    if (! row.folderMatch.empty())
    {
        view.originLabel = TRANS ("sample folder");
        nameCell.tooltip << "\n" << TRANS ("Found in a sample folder.") << "\n" << matchLine (row.folderMatch) << "\n"
                         << withPlaceholders (TRANS ("Folder NAME"), { { "NAME", storedText (row.sampleFolder) } });
    }

    // The count is dereferenced below, which needs this test: value_or (0) above 1 proves that a
    // count is present.
    if (row.missing && row.folderMatches.value_or (0) > 1)
    {
        view.originLabel = TRANS ("ambiguous");
        view.ambiguous = true;
        nameCell.tooltip << "\n"
                         << withPlaceholders (TRANS ("COUNT files with this name in your sample folders, none could be chosen"),
                                              { { "COUNT", ShownNumber::count (*row.folderMatches) } });
    }

    // A vanished row leaves before the locate and choice fields are set, so these keep their
    // defaults; its cells, uid and labels are already complete.
    if (row.vanished)
        return view;

    if (row.missing)
    {
        // Locating needs a lookup path; without one the note gives the reason in its place.
        view.canLocate = ! row.lookupPath.empty();
        if (! view.canLocate)
            view.locateNote = row.noLookupScope ? TRANS ("Read this project again first")
                                                : TRANS ("Several samples in this project have this name");
        // A single match is no choice, so a count of 1 is passed on as 0, while 3 stays 3.
        view.candidateCount = row.folderMatches.value_or (0) >= 2 ? *row.folderMatches : 0;
        view.hasChoice = row.hasChoice;
    }
    else if (row.choiceId != 0)
    {
        // A choice without a rule leaves the label from the folder match as it is; with a rule the
        // label is replaced, but the folder lines already in the tooltip remain.
        view.choiceRule = ! row.choiceRule.empty();
        if (view.choiceRule)
        {
            const bool byHand = row.choiceRule == "von_hand";
            view.originLabel = byHand ? TRANS ("chosen by you") : TRANS ("same folder");
            nameCell.tooltip << "\n"
                             << (byHand ? TRANS ("You chose this file in Tonvik.")
                                        : TRANS ("Found in the folder of a sample you chose."));
        }
        view.ambiguous = false;
    }
    return view;
}

// Gives nothing for an empty uid or one with any non-digit, such as the "missing:" uids, so "42"
// gives 42 and "missing:kick.wav" gives no id.
std::optional<std::int64_t> sampleIdOf (const juce::String& uid)
{
    if (uid.isEmpty() || ! uid.containsOnly ("0123456789"))
        return std::nullopt;
    return uid.getLargeIntValue();
}
} // namespace

void ProjectViewModel::setSamples (const std::vector<TonvikQueries::SampleViewRow>& rows)
{
    sampleViews.clear();
    sampleViews.reserve (rows.size());
    for (const auto& row : rows)
        sampleViews.push_back (sampleView (row));
    // Both lists must be replaced together, since sampleRow pairs them by index.
    sampleRows = rows;
}

// The pointer leads into sampleRows and is valid only until that list is next replaced. With a
// repeated uid the first row wins.
const TonvikQueries::SampleViewRow* ProjectViewModel::sampleRow (const juce::String& uid) const
{
    for (std::size_t i = 0; i < sampleViews.size() && i < sampleRows.size(); ++i)
        if (sampleViews[i].uid == uid)
            return &sampleRows[i];
    return nullptr;
}

juce::StringArray ProjectViewModel::waitingSampleUids() const
{
    juce::StringArray uids;
    // The same condition as in setSampleResult; if the two differ, a listed row could be refused
    // its answer.
    for (const auto& view : sampleViews)
        if (view.wavePoints.empty() && view.waveCell.text.isEmpty())
            uids.add (view.uid);
    return uids;
}

bool ProjectViewModel::setSampleResult (const juce::String& uid, const tonvik::WaveformProbe::Result& result)
{
    // With two waiting rows of one uid, each call answers the next one, as an answer that fills
    // the points or the text ends the wait.
    const auto waiting = std::find_if (sampleViews.begin(), sampleViews.end(), [&] (const SampleRowView& view)
                                       { return view.uid == uid && view.wavePoints.empty() && view.waveCell.text.isEmpty(); });
    if (waiting == sampleViews.end())
        return false;
    auto& view = *waiting;

    // The "unknown" text set here ends the wait, so a file that failed is not listed again.
    if (! result.reason.empty())
        view.waveCell = unknownCell (result.reason);
    else
    {
        view.wavePoints = wavePointsOf (result);
        view.waveCell = {};
        view.waveCell.tooltip = TRANS ("computed from the audio file");

        auto picture = std::make_shared<WavePicture>();
        picture->points = view.wavePoints;
        // The peak is the largest distance from zero on either side: a point from -0.8 to 0.5
        // gives 0.8.
        for (const auto& point : picture->points)
            picture->peak = std::max ({ picture->peak, std::abs (point.min), std::abs (point.max) });
        // 441000 frames at 44100 Hz give 10 seconds; a rate of 0 gives 0 instead of a division by
        // zero.
        picture->seconds = result.sampleRate > 0.0 ? (double) result.frames / result.sampleRate : 0.0;
        view.wavePicture = picture;

        if (const auto sampleId = sampleIdOf (uid))
        {
            for (auto& bar : arrangementData.bars)
                if (bar.sampleId == *sampleId)
                    bar.wave = view.wavePicture;
            // Bars take the whole picture, whereas each cell gets one made for its own window.
            for (auto& cell : sessionData.cells)
                if (cell.sampleId == *sampleId)
                    cell.wave = WaveWindows::picture (view.wavePicture, cell.window);
        }
    }

    // Playing and dragging have their own reasons, so they are set even when the waveform could
    // not be made.
    view.playable = result.playReason.empty();
    view.draggable = result.dragReason.empty();
    view.playCell = stripCell (result.playReason);
    view.dragCell = stripCell (result.dragReason);
    // Replaces the tooltip only when dragging works; otherwise the reason set by stripCell stays.
    if (view.draggable)
        view.dragCell.tooltip = TRANS ("Drag this sample into your DAW");
    return true;
}

void ProjectViewModel::setDragFailure (const juce::String& uid, const juce::String& failure)
{
    // Only the cell changes, not the draggable flag, so a failed drag does not by itself mark the
    // row as undraggable.
    for (auto& view : sampleViews)
        if (view.uid == uid)
            view.dragCell = stripCell (failure.toStdString());
    setInstruments();
}

void ProjectViewModel::setArrangementWaveSlices (const std::map<std::int64_t, std::vector<WaveSlice>>& slices)
{
    // Bars whose clip id is not a key keep the slices they had.
    for (auto& bar : arrangementData.bars)
        if (const auto found = slices.find (bar.clipId); found != slices.end())
            bar.slices = found->second;
}

std::optional<WaveWindow> ProjectViewModel::waveWindow (std::int64_t clipId) const
{
    // The first matching bar decides even when its window is empty; the session cells are not
    // asked then.
    for (const auto& bar : arrangementData.bars)
        if (bar.clipId == clipId)
            return bar.window;
    for (const auto& cell : sessionData.cells)
        if (cell.clipId == clipId)
            return cell.window;
    return std::nullopt;
}

CellView ProjectViewModel::shownSampleLength (std::optional<double> seconds, std::optional<tonvik::Origin> origin,
                                              const std::string& reason)
{
    // Other screens show lengths measured from the file, whatever origin they were stored with.
    return seconds && origin ? lengthCell (*seconds, Origin::computed) : unknownCell (reason);
}

CellView ProjectViewModel::shownSampleTempo (std::optional<double> bpm, std::optional<tonvik::Origin> origin,
                                             const std::string& reason)
{
    // A tempo without an origin is treated as unknown, since the tooltip could not say where it
    // comes from.
    return bpm && origin ? tempoCell (*bpm, *origin) : unknownCell (reason);
}

CellView ProjectViewModel::shownSampleKey (const std::optional<std::string>& key, std::optional<tonvik::Origin> origin,
                                           const std::string& reason, const tonvik::Value<std::vector<tonvik::KeyName>>& fits)
{
    // The fallback origin never shows: it is used only when the origin is absent, and then the key
    // is dropped too. The fits can still fill the cell in that case.
    return keyCell (key && origin ? key : std::nullopt, origin.value_or (Origin::file), reason, fits);
}

juce::String ProjectViewModel::shownSampleReason (const juce::String& reason)
{
    return sampleReasonText (reason.toStdString());
}
