/*
 * Collects a sequence file's events into one list per track chunk, through a visitor handed to the
 * shared walk.
 */
#include "Core/Formats/Mpc/SxqReader.h"

#include "Core/Formats/Mpc/SxqWalk.h"

namespace tonvik
{
namespace
{
struct EventLists
{
    SxqFile& file;

    void division (std::int32_t value) { file.division = value; }
    void beginTrack (std::size_t) { file.tracks.emplace_back(); }
    // back() exists, because the walk calls beginTrack() before a chunk's first event.
    void event (const SxqEvent& event) { file.tracks.back().push_back (event); }
    void endTrack() {}
};
} // namespace

SxqRead readSxq (const std::uint8_t* bytes, std::size_t length)
{
    SxqFile file;
    EventLists lists { file };
    // A refusal discards the tracks gathered so far.
    if (const auto* reason = sxq::walkSxq (bytes, length, lists))
        return { std::nullopt, std::string ("sequence file is corrupt: ") + reason };
    return { std::move (file), {} };
}
} // namespace tonvik
