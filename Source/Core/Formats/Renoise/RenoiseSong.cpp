/*
 * Opens the archive, parses "Song.xml" and returns its tree after removing pattern lines with
 * repeated index texts. Each step that fails ends in the same error, so a caller sees either a
 * song or that one text. The check for timing commands on repeated lines has to run before the
 * removal, because afterwards those lines are gone. Both share one walk over the pattern pool and
 * one test for repeats, so they agree on which lines are meant.
 */
#include "Core/Formats/Renoise/RenoiseSong.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"

#include <charconv>
#include <algorithm>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::string_view sampleDataFolder = "SampleData/";

RenoiseRead failure()
{
    RenoiseRead read;
    read.error = renoiseNotASong;
    return read;
}

/** A whole text of an optional minus sign and digits only, within 32 bits. */
std::optional<std::int32_t> documentVersion (const std::string& text)
{
    // "-1" and "67" pass. "67a" fails because parsing must reach the end of the text, and a number
    // too large for 32 bits fails through the error code.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/** Calls `visit` with every "Lines" element of every pattern track of the song. */
template <typename Node, typename Visit>
void forEachLines (Node& root, Visit visit)
{
    // Node is deduced as const or not, so the same walk serves the check that only reads and the
    // removal that changes the lines.
    auto* pool = renoise::firstChild (root, "PatternPool");
    auto* patterns = pool != nullptr ? renoise::firstChild (*pool, "Patterns") : nullptr;
    if (patterns == nullptr)
        return;
    for (auto& pattern : patterns->children)
    {
        auto* tracks = renoise::firstChild (pattern, "Tracks");
        if (tracks == nullptr)
            continue;
        for (auto& track : tracks->children)
            if (auto* lines = renoise::firstChild (track, "Lines"))
                visit (*lines);
    }
}

/** The "index" texts that occur more than once among the lines, sorted; empty in the common
    case of none, which costs no allocation of text. */
std::vector<std::string_view> repeatedIndices (const XmlNode& lines)
{
    // The views point into the lines' attributes and are valid only while those lines stay
    // unmoved.
    std::vector<std::string_view> indices;
    indices.reserve (lines.children.size());
    for (const auto& line : lines.children)
        if (const auto* index = line.findAttribute ("index"))
            indices.push_back (*index);
    std::sort (indices.begin(), indices.end());

    std::vector<std::string_view> repeated;
    // Sorting has put equal texts side by side. From 1, 3, 3, 3 the last condition lets "3" in
    // once instead of twice.
    for (std::size_t i = 1; i < indices.size(); ++i)
        if (indices[i] == indices[i - 1] && (repeated.empty() || repeated.back() != indices[i]))
            repeated.push_back (indices[i]);
    return repeated;
}

// Needs `indices` sorted for the binary search. A line without an "index" never counts as
// repeated.
bool repeated (const std::vector<std::string_view>& indices, const XmlNode& line)
{
    const auto* index = line.findAttribute ("index");
    return index != nullptr && std::binary_search (indices.begin(), indices.end(), std::string_view (*index));
}

// The commands beginning with "Z" count in every version, those beginning with "F" only where
// olderCommandsCount says so.
bool isTimingCommand (const std::string& command, std::int32_t docVersion)
{
    if (command == "ZL" || command == "ZT" || command == "ZB" || command == "ZD")
        return true;
    return renoise::olderCommandsCount (docVersion) && (command == "F0" || command == "F1" || command == "FB" || command == "FD");
}
} // namespace

// No copy of a repeated line is kept, not even the first: indices 0, 1, 1, 2 leave 0 and 2, and
// the result is 2.
std::int64_t removeRenoiseDuplicateLines (XmlNode& root)
{
    std::int64_t removed = 0;
    forEachLines (root, [&] (XmlNode& lines) {
        const auto indices = repeatedIndices (lines);
        if (indices.empty())
            return;
        // The views point into the lines, so the lines are kept apart before any is moved.
        std::vector<bool> drop;
        for (const auto& line : lines.children)
            drop.push_back (repeated (indices, line));
        std::vector<XmlNode> kept;
        for (std::size_t i = 0; i < lines.children.size(); ++i)
        {
            if (drop[i])
                ++removed;
            else
                kept.push_back (std::move (lines.children[i]));
        }
        // The remaining lines keep their order. The old list, with its moved-from entries, is
        // replaced as a whole.
        lines.children = std::move (kept);
    });
    return removed;
}

bool duplicateRenoiseLinesAffectTime (const XmlNode& root, std::int32_t docVersion)
{
    bool affects = false;
    forEachLines (root, [&] (const XmlNode& lines) {
        // Once a timing command has been found, the remaining tracks skip the sorting and their
        // lines are passed over.
        const auto indices = affects ? std::vector<std::string_view> {} : repeatedIndices (lines);
        for (const auto& line : lines.children)
        {
            if (indices.empty() || affects || ! repeated (indices, line))
                continue;
            for (const auto* columns : renoise::children (line, "EffectColumns"))
                for (const auto& column : columns->children)
                    if (const auto* number = renoise::firstChild (column, "Number"); number != nullptr && isTimingCommand (number->text, docVersion))
                        affects = true;
        }
    });
    return affects;
}

RenoiseRead readRenoiseSong (const std::uint8_t* bytes, std::size_t length)
{
    const auto directory = readZipDirectory (bytes, length);
    if (! directory.error.empty() || directory.find ("Song.xml") == nullptr)
        return failure();

    const auto entry = readZipEntry (bytes, length, "Song.xml");
    if (! entry.bytes)
        return failure();

    auto xml = readXml (entry.bytes->data(), entry.bytes->size());
    // Well-formed XML is not enough; the root must also have the expected name.
    if (! xml.root || xml.root->name != "RenoiseSong")
        return failure();

    const auto* versionText = xml.root->findAttribute ("doc_version");
    const auto version = versionText != nullptr ? documentVersion (*versionText) : std::nullopt;
    if (! version)
        return failure();

    RenoiseRead read;
    RenoiseSong song;
    song.root = std::move (*xml.root);
    song.docVersion = *version;
    // Must stay ahead of the removal below, which deletes the lines it looks at.
    song.duplicateLinesAffectTime = duplicateRenoiseLinesAffectTime (song.root, song.docVersion);

    // One finding carries the total for the whole song, and it is added only if lines were
    // removed.
    if (const auto removed = removeRenoiseDuplicateLines (song.root); removed > 0)
        read.findings.push_back ({ tonvik::finding ("renoise_zeile_doppelt"), std::to_string (removed), removed });

    for (const auto& zipEntry : directory.entries)
        if (std::string_view (zipEntry.name).substr (0, sampleDataFolder.size()) == sampleDataFolder)
            song.sampleDataEntries.push_back (zipEntry.name);

    // A newer document version is reported but does not stop the song from being returned.
    if (song.docVersion >= firstNewerRenoiseVersion)
        read.findings.push_back ({ tonvik::finding ("renoise_neuere_fassung"), std::to_string (song.docVersion), 1 });

    read.song = std::move (song);
    return read;
}
} // namespace tonvik
