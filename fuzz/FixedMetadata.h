#pragma once

// A small metadata tree that the project check takes, so that a fuzzed project tree is judged
// on its own and not refused for metadata that was never meant as such.

#include "Core/Data/XmlReader.h"

#include <cstdlib>
#include <string_view>

namespace fuzzing
{
inline const tonvik::XmlNode& fixedMetadata()
{
    static const tonvik::XmlNode metadata = []
    {
        constexpr std::string_view text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                          "<MetaData><Title>Fuzz</Title><Artist>Tonvik</Artist></MetaData>";
        auto read = tonvik::readXml (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
        if (! read.root)
            std::abort();
        return std::move (*read.root);
    }();
    return metadata;
}
} // namespace fuzzing
