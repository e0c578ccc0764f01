/*
 * Controls the Filter studio: loadStudio asks a loader for a snapshot, takeStudioData accepts it
 * when its generation is current, and updateStudio then refreshes the view for the chosen mode.
 * The callbacks set in wireStudio change the shared studio state, such as filters, order, mode and
 * selection, and mostly end in updateStudio. Item ids carry their kind: positive for clips,
 * negative for audio files, 0 for none. While the state is stale, playing, selecting and drawing
 * are held back.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "App/StoredViewState.h"
#include "Audio/Players/PlayProgramme.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Analysis/Notes/NotePicture.h"
#include "Export/Stems/DragPreview.h"
#include "FilterStudio/FilterStudioState.h"
#include "Library/Places/AppConfig.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Writing/UsedNotePackets.h"
#include "UI/Project/ProjectDetailView.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ShownNumber.h"

namespace
{
const char* const studioSearchesKey = "studio_recent_searches";

double hiResNow()
{
    return juce::Time::getMillisecondCounterHiRes();
}

using QueryHelpers::utf8;
} // namespace

StudioFeature::StudioFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, FilterStudioView& view,
                              ClipPlayer& clips, SamplePlayer& samples, Host& hostToUse)
    : library (libraryToUse), settings (settingsToUse), studioView (view), clipPlayer (clips), samplePlayer (samples),
      host (hostToUse)
{
}

StudioFeature::~StudioFeature()
{
    stop();
}

void StudioFeature::stop()
{
    // loadStudio makes a new loader when none is held, so loading can start again after a stop.
    studio.loader.reset();
}

//==============================================================================
void StudioFeature::loadStudio()
{
    studio.loadStart = hiResNow();
    juce::PopupMenu::dismissAllActiveMenus();
    // The selection goes before the data does, because an audio file's id is its position in the
    // old snapshot and means nothing in the next one.
    forgetStudioSelection();
    studio.playing = false;
    // Stays set until takeStudioData accepts a snapshot; until then updateStudio and the tile
    // callbacks return early.
    studio.stale = true;
    leaveStudioSimilarView();

    // The old snapshot is moved out and handed to the loader's discard below. The member is then
    // assigned a fresh value, because a moved-from object has no dependable content.
    auto previous = std::make_shared<StudioData> (std::move (studio.data));
    studio.data = StudioData();
    studio.pictures.clear();
    reloadStudioProbes (true);

    studioView.setDock ({});
    studioView.setLoading (true);
    // Each load gets its own number. If loads 4 and 5 overlap, the result of 4 no longer matches
    // and takeStudioData drops it.
    ++studio.generation;
    studio.loading = true;
    studio.loadedOnce = true;

    if (studio.loader == nullptr)
    {
        // The loader's callback may arrive when the feature is already gone, so it holds a weak
        // reference and checks it first.
        juce::WeakReference<StudioFeature> self (this);
        studio.loader = std::make_unique<StudioLoader> (
            library.databaseFile(),
            [self] (std::int32_t generation, std::shared_ptr<StudioData> snapshot, juce::String error)
            {
                if (self != nullptr)
                    self->takeStudioData (generation, std::move (snapshot), error);
            });
    }
    studio.loader->discard (std::move (previous));
    // The grouping is the one wanted at this moment; takeStudioData corrects the result if the
    // user changes it meanwhile.
    studio.loader->load (studio.generation, studio.grouped);
    host.requestPluginScan();
}

void StudioFeature::takeStudioData (std::int32_t generation, std::shared_ptr<StudioData> snapshot, const juce::String& error)
{
    // A newer load is under way, so the loading state is left alone for that load's own result to
    // end.
    if (generation != studio.generation)
        return;
    studio.loading = false;
    studioView.setLoading (false);

    // The tour's start and end mark the studio stale, so it loads anew once shown.
    if (host.tourRunning())
        return;

    // After a failure the state stays stale, so updateStudio does not draw over the error text
    // until a later load succeeds.
    if (error.isNotEmpty() || snapshot == nullptr)
    {
        juce::Logger::writeToLog ("Filter studio | " + error);
        studioView.setError (TRANS ("The filter studio could not be read. Details are in the log."));
        return;
    }

    auto phase = hiResNow();
    studio.data = std::move (*snapshot);
    // The names belong with the model from here on. The source is cleared because a moved-from
    // container may still hold something.
    studio.data.model.projectNames = std::move (studio.data.projects);
    studio.data.projects.clear();
    studio.dataGeneration = generation;
    refreshStudioPluginFilters();
    runPendingStudioPluginFilter();
    // The user switched grouping while the snapshot was being built.
    if (studio.grouped != studio.data.grouped)
    {
        studio.data.model.regroup (studio.grouped);
        studio.data.grouped = studio.grouped;
    }

    // The flag must be cleared before updateStudio, which does nothing while the state is stale.
    // The search runs first so that the view is built from its result.
    studio.stale = false;
    searchStudio();
    updateStudio();
    logStudioPhase ("view", phase);
    juce::Logger::writeToLog ("Filter studio | loaded | ms " + juce::String (juce::roundToInt (hiResNow() - studio.loadStart))
                              + " | " + juce::String ((juce::int64) studio.data.model.rows.size()) + " clips");
}

void StudioFeature::updateStudio()
{
    // The filters are stored before the check below, so a choice made during a load or after a
    // failed search is not lost.
    rememberStudioFilters();
    if (studio.stale || studio.searchFailed)
        return;
    if (studio.mode == StudioMode::both)
        updateStudioBoth();
    else if (studio.mode == StudioMode::audioFiles)
        updateStudioAudio (nullptr);
    else
        updateStudioMidi (nullptr);
}

void StudioFeature::rememberStudioFilters()
{
    if (host.restoring() || ! library.isOpen())
        return;
    const auto text = studioFiltersToText (studio.filters, studio.mode);
    // updateStudio runs after many changes that leave the filters alone, so an unchanged text is
    // not written again.
    if (text == studio.savedFilters)
        return;
    studio.savedFilters = text;
    settings.writeText ("filter_studio_filters", text);
}

void StudioFeature::forgetStudioSelection()
{
    clipPlayer.stop();
    samplePlayer.stop();
    // Zero is free to mean no selection because clip ids are above it and audio ids below it.
    studio.selectedId = 0;
    studio.programme.reset();
    studio.programmeClipId = 0;
    studio.similarPreviewClipId = 0;
    studio.similarPreviewSampleKey.clear();
}

//==============================================================================
void StudioFeature::restoreStudioState()
{
    // The mode has to be restored first: the check of the stored order and the menu index of that
    // order both depend on it.
    studioFiltersFromText (settings.readText ("filter_studio_filters"), studio.filters, studio.mode);
    studioView.setStudioMode (studio.mode);

    // The similarity order belongs to the similar view alone, and both kinds together have no
    // length to order by: neither is restored.
    using Sort = FilterStudioModel::Sort;
    auto sort = static_cast<Sort> (StoredViewState::number (settings.readText ("filter_studio_sort"), 0, 99, 0));
    // The cast accepts numbers that name no order, so a value past oldestFirst also falls back to
    // mostUsed.
    if (sort == Sort::similarity || sort > Sort::oldestFirst
        || (studio.mode == StudioMode::both && (sort == Sort::shortestFirst || sort == Sort::longestFirst)))
        sort = Sort::mostUsed;
    studio.sort = sort;
    studio.grouped = StoredViewState::flag (settings.readText ("filter_studio_grouped"));
    studioView.showSort (studioSortIndex (sort));
    studioView.showGrouped (studio.grouped);
    studioView.filterPanel().restoreSectionState (settings.readText ("filter_studio_sections"));

    // What was restored is what is stored: an unchanged start writes nothing.
    studio.savedFilters = studioFiltersToText (studio.filters, studio.mode);
}

int StudioFeature::studioSortIndex (FilterStudioModel::Sort sort) const
{
    using Sort = FilterStudioModel::Sort;
    // The menu for both kinds has no length orders, so newest and oldest move up from 4 and 5 to 2
    // and 3. The remaining orders use their enum value as the index.
    const bool both = studio.mode == StudioMode::both;
    // The similar view shows "Similarity" where the other views show "Newest first".
    if (sort == Sort::similarity || sort == Sort::newestFirst)
        return both ? 2 : 4;
    if (sort == Sort::oldestFirst)
        return both ? 3 : 5;
    return static_cast<int> (sort);
}

FilterStudioModel::Sort StudioFeature::studioSortOfIndex (int index) const
{
    using Sort = FilterStudioModel::Sort;
    // One menu entry serves both similarity and newest first, so the index alone is ambiguous; the
    // similar view being on decides it.
    if (studio.similarViewOn && index == studioSortIndex (Sort::similarity))
        return Sort::similarity;
    // An index outside the menu is clamped instead of cast as it is: 7 becomes 1 here and 3 in the
    // other modes, and -1 becomes 0 in each.
    if (studio.mode == StudioMode::both)
        return index == 2 ? Sort::newestFirst : index == 3 ? Sort::oldestFirst : static_cast<Sort> (juce::jlimit (0, 1, index));
    return index == 4 ? Sort::newestFirst : index == 5 ? Sort::oldestFirst : static_cast<Sort> (juce::jlimit (0, 3, index));
}

//==============================================================================
void StudioFeature::wireStudio()
{
    auto& view = studioView;
    view.onSearch = [this] (const juce::String& text) { studioSearchChanged (text); };
    view.onSearchCommitted = [this] (const juce::String& text)
    {
        host.rememberSearch (text, studioSearchesKey);
        // A blank text is still passed to rememberSearch, but it is not logged as a search.
        if (text.trim().isNotEmpty())
            host.logSearch (studioSearchTiming.milliseconds, studioSearchTiming.hits);
    };
    view.onClearRecentSearches = [this] { host.clearRecentSearches (studioSearchesKey); };
    view.onChoose = [this] (int menu, int value) { chooseStudioFilter (menu, value); };
    view.onChooseMore = [this] (int item, int value) { chooseStudioMore (item, value); };
    view.onPluginFilter = [this] (const juce::String& plugin, int role, bool missing)
    { chooseStudioPlugin (plugin, role, missing); };
    view.onChooseType = [this] (int axis, int value) { chooseStudioType (axis, value); };
    view.onClearFilters = [this] { resetStudioFilters(); };
    view.onShowHidden = [this] { showStudioHidden(); };
    view.onAddProjects = [this]
    {
        host.addProjects();
    };
    view.onSort = [this] (int index) { chooseStudioSort (index); };
    view.onLeaveSimilar = [this]
    {
        leaveStudioSimilarView();
        updateStudio();
    };
    view.onGrouped = [this] (bool on) { setStudioGrouped (on); };
    view.onVisibleTilesChanged = [this]
    {
        // With both kinds shown, both conditions hold, so pictures and waves are requested
        // together.
        if (studio.mode != StudioMode::audioFiles)
            loadStudioPictures();
        if (studio.mode != StudioMode::midiClips)
            requestStudioWaves();
    };
    view.onTileSelected = [this] (long long id, bool play)
    {
        // Tiles from the old snapshot may still be clicked during a load, when their ids no longer
        // match the data.
        if (studio.stale)
            return;
        if (id < 0)
            selectStudioAudio (id, play);
        else
            selectStudioClip (id, play);
    };
    view.onPlayAt = [this] (long long id, double position) { playStudioItemAt (id, position); };
    view.onDragTile = [this] (long long id, juce::Component& source) { dragStudioItem (id, &source); };
    view.onSaveAs = [this] (std::vector<long long> ids)
    {
        juce::StringArray items;
        // The sign stays in the text, so clip 12 becomes "studio:12" and audio file -3 becomes
        // "studio:-3".
        for (const auto id : ids)
            items.add ("studio:" + juce::String (id));
        host.saveAs (items);
    };
    view.onTogglePlay = [this]
    {
        // With nothing selected the id is 0, which takes the clip branch.
        if (studio.selectedId < 0)
            toggleStudioAudio();
        else
            toggleStudioPlayback();
    };

    // Shared by the layout callbacks below, each of which keeps its own copy. Nothing is written
    // while the application restores its state, so values being applied are not stored again.
    const auto store = [this] (const char* key, const juce::String& value)
    {
        if (! host.restoring())
            settings.writeText (key, value);
    };
    view.onFilterWidthChanged = [store] (int width) { store ("filter_studio_filter_width", juce::String (width)); };
    view.onFilterOpenChanged = [store] (bool open) { store ("filter_studio_filter_open", open ? "1" : "0"); };
    view.onSectionsChanged = [this, store] { store ("filter_studio_sections", studioView.filterPanel().sectionState()); };
    view.onDockWidthChanged = [store] (int width) { store ("filter_studio_dock_width", juce::String (width)); };
    view.onDockClosed = [this] { closeStudioDock(); };

    auto& dock = view.detailDock();
    dock.onDrag = [this] (long long id, juce::Component& source) { dragStudioItem (id, &source); };
    dock.onOpenPlace = [this] (const StudioPlaceView& place) { openStudioPlace (place); };
    dock.onReveal = [this] { revealStudioSample(); };
    dock.onShowInGrid = [this]
    {
        // Works as a switch for the item in the dock. The similar view is left only when it
        // already shows this item; a view for another item is replaced by one for this item.
        if (! studio.similarViewOn || studio.similarSourceId != studioView.detailDock().itemId())
        {
            showStudioSimilarView();
            return;
        }
        leaveStudioSimilarView();
        updateStudio();
    };
    dock.onOpenSimilar = [this] (const StudioSimilarClip& row)
    {
        // A row with a sample key stands for an audio file, whose id must be looked up in the
        // current data. A result of 0 leaves the selection as it is.
        if (row.sampleKey.isNotEmpty())
        {
            if (const auto id = studioAudioIdForSampleKey (row.sampleKey); id != 0)
                selectStudioAudio (id, false);
        }
        else if (row.id > 0)
        {
            selectStudioClip (row.id, false);
        }
    };
    dock.onPlaySimilar = [this] (long long id, const juce::String& sampleKey)
    {
        if (sampleKey.isNotEmpty())
            previewSimilarSample (sampleKey);
        else if (id > 0)
            previewSimilarClip (id);
    };
}

//==============================================================================
void StudioFeature::changeStudioMode (StudioMode mode)
{
    // The similar view and the selection are dropped while the old mode is still set; the dock is
    // emptied for the same change.
    leaveStudioSimilarView();
    forgetStudioSelection();
    studio.mode = mode;
    studioView.setDock ({});
    studioView.setStudioMode (mode);
    studioView.showSort (studioSortIndex (studio.sort));
    using Sort = FilterStudioModel::Sort;
    // Clips and audio files together have no common length to order by, so such an order falls
    // back to mostUsed before the view is updated.
    if (mode == StudioMode::both && (studio.sort == Sort::shortestFirst || studio.sort == Sort::longestFirst))
    {
        studio.sort = Sort::mostUsed;
        studioView.setSortForBoth();
        if (! host.restoring())
            settings.writeText ("filter_studio_sort", "0");
    }
    updateStudio();
}

void StudioFeature::chooseStudioFilter (int menu, int value)
{
    // Menu 3 chooses the mode and accepts 0 to 2. Choosing the current mode again, or a value
    // outside that range, only refreshes the view.
    if (menu == 3)
    {
        if (juce::isPositiveAndBelow (value, 3) && static_cast<StudioMode> (value) != studio.mode)
        {
            changeStudioMode (static_cast<StudioMode> (value));
            // changeStudioMode has already updated the view, so the update at the end is skipped.
            return;
        }
    }
    else if (menu == 0 || menu == 1)
    {
        // Menu 0 sets the length and menu 1 the pitch; a negative value removes that filter.
        auto& filter = menu == 0 ? studio.filters.length : studio.filters.pitch;
        filter = value < 0 ? std::nullopt : std::optional<std::int32_t> (value);
    }
    updateStudio();
}

void StudioFeature::chooseStudioPlugin (const juce::String& plugin, int role, bool missing)
{
    auto& filters = studio.filters;
    const auto chosen = plugin.isEmpty() ? std::nullopt : std::optional<std::string> (plugin.toStdString());
    const bool changed = chosen != filters.plugin || role != filters.pluginRole || missing != filters.pluginMissing;
    filters.plugin = chosen;
    filters.pluginRole = role;
    filters.pluginMissing = missing;
    // Only a real change to a set filter counts as use. Choosing the same one again or clearing
    // the filter does not.
    if (changed && (chosen || role != 0 || missing))
        host.countUsage ("plugins.filter_studio", 1);
    refreshStudioPluginFilters();
    updateStudio();
}

void StudioFeature::chooseStudioSort (int menuIndex)
{
    studio.sort = studioSortOfIndex (menuIndex);
    // An order chosen in the similar view is not stored, so the next start brings back the one
    // chosen outside it.
    if (! studio.similarViewOn && ! host.restoring())
        settings.writeText ("filter_studio_sort", juce::String (static_cast<int> (studio.sort)));
    updateStudio();
}

void StudioFeature::setStudioGrouped (bool on)
{
    leaveStudioSimilarView();
    studio.grouped = on;
    if (! host.restoring())
        settings.writeText ("filter_studio_grouped", on ? "1" : "0");
    // During a load only the wish is kept. takeStudioData compares it with the snapshot's grouping
    // and regroups there if they differ.
    if (studio.stale)
        return;
    studio.data.model.regroup (on);
    studio.data.grouped = on;
    // The dock, the similarity and the search result were made for the old grouping, so all three
    // are renewed before the view is updated.
    studioView.setDock ({});
    restartStudioSimilarity();
    searchStudio();
    updateStudio();
}

void StudioFeature::resetStudioFilters()
{
    // A plugin filter still waiting for the data would otherwise be applied after the reset and
    // undo it.
    dropPendingStudioPluginFilter();
    leaveStudioSimilarView();
    studio.filters = {};
    refreshStudioPluginFilters();
    // The mode is set directly instead of through changeStudioMode, which would update the view
    // before the search text is cleared. The order and the grouping are not part of the reset.
    if (studio.mode != StudioMode::midiClips)
    {
        forgetStudioSelection();
        studio.mode = StudioMode::midiClips;
        studioView.setStudioMode (StudioMode::midiClips);
        studioView.setDock ({});
    }
    studio.searchText.clear();
    studioView.searchField().setTextSilently ({});
    searchStudio();
    updateStudio();
}

void StudioFeature::showStudioHidden()
{
    auto& filters = studio.filters;
    // The kind says which filter the hidden note is about, and only that one is lifted. Kind 3
    // clears the exact tempo and the tempo band together, as either can hide items.
    switch (studio.hiddenNoteKind)
    {
        case 1: filters.pitch.reset(); break;
        case 2: filters.length.reset(); break;
        case 3:
            filters.tempo.reset();
            filters.tempoBand.reset();
            break;
        case 4: filters.key.reset(); break;
        case 5: filters.showEmpty = true; break;
        default: break;
    }
    updateStudio();
}

// The position is used only for an item that is already playing, where it moves the playback. For
// another item the call selects it and starts it.
void StudioFeature::playStudioItemAt (long long id, double position)
{
    if (studio.stale)
        return;
    if (id < 0)
    {
        // Reverses the audio id: -1 gives index 0 and -3 gives index 2. An index past the end
        // gives an empty key, which skips the seek and stop below.
        const auto index = (std::size_t) (-(id + 1));
        const auto key = index < studio.data.audio.size() ? utf8 (studio.data.audio[index].sampleKey) : juce::String();
        if (key.isNotEmpty() && samplePlayer.playingKey() == key)
        {
            samplePlayer.seek (position);
            return;
        }
        // A file that is still loading cannot be moved to a position, so its load is stopped and
        // the selection below starts it again.
        if (key.isNotEmpty() && samplePlayer.loadingKey() == key)
            samplePlayer.stop();
        selectStudioAudio (id, true);
        return;
    }

    // The programme is dereferenced below, so besides the playing clip it must also be the one
    // held for this id.
    if (id > 0 && clipPlayer.playingClipId() == id && studioHoldsProgrammeFor (id))
    {
        const auto& programme = *studio.programme;
        // The position is a share of the loop when there is one, else of the whole length. With a
        // loop of 8 seconds, 0.25 starts at 2 seconds.
        const auto length = programme.loopSeconds > 0.0 ? programme.loopSeconds : programme.lengthSeconds;
        clipPlayer.play (studio.programme, id, position * length, true);
        return;
    }
    selectStudioClip (id, true);
}

//==============================================================================
void StudioFeature::loadStudioPictures()
{
    if (studio.stale || ! library.isOpen())
        return;
    std::vector<std::int64_t> wanted;
    // Negative ids are audio files and have no note picture. Clips already in the cache are
    // skipped, including those whose entry holds only a note on why there is no picture.
    for (const auto id : studioView.tileGrid().visibleIds())
        if (id > 0 && ! studio.pictures.contains (id))
            wanted.push_back (id);
    if (wanted.empty())
        return;

    std::vector<TonvikStudioQueries::PictureRow> rows;
    if (const auto error = TonvikStudioQueries::loadPictures (library.reader(), wanted, rows); error.isNotEmpty())
    {
        // Nothing enters the cache on failure, so the clips are asked for again when the visible
        // tiles next change.
        juce::Logger::writeToLog ("Filter studio | could not read pictures | " + error);
        return;
    }
    auto& dock = studioView.detailDock();
    for (const auto& row : rows)
    {
        auto made = notePictureFromRow (row);
        studioView.tileGrid().setPicture (row.clipId, made.picture, made.note);
        // The dock may show the same clip as a tile, so it receives the picture too.
        if (row.clipId == dock.itemId())
            dock.setPicture (made.picture, made.note);
        // Moved into the cache last, because the tile and the dock still read it above.
        studio.pictures[row.clipId] = std::move (made);
    }
}

StudioPicture StudioFeature::notePictureFromRow (const TonvikStudioQueries::PictureRow& row)
{
    StudioPicture made;
    // The checks go from the stored flags to the decoded notes, and the first failure leaves its
    // text in place of a picture. The length must be above zero because the bar share below
    // divides by it.
    if (! row.notesCurrent || ! row.usesCurrent)
    {
        made.note = TRANS ("Calculation is not recorded");
        return made;
    }
    if (row.usedNotes.empty())
    {
        made.note = ProjectViewModel::shownNoteReason (row.usedNotesReason.toStdString());
        return made;
    }
    if (! row.usedTicks || *row.usedTicks <= 0)
    {
        made.note = TRANS ("Used length is unknown");
        return made;
    }
    // A count the header cannot tell is left to the decoder.
    if (const auto count = tonvik::notesPackCount (row.usedNotes.data(), row.usedNotes.size());
        count && *count > (std::uint32_t) clipNotePictureNoteLimit())
    {
        // Decided from the stored count alone, before the notes are unpacked, so a very large clip
        // costs no decoding.
        made.note = TRANS ("too many notes for a picture this size");
        return made;
    }
    std::vector<tonvik::UsedNote> notes;
    // unpackUsedNotes returns an error text, so an empty result means success.
    if (! tonvik::unpackUsedNotes (row.usedNotes.data(), row.usedNotes.size(), notes).empty())
    {
        made.note = TRANS ("the stored sounding notes are damaged");
        return made;
    }
    const auto thumbnail = tonvik::usedNoteThumbnail (notes, *row.usedTicks);
    if (! thumbnail.known)
    {
        made.note = ProjectViewModel::shownNoteReason (thumbnail.reason);
        return made;
    }
    made.picture = DragPreview::notePictureFromThumbnail (thumbnail.value, *row.usedTicks);
    // The bar length as a share of the picture's width: 384 ticks in a clip of 1536 give 0.25.
    // Without a known bar length the field keeps its default.
    if (row.barTicks && *row.barTicks > 0)
        made.picture.barFraction = (double) *row.barTicks / (double) *row.usedTicks;
    return made;
}

//==============================================================================
juce::String StudioFeature::studioCountText (std::int64_t n)
{
    return ShownNumber::count (n);
}

juce::String StudioFeature::mutedHintText (int muted, int total)
{
    // With 5 in total, 0 muted gives no text, 2 give "2 muted" and 5 give just "muted", as a
    // number would add nothing there.
    if (muted < 1)
        return {};
    if (muted < total)
        return TRANS ("COUNT muted").replace ("COUNT", studioCountText (muted));
    return TRANS ("muted");
}

juce::String StudioFeature::studioClipTitle (const std::string& clipName, const std::string& trackName)
{
    // The clip's own name comes first, then the track's name marked as unnamed, such as "Bass
    // (unnamed)", then a general text, so the title is not left blank.
    if (! clipName.empty())
        return utf8 (clipName);
    if (! trackName.empty())
        return TRANS ("TRACK (unnamed)").replace ("TRACK", utf8 (trackName));
    return TRANS ("Unnamed clip");
}
