/*
 * Checks when a run of zeros in a wrapper's data is reported as a lost record, and at which
 * offset, against zeros that belong to a payload, are too few or follow data that cannot be
 * walked.
 */
#include "Core/Formats/FlStudio/FlWrapperRecords.h"
#include "FlpBytes.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::flstudio::zeroedWrapperRecord;

/** The data of a wrapper with a name record, the `zeros` bytes that stand where its next
    records would, and a state record behind them. */
Bytes zeroedAfterName (std::size_t zeros)
{
    auto data = flWrapperRecords ({ { 54, bytesOf ("Omnisphere") } });
    data.resize (data.size() + zeros, 0);
    // The appended list opens with its own kind word, whose first byte is 10, so the run is
    // exactly as long as asked.
    return data + flWrapperRecords ({ { 53, Bytes (64, 0x42) } });
}

TEST (FlWrapperRecords, ZerosWhereARecordBegins)
{
    struct Case
    {
        const char* what;
        Bytes data;
        std::optional<std::size_t> at;
    };
    // Kind word 4, record head 12 and name 10 give offset 26, where the next record would begin.
    const auto named = flWrapperRecords ({ { 54, bytesOf ("Omnisphere") } }).size();
    const Case cases[] {
        { "an intact list whose state is nearly all zeros",
          flWrapperRecords ({ { 54, bytesOf ("Omnisphere") }, { 53, Bytes (200000, 0) + Bytes { 1 } } }), std::nullopt },
        { "more zeros than any list holds, after the name", zeroedAfterName (256), named },
        { "as many zeros as a list may hold", zeroedAfterName (255), std::nullopt },
        { "zeros from the first record on, which may be another layout", Bytes (4, 10) + Bytes (4096, 0), std::nullopt },
        { "a record running past the end before the zeros",
          flWrapperRecords ({ { 54, bytesOf ("Omnisphere") } }) + Bytes { 55, 0, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 0, 0 } + Bytes (4096, 0),
          std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zeroedWrapperRecord (c.data), c.at) << c.what;
}
} // namespace
