/*
 * Flattens the scanner's format table into import entries and looks up display names by key.
 * entries builds its fixed-size copy through of on first use and returns the same table
 * afterwards; displayName searches it and gives an empty string for an unknown key.
 */
#include "UI/Import/ImportDawCatalog.h"

#include "Scan/Road/FormatTable.h"

#include <algorithm>
#include <cstring>

const std::array<ImportDawCatalog::Entry, ImportDawCatalog::size>& ImportDawCatalog::entries()
{
    static const auto table = []
    {
        auto all = of (ProjectScan::FormatTable::program());
        jassert (all.size() == size);
        std::array<Entry, size> fixed;
        // The smaller count keeps the move inside the array if the program's table has more rows
        // than size.
        std::move (all.begin(), all.begin() + std::min<std::size_t> (all.size(), size), fixed.begin());
        return fixed;
    }();
    return table;
}

std::vector<ImportDawCatalog::Entry> ImportDawCatalog::of (const ProjectScan::FormatTable& formats)
{
    std::vector<Entry> table;
    for (const auto* family : formats.entries())
    {
        Entry entry;
        static_cast<ProjectScan::CatalogueLine&> (entry) = family->catalogue;
        // Only the pointer is kept: the key's bytes must outlive the entry and end in a null,
        // because displayName compares them with strcmp.
        entry.key = family->key.data();
        table.push_back (std::move (entry));
    }
    return table;
}


juce::String ImportDawCatalog::displayName (const juce::String& key)
{
    const auto* bytes = key.toRawUTF8();
    for (const auto& entry : entries())
        if (std::strcmp (entry.key, bytes) == 0)
            return juce::String::fromUTF8 (entry.name);
    return {};
}

juce::String ImportDawCatalog::levelWord (std::uint64_t level)
{
    switch (level)
    {
        case 0: return TRANS ("Read");
        case 1: return TRANS ("Partly");
        case 2: return TRANS ("Not tested");
        case 3: return TRANS ("Not read");
        default: return {};
    }
}
