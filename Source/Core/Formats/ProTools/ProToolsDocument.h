#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One audio file the session names. */
struct ProToolsAudioFile
{
    /** The file name (UTF-8), when the session gives one. */
    std::optional<std::string> name;
};

/** A Pro Tools session as read. Its content is not decoded yet: the document records that,
    with the size of the session file. */
struct ProToolsDocument
{
    std::vector<ProToolsAudioFile> audioFiles;
    std::optional<double> sampleRate;
    std::size_t size = 0;
    bool contentDecoded = false;
};

struct ProToolsReadResult
{
    /** Present when the file was read. */
    std::optional<ProToolsDocument> document;

    /** Empty on success; format errors begin with "Pro Tools reader: ". */
    std::string error;
};
} // namespace tonvik
