/*
 * Turns the audio files of the studio's snapshot into result tiles, fills the dock for the
 * selected one, and plays, exports or reveals it. A file is addressed by a negative id made from
 * its position in studio.data.audio, so ids hold for one snapshot only, and each entry point turns
 * the id back into an index and checks it. Waveforms take a detour: a request goes to a background
 * probe under a generation number, a later poll collects the result into studio.waves, and tiles,
 * dock and similar rows read it from there. Playback goes through the shared sample player, whose
 * changes come back through studioSampleChanged.
 */
#include "App/FilterStudio/StudioResultParts.h"

#include "App/FileOpening.h"
#include "App/FilterStudio/StudioDockPlaces.h"
#include "App/FilterStudio/StudioTileDates.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "Scan/Samples/SampleExport.h"
#include "Scan/Samples/SampleStream.h"
#include "UI/Project/ProjectDetailView.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Pictures/WavePointsOf.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/Project/ProjectPageModel.h"

// The studio's audio files (mode 1, and their half of mode 2), as the model selects them, shown
// as tiles with waveforms from the studio's own waveform probe; the dock of a file with its
// places; playing, preparing and showing the file.

namespace
{
using QueryHelpers::utf8;

/** A sample cell in one line: the value, or the word for unknown with its reason. */
juce::String shownCell (const CellView& cell)
{
    if (cell.known)
        return cell.text;
    // The tooltip's first line is dropped and the rest joined into one line: text "unknown" with
    // tooltip "Length\nno header\nfile cut short" gives "unknown (no header; file cut short)". A
    // tooltip without a line break carries no reason, so the text stands alone.
    const auto lineBreak = cell.tooltip.indexOfChar ('\n');
    const auto why = lineBreak < 0 ? juce::String() : cell.tooltip.substring (lineBreak + 1).replace ("\n", "; ");
    return why.isEmpty() ? cell.text : cell.text + " (" + why + ")";
}

juce::String projectsText (std::int64_t count)
{
    return countedText (count, "1 project", "COUNT projects");
}

juce::String reasonShown (const std::string& reason)
{
    // An empty reason stays empty instead of going through the wording function, so a waveform
    // without a problem ends up with an empty note.
    return reason.empty() ? juce::String() : ProjectViewModel::shownSampleReason (utf8 (reason));
}

StudioWave waveOf (const tonvik::WaveformProbe::Result& result)
{
    return { wavePointsOf (result), reasonShown (result.reason) };
}
} // namespace

