#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Report/ReportLanguage.h"
#include "Export/Run/ExportRunResult.h"
#include "Library/Places/ExportFile.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

/** "Export report.txt", the plain-text report every DAW export leaves in its folder, in the
    user's language. Its labels, headings and line forms are read back by the report's web page
    through the same lookup, so they are a file format: change none of their keys. */
namespace tonvik
{
/** The header of a report, filled by the export run; any text may be empty. */
struct ExportReportHeaderInfo
{
    /** The project's name in the library. */
    juce::String project;
    /** Display name of the source DAW format, and the version of the DAW that saved it. */
    juce::String sourceFormat;
    juce::String sourceVersion;
    /** Full path of the source project file, and whether it existed at export time. */
    juce::String sourceFile;
    bool sourceFileExists = false;
    /** The stored SHA-256 text, the size in bytes and the modification time, as texts. */
    juce::String sourceChecksum;
    juce::String sourceSize;
    juce::String sourceModified;
    /** "Ableton Live Set", "REAPER project", "DAWproject", "Logic Pro project" or "FL Studio project". */
    juce::String targetFormat;
    juce::String targetFolder;
    /** The written project file's name. */
    juce::String targetFile;
    /** One line summing up the export's options. */
    juce::String options;
    /** "finished" or "finished, with gaps". */
    juce::String result;
};

/** The twelve header lines, each ended by a line feed, in the active language: labels, the
    words around the values, "unknown" for an empty field, the result, the target format and
    the date in the language's form. */
juce::String buildExportReportHeader (const ExportReportHeaderInfo& header, juce::Time now = juce::Time::getCurrentTime());

/** The header's lines, in the order written. */
enum class ExportReportHeaderLine
{
    project,
    sourceFormat,
    sourceFile,
    sourceChecksum,
    targetFormat,
    targetFolder,
    targetFile,
    tonvik,
    system,
    date,
    options,
    result
};

/** How a header line starts in a language ("Project: " in English): the text of its
    translation key before the first value. The report's web page finds the header's lines by
    it. */
juce::String exportReportHeaderStart (ExportReportHeaderLine line, const ReportLanguage& language = {});

/** The whole report with line feeds: title, header (when given) and summary, plugin lines,
    default volume and plugin state lines, the reasons counted, the plan's notices and every
    omitted item, beat places of one item and reason grouped on one line. Every line passes the
    translation lookup; every value is kept on one line. `pluginSource`: the
    source format is one whose plugin settings an export carries. */
juce::String buildDawExportReport (tonvikExportRun::Format format, bool pluginSource, const tonvikExportRun::Result& result,
                                   std::int32_t pluginsIncluded, std::int32_t pluginsOmitted, const tonvikExport::Plan& plan,
                                   const std::vector<tonvikExport::Omitted>& omitted,
                                   const std::optional<ExportReportHeaderInfo>& header);

/** Writes that report over `file` as UTF-8 without a byte-order mark, every line ended by a
    carriage return and line feed. False when the file could not be written, and then why in
    `failure` when given. Reads only its arguments and the translation lookup; any thread. */
bool writeDawExportReport (const juce::File& file, tonvikExportRun::Format format, bool pluginSource,
                           const tonvikExportRun::Result& result, std::int32_t pluginsIncluded,
                           std::int32_t pluginsOmitted, const tonvikExport::Plan& plan,
                           const std::vector<tonvikExport::Omitted>& omitted,
                           const std::optional<ExportReportHeaderInfo>& header, ExportFile::Failure* failure = nullptr);
} // namespace tonvik
