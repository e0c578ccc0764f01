/*
 * Reads and gathers a project built in memory for the tests, and gives findings a readable form
 * for failure messages.
 */
#pragma once

#include "Core/Formats/FlStudio/FlGathering.h"
#include "FlpBytes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tonvik
{
// Must stand in the namespace of ImportFinding, where argument-dependent lookup finds it when
// GoogleTest prints a value.
inline std::ostream& operator<< (std::ostream& out, const ImportFinding& finding)
{
    return out << "{" << finding.code << ", \"" << finding.detail << "\", " << (finding.count ? std::to_string (*finding.count) : "-") << "}";
}
} // namespace tonvik

namespace tonvik::test
{
struct Gathering
{
    flstudio::FlGathered gathered;
    std::vector<ImportFinding> findings;
    std::string error;
};

/** Reads and gathers a built file; the file must read. */
inline Gathering gatheredFrom (const Bytes& bytes)
{
    Gathering result;
    const auto read = readFlStudio (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    // After a failed read `error` stays empty, so only the expectation above tells of it.
    if (read.document)
        result.error = flstudio::gatherFlStudio (*read.document, bytes.data(), bytes.size(), result.gathered, result.findings);
    return result;
}
} // namespace tonvik::test