//==============================================================================
void StudioFeature::updateStudioAudio (StudioResultParts* parts)
{
    // Both modes share the selection and tile building; they part only at the check of parts
    // below. The filters are copied, so the changes made here never reach the stored ones.
    const auto& items = studio.data.audio;
    auto filters = studio.filters;
    if (parts != nullptr)
    {
        // The combined list offers no type choices: those set for files alone must not narrow it.
        filters.instrumentTypes = 0;
        filters.roleTypes = 0;
        filters.containsTypes = 0;
        filters.noType = false;
        filters.formTypes = 0;
    }
    filters.similarActive = studio.similarViewOn;
    // The scores are copied only while the similar view is on.
    if (studio.similarViewOn)
        filters.similarScores = studio.similarPercents;

    FilterStudioModel::Counts counts;
    const auto sort = studio.sort;
    const auto selection = FilterStudioModel::selectAudio (items, studio.data.projectApplications, studio.searchMatches,
                                                           studio.data.clipSampleKeys, filters, sort, counts);
    studio.keyKnownFiles = selection.keyKnown;
    const auto& listed = selection.listed;

    std::vector<StudioTileView> tiles;
    tiles.reserve (listed.size());
    for (const auto i : listed)
    {
        const auto& item = items[i];
        StudioTileView tile;
        // Position 0 becomes -1 and position 4 becomes -5, which keeps files apart from clips,
        // whose ids are not negative, and leaves 0 free for "none". The way back is -(id + 1): -5
        // gives 4. The position is the one in the whole snapshot, not in the filtered list, so an
        // id survives a change of filter or sort.
        tile.id = -(std::int64_t) (i + 1);
        tile.isAudio = true;
        tile.title = utf8 (item.fileName);
        tile.projectText = projectsText (item.projectCount);
        tile.lengthText = shownCell (ProjectViewModel::shownSampleLength (item.durationSeconds, item.durationOrigin, item.durationReason));
        tile.countText = TRANS ("COUNTx").replace ("COUNT", studioCountText (FilterStudioModel::audioUses (item)));
        // Stands until the probe has answered. A stored result replaces it even when it has no
        // points, and its note then says why, or is empty.
        tile.pictureNote = TRANS ("the waveform is still being computed");
        if (const auto wave = studio.waves.find (tile.id); wave != studio.waves.end())
        {
            tile.waves = wave->second.points;
            tile.pictureNote = wave->second.note;
        }
        markStudioSimilarTile (tile);
        // Kept as a number beside the formatted countText, which can't be compared or sorted by
        // value.
        if (parts != nullptr)
            parts->usesById[tile.id] = FilterStudioModel::audioUses (item);
        tiles.push_back (std::move (tile));
    }
    const bool newest = sort == FilterStudioModel::Sort::newestFirst;
    // Only the two date sorts outside the similar view give the tiles dates.
    const bool dated = ! studio.similarViewOn && (newest || sort == FilterStudioModel::Sort::oldestFirst);
    setStudioAudioTileDates (tiles, listed, items, studio.data.model.projectNames, newest, dated);

    if (parts != nullptr)
    {
        // From here the counts are moved out, so this branch has to return before anything below
        // reads them.
        parts->tiles = std::move (tiles);
        parts->programs = std::move (counts.programs);
        parts->keys = std::move (counts.keys);
        parts->projects = std::move (counts.projects);
        // The key is missing when nothing was counted under it, and at() would throw then.
        parts->several = counts.several.contains ("yes") ? counts.several.at ("yes") : 0;
        parts->missingKey = counts.missingKey;
        return;
    }

    prepareStudioDateTiles (tiles, newest, dated);
    studioView.setMenus ({}, {});
    updateStudioMore (counts);

    // Taken before the tiles are moved into the view, after which their size means nothing.
    const auto files = (std::int64_t) tiles.size();
    const auto clips = selection.clips;
    const auto instruments = selection.instruments;
    // The order is one file and one clip, one file and several clips, several files and one clip,
    // several of both. In English, 5 files, 1 clip and 2 instrument uses give "5 files used by 1
    // clip, plus 2 in instruments".
    const CountedText::Pairs forms { "COUNT file used by CLIPS clip", "COUNT file used by CLIPS clips", "COUNT files used by CLIPS clip",
                                     "COUNT files used by CLIPS clips" };
    auto status = withPlaceholders (forms.of (files, clips), { { "COUNT", studioCountText (files) }, { "CLIPS", studioCountText (clips) } });
    if (instruments >= 1)
        status << ", " << TRANS ("plus COUNT in instruments").replace ("COUNT", studioCountText (instruments));

    juce::String note;
    // Set together with the note below, as showStudioHidden has to know which filter the note on
    // screen is about; 0 goes with an empty note.
    studio.hiddenNoteKind = counts.missingKey >= 1 ? 4 : 0;
    if (counts.missingKey >= 1)
        note = TRANS ("COUNT without key hidden").replace ("COUNT", studioCountText (counts.missingKey));

    studioView.setLibraryEmpty (studio.data.projectNames.empty());
    studioView.setResults (std::move (tiles), studio.similarViewOn ? studioSimilarStatus ((std::size_t) files) : status, note);
    for (const auto& [id, wave] : studio.waves)
        studioView.setWave (id, wave.points, wave.note);
    // The order matters: a selection that dropped out of the results is cleared first, so that the
    // preselection finds nothing selected and can take the first tile. The waveform requests come
    // last because they go by the tiles visible in the new results.
    keepStudioSelection();
    preselectFirstStudioTile();
    requestStudioWaves();
}

