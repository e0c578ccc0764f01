#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/** What an import finding code means to the user. */
struct FindingText
{
    /** Lower-case German words joined by "_" (a few importers write English sentences). */
    const char* code;
    /** The shown English text; the key of its translation. */
    const char* text;
    /** Something was actually left out, as opposed to a note on how it was read. */
    bool loss;
};

/** The text of a finding code, compared exactly; null for a code without one. */
const FindingText* findingText (std::string_view code);

/** Every code of the finding table, in table order. */
std::vector<std::string> findingTableCodes();

/** The codes and texts of the DAWproject part findings and of the Sonar, Mixcraft and
    Maschine importers, in table order. */
std::vector<std::pair<std::string, std::string>> findingTableFamilyTexts();
