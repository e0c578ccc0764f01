/*
 * Turns a finished export's request, project, plan and result into the header fields of the
 * report. The result line only reads result.withGaps, so that flag has to be settled before
 * reportHeader is called; hasGaps holds the rule for it. Source facts the project lacks become
 * empty strings, and the options line combines what was asked for with the tempo and signature the
 * plan ended up with.
 */
#include "Export/Run/DawExportReportHeader.h"

#include "Export/Report/ReportDate.h"
#include "Library/Database/QueryHelpers.h"
#include "UI/Import/ImportDawCatalog.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace tonvikExportRun
{
namespace
{
// Whole tempos lose their decimals: 120.0 gives "120", while 127.5 is first written with two
// decimals as "127.50" and then passed on for display.
juce::String tempoText (double tempo)
{
    return tempo == std::floor (tempo) ? juce::String ((std::int64_t) tempo) : ShownNumber::decimal (juce::String (tempo, 2));
}

// Joins the parts with "; ", for example "samples copied: yes; tempo: from project (120 BPM);
// signature: 4/4; instrument choice: none" in English.
juce::String optionsLine (const DawProjectRequest& request, const tonvikExport::Plan& plan, bool tempoAssumed)
{
    juce::StringArray options;
    options.add (request.copySamples ? TRANS ("samples copied: yes") : TRANS ("samples copied: no"));
    // Any source other than 1 or 2 reads as "from project".
    auto tempo = request.tempoSource == 1 ? TRANS ("tempo: starting tempo")
               : request.tempoSource == 2 ? TRANS ("tempo: starting tempo if unknown")
                                          : TRANS ("tempo: from project");
    // The number is left out when the plan has no tempo above zero.
    if (plan.baseTempo > 0)
        tempo << " (" << TRANS ("VALUE BPM").replace ("VALUE", tempoText (plan.baseTempo)) << ")";
    options.add (tempo);
    if (tempoAssumed)
        options.add (TRANS ("tempo assumed: yes"));
    options.add (TRANS ("signature: SIGNATURE").replace ("SIGNATURE", juce::String (plan.numerator) + "/" + juce::String (plan.denominator)));
    options.add (request.instrument.name.empty()
                     ? TRANS ("instrument choice: none")
                     : withPlaceholders (TRANS ("instrument choice: NAME"), { { "NAME", QueryHelpers::utf8 (request.instrument.name) } }));
    return options.joinIntoString ("; ");
}
} // namespace

tonvik::ExportReportHeaderInfo reportHeader (const DawProjectRequest& request, const tonvik::Project& project,
                                             const tonvikExport::Plan& plan, const Result& result, bool tempoAssumed,
                                             const juce::File& finalFolder, const juce::String& projectFileName)
{
    tonvik::ExportReportHeaderInfo header;
    header.project = request.name;
    header.sourceFormat = ImportDawCatalog::displayName (QueryHelpers::utf8 (project.sourceFormat));
    header.sourceVersion = project.applicationVersion ? QueryHelpers::utf8 (*project.applicationVersion) : juce::String();
    header.sourceFile = QueryHelpers::utf8 (project.path);
    // Checked on the disk while the header is built, so it tells whether the source is there now,
    // not whether it was there when the project was read.
    header.sourceFileExists = ! project.path.empty() && juce::File (header.sourceFile).exists();
    header.sourceChecksum = QueryHelpers::utf8 (project.sourceChecksum);
    header.sourceSize = project.sourceSize > 0 ? ShownNumber::count (project.sourceSize) : juce::String();
    // juce::Time takes milliseconds since 1970; zero or less is treated as unknown and stays
    // blank.
    header.sourceModified = project.sourceModified > 0 ? tonvik::reportDateTime (juce::Time (project.sourceModified))
                                                       : juce::String();
    header.targetFormat = formatDisplayName (request.format);
    header.targetFolder = finalFolder.getFullPathName();
    header.targetFile = projectFileName;
    header.options = optionsLine (request, plan, tempoAssumed);
    header.result = result.withGaps ? "finished, with gaps" : "finished";
    return header;
}

// One reason suffices: with nothing omitted and the tempo known, a single notice still makes this
// true.
bool hasGaps (const Result& result, const std::vector<tonvikExport::Omitted>& omitted, bool tempoAssumed,
              const tonvikExport::Plan& plan)
{
    return result.omittedItems > 0 || ! omitted.empty() || tempoAssumed || ! plan.notices.empty();
}
} // namespace tonvikExportRun