//==============================================================================
void StudioFeature::selectStudioAudio (long long id, bool play)
{
    // Comes before the players are asked below, so that a preview from the similar list is told to
    // stop before it could count as playback to carry on.
    stopSimilarPreview();

    const bool sounding = samplePlayer.playingKey().isNotEmpty() || clipPlayer.playingClipId() != 0;
    const auto old = studio.selectedId;
    studio.playing = false;
    studio.selectedId = id;
    const bool changed = id != old;
    // A new selection makes the running similarity work useless; false leaves the waveform work
    // alone, since its results belong to the snapshot and not to the selection.
    if (changed)
        reloadStudioProbes (false);

    // For an id of 0 or above the cast wraps to a huge number, so the sign is tested as well
    // before the index is used.
    const auto index = (std::size_t) (-(id + 1));
    if (id >= 0 || index >= studio.data.audio.size())
        return;
    const auto& item = studio.data.audio[index];

    StudioDockData dock;
    dock.id = id;
    dock.canDrag = true;
    dock.isAudio = true;
    dock.canReveal = true;
    dock.title = utf8 (item.fileName);
    dock.subtitle = projectsText (item.projectCount);
    dock.lengthText = shownCell (ProjectViewModel::shownSampleLength (item.durationSeconds, item.durationOrigin, item.durationReason));
    dock.tempoText = shownCell (ProjectViewModel::shownSampleTempo (item.tempoFromName, item.tempoOrigin, item.tempoReason));
    const auto keyCell = ProjectViewModel::shownSampleKey (item.keyFromName, item.keyOrigin, item.keyReason, item.keyFits);
    dock.keyText = shownCell (keyCell);
    // Without a known fit the key's tooltip is left out of the hint; shownCell has already put a
    // reason for an unknown key into the text.
    if (item.keyFits.known)
        dock.keyHint = keyCell.tooltip;
    dock.hasType = true;
    // The four texts come in a fixed order: instrument, role, contains, and the details used as
    // the hint.
    const auto texts = studioTypeDock (item.labels, item.sampleTypeCurrent);
    dock.instrumentText = texts[0];
    dock.roleText = texts[1];
    dock.containsText = texts[2];
    dock.typeHint = texts[3];
    studioTypeTags (item.labels, item.sampleTypeCurrent, dock);
    dock.hasForm = true;
    std::tie (dock.formText, dock.formHint) = studioFormDock ({ item.form, item.formSource });
    dock.pictureNote = TRANS ("the waveform is still being computed");
    if (const auto wave = studio.waves.find (id); wave != studio.waves.end())
    {
        dock.waves = wave->second.points;
        dock.pictureNote = wave->second.note;
    }

    std::vector<TonvikStudioQueries::Occurrence> uses;
    // A failed read is only logged: the dock still opens, with the places that could be read.
    if (const auto error = TonvikStudioQueries::loadAudioOccurrences (library.reader(), item.sampleKey, uses); error.isNotEmpty())
        juce::Logger::writeToLog ("Filter studio | could not read audio places | " + error);
    appendStudioOccurrences (dock, uses);
    std::vector<TonvikStudioQueries::InstrumentOccurrence> instrumentUses;
    if (const auto error = TonvikStudioQueries::loadInstrumentOccurrences (library.reader(), item.sampleKey, instrumentUses);
        error.isNotEmpty())
        juce::Logger::writeToLog ("Filter studio | could not read instrument places | " + error);
    appendInstrumentPlaces (dock, uses, instrumentUses, studio.data.projectNames, studio.data.projectFormats);

    studioView.setDock (std::move (dock));
    // Runs after the dock shows the file and only for a new selection; selecting the same file
    // again keeps the similarity work already under way.
    if (changed)
        findSimilarSamples();
    // Once a file plays, moving on to another file plays that one.
    if (play || (changed && sounding))
        playAudioRow (item);
}

void StudioFeature::stopSimilarPreview()
{
    if (studio.similarPreviewClipId != 0)
    {
        // The player is stopped only while it is still on the preview. If something else has
        // started since, only the memory of the preview is cleared.
        if (clipPlayer.playingClipId() == studio.similarPreviewClipId)
            clipPlayer.stop();
        studio.similarPreviewClipId = 0;
    }
    if (const auto key = studio.similarPreviewSampleKey; key.isNotEmpty())
    {
        if (samplePlayer.playingKey() == key || samplePlayer.loadingKey() == key)
            samplePlayer.stop();
        studio.similarPreviewSampleKey.clear();
    }
}

void StudioFeature::playAudioRow (const TonvikStudioQueries::AudioReference& item)
{
    // Clips and samples have separate players, so the clip has to be stopped here or both would
    // sound together.
    clipPlayer.stop();
    // Has to precede the toggle, because a player that finds no output device reports it at the
    // place noted here.
    host.notePlayPress (playPressPlace());
    const juce::File holder (utf8 (item.holderPath));
    const auto path = item.samplePath;
    const bool onDisk = item.external == "true";
    // The stream is opened by a function the player calls, so holder, path and onDisk are captured
    // as copies: item refers into the snapshot, which a new load can replace before the call.
    samplePlayer.toggle (
        utf8 (item.sampleKey), [holder, path, onDisk] { return tonvik::sampleStream (holder, path, onDisk); }, 0.0, false,
        tonvikAudio::PlaySpan { 0.0, 1.0 });
}

void StudioFeature::toggleStudioAudio()
{
    const auto index = (std::size_t) (-(studio.selectedId + 1));
    if (studio.selectedId < 0 && index < studio.data.audio.size())
        playAudioRow (studio.data.audio[index]);
}

