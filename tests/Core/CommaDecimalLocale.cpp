/*
 * Switches the process to a German locale with a decimal comma for the lifetime of a
 * CommaDecimalLocale object. Installed locales are tried first, then one is built with localedef.
 * If neither works, isActive stays false and the destructor restores nothing.
 */
#include "CommaDecimalLocale.h"

#include "Support/TestSupport.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tonvik::test
{
namespace
{
    constexpr const char* germanNames[] = { "de_DE.UTF-8", "de_DE.utf8", "de_DE" };

    bool commaIsDecimalPoint()
    {
        // Being able to set a locale by name is not enough; the comma itself is checked.
        const auto* conventions = std::localeconv();
        return conventions != nullptr && std::string (conventions->decimal_point) == ",";
    }

    bool setGerman()
    {
        for (auto* name : germanNames)
            if (std::setlocale (LC_ALL, name) != nullptr && commaIsDecimalPoint())
                return true;
        return false;
    }

    bool generateGerman()
    {
        const auto folder = freshFolder ("locales");
        const auto command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system (command.c_str()) != 0)
            return false;
        ::setenv ("LOCPATH", folder.c_str(), 1);
        return setGerman();
    }
} // namespace

CommaDecimalLocale::CommaDecimalLocale()
    : previousC (std::setlocale (LC_ALL, nullptr)),
      previousCpp()
{
    isActive = setGerman() || generateGerman();
    if (! isActive)
        return;

    try
    {
        std::locale::global (std::locale (std::setlocale (LC_ALL, nullptr)));
    }
    catch (const std::runtime_error&)
    {
        // The C locale alone already changes strtod and printf; that is what matters most.
    }
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    if (! isActive)
        return;
    // Setting a named global C++ locale also sets the C locale, so the saved C locale has to be
    // restored last.
    std::locale::global (previousCpp);
    std::setlocale (LC_ALL, previousC.c_str());
}
} // namespace tonvik::test
