#pragma once

#include "Core/Music/ModelEnums.h"

#include <string_view>

/** The placement of a stored clip from its `placement` text: "inner" and "scene" as named,
    anything else an arrangement clip. */
inline tonvik::Placement storedPlacement (std::string_view text)
{
    if (text == "inner")
        return tonvik::Placement::inner;
    if (text == "scene")
        return tonvik::Placement::scene;
    return tonvik::Placement::arrangement;
}
