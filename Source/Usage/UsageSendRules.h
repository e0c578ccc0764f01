#pragma once

#include <cstdint>

/** What one delivery attempt of a usage report comes to. */
namespace UsageSendRules
{
enum class Outcome
{
    sent = 0,
    dropped = 1,
    retry = 2
};

/** A report is tried at most this often before it is given up. */
inline constexpr std::int32_t maxAttempts = 10;

/** 2xx is delivered; a client error other than 408 and 429 drops the report at once; anything
    else (0 for no connection, 408, 429, 5xx) retries until the tenth failure. `attempts` is
    the number of failed attempts before this one. */
Outcome outcomeOf (int status, std::int32_t attempts);
} // namespace UsageSendRules
