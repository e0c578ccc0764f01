/*
 * Scans the whole list without stopping at a match, so later entries override earlier ones.
 */
#include "Library/Database/CurrentCalcVersion.h"

#include "Core/MusicDna/CalcList.h"

std::int32_t currentCalcVersion (std::string_view name)
{
    std::int32_t version = 0;
    for (const auto& calc : tonvik::calcsInCode())
        if (calc.name == name)
            version = calc.version;
    return version;
}
