/*
 * Reads the project end and moves it later when the content needs more room. mainSequence locates
 * the value for both public functions, and barsUntil turns a tick position into a bar count under
 * changing meters. The end is stored in three places, so extendLogicProjectEnd first checks that
 * they agree and then writes them together.
 */
#include "Core/Encoders/Logic/LogicProjectEnd.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Encoders/Logic/LogicEvents.h"
#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tonvik
{
namespace
{
    constexpr std::uint32_t barTicks = 3840;
    // Leaves headroom in 32 bits for rounding up to a bar, one spare bar and the event origin.
    constexpr std::uint32_t highestEnd = 0xF0000000;
    // Below this count, (c + 1) * 3840 is at most 0xFFFFF * 3840 = 4026528000, which still fits in
    // 32 bits.
    constexpr std::uint32_t mostBars = 0xFFFFF;

    /** The main sequence's block and the payload offset of its project end. */
    std::optional<std::pair<std::size_t, std::size_t>> mainSequence (const LogicFile& file)
    {
        for (std::size_t i = 0; i < file.blocks.size(); ++i)
        {
            const auto& b = file.blocks[i];
            if (b.tag != logic::sequenceTag || b.head.size() < 12 || logic::objectNumber (b) != logic::trackRowObject)
                continue;
            const auto name = logic::read16 (b.payload, 16);
            if (! name)
                continue;
            // The offsets behind the name move with its padded length. A six-byte name puts the
            // project end at payload 84, so at least 88 bytes are needed.
            const std::size_t room = *name + (*name & 1u);
            const auto height = logic::read16 (b.payload, room + 28);
            if (b.payload.size() < room + 82 || ! height || *height == 0)
                continue;
            return std::pair { i, room + 78 };
        }
        return std::nullopt;
    }

    // Sums the bars of each meter's stretch up to `end`. With 4/4 from 0 and 3/4 from 7680, an end
    // at 13440 gives 7680 / 3840 + 5760 / 2880 = 4 bars. Of several meters at one position the
    // last given takes effect, as the others cover zero ticks.
    double barsUntil (std::uint32_t end, std::vector<LogicMeter> meters)
    {
        std::stable_sort (meters.begin(), meters.end(), [] (const LogicMeter& a, const LogicMeter& b) { return a.position < b.position; });
        if (meters.empty() || meters.front().position != 0)
            meters.insert (meters.begin(), LogicMeter { 0, 4, 4 });
        double total = 0;
        for (std::size_t i = 0; i < meters.size() && meters[i].position < end; ++i)
        {
            const auto to = i + 1 < meters.size() && meters[i + 1].position <= end ? meters[i + 1].position : end;
            const auto& m = meters[i];
            // A meter with a zero or negative part counts as 4/4, which also avoids dividing by
            // zero.
            const double bar = m.numerator > 0 && m.denominator > 0 ? m.numerator * static_cast<double> (barTicks) / m.denominator : barTicks;
            total += (to - m.position) / bar;
        }
        return total;
    }
} // namespace

std::uint32_t logicProjectEnd (const LogicFile& file)
{
    const auto main = mainSequence (file);
    if (! main)
        return 0;
    return *logic::read32 (file.blocks[main->first].payload, main->second);
}

bool extendLogicProjectEnd (LogicFile& file, std::uint32_t end, const std::vector<LogicMeter>& meters)
{
    const auto main = mainSequence (file);
    const auto song = std::find_if (file.blocks.begin(), file.blocks.end(),
                                    [] (const LogicBlock& b) { return b.tag == logic::songTag && b.payload.size() > 1087; });
    if (! main || song == file.blocks.end() || end > highestEnd)
        return false;

    const auto d = *logic::read32 (file.blocks[main->first].payload, main->second);
    const auto stored = d + logicEventOrigin;
    // A song block too short for the second copy was ruled out by the size test above.
    if (logic::read32 (song->payload, 384) != stored || logic::read32 (song->payload, 1084) != stored)
        return false;

    // The small subtraction keeps rounding noise in the sum from adding a bar when `end` falls on
    // a bar line.
    const auto c = std::ceil (barsUntil (end, meters) - 1e-9);
    // Takes the later of two estimates, each with a spare bar. In 3/4 with `end` at 11520, f is 4
    // * 3840 + 3840 = 19200 and g is 15360. In 7/4 the bars are longer than 3840 ticks and g can
    // win. Too many bars set f to 0 and leave the choice to g.
    const std::uint32_t f = c < mostBars ? static_cast<std::uint32_t> (c) * barTicks + barTicks : 0;
    const std::uint32_t g = (end + barTicks - 1) / barTicks * barTicks + barTicks;
    const auto h = std::max (f, g);
    // An end that is already late enough stays as it is, and the call still succeeds.
    if (h > d)
    {
        logic::write32 (file.blocks[main->first].payload, main->second, h);
        logic::write32 (song->payload, 384, h + logicEventOrigin);
        logic::write32 (song->payload, 1084, h + logicEventOrigin);
    }
    return true;
}
} // namespace tonvik
