/*
 * Reads an .xpa archive into the MpcInput for the conversion. It finds the single .xpj file at the
 * top level, derives the name of the data folder from it, reads the list of sequences there and
 * then collects the sequence and program files beside that list. Sequences and programs are handed
 * on as raw bytes, while the project and the list are parsed here. A missing or unreadable
 * project, list or program ends the import, whereas an unreadable sequence is only noted.
 */
#include "Core/Formats/Mpc/MpcArchive.h"

#include "Core/Analysis/Names/AsciiLower.h"
#include "Core/Formats/Mpc/MpcXml.h"
#include "Core/Bytes/ZipReader.h"

namespace tonvik
{
namespace
{
// Only the text is lowered, so the suffix must be given in lower case.
bool endsWith (const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && asciiLower (text.substr (text.size() - suffix.size())) == suffix;
}

MpcArchiveRead failed (std::string error)
{
    MpcArchiveRead read;
    read.error = std::move (error);
    return read;
}
} // namespace

std::optional<std::int32_t> mpcSequenceFileNumber (const std::string& fileName)
{
    if (! endsWith (fileName, ".sxq"))
        return std::nullopt;
    // "12.sxq" passes "12" on; a name whose stem is not accepted as a number gives nothing.
    return mpc::shortNumber (std::string_view (fileName).substr (0, fileName.size() - 4));
}

MpcArchiveRead readMpcArchive (const std::uint8_t* bytes, std::size_t length, const std::string& folder)
{
    const ZipArchiveReader archive (bytes, length);
    const auto& directory = archive.directory();
    if (! directory.error.empty())
        return failed (directory.error);

    const ZipEntry* projectEntry = nullptr;
    for (const auto& entry : directory.entries)
    {
        // Both separators are tested, so a project file inside any folder is passed over and does
        // not count as a second one.
        if (entry.name.find_first_of ("/\\") != std::string::npos || ! endsWith (entry.name, ".xpj"))
            continue;
        if (projectEntry != nullptr)
            return failed ("more than one .xpj file in the .xpa");
        projectEntry = &entry;
    }
    if (projectEntry == nullptr)
        return failed (".xpa without an .xpj file");

    auto projectBytes = archive.read (projectEntry->name);
    if (! projectBytes.bytes)
        return failed (projectBytes.error);
    auto project = readMpcProject (projectBytes.bytes->data(), projectBytes.bytes->size());
    // Drops the unpacked project before more entries are unpacked.
    projectBytes = {};
    if (project.isMpc3)
        return failed ("MPC 3 archives are not imported");
    if (! project.file)
        return failed (project.error);

    // The archives separate the data folder with a backslash.
    const auto prefix = projectEntry->name.substr (0, projectEntry->name.size() - 4) + "_[ProjectData]\\";
    // For "Song.xpj" this looks for "Song_[ProjectData]\All Sequences & Songs.xal".
    const auto* listEntry = directory.find (prefix + "All Sequences & Songs.xal");
    if (listEntry == nullptr)
        return failed ("the list of sequences is not readable");
    auto listBytes = archive.read (listEntry->name);
    if (! listBytes.bytes)
        return failed (listBytes.error);
    auto list = readMpcSequencesAndSongs (listBytes.bytes->data(), listBytes.bytes->size());
    if (! list.file)
        return failed ("the list of sequences is not readable");

    MpcArchiveRead read;
    MpcInput input;
    input.project = std::move (*project.file);
    input.list = std::move (*list.file);
    input.folder = folder;
    for (const auto& entry : directory.entries)
    {
        // Stands before the folder test, so samples anywhere in the archive are counted.
        if (endsWith (entry.name, ".wav"))
            ++read.wavCount;
        if (! entry.name.starts_with (prefix))
            continue;
        const auto fileName = entry.name.substr (prefix.size());
        // Files in subfolders of the data folder are skipped.
        if (fileName.find_first_of ("/\\") != std::string::npos)
            continue;
        const auto dot = fileName.rfind ('.');
        const auto extension = dot == std::string::npos ? std::string() : asciiLower (fileName.substr (dot));
        if (extension == ".sxq")
        {
            const auto number = mpcSequenceFileNumber (fileName);
            if (! number)
                continue;
            auto content = archive.read (entry.name);
            // Two names with the same number, such as "1.sxq" and "1.SXQ", share one place, and
            // the later readable one replaces the earlier.
            if (content.bytes)
                input.sequences[*number] = std::move (*content.bytes);
            else
                input.unreadableSequences.insert (*number);
        }
        else if (extension == ".xpm")
        {
            auto content = archive.read (entry.name);
            if (! content.bytes)
                return failed (content.error);
            // Keyed by the file name with its extension, in the spelling of the archive.
            input.programs[fileName] = std::move (*content.bytes);
        }
    }
    read.input = std::move (input);
    return read;
}
} // namespace tonvik
