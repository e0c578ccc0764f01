#include "Scan/Road/FormatTable.h"

#include "Scan/Road/UsageKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using ProjectScan::FormatTable;

TEST (FormatTable, EveryFormatWordHasExactlyOneEntry)
{
    const auto& table = FormatTable::program();
    std::map<std::string, int> entriesOfKey;
    for (const auto* family : table.entries())
        ++entriesOfKey[std::string (family->key)];
    for (const auto& [key, count] : entriesOfKey)
        EXPECT_EQ (count, 1) << key;

    for (const auto& word : UsageKeys::formats())
    {
        if (word != "other")
        {
            EXPECT_EQ (entriesOfKey.count (word.toStdString()), 1u) << word;
        }
    }

    // Each family can be found by its key, and says what users and the catalogue call it.
    for (const auto* family : table.entries())
    {
        EXPECT_EQ (table.ofKey (family->key), family) << family->key;
        EXPECT_FALSE (family->displayName().isEmpty()) << family->key;
        EXPECT_FALSE (family->reads.empty()) << family->key;
        EXPECT_STRNE (family->catalogue.name, "") << family->key;
        EXPECT_FALSE (family->catalogue.versions.empty()) << family->key;
    }
}

TEST (FormatTable, AnExtensionIsReadByOneFamilyUnlessAContentTestDecides)
{
    // Two reads may share an extension only where a content test tells their files apart.
    std::map<std::string, std::set<std::string>> untestedReaders;
    for (const auto* family : FormatTable::program().entries())
        for (const auto& read : family->reads)
        {
            EXPECT_TRUE (read.reader != nullptr || ! read.pendingFormat.empty()) << family->key << " " << read.extensions;
            if (read.accepts != nullptr)
                continue;
            std::string_view rest = read.extensions;
            while (! rest.empty())
            {
                const auto cut = rest.find (';');
                untestedReaders[std::string (rest.substr (0, cut))].insert (std::string (family->key));
                rest = cut == std::string_view::npos ? std::string_view() : rest.substr (cut + 1);
            }
        }
    for (const auto& [extension, families] : untestedReaders)
        EXPECT_EQ (families.size(), 1u) << extension;
}

TEST (FormatTable, TheListsOfTheWalkFollowFromTheReads)
{
    const struct
    {
        const char* extension;
        bool project, namesMaster, readsAsRoot;
        const char* countedBy;
    } cases[] = {
        { "als", true, true, true, "ableton" },
        // Bundles are folders; their extension never names a master's neighbour file.
        { "logicx", true, false, true, "logic" },
        { "band", true, false, true, "garageband" },
        { "luna", true, false, true, "luna" },
        // Old and demo Reason songs are read but do not claim a folder's mix files.
        { "rsndemo", true, false, true, "reason" },
        // Older Pro Tools sessions and Mixcraft 7 projects are named as not read, and claim no
        // mix files either.
        { "ptf", true, false, true, "protools" },
        { "mx7", true, false, true, "mixcraft" },
        // C64 tunes are read when a walk finds them, never as a scan's one file.
        { "sid", true, true, false, "c64" },
        { "mus", true, true, false, "c64" },
        // Shared by a tested and an untested read: counted by the untested one.
        { "sng", true, true, true, "cubase" },
        { "all", true, true, true, "cubase" },
        { "cub", true, true, true, "kcs" },
        { "wav", false, false, false, nullptr },
        { "", false, false, false, nullptr },
    };
    const auto& table = FormatTable::program();
    for (const auto& c : cases)
    {
        EXPECT_EQ (table.isProjectExtension (c.extension), c.project) << c.extension;
        EXPECT_EQ (table.namesMaster (c.extension), c.namesMaster) << c.extension;
        EXPECT_EQ (table.readsAsRoot (c.extension), c.readsAsRoot) << c.extension;
        const auto* counter = table.counterOf (c.extension);
        EXPECT_EQ (counter != nullptr ? std::string (counter->key) : std::string(), c.countedBy != nullptr ? c.countedBy : "") << c.extension;
    }
}
