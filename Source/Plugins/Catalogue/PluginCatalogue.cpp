/*
 * Merges the built-in rows into one table on the first look-up and answers each later one from it.
 * The table never changes after that, so references into it can be handed out.
 */
#include "Plugins/Catalogue/PluginCatalogue.h"

#include "Core/PluginIds/PluginNameKey.h"

#include <map>
#include <set>

namespace tonvik
{
namespace
{
using CatalogTable = std::map<std::string, CatalogEntry, std::less<>>;

CatalogTable buildCatalogue()
{
    CatalogTable table;
    std::set<std::string> ambiguous;
    for (const auto& rows : { catalogRows1(), catalogRows2(), catalogRows3() })
    {
        for (const auto& row : rows)
        {
            auto key = pluginNameKey (row.name);
            const auto found = table.find (key);
            // The first row of a name decides its category. A disputed name stays in the table
            // until all rows are read: erased at once, a third row of that name would enter it
            // again as if undisputed.
            if (found == table.end())
                table.emplace (std::move (key), CatalogEntry { row.vendor, row.category });
            else if (found->second.vendor != row.vendor)
                ambiguous.insert (std::move (key));
        }
    }
    // A name two makers use says nothing about the maker of a device that carries it.
    for (const auto& key : ambiguous)
        table.erase (key);
    return table;
}
} // namespace

std::optional<std::reference_wrapper<const CatalogEntry>> findCatalogEntry (std::string_view nameKey)
{
    static const CatalogTable table = buildCatalogue();
    const auto found = table.find (nameKey);
    if (found == table.end())
        return std::nullopt;
    return std::cref (found->second);
}
} // namespace tonvik
