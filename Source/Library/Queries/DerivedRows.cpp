/*
 * Fills the deferred row buffers of the write context with search documents, analysis values,
 * labels and calculation records. The steps run in a fixed order and rely on the ids that writing
 * the tree left in the context: maps by key for tracks and samples, a list by position for outer
 * clips. The first error text ends the run, and rows buffered before it stay in their buffers. The
 * order of the calls on a row buffer is the column order, so each branch has to append the same
 * number of fields.
 */
#include "Library/Queries/DerivedRows.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Database/RowBinding.h"
#include "Library/Samples/SampleRows.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
/** The names are those the rows were stored with, which the write has at hand: reading them
    back from the rows just written cost the writer more than the documents themselves. */
juce::String keepSearchDocuments (WriteContext& context)
{
    auto& documents = context.deferred.searchDocuments;
    // Appends one document as project, kind, id and name. An empty name adds nothing, so a title
    // stored as an empty text leaves no document.
    const auto keep = [&] (const char* kind, std::int64_t id, std::string_view name)
    {
        if (! name.empty())
            documents.integer (context.projectId).text (kind).integer (id).text (name);
    };
    // Looks up the id under which a track or sample was written. An empty name returns true before
    // the look-up, so false means just one thing: there is a name to keep but no written row for
    // its key.
    const auto keepWritten = [&] (const char* kind, const std::map<std::string, std::int64_t>& ids, const std::string& key,
                                  std::string_view name)
    {
        if (name.empty())
            return true;
        const auto id = ids.find (key);
        if (id == ids.end())
            return false;
        keep (kind, id->second, name);
        return true;
    };
    const auto unwritten = [] (const std::string& key)
    { return "Suchname ohne geschriebene Zeile: " + juce::String::fromUTF8 (key.c_str()); };

    const auto& project = context.project;
    if (project.title)
        keep ("project", context.projectId, *project.title);

    // Tracks and samples take their ids in the order they are listed in.
    for (const auto& track : project.tracks)
        if (track.name && ! keepWritten ("track", context.trackIds, track.dawId, *track.name))
            return unwritten (track.dawId);

    // outerClips and outerClipIds run in parallel: the id at position i belongs to the clip at
    // position i.
    for (std::size_t i = 0; i < context.outerClips.size(); ++i)
        if (const auto& name = context.outerClips[i]->name)
            keep ("clip", context.outerClipIds[i], *name);

    for (const auto& sample : context.result.samples)
        if (! keepWritten ("sample", context.sampleIds, sample.path, sampleFileName (sample.path)))
            return unwritten (sample.path);
    return {};
}

/** The reason stored for a header that is not fully known: the reason of its first missing
    value, so a header with a duration but no sample rate still says why. */
std::string headerReason (const tonvik::SampleAnalysis& analysis)
{
    // Expects at least one of the three values to be missing. The sample rate is not tested, as it
    // is the only one left once duration and channels are known. With a known duration and both
    // others missing, the reason of the channels is stored.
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
        // A path without a written sample ends the step before anything is appended for it, so no
        // half-filled row is left behind.
        const auto sample = context.sampleIds.find (path);
        if (sample == context.sampleIds.end())
            return "Analysewert fuer ein unbekanntes Sample: " + juce::String::fromUTF8 (path.data(), (int) path.size());

        row.integer (sample->second);
        RowBinding::value (row, analysis.tempoFromName, [] (RowBuffer& r, double x) -> RowBuffer& { return r.real (x); });
        RowBinding::textValue (row, analysis.keyFromName);
        // The header takes four columns: duration, channels, sample rate and reason. It is stored
        // whole or not at all, so a known duration beside a missing sample rate is written as
        // three NULLs and the reason.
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

    // The date also has a fixed width of three columns: seconds, kind and reason. A known date
    // ends with a NULL reason, an unknown one starts with two NULLs.
    if (project.dateInFile.known)
    {
        const auto kind = project.dateInFile.value.kind;
        row.integer (project.dateInFile.value.seconds);
        // Another kind than 0 or 1 keeps its seconds but gets NULL as the stored kind, so the row
        // does not claim a meaning for it.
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
    // Analyses are matched to clip ids by position, and the shorter list ends the loop. With three
    // analyses and two ids, the third analysis is left out.
    for (std::size_t i = 0; i < project.clipAnalyses.size() && i < context.outerClipIds.size(); ++i)
        if (const auto& labels = project.clipAnalyses[i].labels; labels.known)
            for (const auto& label : labels.value)
                clipLabels.integer (context.outerClipIds[i]).text (label.label).text (label.source);

    auto& sampleLabels = context.deferred.sampleLabels;
    // Paths without a sample id are passed over silently here. In the order used by
    // writeDerivedRows, writeSampleAnalysis has already returned an error for such a path.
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
    // The flag for a read tempo course counts only for source formats that have one. A project
    // with no calculations and no read course records nothing at all.
    const bool courseRead = courseFormat && project.tempoCourseRead;
    if (project.calcs.empty() && ! courseRead)
        return {};

    std::vector<std::string_view> names;
    std::vector<std::int32_t> versions;
    names.reserve (project.calcs.size() + 1);
    versions.reserve (project.calcs.size() + 1);
    // Names and versions grow together, so one index addresses both lists after the order has been
    // worked out.
    const auto add = [&] (std::string_view name, std::int32_t version)
    {
        names.push_back (name);
        versions.push_back (version);
    };
    using namespace std::string_view_literals;
    for (const auto& calc : project.calcs)
    {
        // Sound features and key fits belong to the sample file, not to the project.
        if (const std::string_view name (calc.name); name == "klang-merkmale"sv || name == "tonart-klang-passt"sv)
            continue;
        add (calc.name, calc.version);
    }

    // At most one of the two names is recorded. A course format whose course was not read gets the
    // unknown name, but only if the project has other calculations; a format without a course gets
    // neither.
    if (courseRead)
        add (tonvik::tempoCourseCalcName, tonvik::tempoCourseCalcVersion);
    else if (courseFormat && ! project.calcs.empty())
        add (tonvik::tempoCourseUnknownCalcName, tonvik::tempoCourseCalcVersion);

    // Every project keeps some fifty calculations: their names, the model's or constants, are
    // kept in place rather than copied.
    auto& rows = context.deferred.calculations;
    // The order yields indexes into names, not the names themselves. As the text stays in place,
    // the strings in project.calcs must remain unchanged until these rows have been written.
    for (const auto i : context.deferred.calculationOrder.of (names))
        rows.integer (context.projectId).textInPlace (names[i]).integer (versions[i]).integer (context.now);
    return {};
}
} // namespace

juce::String writeDerivedRows (WriteContext& context)
{
    // writeSampleAnalysis has to stay ahead of writeLabels, since it is the step that reports a
    // sample path without an id.
    for (auto* step : { keepSearchDocuments, writeSampleAnalysis, writeProjectAnalysis, writeLabels, writeCalculations })
        if (auto error = step (context); error.isNotEmpty())
            return error;
    return {};
}
