#include "Core/Formats/Logic/LogicReader.h"

#include "Core/Formats/Logic/LogicPlist.h"

#include <string_view>

namespace tonvik::logic
{
ArchivedSong readArchivedSong (const std::uint8_t* bytes, std::size_t size)
{
    ArchivedSong song;
    const std::string_view text (reinterpret_cast<const char*> (bytes), bytes == nullptr ? 0 : size);
    if (! isXmlPropertyList (bytes, size) || text.find ("NSKeyedArchiver") == std::string_view::npos)
    {
        song.error = "projectData: not an NSKeyedArchiver";
        return song;
    }
    song.bytes.assign (bytes, bytes + size);
    return song;
}

ReadResult read (const std::uint8_t*, std::size_t size)
{
    ReadResult result;
    result.document = Document { size, false };
    return result;
}
} // namespace tonvik::logic
