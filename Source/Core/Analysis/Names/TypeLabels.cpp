#include "Core/Analysis/Names/TypeLabels.h"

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
    // Every label of every clip is looked up here, some more than once: the size and first
    // byte rule out nearly every entry without comparing the words.
    if (label.empty())
        return -1;
    for (std::size_t i = 0; i < typeLabels.size(); ++i)
    {
        const auto entry = typeLabels[i].label;
        if (entry.size() == label.size() && entry.front() == label.front() && entry == label)
            return static_cast<std::int32_t> (i);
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
