// The C++ source that the template generators write for the build to embed: for every named file
// NAME, TonvikBinary::NAME_bin and NAME_binSize in FOLDER/DATA.h and FOLDER/DATA.cpp. A file is
// rewritten only when its text changed, so that an unchanged run leaves nothing to recompile.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace embeddedTemplates
{
using Bytes = std::vector<std::uint8_t>;
using NamedBytes = std::vector<std::pair<std::string, Bytes>>;

inline bool writeIfChanged (const std::string& path, const std::string& content)
{
    std::ifstream existing (path, std::ios::binary);
    if (existing)
    {
        const std::string old ((std::istreambuf_iterator<char> (existing)), std::istreambuf_iterator<char>());
        if (old == content)
            return true;
    }
    // A build stopped halfway must never leave a half-written source behind.
    const auto temporary = path + ".tmp";
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (! out.flush())
            return false;
    }
    return std::rename (temporary.c_str(), path.c_str()) == 0;
}

/** Writes the header and source of the files; returns the generator's exit code. */
inline int writeSources (const std::string& generator, const std::string& folder, const std::string& data, const NamedBytes& files)
{
    const std::string note = "// Written by " + generator + " at build time.\n";
    std::string header = note + "#pragma once\n\nnamespace TonvikBinary\n{\n";
    std::string source = note + "#include \"" + data + ".h\"\n\nnamespace TonvikBinary\n{\n";
    for (const auto& [name, bytes] : files)
    {
        header += "extern const char* " + name + "_bin;\nconstexpr int " + name + "_binSize = " + std::to_string (bytes.size()) + ";\n";
        source += "static const unsigned char " + name + "_data[] = {";
        for (std::size_t i = 0; i < bytes.size(); ++i)
            source += (i % 24 == 0 ? "\n    " : " ") + std::to_string (bytes[i]) + ",";
        source += "\n};\nconst char* " + name + "_bin = reinterpret_cast<const char*> (" + name + "_data);\n\n";
    }
    header += "} // namespace TonvikBinary\n";
    source += "} // namespace TonvikBinary\n";
    if (! writeIfChanged (folder + "/" + data + ".h", header) || ! writeIfChanged (folder + "/" + data + ".cpp", source))
    {
        std::cerr << generator << ": cannot write into " << folder << '\n';
        return 1;
    }
    return 0;
}
} // namespace embeddedTemplates
