/*
 * Reads one file reference of a Live set into a SampleReference. readSampleReference copies most
 * values as the texts they are and derives the rest: the relative path joined from directory
 * steps, and two substitutes for a missing full path. One substitute is the search hint, the other
 * the binary path data, which abletonWindowsPathFromData decodes. That decoder is strict and
 * returns nothing rather than part of a path.
 */
#include "Core/Formats/Ableton/Samples/SampleReference.h"

#include "Core/Formats/Ableton/Samples/AbletonLibraries.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <array>

namespace tonvik
{
using namespace ableton;

namespace
{
// Returns a copy of the text, so the reference does not depend on the XML tree staying alive.
std::optional<std::string> optionalValue (const XmlNode* element, std::string_view name)
{
    if (const auto* value = valueOf (element, name))
        return *value;

    return std::nullopt;
}

/** The "Dir" of every "RelativePathElement" child; elements without one are no step. */
std::vector<std::string> directorySteps (const XmlNode* list)
{
    std::vector<std::string> steps;

    // An empty "Dir" is kept, because the callers read it as a step up to the parent folder.
    for (const auto* step : children (list, "RelativePathElement"))
        if (const auto* dir = step->findAttribute ("Dir"))
            steps.push_back (*dir);

    return steps;
}

bool isAsciiLetter (std::uint32_t unit)
{
    return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z');
}
} // namespace

std::optional<std::string> abletonWindowsPathFromData (std::string_view text)
{
    // Four digits make one UTF-16 unit, its low byte first.
    constexpr std::array<int, 4> shifts { 4, 0, 12, 8 };
    std::vector<std::uint32_t> units;
    std::uint32_t unit = 0;
    std::size_t digits = 0;

    for (const auto c : text)
    {
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;

        const auto value = hexDigitValue (c);

        if (value < 0)
            return std::nullopt;

        // The digits "4300" land at shifts 4, 0, 12 and 8 and give 0x0043, the letter C.
        unit |= static_cast<std::uint32_t> (value) << shifts[digits % 4];

        if (++digits % 4 != 0)
            continue;

        units.push_back (unit);
        unit = 0;

        // Most data is a Mac alias, which never starts like a drive path; no later unit can
        // make it one.
        if (units.size() == 3 && ! (isAsciiLetter (units[0]) && units[1] == ':' && units[2] == '\\'))
            return std::nullopt;
    }

    // Leftover digits mean that the last unit was cut off, so the whole text is refused.
    if (digits == 0 || digits % 4 != 0)
        return std::nullopt;

    // Only zero units at the end are padding; one in the middle of the path is refused in the loop
    // below.
    while (! units.empty() && units.back() == 0)
        units.pop_back();

    // Data with fewer than three units never reached the check in the loop, so the size has to be
    // tested before the units are read.
    if (units.size() < 3 || ! isAsciiLetter (units[0]) || units[1] != ':' || units[2] != '\\')
        return std::nullopt;

    std::string path;

    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const auto unit = units[i];

        if (unit < 0x20)
            return std::nullopt;

        // A surrogate pair stands for one character: 0xD83D and 0xDE00 give 0x10000 + 0x3D * 1024
        // + 0x200 = 0x1F600. The extra step of i skips the second half.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            appendUtf8Sequence (path, 0x10000 + (unit - 0xD800) * 1024 + (units[i + 1] - 0xDC00));
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            // Half a pair is no character and has no valid UTF-8 form.
            return std::nullopt;
        }
        else
        {
            appendUtf8Sequence (path, unit == '\\' ? '/' : unit);
        }
    }

    return path;
}

void readSampleReference (const XmlNode& owner, const std::string& location, const std::string& setPath,
                          SampleReference& reference)
{
    const auto* sample = firstChild (&owner, "SampleRef");
    const auto* file = firstChild (sample, "FileRef");
    const auto* relative = firstChild (file, "RelativePath");

    const auto steps = directorySteps (relative);
    const auto name = optionalValue (file, "Name");
    const auto* relativeValue = attributeOf (relative, "Value");
    const auto pathType = optionalValue (file, "RelativePathType");

    reference.location = location;

    // Live wrote directory steps until version 9; a path type of 1 marks that form too.
    const bool stepForm = (pathType && *pathType == "1") || ! steps.empty();

    // Directory steps without a file name cannot form a path, so such a reference falls through
    // and is judged by its "Value" attribute.
    if (stepForm && name)
    {
        reference.variant = "alt";
        std::string joined;

        // The steps "" and "Samples" with the name "kick.wav" give "../Samples/kick.wav".
        for (const auto& step : steps)
            joined += step.empty() ? std::string ("../") : step + "/";

        reference.relativePath = joined + *name;
    }
    else
    {
        reference.variant = relativeValue != nullptr ? "neu" : "unbekannt";
        reference.relativePath = relativeValue != nullptr ? std::optional<std::string> (*relativeValue) : std::nullopt;
    }

    reference.originalPath = optionalValue (file, "Path");
    // Cleared first, so a reused object does not keep fallback paths from an earlier read.
    reference.pathHint.reset();
    reference.windowsPath.reset();

    if (! reference.originalPath)
    {
        if (name)
        {
            std::string hint;

            // The steps "Users" and "me" give "/Users/me", to which the file name is added below.
            for (const auto& step : directorySteps (path (file, { "SearchHint", "PathHint" })))
                hint += step.empty() ? std::string ("/../") : "/" + step;

            // A drive letter means the hint was written on Windows; it names nothing here.
            if (! hint.empty() && hint.find (':') == std::string::npos)
                reference.pathHint = hint + "/" + *name;
        }

        // Needs no name, because the decoded path already includes the file name.
        if (const auto* data = firstChild (file, "Data"))
            reference.windowsPath = abletonWindowsPathFromData (data->text);
    }

    const auto* searchHint = firstChild (file, "SearchHint");
    reference.relativePathType = pathType;
    reference.type = optionalValue (file, "Type");
    reference.livePackName = optionalValue (file, "LivePackName");
    reference.livePackId = optionalValue (file, "LivePackId");
    reference.originalFileSize = optionalValue (file, "OriginalFileSize");
    reference.originalCrc = optionalValue (file, "OriginalCrc");
    reference.searchFileSize = optionalValue (searchHint, "FileSize");
    reference.searchCrc = optionalValue (searchHint, "Crc");
    reference.searchMaxCrcSize = optionalValue (searchHint, "MaxCrcSize");
    reference.lastModDate = optionalValue (sample, "LastModDate");
    reference.defaultDuration = optionalValue (sample, "DefaultDuration");
    reference.defaultSampleRate = optionalValue (sample, "DefaultSampleRate");
    // Depends only on the element being present; whether a path could be decoded from it shows in
    // windowsPath.
    reference.dataNote = firstChild (file, "Data") != nullptr ? "binaer_nicht_als_pfad_gedeutet" : "fehlt";
    reference.projectRoot = abletonProjectRoot (setPath);
}
} // namespace tonvik
