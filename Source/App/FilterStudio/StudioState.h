#pragma once

#include "Core/Music/NotePictureView.h"
#include "FilterStudio/FilterStudioModel.h"
#include "FilterStudio/SimilarityProbe.h"
#include "FilterStudio/SoundSimilarityProbe.h"
#include "FilterStudio/StudioData.h"
#include "FilterStudio/StudioLoader.h"
#include "FilterStudio/StudioMode.h"
#include "Scan/Samples/WaveformProbe.h"
#include "ViewModel/Pictures/WavePoint.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace tonvikAudio
{
struct ClipProgramme;
} // namespace tonvikAudio

/** A clip's note picture as the tiles and the dock show it, or the text shown instead. */
struct StudioPicture
{
    NotePictureView picture;
    juce::String note;
};

/** A sample's waveform as the tiles and the dock show it, or the reason there is none. */
struct StudioWave
{
    std::vector<WavePoint> points;
    juce::String note;
};

/** What the Filter studio slices of the main controller keep: the loader and its generations,
    the user's settings, the word search, the snapshot taken over from the loader, the note
    pictures read so far, and the selection and playback of the dock. Message thread only. */
struct StudioState
{
    // -- loading
    /** Made by the first load, kept until the controller goes. */
    std::unique_ptr<StudioLoader> loader;
    /** Of the newest load; raised by every load and by marking the studio stale. */
    std::int32_t generation = 0;
    /** Of the snapshot held now. */
    std::int32_t dataGeneration = 0;
    bool loading = false;
    /** Not loaded yet, loading or outdated: searching and updating do nothing. */
    bool stale = true;
    bool loadedOnce = false;
    /** When the last load began, on the high-resolution millisecond counter. */
    double loadStart = 0.0;

    // -- the user's settings
    StudioMode mode = StudioMode::midiClips;
    FilterStudioModel::Sort sort = FilterStudioModel::Sort::mostUsed;
    bool grouped = true;
    FilterStudioModel::Filters filters;
    /** The filters' text last stored under "filter_studio_filters". */
    juce::String savedFilters;

    // -- word search; its switch and clip ids live in `filters`
    juce::String searchText;
    bool searchFailed = false;
    std::set<std::int64_t> searchMatches;

    // -- the snapshot: the model (holding the projects), devices and look-ups
    StudioData data;
    std::map<std::int64_t, StudioPicture> pictures;

    // -- selection and playback of the dock
    /** Positive a clip group, negative a sample, 0 none. */
    std::int64_t selectedId = 0;
    /** The user wants the studio to play; a new selection keeps playing. */
    bool playing = false;
    std::shared_ptr<const tonvikAudio::ClipProgramme> programme;
    std::int64_t programmeClipId = 0;
    std::int64_t similarPreviewClipId = 0;
    juce::String similarPreviewSampleKey;

    // -- kept for the result updates and the similar view
    /** Which filter the hidden note names: 1 pitch, 2 length, 3 tempo, 4 key, 5 without notes. */
    int hiddenNoteKind = 0;
    bool similarViewOn = false;
    std::int64_t similarSourceId = 0;
    juce::String similarSourceName;
    /** Of each clip of the similar view; the source has 101. */
    std::map<std::int64_t, std::int32_t> similarPercents;
    std::set<std::int64_t> similarRhythmIds;
    /** The sort in force before the similar view was entered. */
    FilterStudioModel::Sort sortBeforeSimilar = FilterStudioModel::Sort::mostUsed;
    /** Files that pass the plugin filter and have a key, as the last audio update counted them. */
    std::int32_t keyKnownFiles = 0;

    // -- the workers; each made by its first request
    std::unique_ptr<tonvik::WaveformProbe> waveProbe;
    std::int32_t waveGeneration = 0;
    bool wavesPending = false;
    /** By tile id; computed once per snapshot. */
    std::map<std::int64_t, StudioWave> waves;
    std::unique_ptr<tonvik::SimilarityProbe> similarityProbe;
    std::int32_t similarityGeneration = 0;
    bool similarRunning = false;
    std::unique_ptr<tonvik::SoundSimilarityProbe> soundSimilarityProbe;
    std::int32_t soundSimilarityGeneration = 0;
    bool soundSimilarRunning = false;

    /** What shows a sample's folder; a test puts a recorder here. */
    juce::String revealOpener = "xdg-open";
};
