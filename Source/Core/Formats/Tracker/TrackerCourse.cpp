#include "Core/Formats/Tracker/TrackerCourse.h"
#include "Core/Formats/Tracker/TrackerCells.h"

#include <algorithm>

/*  The module's player finds the ticks of a song by playing it, which costs thousands of
    instructions a tick even silenced. Most modules steer their course with a few commands only:
    position jumps, pattern breaks, speed and tempo. This walk follows those from the pattern
    data, row by row, and gives up on everything whose order of effects differs between the
    player's formats or versions, so that what it gives is what stepping the player gives. */
namespace tonvik::tracker
{
namespace
{
// The library's order-list markers: "+++" is skipped, "---" ends the song.
constexpr std::int32_t skipOrder = 0xfffe;
constexpr std::int32_t endOrder = 0xffff;

// Sub-commands of the extended effects, in the parameter's high nibble.
constexpr std::uint8_t finePatternDelay = 0x6;
constexpr std::uint8_t modPatternLoop = 0x6;
constexpr std::uint8_t s3mPatternLoop = 0xb;
constexpr std::uint8_t patternDelay = 0xe;

// Below this a tempo command slides the tempo (IT, S3M) rather than setting it.
constexpr std::uint8_t lowestSetTempo = 0x20;

bool walkable (const std::string& type) { return type == "mod" || type == "xm" || type == "s3m" || type == "it"; }

/** What one row's commands ask for; absent fields are not asked. */
struct RowSteer
{
    std::int32_t speed = 0;
    std::int32_t tempo = 0;
    std::int32_t jumpOrder = -1;
    std::int32_t breakRow = -1;
    std::uint32_t delayRows = 0;
    bool hasDelay = false;
};

/** Sets `field` to `value`, or fails when the row asks for another value already: which of
    two commands wins differs between formats. */
bool askOnce (std::int32_t& field, std::int32_t value, std::int32_t unset)
{
    if (field != unset && field != value)
        return false;
    field = value;
    return true;
}

std::optional<RowSteer> steerOf (const std::vector<SteeringCommand>& commands, std::uint32_t row)
{
    RowSteer steer;
    const auto first = std::lower_bound (commands.begin(), commands.end(), row,
                                         [] (const SteeringCommand& c, std::uint32_t r) { return c.row < r; });
    for (auto c = first; c != commands.end() && c->row == row; ++c)
    {
        const auto sub = static_cast<std::uint8_t> (c->parameter >> 4);
        switch (c->effect)
        {
            case effect::speed:
                if (c->parameter == 0 || ! askOnce (steer.speed, c->parameter, 0))
                    return std::nullopt;
                break;
            case effect::tempo:
                if (c->parameter < lowestSetTempo || ! askOnce (steer.tempo, c->parameter, 0))
                    return std::nullopt;
                break;
            case effect::positionJump:
                if (! askOnce (steer.jumpOrder, c->parameter, -1))
                    return std::nullopt;
                break;
            case effect::patternBreak:
                if (! askOnce (steer.breakRow, c->parameter, -1))
                    return std::nullopt;
                break;
            case effect::modExtended:
            case effect::s3mExtended:
                if (sub != patternDelay || steer.hasDelay)
                    return std::nullopt;
                steer.hasDelay = true;
                steer.delayRows = c->parameter & 0x0fu;
                break;
            default:
                return std::nullopt;
        }
    }
    // A delayed row that also leaves the pattern is played differently by different trackers.
    if (steer.hasDelay && (steer.jumpOrder >= 0 || steer.breakRow >= 0))
        return std::nullopt;
    return steer;
}

/** What stands at `order` in the order list. */
enum class OrderKind
{
    pattern,
    songEnd,
    other
};

OrderKind kindOf (const std::vector<std::int32_t>& orders, std::int32_t order)
{
    if (order < 0 || static_cast<std::size_t> (order) >= orders.size() || orders[static_cast<std::size_t> (order)] == endOrder)
        return OrderKind::songEnd;
    // How a break into skipped orders goes on differs between the formats' players.
    return orders[static_cast<std::size_t> (order)] == skipOrder ? OrderKind::other : OrderKind::pattern;
}

/** Whether an order within the list, short of the end marker, holds nothing to play: the skip
    marker, or a pattern the module does not have or that has no rows. */
bool holdsNothing (const std::vector<std::int32_t>& orders, const std::vector<TrackerPattern>& patterns, std::int32_t order)
{
    const auto pattern = orders[static_cast<std::size_t> (order)];
    return pattern == skipOrder || pattern < 0 || static_cast<std::size_t> (pattern) >= patterns.size()
        || patterns[static_cast<std::size_t> (pattern)].rows == 0;
}

/** The order a pattern's last row goes on to: the next one, past those that hold nothing to
    play, as the players pass them on their way through the list. */
std::int32_t nextPlayedOrder (const std::vector<std::int32_t>& orders, const std::vector<TrackerPattern>& patterns, std::int32_t order)
{
    auto next = order + 1;
    while (kindOf (orders, next) != OrderKind::songEnd && holdsNothing (orders, patterns, next))
        ++next;
    return next;
}
} // namespace

bool steers (std::uint8_t effectNumber, std::uint8_t parameter)
{
    const auto sub = parameter >> 4;
    switch (effectNumber)
    {
        case effect::speed:
        case effect::tempo:
        case effect::positionJump:
        case effect::patternBreak:
        case effect::extendedParameter:
            return true;
        case effect::modExtended:
            return sub == modPatternLoop || sub == patternDelay;
        case effect::s3mExtended:
            return sub == finePatternDelay || sub == s3mPatternLoop || sub == patternDelay;
        default:
            return false;
    }
}

std::optional<Ticks> walkCourse (const CourseStart& start, const std::vector<TrackerPattern>& patterns,
                                 const Steering& steering)
{
    if (! walkable (start.type) || start.speed <= 0 || start.tempo <= 0 || steering.size() != patterns.size())
        return std::nullopt;

    const auto nearLimit = ticksNearLimitShare * maxTrackerPlaySeconds;
    const auto mostRuns = mostRunsPerPlayedRow * maxTrackerPlayedRows;

    Ticks ticks;
    ticks.startTempo = start.tempo;
    auto speed = start.speed;
    auto tempo = start.tempo;
    double seconds = 0;

    // Rows already played, per order: the player ends the song on entering one again.
    std::vector<std::vector<bool>> visited (start.orders.size());

    std::int32_t order = 0;
    std::int32_t row = 0;
    if (kindOf (start.orders, order) != OrderKind::pattern)
        return std::nullopt;

    for (;;)
    {
        const auto pattern = start.orders[static_cast<std::size_t> (order)];
        if (pattern < 0 || static_cast<std::size_t> (pattern) >= patterns.size())
            return std::nullopt;
        const auto rows = patterns[static_cast<std::size_t> (pattern)].rows;
        if (rows == 0 || static_cast<std::uint32_t> (row) >= rows)
            return std::nullopt;

        const Position here { order, pattern, row };
        auto& seen = visited[static_cast<std::size_t> (order)];
        seen.resize (rows);
        if (seen[static_cast<std::size_t> (row)])
        {
            ticks.afterEnd = here;
            break;
        }
        seen[static_cast<std::size_t> (row)] = true;

        const auto steer = steerOf (steering[static_cast<std::size_t> (pattern)], static_cast<std::uint32_t> (row));
        if (! steer)
            return std::nullopt;
        if (steer->speed > 0)
            speed = steer->speed;
        if (steer->tempo > 0)
            tempo = steer->tempo;

        const auto rowTicks = static_cast<std::uint64_t> (speed) * (1 + steer->delayRows);
        ticks.runs.push_back ({ here, speed, tempo, rowTicks });
        seconds += static_cast<double> (rowTicks) * 2.5 / tempo;
        if (seconds >= nearLimit || ticks.runs.size() > mostRuns)
            return std::nullopt;

        std::int32_t nextOrder = order;
        std::int32_t nextRow = row + 1;
        if (steer->jumpOrder >= 0 || steer->breakRow >= 0)
        {
            // A jump past the order list goes to the restart position, which the walk does not know.
            if (steer->jumpOrder >= 0 && static_cast<std::size_t> (steer->jumpOrder) >= start.orders.size())
                return std::nullopt;
            nextOrder = steer->jumpOrder >= 0 ? steer->jumpOrder : order + 1;
            nextRow = std::max (0, steer->breakRow);
        }
        else if (static_cast<std::uint32_t> (nextRow) >= rows)
        {
            nextOrder = nextPlayedOrder (start.orders, patterns, order);
            nextRow = 0;
        }

        const auto next = kindOf (start.orders, nextOrder);
        if (next == OrderKind::other)
            return std::nullopt;
        if (next == OrderKind::songEnd)
        {
            // The song ends with its orders and the player goes back to a restart position; where it
            // stands then only matters when the last row is the one it stands on, which only a first
            // row can be.
            if (row == 0)
                return std::nullopt;
            ticks.afterEnd = {};
            break;
        }
        order = nextOrder;
        row = nextRow;
    }
    return ticks;
}
} // namespace tonvik::tracker
