// Any bytes give either a REAPER document or one error naming its line, never both, and never
// a crash; a document's tempo map is sorted from 0 and its tree copies like any other.
#include "Core/Formats/Reaper/ReaperDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::reaper::read (std::string_view (reinterpret_cast<const char*> (data), size));
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
    {
        if (! read.error.starts_with ("Zeile "))
            std::abort();
        return 0;
    }

    const auto& points = read.document->tempo.points;
    if (! points.empty() && points.front().time != 0.0)
        std::abort();
    for (std::size_t i = 1; i < points.size(); ++i)
        if (! (points[i - 1].time < points[i].time) || ! (points[i].bpm > 0.0))
            std::abort();
    if (! read.document->tempoError.empty() && ! points.empty())
        std::abort();

    const auto copy = read.document->root;
    if (copy.children.size() != read.document->root.children.size())
        std::abort();
    return 0;
}
