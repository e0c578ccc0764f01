#pragma once

// The session of stereo tracks that Pro Tools keeps as one region per channel at the start, in
// both ways it keeps their files: "Take" plays the interleaved "Take.wav", "Split" the mono
// files "Split.L.wav" and "Split.R.wav". The tests write the audio files they need beside it.

#include "Core/Formats/ProTools/SessionWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test::protools
{
struct StereoSession
{
    std::uint32_t rate = 44100;
    std::uint64_t frames = 4410;

    /** The split clip's regions are this name with ".L" and ".R". */
    std::string splitClip = "Split";

    /** A mono track "Left" whose clip "Split.L" plays the left file of the split clip. */
    bool monoLeftTrack = false;

    std::optional<double> bpm;
};

/** The session's bytes. */
inline Bytes stereoSession (const StereoSession& shape = {})
{
    const auto frames = shape.frames;
    std::vector<Region> list { { "Take.L", 0, 0, frames }, { "Take.R", 0, 0, frames },
                               { shape.splitClip + ".L", 1, 0, frames }, { shape.splitClip + ".R", 2, 0, frames } };
    std::vector<Playlist> lists { { "", { { 0, 0 } } }, { "", { { 1, 0 } } }, { "", { { 2, 0 } } }, { "", { { 3, 0 } } } };
    std::vector<std::pair<std::string, std::vector<std::uint16_t>>> tracks { { "Take", { 0, 1 } }, { "Split", { 2, 3 } } };
    if (shape.monoLeftTrack)
    {
        list.push_back ({ "Split.L", 1, 0, frames });
        lists.push_back ({ "", { { 4, 0 } } });
        tracks.push_back ({ "Left", { 4 } });
    }
    std::vector<Bytes> blocks { sampleRate (shape.rate),
                                audioFiles ({ { "Take.wav", frames }, { "Split.L.wav", frames }, { "Split.R.wav", frames } }),
                                regions (list), playlists (lists), audioTracks (tracks) };
    if (shape.bpm)
        blocks.push_back (tempo ({ { 0, *shape.bpm } }));
    return session (blocks);
}
} // namespace tonvik::test::protools
