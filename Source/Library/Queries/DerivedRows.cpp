#include "Library/Queries/DerivedRows.h"

#include "Core/Dna/CalcList.h"
#include "Library/Database/RowBinding.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

/** The reason stored for a header that is not fully known: the reason of its first missing
    value, so a header with a duration but no sample rate still says why. */
std::string headerReason (const tonvik::SampleAnalysis& analysis)
{
    const std::string* reason = ! analysis.headerDuration.known   ? &analysis.headerDuration.reason
                              : ! analysis.headerChannels.known ? &analysis.headerChannels.reason
                                                                : &analysis.headerSampleRate.reason;
    return reason->empty() ? std::string ("unbekannt") : *reason;
}

juce::String writeSampleAnalysis (WriteContext& context)
{
    const auto& analyses = context.project.sampleAnalyses;
    if (analyses.empty())
        return {};

    auto& row = context.deferred.sampleAnalysis;
    for (const auto& [path, analysis] : analyses)
    {
        const auto sample = context.sampleIds.find (path);
        if (sample == context.sampleIds.end())
            return "Analysewert fuer ein unbekanntes Sample: " + juce::String::fromUTF8 (path.data(), (int) path.size());

        row.integer (sample->second);
        RowBinding::value (row, analysis.tempoFromName, [] (RowBuffer& r, double x) -> RowBuffer& { return r.real (x); });
        RowBinding::textValue (row, analysis.keyFromName);
        if (analysis.headerDuration.known && analysis.headerChannels.known && analysis.headerSampleRate.known)
            row.real (analysis.headerDuration.value).integer (analysis.headerChannels.value)
                .integer (analysis.headerSampleRate.value).null();
        else
            row.null().null().null().text (headerReason (analysis));
    }
    return {};
}

juce::String writeProjectAnalysis (WriteContext& context)
{
    const auto& project = context.project;
    auto& row = context.deferred.projectAnalysis;
    row.integer (context.projectId);
    RowBinding::textValue (row, project.songKey);
    RowBinding::textValue (row, project.declaredKey);

    if (project.dateInFile.known)
    {
        const auto kind = project.dateInFile.value.kind;
        row.integer (project.dateInFile.value.seconds);
        if (kind == 1)
            row.text ("gespeichert");
        else if (kind == 0)
            row.text ("angelegt");
        else
            row.null();
        row.null();
    }
    else
    {
        row.null().null().text (project.dateInFile.reason);
    }

    RowBinding::integerValue (row, project.barOffset);
    return {};
}

juce::String writeLabels (WriteContext& context)
{
    const auto& project = context.project;
    auto& clipLabels = context.deferred.clipLabels;
    for (std::size_t i = 0; i < project.clipAnalyses.size() && i < context.outerClipIds.size(); ++i)
        if (const auto& labels = project.clipAnalyses[i].labels; labels.known)
            for (const auto& label : labels.value)
                clipLabels.integer (context.outerClipIds[i]).text (label.label).text (label.source);

    auto& sampleLabels = context.deferred.sampleLabels;
    for (const auto& [path, analysis] : project.sampleAnalyses)
        if (const auto sample = context.sampleIds.find (path); sample != context.sampleIds.end())
            for (const auto& label : analysis.labels)
                sampleLabels.integer (sample->second).text (label.label).text (label.source);
    return {};
}

juce::String writeCalculations (WriteContext& context)
{
    const auto& project = context.project;
    const bool courseFormat = tonvik::tempoCourseFormat (project.sourceFormat);
    const bool courseRead = courseFormat && project.tempoCourseRead;
    if (project.calcs.empty() && ! courseRead)
        return {};

    auto& rows = context.deferred.calculations;
    const auto add = [&] (std::string_view name, std::int32_t version)
    { rows.integer (context.projectId).text (name).integer (version).integer (context.now); };
    for (const auto& calc : project.calcs)
    {
        // Sound features and key fits belong to the sample file, not to the project.
        if (calc.name == "klang-merkmale" || calc.name == "tonart-klang-passt")
            continue;
        add (calc.name, calc.version);
    }

    if (courseRead)
        add (tonvik::tempoCourseCalcName, tonvik::tempoCourseCalcVersion);
    else if (courseFormat && ! project.calcs.empty())
        add (tonvik::tempoCourseUnknownCalcName, tonvik::tempoCourseCalcVersion);
    return {};
}
} // namespace

juce::String writeSearchDocuments (TonvikDatabase& database, const std::vector<std::int64_t>& projectIds)
{
    if (projectIds.empty())
        return {};

    // FTS5 writes out the terms it gathered at every statement's savepoint, a new part of its
    // index each time, which it must merge again later: the documents of many projects go in
    // one statement, after their other rows.
    static const char* const documents =
        "INSERT INTO search_documents (project_id, kind, ref_id, name) SELECT project_id, kind, ref_id, name FROM ("
        "SELECT j.key AS listed, 0 AS part, p.id AS project_id, 'project' AS kind, p.id AS ref_id, p.title AS name "
        "FROM json_each (?1) AS j CROSS JOIN projects p ON p.id = j.value WHERE p.title IS NOT NULL AND p.title <> '' "
        "UNION ALL SELECT j.key, 1, t.project_id, 'track', t.id, t.name FROM json_each (?1) AS j "
        "CROSS JOIN tracks t ON t.project_id = j.value WHERE t.name IS NOT NULL AND t.name <> '' "
        "UNION ALL SELECT j.key, 2, c.project_id, 'clip', c.id, c.name FROM json_each (?1) AS j "
        "CROSS JOIN clips c ON c.project_id = j.value WHERE c.placement <> 'inner' AND c.name IS NOT NULL AND c.name <> '' "
        "UNION ALL SELECT j.key, 3, s.project_id, 'sample', s.id, s.file_name FROM json_each (?1) AS j "
        "CROSS JOIN samples s ON s.project_id = j.value WHERE s.file_name <> '') "
        "ORDER BY listed, part, ref_id";

    std::string list ("[");
    for (const auto id : projectIds)
        list.append (list.size() > 1 ? "," : "").append (std::to_string (id));
    list += "]";

    SqlRow row (database, documents);
    if (! row.text (list).run())
        return row.why;
    return {};
}

juce::String writeDerivedRows (WriteContext& context)
{
    context.deferred.searchDocumentProjects.push_back (context.projectId);
    for (auto* step : { writeSampleAnalysis, writeProjectAnalysis, writeLabels, writeCalculations })
        if (auto error = step (context); error.isNotEmpty())
            return error;
    return {};
}