long long StudioFeature::studioAudioIdForSampleKey (const juce::String& sampleKey) const
{
    const auto found = studio.data.audioIds.find (sampleKey.toStdString());
    return found != studio.data.audioIds.end() ? found->second : 0;
}

void StudioFeature::previewSimilarSample (const juce::String& sampleKey)
{
    // An unknown key gives 0, which the check for ids of 0 or above turns away.
    const auto id = studioAudioIdForSampleKey (sampleKey);
    const auto index = (std::size_t) (-(id + 1));
    if (id >= 0 || index >= studio.data.audio.size())
        return;
    playAudioRow (studio.data.audio[index]);
    // Asked after the toggle, because a second press on the same row stops it and must leave no
    // preview behind. A sample still loading counts as sounding.
    const bool sounds = samplePlayer.playingKey() == sampleKey || samplePlayer.loadingKey() == sampleKey;
    studio.similarPreviewSampleKey = sounds ? sampleKey : juce::String();
}

void StudioFeature::studioSampleChanged()
{
    const auto& preview = studio.similarPreviewSampleKey;
    // The player has moved on or finished, so the preview is forgotten; otherwise
    // stopSimilarPreview would go on treating that sample as a preview.
    if (preview.isNotEmpty() && samplePlayer.playingKey() != preview && samplePlayer.loadingKey() != preview)
        studio.similarPreviewSampleKey.clear();

    auto& dock = studioView.detailDock();
    const auto position = samplePlayer.position();
    dock.setSimilarPlayingSample (samplePlayer.playingKey());
    dock.setSimilarPlayhead (position);

    const auto index = (std::size_t) (-(studio.selectedId + 1));
    // The similar rows above are updated in every mode, but the main playback display is left
    // alone while a clip is selected, since the clip's own playback drives it.
    if (studio.mode == StudioMode::midiClips || studio.selectedId >= 0 || index >= studio.data.audio.size())
        return;
    const auto key = utf8 (studio.data.audio[index].sampleKey);
    const bool sounds = samplePlayer.playingKey() == key || samplePlayer.loadingKey() == key;
    // Id 0 means that no tile plays, for instance when the player is on a sample other than the
    // selected one.
    studioView.setPlayback (sounds ? studio.selectedId : 0, position, samplePlayer.lengthSeconds());
    // Compared by key, so the failure of another sample, such as a preview, does not appear as
    // this file's reason. The sentence about a missing output device takes precedence over the
    // general wording.
    if (samplePlayer.failedKey() == key)
    {
        const auto& failure = samplePlayer.failedReason();
        const auto noDevice = host.noAudioDeviceText (failure);
        dock.setReason (noDevice.isNotEmpty() ? noDevice : ProjectViewModel::shownSampleReason (failure));
    }
}

//==============================================================================
void StudioFeature::requestStudioWaves()
{
    if (studio.stale || studio.mode == StudioMode::midiClips || ! library.isOpen())
        return;
    const auto visible = studioView.tileGrid().visibleIds();
    if (visible.empty())
        return;
    if (studio.waveProbe == nullptr)
    {
        // Created on first need, with its cache folder beside the database. The reload under a new
        // generation comes before the first request, as requests and answers are matched by that
        // number.
        studio.waveProbe = std::make_unique<tonvik::WaveformProbe> (library.databaseFile().getSiblingFile ("wavecache"));
        studio.waveProbe->reload (++studio.waveGeneration);
    }
    // In the combined mode this includes clip ids; submitWaveRequest passes over them, and over
    // files whose waveform is already known.
    for (const auto id : visible)
        submitWaveRequest (id);
    // Picks up what is finished already, so that it shows without waiting for the next poll.
    collectStudioWaves();
    host.followBackgroundWork();
}

void StudioFeature::requestSimilarWaves()
{
    if (studio.stale || ! library.isOpen())
        return;
    if (studio.waveProbe == nullptr)
    {
        studio.waveProbe = std::make_unique<tonvik::WaveformProbe> (library.databaseFile().getSiblingFile ("wavecache"));
        studio.waveProbe->reload (++studio.waveGeneration);
    }
    // These rows need not be among the visible tiles, so they are requested separately.
    for (const auto& row : studioView.detailDock().getData().similar)
        submitWaveRequest (row.id);
    collectStudioWaves();
    host.followBackgroundWork();
}

