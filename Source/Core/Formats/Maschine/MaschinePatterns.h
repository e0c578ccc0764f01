#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"
#include "Core/Formats/Maschine/MaschineValues.h"

#include <cstdint>
#include <vector>

namespace tonvik::maschine
{
struct PatternRead
{
    MaschinePattern pattern;
    /** The class number every slot record of the pattern begins with. */
    std::int64_t soundClass = 0;
    /** Position of the object numbers in front of the name. */
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

struct SceneRead
{
    MaschineScene scene;
    std::uint64_t start = 0;
    /** After readScenes: where the next scene begins, or the song's scene reference. */
    std::uint64_t end = 0;
};

/** Every pattern record of the payload; throws Unreadable on a record that breaks off. */
std::vector<PatternRead> readPatterns (Bytes bytes, int archiveVersion, std::int64_t listClass);

/** The class number of the head (class, 1, version) that ends at `pos`; throws Unreadable
    "class header not unique". */
std::int64_t classBefore (Bytes bytes, std::uint64_t pos);

/** The scenes behind the last pattern with the patterns they play; empty without patterns. */
std::vector<SceneRead> readScenes (Bytes bytes, int archiveVersion, const std::vector<PatternRead>& patterns);

/** The song's sections, read at the last scene's end. */
std::vector<MaschineSection> readSong (Bytes bytes, const std::vector<SceneRead>& scenes);
} // namespace tonvik::maschine
