#pragma once

#include "Scan/Road/FormatEntry.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace ProjectScan
{
class FormatTable;
}

/** The DAWs the program reads, as the user sees them: key, name, extensions, which versions
    are read and how well, and what is not read. Display only: it decides nothing about how a
    file is read. The texts are English; callers translate them when they show them. */
struct ImportDawCatalog
{
    /** The number of families the program reads. */
    static constexpr int size = 26;

    using Version = ProjectScan::CatalogueVersion;

    /** A family's catalogue line under the DAW key used throughout the program ("ableton",
        "reaper", ...). */
    struct Entry : ProjectScan::CatalogueLine
    {
        const char* key = "";
    };

    /** The 26 entries in their fixed order; the same list on every call, from any thread. */
    static const std::array<Entry, size>& entries();

    /** The entries of the families of `formats`, in their order. */
    static std::vector<Entry> of (const ProjectScan::FormatTable& formats);

    /** The untranslated display name of the entry whose key matches byte for byte; empty for
        an unknown key. */
    static juce::String displayName (const juce::String& key);

    /** "Read", "Partly", "Not tested" or "Not read", translated; empty for any other level. */
    static juce::String levelWord (std::uint64_t level);
};
