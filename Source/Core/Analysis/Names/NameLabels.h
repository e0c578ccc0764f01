#pragma once

#include "Core/Analysis/Names/LabelFound.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One name that describes a clip or sample, and the source code its labels carry. */
struct NameSource
{
    std::string text;

    /** "clip_name", "track_name", "folder_name", "file_name" or "folder_path". */
    std::string source;

    bool operator== (const NameSource&) const = default;
};

/** A NameSource borrowed from the caller's texts, which must outlive the call. */
struct NameView
{
    std::string_view text;
    std::string_view source;
};

/** The type, role and drum-part labels the names state, each label once, in the order of
    typeLabels. The first name that gives any type gives all the types (likewise roles and
    drum parts); drum parts count only for drums. `drumsKnown` says the item is drums
    already (its notes say so), which lets short drum words such as "bd" count. Never
    gives "oneshot" or "loop". */
std::vector<LabelFound> labelsFromNames (const std::vector<NameSource>& names, bool drumsKnown);
std::vector<LabelFound> labelsFromNames (std::span<const NameView> names, bool drumsKnown);

/** The labels of a sample path: its file name without extension ("file_name"), then each
    folder from the nearest outwards ("folder_path"); "/" and "\" both separate. */
std::vector<LabelFound> sampleLabels (std::string_view path);
} // namespace tonvik
