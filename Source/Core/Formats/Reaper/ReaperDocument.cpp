/*
 * Turns project text into a Document by running the tokenizer, then taking the version, tempo and
 * devices from the resulting tree. Only the tokenizer can make the read fail.
 */
#include "Core/Formats/Reaper/ReaperDocument.h"

#include "Core/Formats/Reaper/ReaperDevices.h"

namespace tonvik::reaper
{
ReadResult read (std::string_view text)
{
    ReadResult result;
    auto tokens = tokenize (text);
    if (! tokens.token)
    {
        result.error = std::move (tokens.error);
        return result;
    }

    auto& document = result.document.emplace();
    document.root = std::move (*tokens.token);
    const auto& root = document.root;
    if (root.values.size() >= 2)
    {
        const auto& written = root.values[1];
        // Without a slash the whole value is the version.
        document.version = written.substr (0, written.find ('/'));
    }

    std::string tempoError;
    if (! readTempo (root, document.tempo, tempoError))
    {
        document.tempoError = std::move (tempoError);
        // Resets the map so that a failed read leaves no points behind.
        document.tempo = {};
    }
    readDevices (root, document.devices);
    return result;
}
} // namespace tonvik::reaper