void StudioFeature::submitWaveRequest (long long id)
{
    const auto index = (std::size_t) (-(id + 1));
    // A failed waveform has an entry in studio.waves too, so it is not asked for again within the
    // snapshot.
    if (id >= 0 || index >= studio.data.audio.size() || studio.waves.contains (id) || studio.waveProbe == nullptr)
        return;
    const auto& item = studio.data.audio[index];
    tonvik::WaveformProbe::Request request;
    request.project = juce::File (utf8 (item.holderPath));
    // The lookup key is the id and so finds the answer only within this generation; the cache key
    // is the sample's own key, which does not depend on its position in the list.
    request.lookupKey = juce::String (id);
    request.cacheKey = item.sampleKey;
    request.path = item.samplePath;
    request.onDisk = item.external == "true";
    if (studio.waveProbe->submit (studio.waveGeneration, request))
        studio.wavesPending = true;
}

void StudioFeature::collectStudioWaves()
{
    if (studio.waveProbe == nullptr)
        return;
    // Read before the results are fetched. A waveform that finishes in between then still counts
    // as open, and the next poll collects it; read afterwards, it could be missed with polling
    // already ended.
    const bool open = studio.waveProbe->hasOpen (studio.waveGeneration);

    // Returns true when the waveform is in studio.waves, whether it was there before or has just
    // arrived. The tile and the similar row of one file thus share one stored result.
    const auto fetch = [this] (long long id)
    {
        if (studio.waves.contains (id))
            return true;
        const auto result = studio.waveProbe->resultFor (studio.waveGeneration, juce::String (id));
        if (! result)
            return false;
        studio.waves[id] = waveOf (*result);
        return true;
    };

    auto& grid = studioView.tileGrid();
    for (const auto id : grid.visibleIds())
        if (id < 0 && ! grid.hasWave (id) && fetch (id))
        {
            const auto& wave = studio.waves[id];
            studioView.setWave (id, wave.points, wave.note);
        }
    auto& dock = studioView.detailDock();
    // The ids are gathered first, so that setSimilarWave does not change the dock's rows while
    // they are being walked through.
    std::vector<long long> similar;
    for (const auto& row : dock.getData().similar)
        if (row.id < 0 && row.waves.empty())
            similar.push_back (row.id);
    for (const auto id : similar)
        if (fetch (id))
            dock.setSimilarWave (id, studio.waves[id].points);
    studio.wavesPending = open;
}

//==============================================================================
tonvik::ExportedSample StudioFeature::exportStudioSample (long long id, juce::Component* dragSource)
{
    const auto index = (std::size_t) (-(id + 1));
    if (id >= 0 || index >= studio.data.audio.size())
        return {};
    const auto& item = studio.data.audio[index];
    const auto wave = studio.waves.find (id);
    // Null when the waveform is unknown or has no points, so the export never gets an empty one.
    const auto* points = wave != studio.waves.end() && ! wave->second.points.empty() ? &wave->second.points : nullptr;
    // The report function may be called after this object is gone; the weak reference then reads
    // as null and the text is dropped.
    juce::WeakReference<StudioFeature> self (this);
    return host.exportPreparedSample (juce::File (utf8 (item.holderPath)), item.sampleKey, item.samplePath, item.external == "true",
                                 dragSource,
                                 [self] (const juce::String& text)
                                 {
                                     if (self != nullptr)
                                         self->studioView.detailDock().setReason (text);
                                 },
                                 points);
}

void StudioFeature::revealStudioSample()
{
    const auto id = studio.selectedId;
    const auto index = (std::size_t) (-(id + 1));
    if (id >= 0 || index >= studio.data.audio.size())
        return;
    const auto& item = studio.data.audio[index];
    auto& dock = studioView.detailDock();
    juce::WeakReference<StudioFeature> self (this);
    // Without a drag source the file is only prepared, not dragged out. Messages go to the reveal
    // problem instead of the dock's reason.
    const auto prepared = host.exportPreparedSample (juce::File (utf8 (item.holderPath)), item.sampleKey, item.samplePath,
                                                item.external == "true", nullptr,
                                                [self] (const juce::String& text)
                                                {
                                                    if (self != nullptr)
                                                        self->studioView.detailDock().setRevealProblem (text);
                                                },
                                                nullptr);
    if (! prepared.error.empty())
        return;
    // Preparing can succeed without the file being there, so its presence is checked before the
    // file manager is asked to show it.
    if (! prepared.file.existsAsFile())
    {
        dock.setRevealProblem (ProjectViewModel::shownSampleReason ("the file is not where the project says"));
        return;
    }
    // Clears the message of an earlier failed attempt.
    dock.setRevealProblem ({});
    FileOpening::reveal (prepared.file, studio.revealOpener);
}
