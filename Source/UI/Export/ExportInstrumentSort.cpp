/*
 * Keeps one process-wide sort mode and one callback, and turns an item list into an order of
 * indices while the items stay where they are. `setMode` is silent, so a caller that wants the
 * callback told calls `notifyChanged` afterwards.
 */
#include "UI/Export/ExportInstrumentSort.h"

#include <algorithm>
#include <numeric>

namespace
{
ExportInstrumentSort::SortMode currentMode = ExportInstrumentSort::SortMode::alphabetic;
std::function<void (ExportInstrumentSort::SortMode)> changed;

// Unused and not yet counted instruments tie with each other after every used one.
int usage (int count)
{
    return count <= 0 ? -1 : count;
}
} // namespace

ExportInstrumentSort::SortMode ExportInstrumentSort::mode()
{
    return currentMode;
}

void ExportInstrumentSort::setMode (SortMode m)
{
    currentMode = m;
}

void ExportInstrumentSort::setChangedCallback (std::function<void (SortMode)> callback)
{
    changed = std::move (callback);
}

void ExportInstrumentSort::notifyChanged()
{
    if (changed)
        changed (currentMode);
}

std::vector<int> ExportInstrumentSort::sortedIndices (const std::vector<ExportInstrumentItem>& items, SortMode m)
{
    std::vector<int> order ((size_t) items.size());
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&] (int ia, int ib) {
        const auto& a = items[(size_t) ia];
        const auto& b = items[(size_t) ib];
        if (a.isStock() != b.isStock())
            return a.isStock();
        // Two stock items count as equal, so the stable sort keeps their given order in both
        // modes.
        if (a.isStock())
            return false;
        // Counts 5, 0 and -1 give usages 5, -1 and -1: the first leads and the other two go on to
        // the name.
        if (m == SortMode::mostUsed && usage (a.projectCount) != usage (b.projectCount))
            return usage (a.projectCount) > usage (b.projectCount);
        const auto folded = a.name.compareIgnoreCase (b.name);
        if (folded != 0)
            return folded < 0;
        // Names that differ only in letter case still get a fixed order.
        return a.name.compare (b.name) < 0;
    });
    return order;
}

juce::String ExportInstrumentPicker::displayName (const juce::String& name)
{
    return name.endsWithIgnoreCase (".vst3") ? name.dropLastCharacters (5) : name;
}
