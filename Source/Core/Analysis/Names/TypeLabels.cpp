#include "Core/Analysis/Names/TypeLabels.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tonvik
{
namespace
{
    // Parallel to typeLabels.
    constexpr std::array<std::string_view, typeLabels.size()> labelTexts {
        "Drums", "Percussion", "Bass",  "Keys",    "Guitar",       "Strings", "Brass", "Vocal",
        "Synth", "FX",         "Chords", "Pad",    "Melody",       "Pluck",   "Arpeggio",
        "Kick",  "Snare / Clap", "Hihat", "Tom",   "Cymbals",      "Perc",    "One-shot", "Loop",
    };

    /** The indices of the entries of typeLabels by the first byte of their word, in table
        order, -1 after the last; no more than four words share a first byte. */
    constexpr auto entriesByFirstByte = []
    {
        std::array<std::array<std::int32_t, 4>, 128> table {};
        for (auto& row : table)
            row.fill (-1);
        for (std::size_t i = 0; i < typeLabels.size(); ++i)
        {
            auto& row = table[static_cast<unsigned char> (typeLabels[i].label.front())];
            std::size_t free = 0;
            while (row[free] >= 0)
                ++free;
            row[free] = static_cast<std::int32_t> (i);
        }
        return table;
    }();

    constexpr std::pair<std::string_view, std::string_view> sourceTexts[] {
        { "clip_name", "from the clip name" },
        { "track_name", "from the track name" },
        { "folder_name", "from a folder track name" },
        { "notes", "from the notes" },
        { "key_layout", "from the General MIDI drum layout" },
        { "file_name", "from the file name" },
        { "folder_path", "from the folder name" },
        { "tempo_length", "from the tempo in the name and a length of whole bars" },
        { "audible_length", "the audible part is shorter than 1 s" },
        { "file_length", "the file is shorter than 1 s" },
    };
} // namespace

std::int32_t typeLabelIndex (std::string_view label) noexcept
{
    // Every label of every clip is looked up here, some more than once: only the few entries
    // that share the label's first byte are compared.
    if (label.empty())
        return -1;
    const auto first = static_cast<unsigned char> (label.front());
    if (first >= entriesByFirstByte.size())
        return -1;
    for (const auto i : entriesByFirstByte[first])
    {
        if (i < 0)
            break;
        if (typeLabels[static_cast<std::size_t> (i)].label == label)
            return i;
    }

    return -1;
}

std::vector<std::string_view> axisLabels (TypeAxis axis)
{
    std::vector<std::string_view> labels;
    for (const auto& entry : typeLabels)
        if (entry.axis == axis)
            labels.push_back (entry.label);
    return labels;
}

std::string_view labelText (std::string_view label) noexcept
{
    const auto index = typeLabelIndex (label);
    return index < 0 ? label : labelTexts[static_cast<std::size_t> (index)];
}

std::string_view sourceText (std::string_view code) noexcept
{
    for (const auto& [known, text] : sourceTexts)
        if (known == code)
            return text;
    return code;
}
} // namespace tonvik
