#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonvikExport
{
/** One top-level scene clip of a project read for export, handed to the scene layout. */
struct SceneClipRef
{
    /** Index of the clip in the project's top-level clip list. */
    std::size_t clipIndex = 0;

    /** The scene's position in the project's scene order. */
    std::int64_t scenePosition = 0;

    std::optional<std::string> sceneName;

    bool operator== (const SceneClipRef&) const = default;
};
} // namespace tonvikExport
