#pragma once

#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ChecksumBeside.h"
#include "Scan/Road/LargestFiles.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Road/ReaderSteps.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/*  The shared steps of a reader in their order: load, checksum, read, convert, audio, check,
    model, then the format's own closing steps (devices, samples, findings, headers, missing
    samples). A format gives its own read, convert and audio steps and the closing ones; the
    road gives every failure the family's wording and stops at the first. */
namespace ProjectScan
{
/** The wording of a reader's failures, each followed by the step's reason. A reader whose
    step gives a whole sentence leaves that step's text empty; a step that gives no reason
    leaves the text alone. */
struct RoadTexts
{
    /** Followed by the file's full path: "Datei nicht lesbar: " or "File not readable: ". */
    std::string_view notLoaded {};
    std::string_view notRead {};
    std::string_view notConverted {};
    std::string_view audioFailed {};
    /** "Umgewandeltes Projekt nicht lesbar: " or "Converted project not readable: ". */
    std::string_view notChecked {};
    /** How the check's failure counts the problems after the first. */
    FurtherProblems further = FurtherProblems::unsaid;
    /** False where `notLoaded` is the whole text, without the path. */
    bool loadNamesPath = true;
    /** False where `notChecked` is the whole text, without the check's problem. */
    bool checkNamesProblem = true;
    /** An empty file fails the load step, for formats that have nothing to read in one. */
    bool emptyFileFailsLoad = false;
    /** Not a text: the largest file of this read that is loaded (Scan/Road/LargestFiles.h); a
        larger one fails with `notRead` and tooLargeReason before any of it is read. */
    std::int64_t largestFile = largest::document;
};

/** Why a step failed; none when it went through. */
using StepFailure = std::optional<std::string>;

/** A step's reason text as a failure: none when the text is empty. */
inline StepFailure failureOf (std::string why)
{
    return why.empty() ? StepFailure() : StepFailure (std::move (why));
}

/** A failed step whose whole text the family's wording gives. */
inline StepFailure failedWithoutReason()
{
    return StepFailure (std::string());
}

/** Runs the road from the convert step on for `file`, whose checksum the reader took: the
    part of readOnRoad after the read, for readers that read their source themselves (a
    package folder) or hand a conversion in. `loaded`, when given, is what the file said of
    itself as it was loaded; without it the facts look at the file again. */
template <typename Steps>
FileResult convertOnRoad (const juce::File& file, const RoadTexts& texts, Steps& steps, const std::string& checksum,
                          tonvik::XmlNode* convertedTree, const PathStatus* loaded = nullptr)
{
    const auto failed = [] (std::string_view prefix, std::string reason) { return FileResult::failure (std::string (prefix) + reason); };

    if (auto why = steps.convert (file))
        return failed (texts.notConverted, std::move (*why));
    auto& tree = steps.tree();
    if constexpr (requires { steps.findAudio (file, tree); })
        if (auto why = steps.findAudio (file, tree))
            return failed (texts.audioFailed, std::move (*why));

    const tonvik::XmlNode* metadata = nullptr;
    if constexpr (requires { steps.metadata(); })
        metadata = steps.metadata();
    const auto checked = [&]
    {
        if constexpr (requires { requires Steps::treeUnusedAfterCheck; })
            return checkedTree (std::move (tree), metadata, convertedTree);
        else
            return checkedTree (tree, metadata, convertedTree);
    }();
    if (! checked.errors.empty())
        return FileResult::failure (texts.checkNamesProblem ? checkFailure (std::string (texts.notChecked), checked.errors, texts.further)
                                                            : std::string (texts.notChecked));

    auto facts = fileFacts (file, steps.formatWord(), checksum, loaded);
    if constexpr (requires { steps.sourcePath (file); })
        facts.path = steps.sourcePath (file);
    if constexpr (requires { steps.sourceFacts (file, facts); })
        if (auto why = steps.sourceFacts (file, facts))
            return FileResult::failure (std::move (*why));

    FileResult result;
    result.project = tonvik::toProjectModel (*checked.project, checked.metadata ? &*checked.metadata : nullptr, facts);
    steps.complete (file, result.project, CheckedModel { {}, checked.tempoMapComplete });
    return result;
}

/** Runs the road for `file` with the format's `steps`, which provide:
    - `StepFailure read (juce::MemoryBlock& bytes)`: parses the loaded bytes, which the road
      drops afterwards unless the step took them;
    - `StepFailure convert (const juce::File&)`, then `tonvik::XmlNode& tree()`: the converted tree;
    - `std::string formatWord()`: the word the project is stored under;
    - `void complete (const juce::File&, tonvik::Project&, const CheckedModel&)`: the steps after
      the model, which do not fail.
    Optionally `static constexpr bool treeUnusedAfterCheck = true` when nothing reads the
    tree after the check, which then takes the tree over instead of copying what it keeps;
    `static constexpr bool readLeavesBytesAlone = true` when the read step only reads the
    loaded bytes, so that a large file's checksum is taken beside it;
    `StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)`, which finds
    the audio and writes it into the tree; `std::string diagnosis()`, kept with a failed read
    for the log;
    `StepFailure checkHead (const juce::File&)`, a look at the file's head before it is loaded,
    failing with the read text; or, with `static constexpr std::size_t headBytes`,
    `StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t fileSize)`,
    the same look at the first `headBytes` bytes of a file above largest::loadedWithoutHead,
    which must refuse only what the read step would refuse, with the same text;
    `const tonvik::XmlNode* metadata()`, an archive's metadata tree for the check; `std::string sourcePath (const juce::File&)`, the path the project is stored
    under when the format's own form differs from the full path; and
    `StepFailure sourceFacts (const juce::File&, tonvik::SourceFacts&)`, which changes the
    stored facts after the check and may fail with a whole text. */
template <typename Steps>
FileResult readOnRoad (const juce::File& file, const RoadTexts& texts, Steps& steps, tonvik::XmlNode* convertedTree)
{
    const auto failed = [] (std::string_view prefix, std::string reason) { return FileResult::failure (std::string (prefix) + reason); };

    // Before the head, so that a huge file is named for its size, whatever it begins with.
    if (const auto status = pathStatusOf (file); status.isFile() && status.size > texts.largestFile)
        return failed (texts.notRead, tooLargeReason (status.size, texts.largestFile));

    if constexpr (requires { steps.checkHead (file); })
        if (auto why = steps.checkHead (file))
            return failed (texts.notRead, std::move (*why));
    if constexpr (requires { Steps::headBytes; })
        if (const auto head = readFileHead (file, Steps::headBytes); head && head->length > largest::loadedWithoutHead)
            if (auto why = steps.checkHead (head->bytes.data(), head->bytes.size(), head->length))
                return failed (texts.notRead, std::move (*why));

    juce::MemoryBlock bytes;
    PathStatus loaded;
    auto notLoaded = loadProjectBytes (file, std::string (texts.notLoaded), bytes, loaded, texts.largestFile);
    if (notLoaded.empty() && texts.emptyFileFailsLoad && bytes.getSize() == 0)
        notLoaded = std::string (texts.notLoaded) + file.getFullPathName().toStdString();
    if (! notLoaded.empty())
        return FileResult::failure (texts.loadNamesPath ? std::move (notLoaded) : std::string (texts.notLoaded));
    std::string checksum;
    StepFailure notRead;
    if constexpr (requires { requires Steps::readLeavesBytesAlone; })
    {
        ChecksumBeside beside (bytes);
        notRead = steps.read (bytes);
        checksum = beside.take();
    }
    else
    {
        checksum = checksumOf (bytes);
        notRead = steps.read (bytes);
    }

    if (auto& why = notRead)
    {
        auto failure = failed (texts.notRead, std::move (*why));
        if constexpr (requires { steps.diagnosis(); })
            failure.diagnosis = steps.diagnosis();
        return failure;
    }
    bytes.reset();
    return convertOnRoad (file, texts, steps, checksum, convertedTree, &loaded);
}
} // namespace ProjectScan
