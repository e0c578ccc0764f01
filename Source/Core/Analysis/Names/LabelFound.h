#pragma once

#include <string>

namespace tonvik
{
/** One label word of a clip or sample and what found it. */
struct LabelFound
{
    /** One label word, e.g. "drums" or "pad". */
    std::string label;

    /** "clip_name", "track_name", "folder_name", "notes", "key_layout", "file_name" or
        "folder_path". */
    std::string source;

    bool operator== (const LabelFound&) const = default;
};
} // namespace tonvik
