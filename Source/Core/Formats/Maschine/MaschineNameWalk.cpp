#include "Core/Formats/Maschine/MaschineNameWalk.h"

#include <algorithm>

namespace tonvik::maschine
{
NameWalk::NameWalk (Bytes bytes, int archiveVersion, std::uint64_t from, std::uint64_t to)
    : data ({ bytes.data, bytes.size, nullptr }), version (archiveVersion)
{
    to = std::min (to, bytes.size);
    const Bytes scanned = data;
    for (auto p = from; p < to;)
    {
        if (! namedTextMayStart (scanned, p, archiveVersion))
            ++p;
        else if (auto found = nameAt (p))
        {
            p = found->after;
            names.push_back (std::move (*found));
        }
        else
            ++p;
    }
}

std::optional<NamedText> NameWalk::nameAt (std::uint64_t p) const
{
    if (p >= data.size || ! namedTextMayStart (data, p, version))
        return std::nullopt;
    std::uint64_t after = 0;
    std::int64_t objectNumber = 0;
    const auto text = namedTextAt (data, p, version, after, objectNumber);
    if (! text)
        return std::nullopt;
    return NamedText { p, after, objectNumber, std::string (*text) };
}

std::vector<NamedText>::const_iterator NameWalk::firstFrom (std::uint64_t p) const
{
    return std::lower_bound (names.begin(), names.end(), p, [] (const NamedText& name, std::uint64_t at) { return name.at < at; });
}

bool NameWalk::inside (std::uint64_t p) const
{
    const auto next = firstFrom (p + 1);
    if (next == names.begin())
        return false;
    const auto& name = *(next - 1);
    return p > name.at && p < name.after;
}
} // namespace tonvik::maschine
