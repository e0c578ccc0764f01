#pragma once

#include "Library/Places/ImportFolders.h"

#include <cstdint>
#include <vector>

/** The stored import folders to read when all of them are read again. */
struct FoldersToRead
{
    /** Those that exist and lie inside no other existing stored folder, in the rows' order. */
    std::vector<juce::File> folders;
    /** Stored folders that no longer exist. */
    std::int32_t gone = 0;

    static FoldersToRead select (const std::vector<ImportFolders::Row>& rows);
};
