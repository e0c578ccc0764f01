/*
 * Turns the filtered clip groups into tiles, menu counts, a status line and a note about hidden
 * items, then brings the selection in line with the new results. The MIDI pass has two uses:
 * without a parts pointer it fills the view itself, with one it hands tiles and counts back for
 * merging with the audio half. The merged pass sorts both halves together and combines their
 * counts. Either way the view gets its results first, then the old selection is checked, then a
 * first tile may be preselected, because the later steps read what the earlier ones left.
 */
#include "App/FilterStudio/StudioResultParts.h"

#include "App/FilterStudio/StudioTileDates.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Music/Bands.h"
#include "Core/Music/Bars.h"
#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Project/ProjectDetailView.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include <algorithm>

// The studio's clip groups as tiles (mode 0), and the groups and files in one list (mode 2).

namespace
{
using QueryHelpers::utf8;

// A key that is absent from the map counts as 0, so menus can list choices that match nothing.
std::int32_t countOf (const std::map<std::string, std::int32_t>& counts, std::string_view key)
{
    const auto found = counts.find (std::string (key));
    return found != counts.end() ? found->second : 0;
}

juce::String lengthText (tonvik::LengthBand band)
{
    switch (band)
    {
        case tonvik::LengthBand::underOneBar: return TRANS ("Under 1 bar");
        case tonvik::LengthBand::oneBar: return TRANS ("1 bar");
        case tonvik::LengthBand::upToTwoBars: return TRANS ("2 bars");
        case tonvik::LengthBand::upToFourBars: return TRANS ("3-4 bars");
        case tonvik::LengthBand::upToEightBars: return TRANS ("5-8 bars");
        case tonvik::LengthBand::upToSixteenBars: return TRANS ("9-16 bars");
        case tonvik::LengthBand::overSixteenBars: return TRANS ("More than 16 bars");
    }
    return {};
}

// The label stays an untranslated key that callers pass to juce::translate, while the tooltip is
// already translated.
struct PitchText
{
    const char* label;
    juce::String tooltip;
};

// The note names are put in after translation, so translated texts must keep the capital
// placeholders. The replacement is case-sensitive and leaves the ordinary word "note" alone. A
// band outside 0 to 3 gives a null label, which callers must test before translating it.
PitchText pitchText (int band)
{
    switch (band)
    {
        case 0: return { "One pitch", TRANS ("All notes have the same pitch.") };
        case 1:
            return { "Low", TRANS ("The middle between the lowest and the highest note lies below NOTE.").replace ("NOTE", "F#3") };
        case 2:
            return { "Middle", TRANS ("The middle between the lowest and the highest note lies from LOW to just below HIGH.")
                                   .replace ("LOW", "F#3")
                                   .replace ("HIGH", "F#4") };
        case 3:
            return { "High", TRANS ("The middle between the lowest and the highest note lies at NOTE or above.").replace ("NOTE", "F#4") };
        default: return { nullptr, {} };
    }
}

// Kinds 1 to 5 index the table directly, with an empty entry filling slot 0. Kind 0 means that
// nothing is reported and, like other values out of range, gives an empty string.
juce::String hiddenNote (int kind, std::int64_t count)
{
    static const char* const notes[] = { "", "COUNT without pitch range hidden", "COUNT without length hidden",
                                         "COUNT without tempo hidden", "COUNT without key hidden",
                                         "COUNT without notes hidden" };
    if (kind < 1 || kind > 5)
        return {};
    return juce::translate (notes[kind]).replace ("COUNT", StudioFeature::studioCountText (count));
}
} // namespace

// Fallback for groups without a length band: it gives a text when ticks are recorded but the time
// signature yields no bar length. The usedTicks test must come before the dereference in the last
// line.
std::optional<juce::String> StudioFeature::studioLengthInBeats (const FilterStudioModel::Group& group,
                                                                const TonvikStudioQueries::ClipRow& row)
{
    // Groups of mixed signatures, varying signatures and unrecorded calculations stay unknown.
    if (group.length.known || ! row.usedTicks || row.timeSigAutomated || group.length.reason == "mixed"
        || group.length.reason.starts_with ("Rechenweg ") || tonvik::barLength (row.timeSigNum, row.timeSigDen).known)
        return std::nullopt;
    return ProjectViewModel::shownLength (*row.usedTicks, std::nullopt);
}

