#pragma once

#include <locale>
#include <string>

namespace tonvik::test
{
/** Switches the C and C++ global locales to a German one (decimal comma) for its lifetime.
    When the machine has no German locale, one is generated into the test home with
    localedef. `active()` is false when neither works; the test should then skip. */
class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();

    CommaDecimalLocale (const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator= (const CommaDecimalLocale&) = delete;

    bool active() const noexcept { return isActive; }

private:
    std::string previousC;
    std::locale previousCpp;
    bool isActive = false;
};
} // namespace tonvik::test
