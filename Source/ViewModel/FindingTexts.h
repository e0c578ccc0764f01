#pragma once

#include "Core/Findings/FindingCodes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/** What an import finding code means to the user: a row of the finding code table. */
using FindingText = tonvik::FindingCode;

/** The text of a finding code, compared exactly; null for a code without one. */
const FindingText* findingText (std::string_view code);

/** Every code of the finding table, in table order. */
std::vector<std::string> findingTableCodes();

/** The codes and texts of the DAWproject part findings and of the Sonar, Mixcraft and
    Maschine importers, in table order. */
std::vector<std::pair<std::string, std::string>> findingTableFamilyTexts();