//==============================================================================
void StudioFeature::updateStudioMidi (StudioResultParts* parts)
{
    // The content kind is written to the shared filters, whereas the resets below touch a local
    // copy, so the choices made in mode 0 survive a visit to the combined list.
    studio.filters.content = "notes";
    auto filters = studio.filters;
    if (parts != nullptr)
    {
        // The combined list offers no length, pitch, tempo or type choices: those set in mode 0
        // must not narrow its groups.
        filters.length.reset();
        filters.pitch.reset();
        filters.tempo.reset();
        filters.tempoBand.reset();
        filters.instrumentTypes = 0;
        filters.roleTypes = 0;
        filters.containsTypes = 0;
        filters.noType = false;
    }
    filters.similarActive = studio.similarViewOn;
    if (studio.similarViewOn)
        filters.similarScores = studio.similarPercents;

    const auto& model = studio.data.model;
    FilterStudioModel::Counts counts;
    const auto groups = model.select (filters, studio.sort, counts);
    const bool newest = studio.sort == FilterStudioModel::Sort::newestFirst;
    // Date order has no meaning while the similarity view is on, so dated stays false there even
    // if a date sort is still chosen.
    const bool dated = ! studio.similarViewOn && (newest || studio.sort == FilterStudioModel::Sort::oldestFirst);

    std::vector<StudioTileView> tiles;
    tiles.reserve (groups.size());
    std::int64_t clips = 0;
    for (const auto* group : groups)
    {
        const auto found = studio.data.clipIndex.find (group->id);
        // A group without a usable row is skipped before anything is added up, so the clip total
        // and usesById cover the same groups as the tiles.
        if (found == studio.data.clipIndex.end() || found->second >= model.rows.size())
            continue;
        const auto& row = model.rows[found->second];

        StudioTileView tile;
        tile.id = group->id;
        tile.title = studioClipTitle (group->name, row.trackName);
        if (! group->name.empty())
            tile.trackName = utf8 (row.trackName);
        // Reading the first project relies on the set not being empty when projectCount is 1. If
        // the name is not found, the text stays empty.
        if (group->projectCount == 1)
        {
            if (const auto name = studio.data.projectNames.find (*group->projects.begin()); name != studio.data.projectNames.end())
                tile.projectText = name->second;
        }
        else
        {
            tile.projectText = countedText (group->projectCount, "COUNT project", "COUNT projects");
        }
        // Tries the length band first, then a length in beats, and last the unknown text.
        tile.lengthText = group->length.known ? lengthText (group->length.value)
                                              : studioLengthInBeats (*group, row).value_or (TRANS ("unknown length"));
        const auto* pitchLabel = group->pitch.known ? pitchText ((int) group->pitch.value).label : nullptr;
        tile.pitchText = pitchLabel != nullptr ? juce::translate (pitchLabel) : TRANS ("unknown pitch range");
        tile.mutedHint = mutedHintText (group->mutedCount, (int) group->clipIds.size());
        tile.countText = TRANS ("COUNTx").replace ("COUNT", studioCountText ((std::int64_t) group->clipIds.size()));
        // This note stands until a picture entry for the group exists. The entry then replaces
        // both picture and note, so it can carry its own explanation.
        tile.pictureNote = TRANS ("Note picture unavailable");
        if (const auto picture = studio.pictures.find (group->id); picture != studio.pictures.end())
        {
            tile.picture = picture->second.picture;
            tile.pictureNote = picture->second.note;
        }
        setStudioTileDate (tile, group->projects, model.projectNames, newest, dated);
        markStudioSimilarTile (tile);

        clips += (std::int64_t) group->clipIds.size();
        // The combined list sorts by use after both halves are merged, when the groups are no
        // longer at hand, so the clip count is kept by id.
        if (parts != nullptr)
            parts->usesById[group->id] = (std::int64_t) group->clipIds.size();
        tiles.push_back (std::move (tile));
    }

    std::vector<StudioMenuValue> lengths, pitches;
    // The casts need the band enumerators to run without gaps from 0 to 6, and the pitch bands
    // below from 0 to 3. A new band needs a wider loop and a text as well.
    for (int band = 0; band <= 6; ++band)
    {
        const auto value = (tonvik::LengthBand) band;
        lengths.push_back ({ lengthText (value), studioCountText (countOf (counts.lengths, FilterStudioModel::lengthBandKey (value))),
                             studio.filters.length == band, {}, {} });
    }
    for (int band = 0; band <= 3; ++band)
    {
        const auto text = pitchText (band);
        pitches.push_back ({ juce::translate (text.label),
                             studioCountText (countOf (counts.pitches, FilterStudioModel::pitchBandKey ((tonvik::PitchBand) band))),
                             studio.filters.pitch == band, text.tooltip, {} });
    }

    // With parts given, the results are moved out and the method returns before it touches the
    // view, the hidden note or the selection. The caller does all of that once for both halves.
    if (parts != nullptr)
    {
        parts->tiles = std::move (tiles);
        parts->programs = std::move (counts.programs);
        parts->keys = std::move (counts.keys);
        parts->projects = std::move (counts.projects);
        parts->several = countOf (counts.several, "yes");
        parts->unnamed = counts.unnamed;
        parts->missingKey = counts.missingKey;
        parts->emptyHidden = counts.emptyHidden;
        return;
    }

    studioView.setMenus (std::move (lengths), std::move (pitches));
    updateStudioMore (counts);

    // Counted here because tiles is moved into the view further down. Three groups holding 7 clips
    // give n = 3 and clips = 7, which picks the form with both words in the plural.
    const auto n = (std::int64_t) tiles.size();
    // A pattern is made from its clips, so there are never more patterns than clips.
    const CountedText::Pairs forms { "PATTERNS pattern from CLIPS clip", "PATTERNS pattern from CLIPS clips",
                                     "PATTERNS patterns from CLIPS clips", "PATTERNS patterns from CLIPS clips" };
    const auto status = withPlaceholders (forms.of (n, clips), { { "PATTERNS", studioCountText (n) }, { "CLIPS", studioCountText (clips) } });

    // The note names one reason only, the one whose Show action brings back the most useful items.
    const std::pair<int, std::int32_t> reasons[] = { { 5, counts.emptyHidden }, { 1, counts.missingPitch },
                                                     { 2, counts.missingLength }, { 3, counts.missingTempo },
                                                     { 4, counts.missingKey } };
    studio.hiddenNoteKind = 0;
    juce::String note;
    for (const auto& [kind, count] : reasons)
        if (count >= 1)
        {
            studio.hiddenNoteKind = kind;
            note = hiddenNote (kind, count);
            break;
        }

    // Emptiness is judged by the known projects and not by the tiles, so filters that match
    // nothing do not make the library look empty.
    studioView.setLibraryEmpty (studio.data.projectNames.empty());
    prepareStudioDateTiles (tiles, newest, dated);
    // Read before the call below, which moves tiles, so the number does not depend on the order in
    // which arguments are evaluated.
    const auto shown = tiles.size();
    studioView.setResults (std::move (tiles), studio.similarViewOn ? studioSimilarStatus (shown) : status, note);
    keepStudioSelection();
    preselectFirstStudioTile();
    loadStudioPictures();
}

