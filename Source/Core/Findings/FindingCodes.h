#pragma once

#include <span>
#include <string_view>

namespace tonvik
{
/** One code an importer may write into a project's findings, with what it means to the user. */
struct FindingCode
{
    /** Lower-case German words joined by "_" (a few importers write English sentences). */
    const char* code;
    /** The English text shown for the code; the key of its translation. */
    const char* text;
    /** Something was actually left out, as opposed to a note on how it was read. */
    bool loss;
};

/** The row of a code, compared exactly; null for a code the table lacks. Any thread. */
const FindingCode* findingCode (std::string_view code);

/** Every row, in table order; codes are unique. */
std::span<const FindingCode> findingCodes();
} // namespace tonvik
