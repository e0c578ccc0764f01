#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

struct _FcCharSet;

/** One installed face of a family, read from the file fontconfig names for it. The framework
    lists only single-face font files, so a family kept in a collection file (the CJK families
    of most distributions) has no face there: its typeface would draw nothing and ask the
    fallback for every character. This one draws, and knows the characters its own character
    map has, whatever fontconfig claims for the family. Made once per family and weight and
    then only read, so it may be used from any thread, as may of(). */
class LoadedFace
{
public:
    /** Font files larger than this are not read: no single face comes near it. */
    static constexpr juce::int64 largestFile = 64 * 1024 * 1024;

    /** The family's face of the weight nearest the one asked for (upright faces first); null
        when fontconfig knows no face of that family or its file cannot be read as a font. */
    static std::shared_ptr<const LoadedFace> of (const juce::String& familyName, bool bold);

    ~LoadedFace();

    juce::Typeface::Ptr typeface() const { return face; }
    /** By the face's own character map. */
    bool has (juce::juce_wchar character) const noexcept;

    /** The bytes a font file holds with the face at this index of a collection moved to the
        front, where a reader that opens the first face finds it; empty when the bytes are not
        a collection holding that face. Table positions in a collection count from the file's
        start, so only the collection's list of faces changes. */
    static juce::MemoryBlock withFaceFirst (const juce::MemoryBlock& collection, int faceIndex);

    LoadedFace (juce::Typeface::Ptr face, _FcCharSet* characters);

private:
    juce::Typeface::Ptr face;
    _FcCharSet* characters = nullptr;

    JUCE_DECLARE_NON_COPYABLE (LoadedFace)
};
