#include "Library/Writing/CalculationOrder.h"

#include <gtest/gtest.h>

namespace
{
using Names = std::vector<std::string_view>;
using Order = std::vector<std::uint32_t>;

/** By the bytes of the names, equal names in their order; a list seen last keeps its order, one
    that differs in any name or in length is ordered anew. */
TEST (CalculationOrder, ListsGoByTheBytesOfTheirNames)
{
    CalculationOrder order;
    struct Case
    {
        const char* what;
        Names names;
        Order expected;
    };
    const Case cases[] = {
        { "a list", { "tonart-c", "Z", "aehnlichkeit-c", "tonart" }, { 1, 2, 3, 0 } },
        { "the same list again", { "tonart-c", "Z", "aehnlichkeit-c", "tonart" }, { 1, 2, 3, 0 } },
        { "one name changed", { "tonart-c", "b", "aehnlichkeit-c", "tonart" }, { 2, 1, 3, 0 } },
        { "one name more", { "tonart-c", "b", "aehnlichkeit-c", "tonart", "a" }, { 4, 2, 1, 3, 0 } },
        { "equal names", { "b", "a", "b", "a" }, { 1, 3, 0, 2 } },
        { "bytes above 127 after ASCII", { "\xc3\xa4", "z" }, { 1, 0 } },
        { "no names", {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (order.of (c.names), c.expected) << c.what;
}
} // namespace
