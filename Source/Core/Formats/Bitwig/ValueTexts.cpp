#include "Core/Formats/Bitwig/ValueTexts.h"

#include "Core/NumberText.h"

namespace tonvik::bitwig
{
std::string numberText (double value)
{
    return shortestNumberText (value, false).value_or (std::string {});
}
} // namespace tonvik::bitwig
