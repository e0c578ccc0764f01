#pragma once

#include <vector>

/** Indexes of the schema that library-wide queries force with "INDEXED BY", because the
    planner would otherwise scan a large table. A hint that names no index makes its statement
    fail to prepare, so every name here must exist in the schema. */
namespace IndexHints
{
/** contents (sample_id). */
inline constexpr const char* contentsBySample = "idx_contents_sample";

/** The index SQLite made for the unique (clip_id, position) of contents. */
inline constexpr const char* contentsByClipAndPosition = "sqlite_autoindex_contents_1";

inline const std::vector<const char*>& all()
{
    static const std::vector<const char*> names { contentsBySample, contentsByClipAndPosition };
    return names;
}
} // namespace IndexHints
