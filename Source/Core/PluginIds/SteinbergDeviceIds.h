#pragma once

#include <string_view>

namespace tonvik
{
/** Whether the text is the VST3 class identifier of one of the plugins that ship with Cubase
    and Nuendo (32 upper-case hexadecimal digits; the comparison is case-sensitive, so pass the
    upper-case form). */
bool isSteinbergDeviceId (std::string_view classId) noexcept;
} // namespace tonvik
