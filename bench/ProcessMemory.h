#pragma once

#include <fstream>
#include <string>

/** Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM"). */
inline long statusKb (const std::string& field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind (field + ":", 0) == 0)
            return std::stol (line.substr (field.size() + 1));
    return 0;
}
