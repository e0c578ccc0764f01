/*
 * Maps a status code and the number of earlier failures to sent, dropped or retry.
 */
#include "Usage/UsageSendRules.h"

namespace UsageSendRules
{
Outcome outcomeOf (int status, std::int32_t attempts)
{
    if (status >= 200 && status <= 299)
        return Outcome::sent;
    if (status >= 400 && status <= 499 && status != 408 && status != 429)
        return Outcome::dropped;
    // With maxAttempts at 10, `attempts` 8 still retries and 9 drops the report.
    return attempts < maxAttempts - 1 ? Outcome::retry : Outcome::dropped;
}
} // namespace UsageSendRules
