// Any bytes as named-value trees: the first list is a pattern track's attribute tree and every
// list after it one pattern event. Reading fails only with the archive's failure and never
// moves past the end; both roll-outs account for every event and give notes inside their parts.
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/NamedValues.h"
#include "Core/Formats/Cubase/PatternRollOut.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{
void check (bool holds)
{
    if (! holds)
        std::abort();
}

void checkResult (const tonvik::cubase::DrumPatternResult& result, std::size_t events)
{
    check (result.refused >= 0 && result.dropped >= 0);
    check (result.parts.size() + static_cast<std::size_t> (result.refused) == events);
    for (const auto& part : result.parts)
        for (const auto& note : part.notes)
            check (note.time >= 0.0 && note.length > 0.0 && note.time + note.length <= part.length && note.key >= 0
                   && note.key <= 127 && note.velocity >= 1 && note.velocity <= 127);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::optional<tonvik::cubase::NamedValue> attributes;
    std::vector<tonvik::cubase::NamedValue> events;
    std::size_t position = 0;

    while (position < size)
    {
        const auto start = position;
        try
        {
            auto tree = tonvik::cubase::readNamedValues (data, position, size);
            check (position > start && position <= size);
            if (! attributes)
                attributes = std::move (tree);
            else
                events.push_back (std::move (tree));
        }
        catch (const tonvik::cubase::Failure&)
        {
            break;
        }
    }

    if (! attributes)
        return 0;

    checkResult (tonvik::cubase::rollOutDrumPatterns (*attributes, events), events.size());
    checkResult (tonvik::cubase::rollOutMelodyPatterns (*attributes, events), events.size());
    return 0;
}
