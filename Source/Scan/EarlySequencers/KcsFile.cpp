/*
 * Recognises and reads KCS and Tiger Cub songs. The layout test looks at the head, the length and
 * the tail without loading the file, and it serves both the choice of reader and the head check of
 * the steps. The file's extension decides the container, which the test and the parser must agree
 * on.
 */
#include "Core/Formats/EarlySequencers/KcsConversion.h"
#include "Core/Formats/EarlySequencers/KcsReader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/RegularFile.h"

namespace ProjectScan
{
namespace
{
constexpr std::size_t kcsHeadBytes = 1544;
constexpr int tailBytes = 8;

tonvik::KcsContainer containerOf (const juce::File& file)
{
    // Whatever is not "cub" counts as bare, a file without an extension included.
    return lowerExtension (file) == "cub" ? tonvik::KcsContainer::tigerCub : tonvik::KcsContainer::bare;
}

struct KcsSteps : MidiOnlySteps
{
    // Set by readKcsFile before the steps run, since read needs it and gets no file to work it out
    // from.
    tonvik::KcsContainer container;
    tonvik::KcsRead parsed {};

    // Checked again although the dispatch asked already: the reader may be called directly.
    StepFailure checkHead (const juce::File& file) { return looksLikeKcsFile (file) ? StepFailure() : "keine KCS-Datei"; }
    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readKcs (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), container);
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        auto conversion = tonvik::convertKcs (*parsed.document);
        return took (std::move (conversion.project), std::move (conversion.findings));
    }
};
} // namespace

bool looksLikeKcsFile (const juce::File& file)
{
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return false;
    auto& stream = *opened.stream;
    std::vector<std::uint8_t> head (kcsHeadBytes);
    // The buffer keeps its full size after a short read, so this length tells how many bytes are
    // real; a failed read counts as 0.
    const auto headLength = std::max (stream.read (head.data(), static_cast<int> (head.size())), 0);

    const auto total = stream.getTotalLength();
    std::uint8_t tail[tailBytes] = {};
    // The order of the conditions matters: a 5-byte file stops at the first one and never seeks to
    // -3. With 2000 bytes the read starts at 1992. Without a full tail the test gets null and not
    // a block of zeros.
    const bool hasTail = total >= tailBytes && stream.setPosition (total - tailBytes) && stream.read (tail, tailBytes) == tailBytes;
    return tonvik::looksLikeKcs (head.data(), static_cast<std::size_t> (headLength), static_cast<std::uint64_t> (std::max<std::int64_t> (total, 0)),
                                 hasTail ? tail : nullptr, containerOf (file));
}

FileResult readKcsFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    KcsSteps steps { { "kcs" }, containerOf (file) };
    // The texts of "cub" serve .all files too, as both extensions are registered with the same
    // ones.
    return readOnRoad (file, kcsFormat().textsFor ("cub"), steps, convertedTree);
}
} // namespace ProjectScan
