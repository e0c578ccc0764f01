/*
 * Asks fontconfig for the faces of a family and picks the file and face index that best fit an
 * upright regular or bold style. The result is empty when the family has no usable face.
 */
#include "UI/Theme/FaceFile.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

std::optional<FaceFile> FaceFile::of (const juce::String& familyName, bool bold)
{
    // Upright before slanted, then the nearest weight, then the first path.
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
                // These defaults stand when a face does not state the property.
                int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
                if (FcPatternGetString (fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                    continue;
                FcPatternGetInteger (fonts->fonts[i], FC_INDEX, 0, &index);
                FcPatternGetInteger (fonts->fonts[i], FC_WEIGHT, 0, &weight);
                FcPatternGetInteger (fonts->fonts[i], FC_SLANT, 0, &slant);
                // A named instance of a variable font: its default instance is listed too.
                if ((index >> 16) != 0)
                    continue;
                // The slant penalty outweighs the weight difference: for bold (200), an upright
                // semibold (180) scores 20 and a bold italic 10000.
                const int score = (slant != FC_SLANT_ROMAN ? 10000 : 0) + std::abs (weight - wanted);
                // Copied, because the string belongs to the font set destroyed below.
                const auto path = juce::String::fromUTF8 ((const char*) file);
                // Equal scores go to the lower path, so the order in which fontconfig lists the
                // files does not decide.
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
