/*
 * Supplies the load, checksum, check, model and findings steps that a project reader runs one
 * after another, plus cheap tests on a file's first bytes. The load step answers with an empty
 * text on success and a reason otherwise. It takes size and time from the descriptor it reads
 * through, and passing that status on to fileFacts makes the stored facts match the loaded bytes.
 * The check either yields problems, worded by checkFailure, or a project for the model step.
 * Nothing is remembered between calls.
 */
#include "Scan/Road/ReaderSteps.h"

#include "Core/MusicDna/CalcList.h"
#include "Core/Data/JsonValue.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/Sha256.h"
#include "Scan/Road/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace ProjectScan
{
std::string loadProjectBytes (const juce::File& file, const std::string& failurePrefix, juce::MemoryBlock& bytes, std::int64_t largest)
{
    PathStatus loaded;
    return loadProjectBytes (file, failurePrefix, bytes, loaded, largest);
}

std::optional<FileHead> readFileHead (const juce::File& file, std::size_t count)
{
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return std::nullopt;
    FileHead head;
    head.length = opened.stream->getTotalLength();
    // The clamp keeps a negative length from turning into a huge size and a short file from
    // getting surplus bytes: 10 bytes on disk with 64 asked for give a buffer of 10.
    head.bytes.resize (static_cast<std::size_t> (std::clamp<juce::int64> (head.length, 0, static_cast<juce::int64> (count))));
    const auto read = opened.stream->read (head.bytes.data(), static_cast<int> (head.bytes.size()));
    // Cut to what really arrived, so the tests on the head never see the zeros resize put in. The
    // length stays as the open file gave it.
    head.bytes.resize (static_cast<std::size_t> (std::max (read, 0)));
    return head;
}

bool startsAsZip (const std::uint8_t* head, std::size_t size)
{
    if (size < 4 || head[0] != 'P' || head[1] != 'K')
        return false;
    return (head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6);
}

namespace
{
    /** Whether the first character after a UTF-8 byte-order mark and blanks is `wanted`; a head
        of blanks alone leaves the answer to the rest. */
    bool firstAfterBlanksMayBe (std::string_view text, char wanted)
    {
        const auto rest = text.starts_with ("\xef\xbb\xbf") ? text.substr (3) : text;
        const auto first = rest.find_first_not_of (" \t\r\n");
        // An empty text also ends here with true: the callers may refuse a file only on a
        // character that is certainly wrong.
        return first == std::string_view::npos || rest[first] == wanted;
    }
} // namespace

bool mayBeginXml (const std::uint8_t* head, std::size_t size)
{
    // The patterns below that hold zero bytes need their explicit lengths. Built from the bare
    // literal, a view ends at the first zero, so "\0<" would become empty and match every head.
    const std::string_view text (reinterpret_cast<const char*> (head), size);
    // The wide forms are left to the XML reader, which knows them.
    for (const std::string_view wide : { std::string_view ("\xff\xfe"), std::string_view ("\xfe\xff"), std::string_view ("\0\0\xfe\xff", 4),
                                         std::string_view ("<\0", 2), std::string_view ("\0<", 2), std::string_view ("\0\0\0<", 4) })
        if (text.starts_with (wide))
            return true;
    return firstAfterBlanksMayBe (text, '<');
}

bool mayBeginJsonObject (const std::uint8_t* head, std::size_t size)
{
    return firstAfterBlanksMayBe (std::string_view (reinterpret_cast<const char*> (head), size), '{');
}

std::string tooLargeReason (std::int64_t size, std::int64_t largest)
{
    return "Datei zu gross: " + std::to_string (size) + " Bytes, hoechstens " + std::to_string (largest);
}

std::string outOfMemoryReason (std::int64_t size)
{
    return "Zu wenig Speicher fuer die Datei von " + std::to_string (size) + " Bytes";
}

std::string loadProjectBytes (const juce::File& file, const std::string& failurePrefix, juce::MemoryBlock& bytes,
                              PathStatus& loaded, std::int64_t largest)
{
    const auto failed = [&] { return failurePrefix + file.getFullPathName().toStdString(); };
    auto opened = tonvik::openRegularDescriptor (file);
    if (opened.get() < 0)
        return failed();

    const auto length = opened.size();
    if (length < 0)
        return failed();
    // Emptied before the size check, so a file refused as too large leaves no bytes of an earlier
    // load behind. When opening fails, the block stays as the caller passed it.
    bytes.reset();
    if (length > largest)
        return tooLargeReason (length, largest);
    const PathStatus asOpened { true, false, length, opened.lastModified() };
    if (length == 0)
    {
        // An empty file loads successfully with an empty block; whether that counts as a failure
        // is up to the caller, as with emptyFileFailsLoad.
        loaded = asOpened;
        return {};
    }

    // Read straight into the block and make sure nothing was cut short: a file that shrank
    // meanwhile is no project. A stream would copy through an 8 KiB buffer, a system call each.
    bytes.setSize (static_cast<std::size_t> (length), false);
    auto* into = static_cast<char*> (bytes.getData());
    // The descriptor's read counts in int, so large files are read in pieces of at most 1 GiB: 2.5
    // GiB takes three rounds of 1, 1 and 0.5 GiB.
    constexpr juce::int64 largestRead = 1 << 30;
    for (juce::int64 done = 0; done < length;)
    {
        const auto want = static_cast<int> (std::min (length - done, largestRead));
        const auto got = opened.read (into + done, want);
        done += got;
        if (got < want)
        {
            // The descriptor's read already retries interruptions and partial reads, so a short
            // count means the end or an error. The block shrinks to the bytes that arrived, and
            // `loaded` stays unset.
            bytes.setSize (static_cast<std::size_t> (done), false);
            return failed();
        }
    }
    loaded = asOpened;
    return {};
}

std::string checksumOf (const juce::MemoryBlock& bytes)
{
    return tonvik::sha256Hex (bytes.getData(), bytes.getSize());
}

tonvik::SourceFacts fileFacts (const juce::File& file, std::string format, std::string checksum)
{
    return fileFacts (file, std::move (format), std::move (checksum), nullptr);
}

tonvik::SourceFacts fileFacts (const juce::File& file, std::string format, std::string checksum, const PathStatus* loaded)
{
    tonvik::SourceFacts facts;
    facts.path = file.getFullPathName().toStdString();
    facts.format = std::move (format);
    facts.checksum = std::move (checksum);
    // The file as it was loaded is the file the checksum is of; asking again costs a stat.
    const auto status = loaded != nullptr ? *loaded : pathStatusOf (file);
    facts.modified = status.modified;
    facts.size = status.size;
    return facts;
}

std::size_t problemCount (const std::vector<std::string>& problems)
{
    // Only a list one longer than the limit can end in a closing line. With a limit of 50, 51
    // entries ending in "and 7 more" count as 50 + 7 = 57.
    if (problems.size() == tonvik::maxDawProjectErrors + 1)
    {
        std::string_view last = problems.back();
        constexpr std::string_view head = "and ", tail = " more";
        // The strict length test guarantees at least one character between head and tail, so the
        // substr below cannot underflow.
        if (last.size() > head.size() + tail.size() && last.starts_with (head) && last.ends_with (tail))
        {
            const auto digits = last.substr (head.size(), last.size() - head.size() - tail.size());
            std::size_t more = 0;
            const auto [end, status] = std::from_chars (digits.data(), digits.data() + digits.size(), more);
            // The number must fill the whole gap and fit the type. "and 7 or more" leaves " or"
            // unread and is counted as an ordinary problem.
            if (status == std::errc() && end == digits.data() + digits.size())
                return tonvik::maxDawProjectErrors + more;
        }
    }
    return problems.size();
}

std::string checkFailure (const std::string& prefix, const std::vector<std::string>& problems, FurtherProblems further)
{
    auto text = prefix + problems.front();
    // Safe from wrapping below zero only because `problems` holds at least one entry; three
    // problems give "2" here.
    const auto others = std::to_string (problemCount (problems) - 1);
    if (further == FurtherProblems::german)
        text += " (und " + others + " weitere)";
    else if (further == FurtherProblems::english)
        text += " (and " + others + " more)";
    return text;
}

void applyTempoHistoryRule (tonvik::Project& project, bool tempoHistoryRead)
{
    project.tempoCourseRead = tempoHistoryRead;
    if (tempoHistoryRead)
        return;
    project.tempoChanges.clear();
    // Matched by name, so the project's other calculations stay.
    std::erase_if (project.calcs, [] (const tonvik::CalcRun& calc) { return calc.name == tonvik::tempoCourseCalcName; });
}

std::string mergedFindings (const std::vector<tonvik::ImportFinding>& findings, const std::string& existing)
{
    if (findings.empty())
        return existing;

    std::string merged = "[";
    for (const auto& finding : findings)
    {
        // A length above 1 means an object already follows the opening bracket, so a comma is due.
        if (merged.size() > 1)
            merged += ',';
        merged += "{\"code\":" + tonvik::jsonString (finding.code) + ",\"detail\":" + tonvik::jsonString (finding.detail);
        if (finding.count)
            merged += ",\"count\":" + std::to_string (*finding.count);
        merged += '}';
    }
    // "[]" has length 2 and adds nothing, which avoids a trailing comma. Anything longer loses its
    // first and last character as the brackets, so `existing` must have no blanks around it.
    if (existing.size() > 2)
    {
        merged += ',';
        merged.append (existing, 1, existing.size() - 2);
    }
    merged += ']';
    return merged;
}
tonvik::DawProjectReadResult checkedTree (const tonvik::XmlNode& tree, const tonvik::XmlNode* metadata, tonvik::XmlNode* convertedTree)
{
    if (convertedTree != nullptr)
        *convertedTree = tree;
    return tonvik::readDawProject (tree, metadata);
}

tonvik::DawProjectReadResult checkedTree (tonvik::XmlNode&& tree, const tonvik::XmlNode* metadata, tonvik::XmlNode* convertedTree)
{
    // The copy has to come before the move below, after which the tree's content can no longer be
    // relied on.
    if (convertedTree != nullptr)
        *convertedTree = tree;
    return tonvik::readDawProject (std::move (tree), metadata);
}

CheckedModel checkAndModel (tonvik::XmlNode&& tree, tonvik::XmlNode* convertedTree, const tonvik::SourceFacts& facts,
                            tonvik::Project& project)
{
    auto checked = checkedTree (std::move (tree), nullptr, convertedTree);
    CheckedModel result;
    // Set before the errors are looked at, so the caller gets it for a failed check too.
    result.tempoMapComplete = checked.tempoMapComplete;
    // With problems, `project` is left as the caller passed it; the checked project is
    // dereferenced only when there are none.
    if (! checked.errors.empty())
        result.problems = std::move (checked.errors);
    else
        project = tonvik::toProjectModel (*checked.project, nullptr, facts);
    return result;
}
} // namespace ProjectScan
