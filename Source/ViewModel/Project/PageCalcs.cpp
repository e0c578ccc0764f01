/*
 * Matches the calculation runs stored with a project against a name and version, so that values
 * from an older calculation are not taken as current.
 */
#include "ViewModel/Project/PageCalcs.h"

#include "Core/MusicDna/CalcList.h"
#include "ViewModel/StoredText.h"

#include <algorithm>

juce::String PageCalc::label() const
{
    return storedText (name) + "@" + juce::String (version);
}

bool hasCalcAt (const std::vector<TonvikQueries::CalcRunRow>& calcs, std::string_view name, std::int32_t version)
{
    return std::any_of (calcs.begin(), calcs.end(), [&] (const TonvikQueries::CalcRunRow& calc)
                        { return calc.name == name && calc.version == version; });
}

bool hasCalc (const std::vector<TonvikQueries::CalcRunRow>& calcs, std::string_view name)
{
    // The version comes from the program's own list: a run stored at 1 fails once that list says
    // 2.
    const auto& inCode = tonvik::calcsInCode();
    const auto current = std::find_if (inCode.begin(), inCode.end(), [&] (const tonvik::CalcRun& calc) { return calc.name == name; });
    return current != inCode.end() && hasCalcAt (calcs, name, current->version);
}
