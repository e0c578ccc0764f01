#include "Plugins/Hosting/PluginFiles.h"

namespace tonvik
{
bool replaceFileBeside (const juce::File& target, const void* data, std::size_t size, const char* suffix)
{
    const auto beside = target.getSiblingFile (target.getFileName() + suffix);
    beside.deleteFile();
    bool written = false;
    {
        juce::FileOutputStream out (beside);
        written = out.openedOk() && (size == 0 || out.write (data, size));
        out.flush();
        written = written && out.getStatus().wasOk();
    }
    // A rename: an existing target is replaced in one step.
    if (written && beside.replaceFileIn (target))
        return true;
    beside.deleteFile();
    return false;
}

std::string withCrLf (const std::string& text)
{
    std::string out;
    out.reserve (text.size() + text.size() / 16);
    for (const char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

juce::StringArray nonEmptyLines (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text); // LF, CR LF and a lone CR each end a line
    lines.removeEmptyStrings (false);
    return lines;
}
} // namespace tonvik
