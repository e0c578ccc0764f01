#pragma once

// The end of every reader's road: a converted tree goes through the project check (with a
// metadata tree the check takes) and, when the check passes, the model conversion, whose
// findings are one JSON array and which gives one analysis per clip.

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Data/JsonReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "FixedMetadata.h"

#include <cstdlib>

namespace fuzzing
{
/** Runs check and model on `tree`; true when the model step was reached. */
inline bool checkAndModel (const tonvik::XmlNode& tree, const char* format)
{
    const auto checked = tonvik::readDawProject (tree, &fixedMetadata());
    if (! checked.project)
        return false;

    const auto metadata = checked.metadata ? &*checked.metadata : nullptr;
    const auto project = tonvik::toProjectModel (*checked.project, metadata, { "/fuzz/project", format, "00", 0, 0 });
    const auto findings = tonvik::readJson (project.importFindings.data(), project.importFindings.size());
    if (! findings.value || findings.value->kind != tonvik::JsonValue::Kind::array)
        std::abort();
    if (project.clipAnalyses.size() != project.clips.size())
        std::abort();
    return true;
}
} // namespace fuzzing
