#pragma once

#include "Scan/Road/ProjectFile.h"
#include "Scan/Road/ReaderSteps.h"

#include <juce_core/juce_core.h>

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
    step gives a whole sentence leaves that step's text empty. */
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
};

/** Why a step failed; none when it went through. */
using StepFailure = std::optional<std::string>;

/** A step's reason text as a failure: none when the text is empty. */
inline StepFailure failureOf (std::string why)
{
    return why.empty() ? StepFailure() : StepFailure (std::move (why));
}

/** Runs the road for `file` with the format's `steps`, which provide:
    - `StepFailure read (juce::MemoryBlock& bytes)`: parses the loaded bytes, which the road
      drops afterwards unless the step took them;
    - `StepFailure convert (const juce::File&)`, then `tonvik::XmlNode& tree()`: the converted tree;
    - `StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)`: finds the audio and
      writes it into the tree (return none where the format has no audio step);
    - `std::string formatWord()`: the word the project is stored under;
    - `void complete (const juce::File&, tonvik::Project&, const CheckedModel&)`: the steps after
      the model, which do not fail.
    Optionally `std::string diagnosis()`, kept with a failed read for the log;
    `StepFailure checkHead (const juce::File&)`, a look at the file's head before it is loaded,
    failing with the read text; and `std::string sourcePath (const juce::File&)`, the path the
    project is stored under when the format's own form differs from the full path. */
template <typename Steps>
FileResult readOnRoad (const juce::File& file, const RoadTexts& texts, Steps& steps, tonvik::XmlNode* convertedTree)
{
    const auto failed = [] (std::string_view prefix, std::string reason) { return FileResult::failure (std::string (prefix) + reason); };

    if constexpr (requires { steps.checkHead (file); })
        if (auto why = steps.checkHead (file))
            return failed (texts.notRead, std::move (*why));

    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, std::string (texts.notLoaded), bytes); ! result.error.empty())
        return result;
    const auto checksum = checksumOf (bytes);

    if (auto why = steps.read (bytes))
    {
        auto failure = failed (texts.notRead, std::move (*why));
        if constexpr (requires { steps.diagnosis(); })
            failure.diagnosis = steps.diagnosis();
        return failure;
    }
    bytes.reset();
    if (auto why = steps.convert (file))
        return failed (texts.notConverted, std::move (*why));
    auto& tree = steps.tree();
    if (auto why = steps.findAudio (file, tree))
        return failed (texts.audioFailed, std::move (*why));

    auto facts = fileFacts (file, steps.formatWord(), checksum);
    if constexpr (requires { steps.sourcePath (file); })
        facts.path = steps.sourcePath (file);
    const auto checked = checkAndModel (tree, convertedTree, facts, result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure (std::string (texts.notChecked), checked.problems, texts.further));
    steps.complete (file, result.project, checked);
    return result;
}
} // namespace ProjectScan
