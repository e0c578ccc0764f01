#include "UI/Theme/LoadedFace.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace
{
struct FaceFile
{
    juce::String path;
    int index = 0;
};

// The face fontconfig lists for the family nearest the weight: upright before slanted, then
// the nearest weight, then the first path, so the choice does not depend on listing order.
std::optional<FaceFile> findFaceFile (const juce::String& familyName, bool bold)
{
    std::optional<FaceFile> best;
    int bestScore = 0;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return best;
    FcPatternAddString (pattern, FC_FAMILY, (const FcChar8*) familyName.toRawUTF8());
    if (FcObjectSet* objects = FcObjectSetBuild (FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr))
    {
        if (FcFontSet* fonts = FcFontList (nullptr, pattern, objects))
        {
            const int wanted = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
            for (int i = 0; i < fonts->nfont; ++i)
            {
                FcChar8* file = nullptr;
                int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
                if (FcPatternGetString (fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                    continue;
                FcPatternGetInteger (fonts->fonts[i], FC_INDEX, 0, &index);
                FcPatternGetInteger (fonts->fonts[i], FC_WEIGHT, 0, &weight);
                FcPatternGetInteger (fonts->fonts[i], FC_SLANT, 0, &slant);
                // A named instance of a variable font: its default instance is listed too.
                if ((index >> 16) != 0)
                    continue;
                const int score = (slant != FC_SLANT_ROMAN ? 10000 : 0) + std::abs (weight - wanted);
                const auto path = juce::String::fromUTF8 ((const char*) file);
                if (! best || score < bestScore || (score == bestScore && path < best->path))
                {
                    best = FaceFile { path, index };
                    bestScore = score;
                }
            }
            FcFontSetDestroy (fonts);
        }
        FcObjectSetDestroy (objects);
    }
    FcPatternDestroy (pattern);
    return best;
}

juce::uint32 bigEndian32 (const juce::MemoryBlock& bytes, size_t at)
{
    const auto* b = static_cast<const juce::uint8*> (bytes.getData()) + at;
    return (juce::uint32 (b[0]) << 24) | (juce::uint32 (b[1]) << 16) | (juce::uint32 (b[2]) << 8) | juce::uint32 (b[3]);
}

std::shared_ptr<const LoadedFace> load (const juce::String& familyName, bool bold)
{
    const auto found = findFaceFile (familyName, bold);
    if (! found)
        return nullptr;
    const juce::File file (found->path);
    if (file.getSize() <= 0 || file.getSize() > LoadedFace::largestFile)
        return nullptr;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return nullptr;
    if (found->index != 0)
    {
        bytes = LoadedFace::withFaceFirst (bytes, found->index);
        if (bytes.isEmpty())
            return nullptr;
    }

    int count = 0;
    FcPattern* query = FcFreeTypeQuery ((const FcChar8*) found->path.toRawUTF8(), (unsigned int) found->index, nullptr, &count);
    if (query == nullptr)
        return nullptr;
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet (query, FC_CHARSET, 0, &characters) == FcResultMatch)
        characters = FcCharSetCopy (characters);
    FcPatternDestroy (query);
    if (characters == nullptr)
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    // A typeface without a face has no name: its bytes were no font after all.
    if (typeface == nullptr || typeface->getName().isEmpty())
    {
        FcCharSetDestroy (characters);
        return nullptr;
    }
    return std::make_shared<const LoadedFace> (std::move (typeface), characters);
}
} // namespace

juce::MemoryBlock LoadedFace::withFaceFirst (const juce::MemoryBlock& collection, int faceIndex)
{
    constexpr size_t listStart = 12;
    if (faceIndex < 0 || collection.getSize() < listStart || std::memcmp (collection.getData(), "ttcf", 4) != 0)
        return {};
    const auto faces = bigEndian32 (collection, 8);
    if ((juce::uint32) faceIndex >= faces || listStart + 4 * (size_t) faces > collection.getSize())
        return {};
    juce::MemoryBlock moved (collection);
    auto* list = static_cast<juce::uint8*> (moved.getData()) + listStart;
    for (int i = 0; i < 4; ++i)
        std::swap (list[i], list[4 * faceIndex + i]);
    return moved;
}

std::shared_ptr<const LoadedFace> LoadedFace::of (const juce::String& familyName, bool bold)
{
    static std::mutex lock;
    static std::map<std::pair<juce::String, bool>, std::shared_ptr<const LoadedFace>> known;
    const std::lock_guard<std::mutex> held (lock);
    const auto key = std::make_pair (familyName, bold);
    if (auto it = known.find (key); it != known.end())
        return it->second;
    auto face = load (familyName, bold);
    known.emplace (key, face);
    return face;
}

LoadedFace::LoadedFace (juce::Typeface::Ptr typeface, _FcCharSet* ownCharacters)
    : face (std::move (typeface)), characters (ownCharacters)
{
}

LoadedFace::~LoadedFace()
{
    if (characters != nullptr)
        FcCharSetDestroy (characters);
}

bool LoadedFace::has (juce::juce_wchar character) const noexcept
{
    return characters != nullptr && FcCharSetHasChar (characters, (FcChar32) character);
}
