#include "Core/Formats/Tracker/TrackerPlayThrough.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

/*  The library of this system cannot step its player one tick at a time. The rendering way
    renders in pieces of a quarter tick instead, at a low rate and without sound, and asks where
    the player is after each piece: a changed position is a row's first tick, and the time spent
    in a row counts its ticks. Pattern delays show up as rows that last longer. The player finds
    the song's end only on entering the row it would go on with, and renders a moment of it
    before it stops: that row is no played row.

    Mixing is most of that work. At a rate of one frame a second every tick lasts a single
    frame, so one frame read is one tick, and the player gives every tick's position, speed and
    tempo with nothing to mix. From those the quick way works out the frames each tick would
    have lasted at the rendering rate and runs the rendering way's own reckoning over them, so
    both give the same song. It vouches for that only when the library's own song length,
    worked out in its own tempo mode, is exactly what classic ticks of those tempos make (the
    other tempo modes fail that), when the song does not end on the row it began with and
    when no limit comes near; otherwise the module is rendered. */
namespace tonvik::tracker
{
namespace
{
constexpr std::int32_t renderRate = 8000;
constexpr double fallbackTempo = 125.0;

/** How much the player renders of the row after the end at most (it renders about 0.1 s). */
constexpr double afterEndFrames = 0.5 * renderRate;

/** Below one frame a tick, the player still gives each tick one frame. */
constexpr std::int32_t tickRate = 1;

/** Classic tempo: a tick lasts 2.5 seconds divided by the tempo. */
double framesPerTick (std::int32_t tempo)
{
    return renderRate * 2.5 / (tempo > 0 ? tempo : fallbackTempo);
}

/** A second rate for the song length, at which tick lengths round down otherwise than at the
    rendering rate: a tempo mode that matched by chance at one rate does not at both. */
constexpr std::int32_t crossCheckRate = 44100;

/** The whole frames the library gives a tick at classic tempo: 2.5 s / tempo, cut down. */
std::uint64_t classicTickFrames (std::int32_t rate, std::int32_t tempo)
{
    return static_cast<std::uint64_t> (rate) * 5 / (2 * static_cast<std::uint64_t> (tempo));
}

std::uint64_t renderedTickFrames (std::int32_t tempo) { return classicTickFrames (renderRate, tempo); }

constexpr std::size_t largestPiece = 1024;

/** The frames the rendering way renders at once: a quarter of a tick of `perTick` frames. */
std::size_t pieceFrames (double perTick)
{
    return std::clamp<std::size_t> (static_cast<std::size_t> (perTick / 4), 1, largestPiece);
}

struct RowTiming
{
    double ticks = 0;
    std::int32_t tempo = 0;
};

/** Turns every channel and the whole song down to nothing, so that the player mixes next to
    nothing; a song's own volume commands may turn some up again, which costs mixing but moves
    no row. Muting would cost less, but an S3M's player then skips the muted channels' commands,
    as its tracker does, and plays another course than the one its song length counts. A choice
    of interpolation would cost the library a new filter table and change nothing here. */
void silence (openmpt::module_ext& player)
{
    if (auto* interactive = static_cast<openmpt::ext::interactive*> (player.get_interface (openmpt::ext::interactive_id)))
    {
        interactive->set_global_volume (0);
        for (std::int32_t c = 0; c < player.get_num_channels(); ++c)
            interactive->set_channel_volume (c, 0);
    }
}

Position positionOf (const openmpt::module& player)
{
    return { player.get_current_order(), player.get_current_pattern(), player.get_current_row() };
}

/** What a play-through learned, before its tempo facts are drawn from it. */
struct Play
{
    std::vector<RowTiming> timings;
    Position current;
    bool inPlayedRow = false;
    bool stopAfterRow = false;
};

/** A row that has begun: whether it is one to record, and records it. False when the row
    limit is reached, with nothing recorded. */
bool beginRow (Play& play, const Position& now, std::int32_t speed, std::int32_t tempo, const StopRows& stopRows,
               TrackerSong& song)
{
    const auto pattern = static_cast<std::size_t> (now.pattern);
    play.inPlayedRow = now.pattern >= 0 && now.row >= 0 && pattern < song.patterns.size()
                    && static_cast<std::uint32_t> (now.row) < song.patterns[pattern].rows;
    if (play.inPlayedRow && song.playedRows.size() >= maxTrackerPlayedRows)
    {
        play.inPlayedRow = false;
        return false;
    }
    if (play.inPlayedRow)
    {
        song.playedRows.push_back ({ static_cast<std::uint32_t> (now.order), static_cast<std::uint32_t> (now.pattern),
                                     static_cast<std::uint32_t> (now.row), static_cast<std::uint32_t> (std::max (0, speed)) });
        play.timings.push_back ({ 0, tempo });
        play.stopAfterRow = pattern < stopRows.size() && static_cast<std::size_t> (now.row) < stopRows[pattern].size()
                         && stopRows[pattern][static_cast<std::size_t> (now.row)];
    }
    return true;
}

void drawTempo (const std::vector<RowTiming>& timings, TrackerSong& song)
{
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
    if (! song.tempoChanges)
        return;

    // A tick lasts 2.5 s divided by the tempo, and a row is a quarter of a beat.
    song.rowBpm.reserve (timings.size());
    for (const auto& timing : timings)
    {
        const auto ticks = std::lround (timing.ticks);
        if (ticks < 1 || timing.tempo < 1)
        {
            song.rowBpm.clear();
            return;
        }
        song.rowBpm.push_back (timing.tempo * 6.0 / static_cast<double> (ticks));
    }
}

void renderThrough (openmpt::module_ext& player, const StopRows& stopRows, TrackerSong& song)
{
    silence (player);

    // Mono floating point: the fewest frames to write and no dither, which nothing here hears.
    std::array<float, largestPiece> buffer {};
    Play play;
    double framesRendered = 0;
    double rowStart = 0;
    std::optional<double> pastLimitStart;
    const auto frameLimit = maxTrackerPlaySeconds * renderRate;

    for (;;)
    {
        const auto perTick = framesPerTick (player.get_current_tempo());
        const auto piece = pieceFrames (perTick);
        const auto rendered = player.read (renderRate, piece, buffer.data());
        if (rendered == 0)
        {
            if (play.inPlayedRow && framesRendered - rowStart <= afterEndFrames)
            {
                song.playedRows.pop_back();
                play.timings.pop_back();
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

        const auto now = positionOf (player);
        if (now != play.current)
        {
            play.current = now;
            if (play.stopAfterRow)
                break;
            if (pastLimitStart)
            {
                song.tooLong = true;
                break;
            }
            if (! beginRow (play, now, player.get_current_speed(), player.get_current_tempo(), stopRows, song))
                pastLimitStart = pieceStart;
            else if (play.inPlayedRow)
                rowStart = pieceStart;
        }

        if (play.inPlayedRow)
            play.timings.back().ticks += static_cast<double> (rendered) / perTick;

        if (framesRendered >= frameLimit)
        {
            song.tooLong = true;
            break;
        }
    }

    drawTempo (play.timings, song);
}

/** The song's length in frames at `rate` as the library works it out without playing: it gives
    all of a row's ticks the tempo the row ends with, where the player changes it tick by tick. */
std::uint64_t libraryLengthModel (const std::vector<TickRun>& runs, std::int32_t rate)
{
    std::uint64_t frames = 0;
    for (std::size_t first = 0; first < runs.size();)
    {
        std::uint64_t ticks = 0;
        auto last = first;
        for (; last < runs.size() && runs[last].position == runs[first].position; ++last)
            ticks += runs[last].ticks;
        frames += ticks * classicTickFrames (rate, runs[last - 1].tempo);
        first = last;
    }
    return frames;
}

/** Whether the library's own song length is what `ticks` make. It comes from the library's
    tempo mode and swing: it matches the classic ticks the reckoning assumes only when the
    module keeps to them. The library leaves some pattern delays and slides out of it too;
    those modules are rendered. */
bool libraryAgrees (openmpt::module_ext& player, const Ticks& ticks)
{
    std::array<float, 1> frame {};
    for (const auto rate : { renderRate, crossCheckRate })
    {
        player.read (rate, 0, frame.data());
        const auto length = player.get_duration_seconds() * rate;
        if (! (length >= 0 && length < 1e15) || std::llround (length) != static_cast<long long> (libraryLengthModel (ticks.runs, rate)))
            return false;
    }
    return true;
}

/** Steps the player tick by tick; absent when its song length disagrees with the ticks (a
    tempo mode other than the classic one) or the song runs near the longest time or the most
    rows a play-through takes, which only rendering decides exactly. */
std::optional<Ticks> stepTicks (openmpt::module_ext& player)
{
    constexpr double nearLimit = ticksNearLimitShare * maxTrackerPlaySeconds;
    constexpr std::size_t mostRuns = mostRunsPerPlayedRow * maxTrackerPlayedRows;

    silence (player);
    Ticks ticks;
    ticks.startTempo = player.get_current_tempo();
    std::array<float, 1> frame {};
    double seconds = 0;

    while (player.read (tickRate, frame.size(), frame.data()) != 0)
    {
        const TickRun tick { positionOf (player), player.get_current_speed(), player.get_current_tempo(), 1 };
        if (tick.tempo <= 0)
            return std::nullopt;
        auto& runs = ticks.runs;
        if (! runs.empty() && runs.back().position == tick.position && runs.back().speed == tick.speed
            && runs.back().tempo == tick.tempo)
            ++runs.back().ticks;
        else if (runs.size() < mostRuns)
            runs.push_back (tick);
        else
            return std::nullopt;

        seconds += 2.5 / tick.tempo;
        if (seconds >= nearLimit)
            return std::nullopt;
    }
    ticks.afterEnd = positionOf (player);
    if (! libraryAgrees (player, ticks))
        return std::nullopt;
    return ticks;
}

/** The rendering way's reckoning over ticks already stepped: the same pieces, the same
    positions after each piece, the same sums. False where it would reach a limit. */
bool reckonThrough (const Ticks& ticks, const StopRows& stopRows, TrackerSong& song)
{
    const auto& runs = ticks.runs;
    if (runs.empty())
        return false;

    std::uint64_t songFrames = 0;
    for (const auto& r : runs)
        songFrames += r.ticks * renderedTickFrames (r.tempo);
    const auto frameLimit = maxTrackerPlaySeconds * renderRate;
    if (static_cast<double> (songFrames) + afterEndFrames >= frameLimit)
        return false;

    Play play;
    std::uint64_t framesRendered = 0;
    std::size_t run = 0;
    std::uint64_t runEnd = runs.front().ticks * renderedTickFrames (runs.front().tempo);

    // A piece's size and share of a tick change only with the tempo; most songs keep theirs for long.
    std::optional<std::int32_t> pieceTempo;
    std::uint64_t piece = 0;
    double pieceTicks = 0;

    for (;;)
    {
        const auto tempo = framesRendered == 0 ? ticks.startTempo : runs[run].tempo;
        if (pieceTempo != tempo)
        {
            pieceTempo = tempo;
            const auto perTick = framesPerTick (tempo);
            piece = pieceFrames (perTick);
            pieceTicks = static_cast<double> (piece) / perTick;
        }

        // The piece reaches into the row after the end. Rendering records that row and drops it
        // again when the song ends, unless the song ends on the row it began with.
        if (framesRendered + piece > songFrames)
        {
            if (ticks.afterEnd == play.current)
                return false;
            break;
        }

        framesRendered += piece;
        while (framesRendered > runEnd)
        {
            ++run;
            runEnd += runs[run].ticks * renderedTickFrames (runs[run].tempo);
        }

        const auto& tick = runs[run];
        if (tick.position != play.current)
        {
            play.current = tick.position;
            if (play.stopAfterRow)
                break;
            if (! beginRow (play, tick.position, tick.speed, tick.tempo, stopRows, song))
                return false;
        }

        if (play.inPlayedRow)
            play.timings.back().ticks += pieceTicks;

        // The pieces that follow within the same run, at the tempo this one was sized for,
        // change nothing but the sums.
        if (tick.tempo == *pieceTempo)
            for (const auto stay = std::min (runEnd, songFrames); framesRendered + piece <= stay; framesRendered += piece)
                if (play.inPlayedRow)
                    play.timings.back().ticks += pieceTicks;
    }

    drawTempo (play.timings, song);
    return true;
}

void clearPlay (TrackerSong& song)
{
    song.playedRows.clear();
    song.tooLong = false;
    song.bpm = 0;
    song.hasTempo = false;
    song.tempoChanges = false;
    song.rowBpm.clear();
}

/** The song's ticks walked from its patterns, where the walk and the library's song length
    can vouch for them. */
std::optional<Ticks> walkTicks (openmpt::module_ext& player, const TrackerSong& song, const Steering& steering)
{
    CourseStart start;
    start.type = song.type;
    start.speed = player.get_current_speed();
    start.tempo = player.get_current_tempo();
    const auto orders = std::max (0, player.get_num_orders());
    start.orders.reserve (static_cast<std::size_t> (orders));
    for (std::int32_t o = 0; o < orders; ++o)
        start.orders.push_back (player.get_order_pattern (o));

    auto ticks = walkCourse (start, song.patterns, steering);
    if (ticks && ! libraryAgrees (player, *ticks))
        return std::nullopt;
    return ticks;
}
} // namespace

bool playThrough (const std::uint8_t* bytes, std::size_t length, Module& module, const StopRows& stopRows,
                  const Steering& steering, TrackerSong& song, PlayWay way)
{
    if (way == PlayWay::rendered)
    {
        renderThrough (module.library(), stopRows, song);
        return true;
    }

    if (way != PlayWay::ticksOnly)
    {
        if (const auto walked = walkTicks (module.library(), song, steering); walked && reckonThrough (*walked, stopRows, song))
            return true;
        clearPlay (song);
        if (way == PlayWay::walkedOnly)
            return false;
    }

    if (const auto ticks = stepTicks (module.library()); ticks && reckonThrough (*ticks, stopRows, song))
        return true;
    clearPlay (song);
    if (way == PlayWay::ticksOnly)
        return false;

    Module fresh (bytes, length);
    fresh.library().set_repeat_count (0);
    renderThrough (fresh.library(), stopRows, song);
    return true;
}
} // namespace tonvik::tracker
