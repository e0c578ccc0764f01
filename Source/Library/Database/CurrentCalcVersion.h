#pragma once

#include <cstdint>
#include <string_view>

/** The version at which this program computes the named calculation now: the version of the
    last entry of that name in tonvik::calcsInCode, 0 when it lists none. A stored value counts
    only when its project records the producing calculation at this version. */
std::int32_t currentCalcVersion (std::string_view name);
