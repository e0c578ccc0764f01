/*
 * Reads a face's ascender-to-descender height in ems from its font file through FreeType and turns
 * two such heights into a scaling factor. scaleBetween asks inEms for both families; inEms finds
 * the file with FaceFile::of, has readHeight measure it and keeps the answer in a map. One mutex
 * guards both that map and the FreeType library, so readHeight must be called with it held.
 */
#include "UI/Theme/FaceHeight.h"

#include "UI/Theme/FaceFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <utility>

namespace
{
std::optional<float> readHeight (const FaceFile& file)
{
    // One library for the run: FreeType opens faces of a library one at a time, under the lock.
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        return FT_Init_FreeType (&made) == 0 ? made : nullptr;
    }();
    if (library == nullptr)
        return std::nullopt;
    FT_Face face = nullptr;
    if (FT_New_Face (library, file.path.toRawUTF8(), file.index, &face) != 0 || face == nullptr)
        return std::nullopt;
    std::optional<float> height;
    // In FreeType the descender is normally negative, so subtracting it adds the depth below the
    // baseline: 880 and -120 in a face of 1000 units per em give 1.0.
    const auto span = (float) face->ascender - (float) face->descender;
    if ((face->face_flags & FT_FACE_FLAG_SCALABLE) != 0 && face->units_per_EM > 0 && span > 0.0f)
        height = span / (float) face->units_per_EM;
    FT_Done_Face (face);
    return height;
}
} // namespace

namespace FaceHeight
{
std::optional<float> inEms (const juce::String& familyName, bool bold)
{
    static std::mutex lock;
    static std::map<std::pair<juce::String, bool>, std::optional<float>> known;
    const std::lock_guard<std::mutex> held (lock);
    const auto key = std::make_pair (familyName, bold);
    if (const auto found = known.find (key); found != known.end())
        return found->second;
    const auto file = FaceFile::of (familyName, bold);
    const auto height = file ? readHeight (*file) : std::nullopt;
    // A failed lookup is kept as well, so a family without a usable face is not searched for
    // again.
    known.emplace (key, height);
    return height;
}

float scaleBetween (const juce::String& from, const juce::String& to, bool bold)
{
    const auto fromHeight = inEms (from, bold), toHeight = inEms (to, bold);
    // A known height is above zero, so the division holds. From 1.0 em to 1.45 ems the factor is
    // 1.45: a font height of 20 becomes 29.
    return fromHeight && toHeight ? *toHeight / *fromHeight : 1.0f;
}
} // namespace FaceHeight
