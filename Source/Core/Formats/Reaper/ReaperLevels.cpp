/*
 * Turns a track's stored gain and pan into nodes and tells whether the track feeds its parent.
 * Each number goes through valueAt, a range test and automated before level wraps it, so a failed
 * step drops that one node and leaves the other alone. No state is kept between calls.
 */
#include "Core/Formats/Reaper/ReaperLevels.h"

#include "Core/Bytes/NumberText.h"

#include <optional>
#include <string_view>

namespace tonvik::reaper
{
namespace
{
/** True when a block of either envelope name under the track has at least one point. */
bool automated (const Token& track, std::string_view name, std::string_view otherName)
{
    for (const auto& child : track.children)
        if ((child.name == name || child.name == otherName) && entry (child, "PT") != nullptr)
            return true;
    return false;
}

// A missing line and a line that is too short both give nothing, so a "VOLPAN" line with one value
// still yields a volume but no pan.
std::optional<double> valueAt (const Token* line, std::size_t index)
{
    if (line == nullptr || line->values.size() <= index)
        return std::nullopt;
    return readFiniteDouble (line->values[index]);
}

XmlNode level (const char* name, const char* unit, double value)
{
    return { name, { { "unit", unit }, { "value", plainNumberText (value).value_or ("") } }, {}, {} };
}
} // namespace

std::vector<XmlNode> mixNodes (const Token& track, const Token& root)
{
    std::vector<XmlNode> nodes;
    const auto* volpan = entry (track, "VOLPAN");

    if (const auto volume = valueAt (volpan, 0); volume && *volume >= 0.0 && ! automated (track, "VOLENV", "VOLENV2"))
        nodes.push_back (level ("Volume", "linear", *volume));

    const auto* panMode = entry (track, "PANMODE");
    if (panMode == nullptr)
        panMode = entry (root, "PANMODE");
    const bool panLeftOut = first (panMode) == "6";

    // Shifts and halves the range: a pan of -0.5 becomes (-0.5 + 1.0) * 0.5 = 0.25, and 0 becomes
    // 0.5.
    if (const auto pan = valueAt (volpan, 1);
        pan && *pan >= -1.0 && *pan <= 1.0 && ! panLeftOut && ! automated (track, "PANENV", "PANENV2"))
        nodes.push_back (level ("Pan", "normalized", (*pan + 1.0) * 0.5));
    return nodes;
}

bool sendsToParent (const Token& track) noexcept
{
    return first (entry (track, "MAINSEND")) == "1";
}
} // namespace tonvik::reaper
