/*
 * Brings a project up to a wanted number of audio tracks and names them. The edits go into a copy
 * of the blocks, which replaces the caller's data once adding and naming are done. A project with
 * one track that needs more swaps to the two-track reference and clones from there; otherwise its
 * own blocks are extended.
 */
#include "Core/Encoders/Logic/LogicAudioTracks.h"

#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>

namespace tonvik
{
namespace
{
    using Blocks = std::vector<LogicBlock>;

    void rename (Blocks& blocks, const std::vector<std::string>& names)
    {
        const auto tracks = logic::audioTracks (blocks);
        for (std::size_t j = 0; j < tracks.size() && j < names.size(); ++j)
            if (! names[j].empty() && logic::replacePaddedName (blocks[tracks[j].second].payload, 158, names[j]))
                logic::refreshLength (blocks[tracks[j].second]);
    }

    bool addTracks (Blocks& blocks, int from, int target, std::string& error)
    {
        // One counter runs through the whole loop, so the identifiers of later clones continue
        // where earlier ones stopped.
        std::uint64_t counter = 0;
        for (int track = from; track <= target; ++track)
            if (! logic::addLightTrack (blocks, counter, error))
                return false;
        return true;
    }
} // namespace

int logicAudioTrackLimit (const LogicFile& file)
{
    const auto free = std::count_if (file.blocks.begin(), file.blocks.end(), logic::isFreeAudioStrip);
    return static_cast<int> (logic::audioTracks (file.blocks).size()) + static_cast<int> (free);
}

bool addLogicAudioTracks (LogicFile& file, const LogicFile& plusOneAudio, int target, const std::vector<std::string>& names, std::string& error)
{
    error.clear();
    const auto existing = static_cast<int> (logic::audioTracks (file.blocks).size());
    if (target < 1 || target < existing)
    {
        error = "target audio count is below the existing count";
        return false;
    }

    if (target >= 2 && existing == 1)
    {
        if (logic::trackRows (plusOneAudio.blocks).size() != logic::trackRows (file.blocks).size() + 1)
        {
            error = "audio tracks need the unchanged template";
            return false;
        }
        auto copy = plusOneAudio;
        // The reference accounts for tracks 1 and 2, so target 2 skips the loop and target 4 adds
        // tracks 3 and 4.
        if (! addTracks (copy.blocks, 3, target, error))
            return false;
        rename (copy.blocks, names);
        file = std::move (copy);
        return true;
    }

    // A failed clone can leave blocks half edited, hence the copy.
    auto work = file.blocks;
    if (! addTracks (work, existing + 1, target, error))
        return false;
    rename (work, names);
    file.blocks = std::move (work);
    return true;
}
} // namespace tonvik
