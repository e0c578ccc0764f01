#pragma once

#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One row of the built-in catalogue of well-known plugins. */
struct CatalogRow
{
    /** Already in name-key form: lower case, single blanks. */
    const char* name;
    /** The maker in its own spelling. */
    const char* vendor;
    /** One of the plugin subtype keys ("synthesizer", "reverb", ...), "other", or empty when
        only the maker is known. */
    const char* category;
};

/** What the catalogue knows of one name key. */
struct CatalogEntry
{
    std::string vendor;
    std::string category;
};

/** The catalogue's entry for exactly this name key (the caller normalises with
    pluginNameKey; nothing is folded here), or nothing. A name that two makers use has no
    entry. The catalogue is built on the first call, safely from any thread, and the entry
    stays valid for the life of the program. */
std::optional<std::reference_wrapper<const CatalogEntry>> findCatalogEntry (std::string_view nameKey);

/** Copies of the catalogue's rows, in three parts that together run in ascending byte order
    of their names; the split carries no meaning. */
std::vector<CatalogRow> catalogRows1();
std::vector<CatalogRow> catalogRows2();
std::vector<CatalogRow> catalogRows3();
} // namespace tonvik
