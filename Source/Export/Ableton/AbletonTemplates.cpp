/*
 * Reads the texts embedded in the program's binary data as UTF-8, one function per resource. The
 * stored size sets the length, and a new string is built on each call, so a caller that needs one
 * repeatedly should keep it.
 */
#include "Export/Ableton/AbletonTemplates.h"

#include "TonvikBinaryData.h"

namespace
{
juce::String textOf (const char* data, int size)
{
    return juce::String::fromUTF8 (data, size);
}
} // namespace

juce::String abletonSetTemplateText()
{
    return textOf (TonvikBinary::AbletonExportTemplate_bin, TonvikBinary::AbletonExportTemplate_binSize);
}

juce::String abletonGroupTrackTemplateText()
{
    return textOf (TonvikBinary::AbletonGroupTrackTemplate_bin, TonvikBinary::AbletonGroupTrackTemplate_binSize);
}

juce::String abletonPluginTemplatesText()
{
    return textOf (TonvikBinary::AbletonPluginTemplates_bin, TonvikBinary::AbletonPluginTemplates_binSize);
}

juce::String abletonStockDevicesText()
{
    return textOf (TonvikBinary::AbletonStockDevices_bin, TonvikBinary::AbletonStockDevices_binSize);
}
