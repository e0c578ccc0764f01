#pragma once

/** The maker's fixed addresses. */
namespace TonvikWeb
{
/** Where users send reports of projects that could not be read. */
inline constexpr const char* feedbackAddress = "support@tonvik.app";
} // namespace TonvikWeb
