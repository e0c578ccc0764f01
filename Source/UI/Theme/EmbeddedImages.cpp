/*
 * Decodes PNG data built into the program into images, so no image file is needed at run time.
 */
#include "UI/Theme/EmbeddedImages.h"

#include "TonvikBinaryData.h"

juce::Image gearImage()
{
    return juce::ImageFileFormat::loadFrom (TonvikBinary::gear_png, (size_t) TonvikBinary::gear_pngSize);
}

juce::Image appIconImage()
{
    return juce::ImageFileFormat::loadFrom (TonvikBinary::icon64_png, (size_t) TonvikBinary::icon64_pngSize);
}