// Builds the combined list: both halves are collected without touching the view, merged, sorted
// again as a whole and then shown in one go.
void StudioFeature::updateStudioBoth()
{
    StudioResultParts midi, audio;
    updateStudioMidi (&midi);
    updateStudioAudio (&audio);

    // Both sizes must be taken before the tiles are moved into one vector. The status text uses
    // them later.
    const auto patterns = (std::int64_t) midi.tiles.size();
    const auto files = (std::int64_t) audio.tiles.size();
    // Merging by id works because audio ids are negative and clip ids positive, so the two halves
    // do not overlap. Afterwards this one map answers for both kinds.
    midi.usesById.insert (audio.usesById.begin(), audio.usesById.end());
    auto tiles = std::move (midi.tiles);
    for (auto& tile : audio.tiles)
        tiles.push_back (std::move (tile));

    const auto uses = [&midi] (const StudioTileView& tile)
    {
        const auto found = midi.usesById.find (tile.id);
        return found != midi.usesById.end() ? found->second : 0;
    };
    const auto percent = [this] (const StudioTileView& tile)
    {
        const auto found = studio.similarPercents.find (tile.id);
        return found != studio.similarPercents.end() ? found->second : 0;
    };
    using Sort = FilterStudioModel::Sort;
    const auto sort = studio.sort;
    const bool newest = sort == Sort::newestFirst;
    const bool byDate = newest || sort == Sort::oldestFirst;
    // The chosen sort decides first, and ties fall through to patterns before files and then to
    // the id. That last step gives equal tiles a fixed order, which std::sort alone does not
    // promise.
    std::sort (tiles.begin(), tiles.end(), [&] (const StudioTileView& a, const StudioTileView& b)
    {
        if (sort == Sort::mostUsed && uses (a) != uses (b))
            return uses (a) > uses (b);
        // Natural comparison puts "Loop 2" before "Loop 10".
        if (sort == Sort::name)
            if (const auto order = a.title.compareNatural (b.title); order != 0)
                return order < 0;
        if (sort == Sort::similarity && percent (a) != percent (b))
            return percent (a) > percent (b);
        // Tiles without a date come after the dated ones in both directions, so reversing the
        // order does not bring them to the top.
        if (byDate && a.hasDate != b.hasDate)
            return a.hasDate;
        if (byDate && a.hasDate && a.dateValue != b.dateValue)
            return newest ? a.dateValue > b.dateValue : a.dateValue < b.dateValue;
        if (a.isAudio != b.isAudio)
            return ! a.isAudio;
        return a.id < b.id;
    });

    FilterStudioModel::Counts counts;
    counts.programs = std::move (midi.programs);
    // Counts for the same key are added: 4 patterns and 2 files give 6. A key found only among the
    // files starts from the 0 that operator[] creates.
    for (const auto& [key, n] : audio.programs)
        counts.programs[key] += n;
    counts.keys = std::move (midi.keys);
    for (const auto& [key, n] : audio.keys)
        counts.keys[key] += n;
    if (const auto several = midi.several + audio.several; several > 0)
        counts.several["yes"] = several;
    counts.projects = std::move (midi.projects);
    // Projects are united and not added up, since insert leaves an entry alone if the patterns
    // already supplied it.
    counts.projects.insert (audio.projects.begin(), audio.projects.end());
    counts.unnamed = midi.unnamed;
    studioView.setMenus ({}, {});
    updateStudioMore (counts);

    const CountedText::Pairs forms { "PATTERNS pattern and FILES file", "PATTERNS pattern and FILES files", "PATTERNS patterns and FILES file",
                                     "PATTERNS patterns and FILES files" };
    const auto status = withPlaceholders (forms.of (patterns, files),
                                          { { "PATTERNS", studioCountText (patterns) }, { "FILES", studioCountText (files) } });

    juce::String note;
    studio.hiddenNoteKind = 0;
    // Empty groups take precedence over missing keys, and the missing keys of both halves are
    // reported as one sum.
    if (midi.emptyHidden >= 1)
    {
        studio.hiddenNoteKind = 5;
        note = hiddenNote (5, midi.emptyHidden);
    }
    else if (const auto missing = midi.missingKey + audio.missingKey; missing >= 1)
    {
        studio.hiddenNoteKind = 4;
        note = hiddenNote (4, missing);
    }

    studioView.setLibraryEmpty (studio.data.projectNames.empty());
    const bool dated = ! studio.similarViewOn && byDate;
    prepareStudioDateTiles (tiles, newest, dated);
    // The similarity status uses the sizes saved at the start, as the vector is being moved in
    // this same call.
    studioView.setResults (std::move (tiles), studio.similarViewOn ? studioSimilarStatus ((std::size_t) (patterns + files)) : status, note);
    // Waves that are already loaded are handed over again after the results were replaced, before
    // requestStudioWaves runs.
    for (const auto& [id, wave] : studio.waves)
        studioView.setWave (id, wave.points, wave.note);
    keepStudioSelection();
    preselectFirstStudioTile();
    loadStudioPictures();
    requestStudioWaves();
}

