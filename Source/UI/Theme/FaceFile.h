#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Where fontconfig keeps the face of a family nearest a weight. */
struct FaceFile
{
    juce::String path;
    /** The face's place in a collection file; 0 in a file of one face. */
    int index = 0;

    /** The family's upright face of the weight nearest the one asked for (bold or regular);
        nothing when fontconfig knows no face of that family. The same answer whatever order
        fontconfig lists the faces in. */
    static std::optional<FaceFile> of (const juce::String& familyName, bool bold);
};
