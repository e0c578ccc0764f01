#include "Core/Formats/Tracker/TrackerPlayThrough.h"

#include <algorithm>
#include <array>
#include <cmath>

/*  The library of this system cannot step its player one tick at a time. It renders in
    pieces of a quarter tick instead, at a low rate and without sound, and asks where the
    player is after each piece: a changed position is a row's first tick, and the time spent
    in a row counts its ticks. Pattern delays show up as rows that last longer. After the song's
    end the player still renders a moment of the row it would go on with; a row that starts
    there is no played row. */
namespace tonvik::tracker
{
namespace
{
constexpr std::int32_t renderRate = 8000;
constexpr double fallbackTempo = 125.0;

/** Classic tempo: a tick lasts 2.5 seconds divided by the tempo. */
double framesPerTick (std::int32_t tempo)
{
    return renderRate * 2.5 / (tempo > 0 ? tempo : fallbackTempo);
}

struct Position
{
    std::int32_t order = -1;
    std::int32_t pattern = -1;
    std::int32_t row = -1;

    bool operator== (const Position&) const = default;
};

struct RowTiming
{
    double ticks = 0;
    std::int32_t tempo = 0;
};
} // namespace

void playThrough (Module& module, const StopRows& stopRows, TrackerSong& song)
{
    auto& player = module.library();
    player.set_render_param (openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    if (auto* interactive = static_cast<openmpt::ext::interactive*> (player.get_interface (openmpt::ext::interactive_id)))
        for (std::int32_t c = 0; c < player.get_num_channels(); ++c)
            interactive->set_channel_mute_status (c, true);

    std::array<std::int16_t, 1024> buffer {};
    std::vector<RowTiming> timings;
    Position current;
    bool inPlayedRow = false;
    bool stopAfterRow = false;
    double framesRendered = 0;
    const auto frameLimit = maxTrackerPlaySeconds * renderRate;
    const auto songEnd = player.get_duration_seconds() * renderRate;

    for (;;)
    {
        const auto perTick = framesPerTick (player.get_current_tempo());
        const auto piece = std::clamp<std::size_t> (static_cast<std::size_t> (perTick / 4), 1, buffer.size());
        const auto rendered = player.read (renderRate, piece, buffer.data());
        if (rendered == 0)
            break;
        const auto pieceStart = framesRendered;
        framesRendered += static_cast<double> (rendered);

        const Position now { player.get_current_order(), player.get_current_pattern(), player.get_current_row() };
        if (now != current)
        {
            current = now;
            if (stopAfterRow || pieceStart + static_cast<double> (piece) >= songEnd)
                break;

            const auto pattern = static_cast<std::size_t> (now.pattern);
            inPlayedRow = now.pattern >= 0 && now.row >= 0 && pattern < song.patterns.size()
                       && static_cast<std::uint32_t> (now.row) < song.patterns[pattern].rows;
            if (inPlayedRow)
            {
                if (song.playedRows.size() >= maxTrackerPlayedRows)
                {
                    song.tooLong = true;
                    break;
                }
                song.playedRows.push_back ({ static_cast<std::uint32_t> (now.order), static_cast<std::uint32_t> (now.pattern),
                                             static_cast<std::uint32_t> (now.row), static_cast<std::uint32_t> (std::max (0, player.get_current_speed())) });
                timings.push_back ({ 0, player.get_current_tempo() });
                stopAfterRow = pattern < stopRows.size() && static_cast<std::size_t> (now.row) < stopRows[pattern].size()
                            && stopRows[pattern][static_cast<std::size_t> (now.row)];
            }
        }

        if (inPlayedRow)
            timings.back().ticks += static_cast<double> (rendered) / perTick;

        if (framesRendered >= frameLimit)
        {
            song.tooLong = true;
            break;
        }
    }

    if (song.playedRows.empty())
        return;

    const auto& first = song.playedRows.front();
    if (first.speed > 0)
    {
        song.bpm = timings.front().tempo * 6.0 / first.speed;
        song.hasTempo = true;
    }

    const auto firstTicks = std::lround (timings.front().ticks);
    for (std::size_t i = 1; i < timings.size(); ++i)
        if (std::lround (timings[i].ticks) != firstTicks || timings[i].tempo != timings.front().tempo)
            song.tempoChanges = true;
}
} // namespace tonvik::tracker
