/*
 * Builds escaped addresses byte by byte from the UTF-8 form of a path; the platform switch decides
 * whether a list goes through that or is returned unchanged.
 */
#include "UI/ExternalFileDrag.h"

namespace
{
bool unreserved (unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
           || c == '~' || c == '/';
}
} // namespace

namespace ExternalFileDrag
{
juce::String fileUri (const juce::String& absolutePath)
{
    constexpr const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const auto* p = absolutePath.toRawUTF8(); *p != 0; ++p)
    {
        // Without the unsigned cast a byte above 0x7f could be negative and c >> 4 would index
        // outside hex.
        const auto c = (unsigned char) *p;
        if (unreserved (c))
            uri += (char) c;
        else
        {
            // A blank is 0x20, so its two halves give "%20".
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0x0f];
        }
    }
    return juce::String (uri);
}

juce::StringArray dragEntries (const juce::StringArray& absolutePaths)
{
#if JUCE_LINUX || JUCE_BSD
    juce::StringArray entries;
    for (const auto& path : absolutePaths)
        entries.add (fileUri (path));
    return entries;
#else
    return absolutePaths;
#endif
}
} // namespace ExternalFileDrag