// Brings the remembered selection in line with the grid after its tiles changed. It must run after
// setResults, because it asks the grid whether the tile is still selected.
void StudioFeature::keepStudioSelection()
{
    if (studio.selectedId == 0)
        return;
    if (studioView.tileGrid().selectedId() == 0)
    {
        // A mode that shows one kind leaves the other kind's player alone, while the combined mode
        // stops both.
        if (studio.mode != StudioMode::audioFiles)
            clipPlayer.stop();
        if (studio.mode != StudioMode::midiClips)
            samplePlayer.stop();
        studio.playing = false;
        studio.programme.reset();
        studio.programmeClipId = 0;
        studio.selectedId = 0;
        studioView.setDock ({});
        return;
    }
    // A dock that already shows this item is left as it is, which avoids reading its data again.
    if (studioView.detailDock().itemId() == studio.selectedId)
        return;
    // The sign of the id tells the kind: -12 goes to the audio path, 12 to the clip path. Passing
    // false keeps this refresh from starting or stopping playback of the same clip.
    if (studio.selectedId < 0)
        selectStudioAudio (studio.selectedId, false);
    else
        selectStudioClip (studio.selectedId, false);
}

// Acts only when nothing is selected, so it has to follow keepStudioSelection, which may just have
// cleared the id.
void StudioFeature::preselectFirstStudioTile()
{
    if (studio.selectedId != 0)
        return;
    const auto& tiles = studioView.tileGrid().getTiles();
    // Leaves the dock empty in the similarity view, after the user closed it, or when the first
    // tile has id 0, the value that stands for no selection.
    if (! studio.similarViewOn && ! studioView.isDockClosedByUser() && ! tiles.empty() && tiles.front().id != 0)
    {
        // selectStudioClip carries playback on when it finds something sounding or studio.playing
        // set. Clearing all of this first keeps a preselected tile silent.
        clipPlayer.stop();
        samplePlayer.stop();
        studio.playing = false;
        studioView.selectTile (tiles.front().id, false);
        return;
    }
    studioView.setDock ({});
}
