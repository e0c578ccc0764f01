#include "Export/Ableton/AbletonPack.h"

#include <cstring>

bool writeAbletonPack (const juce::String& text, const juce::File& file)
{
    const auto temporary = file.getSiblingFile (file.getFileName() + ".tmp");

    if (temporary.exists() && ! temporary.deleteFile())
        return false;

    bool written = false;
    {
        juce::FileOutputStream out (temporary);

        if (! out.openedOk())
            return false;

        {
            juce::GZIPCompressorOutputStream packed (out, 9, juce::GZIPCompressorOutputStream::windowBitsGZIP);
            const auto utf8 = text.toUTF8();
            written = packed.write (utf8.getAddress(), std::strlen (utf8.getAddress()));
            packed.flush();
        }

        out.flush();
        written = written && out.getStatus().wasOk();
    }

    if (written && temporary.moveFileTo (file))
        return true;

    temporary.deleteFile();
    return false;
}
