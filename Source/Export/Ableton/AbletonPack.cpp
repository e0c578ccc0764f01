#include "Export/Ableton/AbletonPack.h"

namespace
{
// The fastest level: a set of many notes is megabytes of text, which level 9 packs about a
// third smaller in eight times the time.
constexpr int packLevel = 1;
} // namespace

bool writeAbletonPack (const juce::XmlElement& document, const juce::File& file)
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
            // The text goes to the packer in one piece: written element by element it would
            // be packed in thousands of small steps.
            juce::MemoryOutputStream text;
            document.writeTo (text);
            juce::GZIPCompressorOutputStream packed (out, packLevel, juce::GZIPCompressorOutputStream::windowBitsGZIP);
            written = packed.write (text.getData(), text.getDataSize());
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
