#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/** The order in which a project's calculations go into the library: by the bytes of their
    names, so that their index on (project, name) is only added to at its end, which SQLite does
    fastest; nothing reads them in row id order. Most projects of a scan hold the same list,
    so the order of the last list is kept and only a list that differs is sorted. Used by one
    thread at a time. */
class CalculationOrder
{
public:
    /** Positions in `names`, ordered by name, equal names in their order. Valid until the
        next call. */
    const std::vector<std::uint32_t>& of (const std::vector<std::string_view>& names);

private:
    std::vector<std::string> lastNames;
    std::vector<std::uint32_t> order;
};
