/*
 * Answers which family and which reader take a file, from the entries the families supply. The
 * constructor flattens their extension lists into sets for quick membership tests, while readFor
 * and counterOf walk the entries themselves, so the order of the list in program decides between
 * equal candidates. Nothing changes after construction.
 */
#include "Scan/Road/FormatTable.h"

#include "Scan/Road/FileExtension.h"
#include "Scan/Road/FormatEntries.h"

#include <algorithm>

namespace ProjectScan
{
namespace
{
// Calls visit for each item between semicolons: "a;b" gives "a", then "b". The views point into
// the caller's text, so a visitor that keeps one must copy it.
template <typename Visit>
void forEachExtension (std::string_view extensions, Visit&& visit)
{
    while (! extensions.empty())
    {
        const auto cut = extensions.find (';');
        visit (extensions.substr (0, cut));
        extensions = cut == std::string_view::npos ? std::string_view() : extensions.substr (cut + 1);
    }
}
} // namespace

// Compares letter for letter, so the caller must pass the extension in lower case and without its
// dot.
bool listsExtension (std::string_view extensions, std::string_view extension)
{
    bool found = false;
    if (! extension.empty())
        forEachExtension (extensions, [&] (std::string_view listed) { found = found || listed == extension; });
    return found;
}

// The first read listing the extension wins, whatever its content test would say. The fallback is
// static because a reference to it is returned.
const RoadTexts& FormatEntry::textsFor (std::string_view extension) const
{
    static const RoadTexts none;
    for (const auto& read : reads)
        if (listsExtension (read.extensions, extension))
            return read.texts;
    return none;
}

FormatTable::FormatTable (std::vector<const FormatEntry*> entries) : families (std::move (entries))
{
    for (const auto* family : families)
    {
        if (family->usageRank)
            usageOrder.push_back (family);
        for (const auto& read : family->reads)
            forEachExtension (read.extensions, [&] (std::string_view extension)
                              {
                                  const std::string word (extension);
                                  projectExtensions.insert (word);
                                  if (read.namesMaster)
                                      masterExtensions.insert (word);
                                  if (read.readsAsRoot)
                                      rootExtensions.insert (word);
                              });
    }
    // Families of equal rank keep their table order. Only families with a rank were added above,
    // so the optionals can be dereferenced.
    std::stable_sort (usageOrder.begin(), usageOrder.end(),
                      [] (const FormatEntry* a, const FormatEntry* b) { return *a->usageRank < *b->usageRank; });
}

const FormatTable& FormatTable::program()
{
    static const FormatTable table ({ &acidFormat(),       &abletonFormat(),   &auditionFormat(),    &bitwigFormat(),
                                      &sonarFormat(),      &cubaseFormat(),    &digitalPerformerFormat(), &kcsFormat(),
                                      &flStudioFormat(),   &garageBandFormat(), &logicFormat(),      &lunaFormat(),
                                      &maschineFormat(),   &mixcraftFormat(),  &morningDawFormat(),  &mpcFormat(),
                                      &nuendoFormat(),     &proToolsFormat(),  &reaperFormat(),      &reasonFormat(),
                                      &renoiseFormat(),    &studioOneFormat(), &trackerFormat(),     &tracktionFormat(),
                                      &dawProjectFormat(), &c64Format() });
    return table;
}

const FormatEntry* FormatTable::ofKey (std::string_view key) const
{
    const auto found = std::find_if (families.begin(), families.end(), [key] (const FormatEntry* family) { return family->key == key; });
    return found != families.end() ? *found : nullptr;
}

// Goes through the whole table twice, first the reads with a content test, then those without. A
// test that turns the file down lets the search go on, so a later family listing the same
// extension can still take it.
const FormatRead* FormatTable::readFor (const juce::File& file) const
{
    const auto extension = lowerExtension (file);
    // A content test settles an extension that two families share, so those reads go first.
    for (const bool tested : { true, false })
        for (const auto* family : families)
            for (const auto& read : family->reads)
                if ((read.accepts != nullptr) == tested && listsExtension (read.extensions, extension)
                    && (! tested || read.accepts (file)))
                    return &read;
    return nullptr;
}

// Has only an extension and no file, so content tests cannot run. A read without a test ends the
// search at once, even when an earlier family with a test has already been noted.
const FormatEntry* FormatTable::counterOf (const std::string& extension) const
{
    const FormatEntry* anyReader = nullptr;
    for (const auto* family : families)
        for (const auto& read : family->reads)
            if (listsExtension (read.extensions, extension))
            {
                if (read.accepts == nullptr)
                    return family;
                if (anyReader == nullptr)
                    anyReader = family;
            }
    return anyReader;
}
} // namespace ProjectScan
