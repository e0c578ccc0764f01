#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tonvik::test
{
/** Sets an environment variable that the children of one case see, and puts back what was
    there before. */
class ScopedVariable
{
public:
    ScopedVariable (const char* variable, const std::string& value) : name (variable)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        ::setenv (name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (previous)
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }
    ScopedVariable (const ScopedVariable&) = delete;
    ScopedVariable& operator= (const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};
} // namespace tonvik::test
