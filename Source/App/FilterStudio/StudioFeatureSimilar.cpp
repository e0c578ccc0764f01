/*
 * Finds clips or sounds like the selected item, shows them in the dock and can turn that list into
 * the sort order of the tiles. A find method submits a job to a probe under a new generation, and
 * the matching collect method polls for that generation and fills the dock. Pictures and waves are
 * asked for after the list is in place. The similar view copies its percents from the dock's list,
 * so it needs a finished one.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Project/ProjectDetailView.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include <unordered_map>

// The dock's lists of similar clips and similar sounds, ranked on their workers and collected
// on the controller's timer, and the similar view of the result tiles.

namespace
{
using QueryHelpers::utf8;

// Raising the generation makes a late answer to the old request go unmatched. An idle probe is
// left alone unless always is set, and pending ends up false in every case.
template <typename Probe>
void dropWaiting (std::unique_ptr<Probe>& probe, std::int32_t& generation, bool& pending, bool always)
{
    if (probe != nullptr && (pending || always))
        probe->reload (++generation);
    pending = false;
}
} // namespace

// With withWaves set, both probes are reloaded even when idle and the cached waves are thrown
// away. Without it, only a search that is still running is dropped.
void StudioFeature::reloadStudioProbes (bool withWaves)
{
    dropWaiting (studio.similarityProbe, studio.similarityGeneration, studio.similarRunning, withWaves);
    dropWaiting (studio.soundSimilarityProbe, studio.soundSimilarityGeneration, studio.soundSimilarRunning, withWaves);
    if (! withWaves)
        return;
    studio.waves.clear();
    // Counted up even while no wave probe exists, so a wave requested before this call cannot pass
    // for a current one.
    ++studio.waveGeneration;
    if (studio.waveProbe != nullptr)
        studio.waveProbe->reload (studio.waveGeneration);
    studio.wavesPending = false;
}

void StudioFeature::restartStudioSimilarity()
{
    reloadStudioProbes (false);
}

//==============================================================================
void StudioFeature::findSimilarClips()
{
    // Applies to clips only, whose ids are positive; findSimilarSamples handles the negative ids.
    const auto id = studio.selectedId;
    if (id <= 0)
        return;
    auto& dock = studioView.detailDock();
    // The entry must exist, lie within the list and have known features. Otherwise the dock says
    // so and no job is started.
    const auto found = studio.data.similarityIndex.find (id);
    if (found == studio.data.similarityIndex.end() || found->second >= studio.data.similarities.size()
        || ! studio.data.similarities[found->second].features.known)
    {
        dock.setSimilar ({}, false, TRANS ("Similarities could not be calculated for this clip"));
        return;
    }
    if (studio.similarityProbe == nullptr)
        studio.similarityProbe = std::make_unique<tonvik::SimilarityProbe>();
    // Reload and submit must carry the same generation, as collectSimilarities asks for exactly
    // that one. If a second search raises it from 4 to 5, an answer for 4 is not taken.
    studio.similarityProbe->reload (++studio.similarityGeneration);
    studio.similarityProbe->submit (studio.similarityGeneration, id, studio.data.sharedSimilarities);
    studio.similarRunning = true;
    // Empties the list and marks it as running until the collect method sets it again.
    dock.setSimilar ({}, true, {});
    host.followBackgroundWork();
}

void StudioFeature::collectSimilarities()
{
    // Meant to be called repeatedly: without a result it returns with the running flag still set,
    // and the next call asks again.
    if (studio.similarityProbe == nullptr || ! studio.similarRunning)
        return;
    const auto hits = studio.similarityProbe->resultFor (studio.similarityGeneration);
    if (! hits)
        return;
    studio.similarRunning = false;

    const auto& model = studio.data.model;
    // Holds pointers into model.groups, so it must not outlive this call. emplace keeps the first
    // group if a clip appears in two.
    std::unordered_map<std::int64_t, const FilterStudioModel::Group*> groupOfClip;
    const FilterStudioModel::Group* source = nullptr;
    for (const auto& group : model.groups)
        for (const auto clipId : group.clipIds)
        {
            groupOfClip.emplace (clipId, &group);
            if (clipId == studio.selectedId && source == nullptr)
                source = &group;
        }

    // Null for a clip that the snapshot does not hold or whose index is past the rows; callers
    // skip such clips.
    const auto rowOf = [this, &model] (std::int64_t clipId) -> const TonvikStudioQueries::ClipRow*
    {
        const auto found = studio.data.clipIndex.find (clipId);
        return found != studio.data.clipIndex.end() && found->second < model.rows.size() ? &model.rows[found->second] : nullptr;
    };

    std::vector<StudioSimilarClip> list;
    // Group ids already listed. If hits 12 and 15 both belong to group 12, the first makes the
    // entry and the second is skipped, so the entry carries the score of whichever hit came first.
    std::set<std::int64_t> groupsListed;
    for (const auto& hit : *hits)
    {
        const auto owner = groupOfClip.find (hit.clipId);
        const auto* group = owner != groupOfClip.end() ? owner->second : nullptr;
        // Clips in the selected clip's own group are not offered as similar to it. With no source
        // group, nothing is skipped here.
        if (source != nullptr && group == source)
            continue;
        if (group != nullptr && ! groupsListed.insert (group->id).second)
            continue;
        // A grouped hit is listed under its group's id, so name, project and picture come from
        // that clip and may differ from those of the clip that was hit.
        const auto clipId = group != nullptr ? group->id : hit.clipId;
        const auto* row = rowOf (clipId);
        if (row == nullptr)
            continue;

        StudioSimilarClip entry;
        entry.id = clipId;
        entry.name = studioClipTitle (row->name, row->trackName);
        if (const auto name = studio.data.projectNames.find (row->projectId); name != studio.data.projectNames.end())
            entry.detail = name->second;
        if (const auto format = studio.data.projectFormats.find (row->projectId); format != studio.data.projectFormats.end())
            entry.daw = utf8 (format->second);
        entry.score = tonvik::SimilarityProbe::percentOf (hit.score);
        entry.rhythm = hit.rhythmOnly;
        if (group != nullptr)
        {
            // Collects the labels of all clips in the group. The set filters duplicates while the
            // vector keeps the order in which they were first met.
            std::vector<TonvikStudioQueries::Label> labels;
            std::set<TonvikStudioQueries::Label> seen;
            for (const auto member : group->clipIds)
                if (const auto* memberRow = rowOf (member))
                    for (const auto& label : memberRow->labels)
                        if (seen.insert (label).second)
                            labels.push_back (label);
            entry.labels = studioTypeIcons (labels, group->typeKnown);
        }
        // Only pictures already in the cache are set here; loadSimilarPictures fetches the others.
        if (const auto picture = studio.pictures.find (clipId); picture != studio.pictures.end())
            entry.picture = picture->second.picture;
        list.push_back (std::move (entry));
    }

    // Read before the list is moved away in the next statement.
    const bool none = list.empty();
    studioView.detailDock().setSimilar (std::move (list), false, none ? TRANS ("No similar clips found") : juce::String());
    // Takes its ids from the dock's list, so it must follow setSimilar.
    loadSimilarPictures();
    host.followBackgroundWork();
}

void StudioFeature::loadSimilarPictures()
{
    if (studio.stale || ! library.isOpen())
        return;
    // Asks only for clips without a cached picture. Similar sounds have negative ids and show
    // waves instead.
    auto& dock = studioView.detailDock();
    std::vector<std::int64_t> wanted;
    for (const auto& entry : dock.getData().similar)
        if (entry.id > 0 && ! studio.pictures.contains (entry.id))
            wanted.push_back (entry.id);
    if (wanted.empty())
        return;

    std::vector<TonvikStudioQueries::PictureRow> rows;
    if (const auto error = TonvikStudioQueries::loadPictures (library.reader(), wanted, rows); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Filter studio | could not read similar pictures | " + error);
        return;
    }
    for (const auto& row : rows)
    {
        // One picture serves the similar list, the tile grid and, when the dock shows this very
        // clip, the dock itself. It moves into the cache last because the calls before still read
        // it.
        auto made = notePictureFromRow (row);
        dock.setSimilarPicture (row.clipId, made.picture);
        studioView.tileGrid().setPicture (row.clipId, made.picture, made.note);
        if (row.clipId == dock.itemId())
            dock.setPicture (made.picture, made.note);
        studio.pictures[row.clipId] = std::move (made);
    }
}

//==============================================================================
void StudioFeature::showStudioSimilarView()
{
    // Needs an item in the dock with a list that is not empty; otherwise the tiles stay as they
    // are.
    const auto& data = studioView.detailDock().getData();
    if (data.id == 0 || data.similar.empty())
        return;
    // The sort is saved only on entry. Opening a second similar view from within the first would
    // otherwise save the similarity sort, and leaving could not bring back the user's own.
    if (! studio.similarViewOn)
        studio.sortBeforeSimilar = studio.sort;
    studio.similarViewOn = true;
    studio.similarSourceId = data.id;
    studio.similarSourceName = data.title;
    studio.similarPercents.clear();
    studio.similarRhythmIds.clear();
    for (const auto& entry : data.similar)
    {
        studio.similarPercents[entry.id] = entry.score;
        if (entry.rhythm)
            studio.similarRhythmIds.insert (entry.id);
    }
    // The source gets 101 so that markStudioSimilarTile, which tests for more than 100, can tell
    // it from a match. It is written after the loop, so no entry can overwrite it.
    studio.similarPercents[data.id] = 101;

    studio.sort = FilterStudioModel::Sort::similarity;
    studioView.setSimilarView (studio.similarSourceName, studioSortIndex (studio.sort));
    studioView.detailDock().setSimilarGridSource (studio.similarSourceId);
    // Called last, when sort, percents and source id are all in place.
    updateStudio();
}

// Undoes what showStudioSimilarView set, but does not update the studio itself; the caller has to
// do that.
void StudioFeature::leaveStudioSimilarView()
{
    if (! studio.similarViewOn)
        return;
    // Must come before sortBeforeSimilar is reset below, or the saved sort would be lost.
    studio.sort = studio.sortBeforeSimilar;
    studio.similarViewOn = false;
    studio.similarSourceId = 0;
    studio.similarSourceName.clear();
    studio.similarPercents.clear();
    studio.similarRhythmIds.clear();
    studio.sortBeforeSimilar = FilterStudioModel::Sort::mostUsed;
    studioView.setSimilarView ({}, studioSortIndex (studio.sort));
    studioView.detailDock().setSimilarGridSource (0);
}

juce::String StudioFeature::studioSimilarStatus (std::size_t count) const
{
    return withPlaceholders (TRANS ("Similar to NAME: COUNT shown"),
                             { { "NAME", studio.similarSourceName }, { "COUNT", studioCountText ((std::int64_t) count) } });
}

// Writes the match onto a tile: 87 becomes 87% and 101 becomes the source mark. A tile without a
// stored percent is left unchanged.
void StudioFeature::markStudioSimilarTile (StudioTileView& tile) const
{
    if (! studio.similarViewOn)
        return;
    const auto found = studio.similarPercents.find (tile.id);
    if (found == studio.similarPercents.end())
        return;
    const auto percent = found->second;
    tile.similarSource = percent > 100;
    tile.similarText = percent > 100 ? TRANS ("Source") : juce::String (percent) + "%";
    if (studio.similarRhythmIds.contains (tile.id))
        tile.countText << juce::String::fromUTF8 ("  \xc2\xb7  ") << TRANS ("Rhythm");
}

//==============================================================================
void StudioFeature::findSimilarSamples()
{
    const auto id = studio.selectedId;
    if (id >= 0)
        return;
    // Sample ids count down from -1, so -1 is index 0 and -3 is index 2. Adding 1 before the sign
    // change also keeps the lowest possible id from overflowing.
    const auto index = (std::size_t) (-(id + 1));
    if (index >= studio.data.audio.size())
        return;
    const auto& key = studio.data.audio[index].sampleKey;
    auto& dock = studioView.detailDock();
    // Without stored features for this sample there is nothing to compare, so no job is started.
    if (! studio.data.soundFeatureIndex.contains (key))
    {
        dock.setSimilar ({}, false, TRANS ("No sound features yet. Read the folder again to compute them."));
        return;
    }
    if (studio.soundSimilarityProbe == nullptr)
        studio.soundSimilarityProbe = std::make_unique<tonvik::SoundSimilarityProbe>();
    // The same pairing of reload and submit as for clips, with a generation of its own, so the two
    // searches do not disturb each other.
    studio.soundSimilarityProbe->reload (++studio.soundSimilarityGeneration);
    studio.soundSimilarityProbe->submit (studio.soundSimilarityGeneration, key, studio.data.sharedSoundFeatures);
    studio.soundSimilarRunning = true;
    dock.setSimilar ({}, true, {});
    host.followBackgroundWork();
}

// The counterpart of collectSimilarities for sounds. There are no groups to fold, so each hit that
// still has an audio item makes its own entry.
void StudioFeature::collectSoundSimilarities()
{
    if (studio.soundSimilarityProbe == nullptr || ! studio.soundSimilarRunning)
        return;
    const auto hits = studio.soundSimilarityProbe->resultFor (studio.soundSimilarityGeneration);
    if (! hits)
        return;
    studio.soundSimilarRunning = false;

    std::vector<StudioSimilarClip> list;
    for (const auto& hit : *hits)
    {
        // An id of 0 or more means that the key has no audio item here. The index is computed
        // before that test but used only after it.
        const auto id = studioAudioIdForSampleKey (utf8 (hit.sampleKey));
        const auto index = (std::size_t) (-(id + 1));
        if (id >= 0 || index >= studio.data.audio.size())
            continue;
        const auto& item = studio.data.audio[index];

        StudioSimilarClip entry;
        entry.id = id;
        entry.sampleKey = utf8 (hit.sampleKey);
        entry.name = utf8 (item.fileName);
        entry.detail = countedText (item.projectCount, "1 project", "COUNT projects");
        // A badge only when every project of the file comes from one format.
        std::optional<std::string> format;
        // Two projects of the same format give that format. Two different ones, or one with no
        // known format, set an empty text and end the loop; a file without projects also ends up
        // with no badge.
        for (const auto projectId : item.projectIds)
        {
            const auto found = studio.data.projectFormats.find (projectId);
            const auto key = found != studio.data.projectFormats.end() ? found->second : std::string();
            if (key.empty() || (format && *format != key))
            {
                format = std::string();
                break;
            }
            format = key;
        }
        entry.daw = utf8 (format.value_or (std::string()));
        entry.score = hit.percent;
        entry.labels = studioTypeIcons (item.labels, item.sampleTypeCurrent);
        // A cached wave is shown at once; requestSimilarWaves below follows setSimilar, once the
        // list is in the dock.
        if (const auto wave = studio.waves.find (id); wave != studio.waves.end())
            entry.waves = wave->second.points;
        list.push_back (std::move (entry));
    }

    const bool none = list.empty();
    studioView.detailDock().setSimilar (std::move (list), false, none ? TRANS ("No similar samples found") : juce::String());
    requestSimilarWaves();
    host.followBackgroundWork();
}
