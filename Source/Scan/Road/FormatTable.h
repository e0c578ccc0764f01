#pragma once

#include "Scan/Road/FormatEntry.h"

#include <juce_core/juce_core.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ProjectScan
{
/** The format families the program reads, in the catalogue's order, and what follows from
    them: which reader takes a file, which extensions the walk looks for, how the usage report
    names a format. Built once; safe to read from any thread. */
class FormatTable
{
public:
    /** The entries must outlive the table. */
    explicit FormatTable (std::vector<const FormatEntry*> entries);

    /** Every family of this program. */
    static const FormatTable& program();

    const std::vector<const FormatEntry*>& entries() const { return families; }

    /** The family of a key, byte for byte; null for an unknown key. */
    const FormatEntry* ofKey (std::string_view key) const;

    /** The read that takes `file`, chosen by its extension (any letter case) and, where a
        family has one, its content test; null when none takes it. */
    const FormatRead* readFor (const juce::File& file) const;

    /** A lower-case extension without its dot that some family reads. */
    bool isProjectExtension (const std::string& extension) const { return projectExtensions.count (extension) != 0; }

    /** A lower-case extension whose files count as projects when a master is looked for. */
    bool namesMaster (const std::string& extension) const { return masterExtensions.count (extension) != 0; }

    /** A lower-case extension whose file, as a scan's root, is read as the scan's one project. */
    bool readsAsRoot (const std::string& extension) const { return rootExtensions.count (extension) != 0; }

    /** The family that counts a lower-case extension: the one whose read takes it without a
        content test, else the first that takes it at all; null for none. */
    const FormatEntry* counterOf (const std::string& extension) const;

    /** The families the usage report counts, in its order. */
    const std::vector<const FormatEntry*>& usageFamilies() const { return usageOrder; }

private:
    std::vector<const FormatEntry*> families;
    std::vector<const FormatEntry*> usageOrder;
    std::set<std::string> projectExtensions, masterExtensions, rootExtensions;
};

/** True when the ";"-separated list holds the extension; an empty extension matches nothing. */
bool listsExtension (std::string_view extensions, std::string_view extension);
} // namespace ProjectScan
