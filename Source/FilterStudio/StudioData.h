#pragma once

#include "FilterStudio/FilterStudioModel.h"
#include "FilterStudio/StudioSearchIndex.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"
#include "Library/Queries/FilterStudio/QueriesStudioDevices.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"
#include "Library/Queries/FilterStudio/QueriesStudioSoundFeatures.h"
#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/** The Filter studio's snapshot of the whole library: every outer clip, sample use, device,
    similarity and sound feature row, read in one read transaction (readStudioData) and turned
    into the model and the look-ups the studio asks on every keystroke (buildStudioData). Made
    and built on the loader thread; no other thread sees it until it is handed over, and
    nothing changes it afterwards but the controller taking it apart.

    Item ids: a positive id below TonvikStudioQueries::instrumentItemBase is a clip, an
    instrument use is that base plus the instrument sample's row id, and a negative id is a
    sample: the n-th entry of `audio` (from 0) has the id -(n + 1). */
struct StudioData
{
    // Read by readStudioData.

    /** Ordered by clip id; moved into `model` by the build, empty afterwards. */
    std::vector<TonvikStudioQueries::ClipRow> clips;
    std::vector<TonvikStudioQueries::ProjectCalcs> projectCalcs;
    std::vector<TonvikStudioQueries::StudioDeviceRow> devices;

    /** Projects that are not removed, ordered by id. */
    std::vector<TonvikStudioQueries::ProjectName> projects;

    /** Outer clips, then instrument uses. */
    std::vector<TonvikStudioQueries::SearchClip> searchClips;

    /** Moved into `searchIndex` by the build, empty afterwards. */
    TonvikStudioQueries::ItemsBySample sampleClips;
    TonvikStudioQueries::KeysByItem clipSampleKeys;
    std::vector<TonvikStudioQueries::SimilarityRow> similarities;

    /** One entry per sample key, ordered by key; the build fills each entry's form. */
    std::vector<TonvikStudioQueries::AudioReference> audio;
    std::vector<TonvikStudioQueries::SoundFeatureRow> soundFeatures;

    // Derived by buildStudioData.

    /** The grouping switch the model was built with. */
    bool grouped = true;
    FilterStudioModel model;

    /** Clip id to its position in the clips as read, which is its row in `model`. */
    std::unordered_map<std::int64_t, std::size_t> clipIndex;
    std::map<std::int64_t, juce::String> projectNames;
    std::map<std::int64_t, std::string> projectApplications;
    std::map<std::int64_t, std::string> projectFormats;

    /** The source format of each application's projects; empty when two real formats meet. */
    std::map<std::string, std::string> applicationFormats;
    StudioSearchIndex searchIndex;
    std::unordered_map<std::int64_t, std::size_t> similarityIndex;

    /** Copies for the similarity workers, which may outlive the snapshot. */
    std::shared_ptr<const std::vector<TonvikStudioQueries::SimilarityRow>> sharedSimilarities;
    std::unordered_map<std::string, std::int64_t> audioIds;
    std::unordered_map<std::string, std::size_t> soundFeatureIndex;
    std::shared_ptr<const std::vector<TonvikStudioQueries::SoundFeatureRow>> sharedSoundFeatures;

    /** Distinct projects with a note clip on a fixed, readable tempo. */
    std::int32_t tempoProjectCount = 0;

    /** Note clips with stored key fits in projects that record the current "tonart-passt". */
    std::int32_t keyFitClipCount = 0;
};

/** Reads the snapshot's read members on an open reader connection inside one transaction. The
    similarity and sound feature reads may fail without failing the snapshot (the failure is
    logged and the member left empty). shouldStop, when set, is asked after every read but the
    last; answering true skips the rest. Returns the error text, empty on success and after a
    stop, which the caller must tell apart itself. Logs each phase's time and the whole. */
juce::String readStudioData (TonvikDatabase& database, StudioData& data, const std::function<bool()>& shouldStop);

/** Fills the derived members of a snapshot whose read members are complete. */
void buildStudioData (StudioData& data, bool grouped);

/** "Filter studio | phase NAME | ms N" with the time since `since` on the high-resolution
    millisecond counter; `since` then becomes now. */
void logStudioPhase (const juce::String& name, double& since);
