#include "Export/Run/DawExportReportHeader.h"

#include "Library/Database/QueryHelpers.h"
#include "UI/Import/ImportDawCatalog.h"

#include <cmath>

namespace tonvikExportRun
{
namespace
{
juce::String tempoText (double tempo)
{
    return tempo == std::floor (tempo) ? juce::String ((std::int64_t) tempo) : juce::String (tempo, 2);
}

juce::String optionsLine (const DawProjectRequest& request, const tonvikExport::Plan& plan, bool tempoAssumed)
{
    static const char* const sources[] = { "from project", "starting tempo", "starting tempo if unknown" };
    const auto source = request.tempoSource >= 0 && request.tempoSource <= 2 ? request.tempoSource : 0;
    juce::String line = "samples copied: " + juce::String (request.copySamples ? "yes" : "no") + "; tempo: " + sources[source];
    if (plan.baseTempo > 0)
        line << " (" << tempoText (plan.baseTempo) << " BPM)";
    if (tempoAssumed)
        line << "; tempo assumed: yes";
    line << "; signature: " << plan.numerator << "/" << plan.denominator << "; instrument choice: "
         << (request.instrument.name.empty() ? juce::String ("none") : QueryHelpers::utf8 (request.instrument.name));
    return line;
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
    header.sourceFileExists = ! project.path.empty() && juce::File (header.sourceFile).exists();
    header.sourceChecksum = QueryHelpers::utf8 (project.sourceChecksum);
    header.sourceSize = project.sourceSize > 0 ? juce::String (project.sourceSize) : juce::String();
    header.sourceModified = project.sourceModified > 0 ? juce::Time (project.sourceModified).toString (true, true, true, false)
                                                       : juce::String();
    header.targetFormat = formatDisplayName (request.format);
    header.targetFolder = finalFolder.getFullPathName();
    header.targetFile = projectFileName;
    header.options = optionsLine (request, plan, tempoAssumed);
    header.result = result.withGaps ? "finished, with gaps" : "finished";
    return header;
}

bool hasGaps (const Result& result, const std::vector<tonvikExport::Omitted>& omitted, bool tempoAssumed,
              const tonvikExport::Plan& plan)
{
    return result.omittedItems > 0 || ! omitted.empty() || tempoAssumed || ! plan.notices.empty();
}
} // namespace tonvikExportRun
