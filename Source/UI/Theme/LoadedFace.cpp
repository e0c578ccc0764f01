/*
 * Loads a font face straight from its file together with the set of characters it covers, and
 * shares the result between callers. LoadedFace::of guards a map by family and weight and calls
 * load for a new pair; load finds the file, puts the wanted face of a collection first, reads the
 * character set and creates the typeface. Each failure on that path gives null, and null is
 * remembered like a face.
 */
#include "UI/Theme/LoadedFace.h"

#include "UI/Theme/FaceFile.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace
{
// Reads four bytes without a range check; the caller makes sure that at + 4 lies within the block.
juce::uint32 bigEndian32 (const juce::MemoryBlock& bytes, size_t at)
{
    const auto* b = static_cast<const juce::uint8*> (bytes.getData()) + at;
    return (juce::uint32 (b[0]) << 24) | (juce::uint32 (b[1]) << 16) | (juce::uint32 (b[2]) << 8) | juce::uint32 (b[3]);
}

std::shared_ptr<const LoadedFace> load (const juce::String& familyName, bool bold)
{
    const auto found = FaceFile::of (familyName, bold);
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
        // The typeface is created from bytes without an index, so the wanted face has to come
        // first in them.
        bytes = LoadedFace::withFaceFirst (bytes, found->index);
        if (bytes.isEmpty())
            return nullptr;
    }

    int count = 0;
    // This reads the file itself, not the reordered bytes, so it still needs the face's index in
    // the collection.
    FcPattern* query = FcFreeTypeQuery ((const FcChar8*) found->path.toRawUTF8(), (unsigned int) found->index, nullptr, &count);
    if (query == nullptr)
        return nullptr;
    FcCharSet* characters = nullptr;
    // The set belongs to the pattern and would go with it, so a reference of our own is taken
    // before the pattern is destroyed.
    if (FcPatternGetCharSet (query, FC_CHARSET, 0, &characters) == FcResultMatch)
        characters = FcCharSetCopy (characters);
    FcPatternDestroy (query);
    if (characters == nullptr)
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    // A typeface without a face has no name: its bytes were no font after all.
    if (typeface == nullptr || typeface->getName().isEmpty())
    {
        // Until the LoadedFace exists nobody else releases the set, so this exit must do it.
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
    // The list holds four bytes per face: with 4 faces it ends at 12 + 16 = 28, and a shorter
    // block is refused before the swap can touch it.
    if ((juce::uint32) faceIndex >= faces || listStart + 4 * (size_t) faces > collection.getSize())
        return {};
    juce::MemoryBlock moved (collection);
    auto* list = static_cast<juce::uint8*> (moved.getData()) + listStart;
    // Swapping keeps the list a full set of offsets: for index 2, bytes 8 to 11 of the list trade
    // places with bytes 0 to 3.
    for (int i = 0; i < 4; ++i)
        std::swap (list[i], list[4 * faceIndex + i]);
    return moved;
}

std::shared_ptr<const LoadedFace> LoadedFace::of (const juce::String& familyName, bool bold)
{
    static std::mutex lock;
    static std::map<std::pair<juce::String, bool>, std::shared_ptr<const LoadedFace>> known;
    // Held during loading as well, so two threads asking for the same face do not both read the
    // file.
    const std::lock_guard<std::mutex> held (lock);
    const auto key = std::make_pair (familyName, bold);
    if (auto it = known.find (key); it != known.end())
        return it->second;
    auto face = load (familyName, bold);
    known.emplace (key, face);
    return face;
}

// Takes over the caller's reference to the character set, which the destructor gives back.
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
