#include "Core/Formats/Tracker/TrackerPlayThrough.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

/*  The library of this system cannot step its player one tick at a time. It renders in
    pieces of a quarter tick instead, at a low rate and without sound, and asks where the
    player is after each piece: a changed position is a row's first tick, and the time spent
    in a row counts its ticks. Pattern delays show up as rows that last longer. The player finds
    the song's end only on entering the row it would go on with, and renders a moment of it
    before it stops: that row is no played row. */
namespace tonvik::tracker
{
namespace
{
constexpr std::int32_t renderRate = 8000;
constexpr double fallbackTempo = 125.0;

/** How much the player renders of the row after the end at most (it renders about 0.1 s). */
constexpr double afterEndFrames = 0.5 * renderRate;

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
    double rowStart = 0;
    std::optional<double> pastLimitStart;
    const auto frameLimit = maxTrackerPlaySeconds * renderRate;

    for (;;)
    {
        const auto perTick = framesPerTick (player.get_current_tempo());
        const auto piece = std::clamp<std::size_t> (static_cast<std::size_t> (perTick / 4), 1, buffer.size());
        const auto rendered = player.read (renderRate, piece, buffer.data());
        if (rendered == 0)
        {
            if (inPlayedRow && framesRendered - rowStart <= afterEndFrames)
            {
                song.playedRows.pop_back();
                timings.pop_back();
            }
            break;
        }
        const auto pieceStart = framesRendered;
        framesRendered += static_cast<double> (rendered);

        // A row past the limit that is no more than the moment after the end does not count.
        if (pastLimitStart && framesRendered - *pastLimitStart > afterEndFrames)
        {
            song.tooLong = true;
            break;
        }

        const Position now { player.get_current_order(), player.get_current_pattern(), player.get_current_row() };
        if (now != current)
        {
            current = now;
            if (stopAfterRow)
                break;
            if (pastLimitStart)
            {
                song.tooLong = true;
                break;
            }

            const auto pattern = static_cast<std::size_t> (now.pattern);
            inPlayedRow = now.pattern >= 0 && now.row >= 0 && pattern < song.patterns.size()
                       && static_cast<std::uint32_t> (now.row) < song.patterns[pattern].rows;
            if (inPlayedRow && song.playedRows.size() >= maxTrackerPlayedRows)
            {
                pastLimitStart = pieceStart;
                inPlayedRow = false;
            }
            if (inPlayedRow)
            {
                song.playedRows.push_back ({ static_cast<std::uint32_t> (now.order), static_cast<std::uint32_t> (now.pattern),
                                             static_cast<std::uint32_t> (now.row), static_cast<std::uint32_t> (std::max (0, player.get_current_speed())) });
                timings.push_back ({ 0, player.get_current_tempo() });
                rowStart = pieceStart;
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
