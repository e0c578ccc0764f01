#pragma once

#include "Support/BwStreamWriter.h"

#include <gtest/gtest.h>

namespace tonvik::test::bitwig
{
/** The document of a stream around this root object (id 1), which must read. */
inline BwDocument documentOf (const Bytes& root)
{
    auto result = read (StreamWriter {}.file (root));
    EXPECT_EQ (result.error, "");
    if (result.document)
        return std::move (*result.document);

    BwDocument unread; // indexing the root stays safe in the failing test
    unread.objects.resize (2);
    return unread;
}
} // namespace tonvik::test::bitwig
