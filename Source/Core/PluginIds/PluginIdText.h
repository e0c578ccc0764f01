#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** One or more of the digits 0 to 9, nothing else. */
bool isDecimalDigits (std::string_view text) noexcept;

/** Exactly 32 characters, each 0 to 9, A to F or a to f. */
bool isHexClassId (std::string_view text) noexcept;

/** A copy with the letters a to f made A to F; identifiers are compared in this form. */
std::string upperHexLetters (std::string_view text);

/** The identifier of an Audio Unit named by a 32-digit class GUID: the three codes when the
    GUID encodes them, else "au:" and the GUID with upper-case letters. Nothing when `deviceId`
    is not 32 hexadecimal digits. Devices and their saved states both use it, so that a state
    finds its device. */
std::optional<std::string> auGuidPluginId (std::string_view deviceId);
} // namespace tonvik
