/*
 * Words what the export window shows for the projects in scope. Names, DAW counts, tempo and metre
 * come from the rows of the list model, where a project may have no row and then goes by the
 * translated "Project". The tempo facts and the source format come from reading the whole project
 * back from the library. exportFeatureItems takes both of these as plain values, so the caller
 * reads first and passes the results on.
 */
#include "App/Export/ExportScopeText.h"

#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Encoders/FlStudio/FlStudioTempoClip.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Library/Places/TonvikLibrary.h"
#include "Plugins/ExportSounds/ExportFeatures.h"
#include "UI/Export/ExportWindow.h"
#include "UI/Library/DawFilterBar.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ListMark.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <set>

namespace
{
juce::String nameOf (const ProjectRowView& row)
{
    return row.displayName.isNotEmpty() ? row.displayName : row.nameText;
}

/** Reads the whole project; false when it cannot be read. */
bool readBack (TonvikLibrary& library, const tonvik::BulkExportProject& project, tonvik::Project& into)
{
    // The loader answers with an error text, so an empty one means success.
    return TonvikQueries::loadArrangementExportProject (library.reader(), project.projectId, into).isEmpty();
}
} // namespace

juce::String exportProjectName (const ProjectListModel& model, const juce::String& uid)
{
    if (const auto row = model.rowForUid (uid))
        return nameOf (*row);
    return TRANS ("Project");
}

juce::String tempoAndMeter (const ProjectRowView& row)
{
    // The table writes "unknown" into a cell without a value; the header leaves it out.
    const auto unknown = TRANS ("unknown");
    juce::String text;
    if (row.tempoText.isNotEmpty() && ! row.tempoUnknown)
        text = row.tempoText + " BPM";
    // The separator goes in only after a tempo, so a metre alone reads "4/4" without a leading
    // mark.
    if (row.timeSignatureText.isNotEmpty() && row.timeSignatureText != unknown)
        text += (text.isNotEmpty() ? ListMark::current() : juce::String()) + row.timeSignatureText;
    return text;
}

juce::String exportScopeDetail (const ProjectListModel& model, const std::vector<tonvik::BulkExportProject>& projects)
{
    // A set, so a uid that occurs twice is counted once for its DAW.
    std::set<juce::String> uids;
    for (const auto& p : projects)
        uids.insert (p.uid);
    std::vector<std::pair<juce::String, int>> counts;
    for (const auto& [key, count] : model.sourceFormatCounts (uids))
        counts.emplace_back (DawFilterBar::dawName (key), count);
    // Largest count first, equal counts by name: A 3, B 5, C 3 becomes B 5, A 3, C 3.
    std::stable_sort (counts.begin(), counts.end(), [] (const auto& a, const auto& b)
                      { return a.second != b.second ? a.second > b.second : a.first.compare (b.first) < 0; });

    juce::StringArray parts;
    if (projects.size() == 1)
    {
        const auto row = model.rowForUid (projects.front().uid);
        parts.add (row ? nameOf (*row) : TRANS ("Project"));
        if (! counts.empty())
            parts.add (counts.front().first);
        if (row && tempoAndMeter (*row).isNotEmpty())
            parts.add (tempoAndMeter (*row));
        return ListMark::joined (parts);
    }

    for (size_t i = 0; i < counts.size() && i < 3; ++i)
        parts.add (counts[i].first + " " + ShownNumber::count (counts[i].second));
    // With five DAWs this gives the three largest and "..." as a fourth part.
    if (counts.size() >= 4)
        parts.add ("...");
    auto text = countedText ((std::int64_t) projects.size(), "COUNT project", "COUNT projects");
    if (! parts.isEmpty())
        text += ": " + ListMark::joined (parts);
    return text;
}

void showExportHeader (ExportWindow& window, const ProjectListModel& model,
                       const std::vector<tonvik::BulkExportProject>& projects, const juce::String& countLine)
{
    auto title = countLine;
    juce::String detail;
    // A single project's name takes the place of the count line; without a row the detail stays
    // empty.
    if (projects.size() == 1)
    {
        const auto row = model.rowForUid (projects.front().uid);
        title = row ? nameOf (*row) : TRANS ("Project");
        if (row)
            detail = tempoAndMeter (*row);
    }
    window.setProjectHeaderParts (title, detail);
}

void tempoChangeState (TonvikLibrary& library, const tonvik::BulkExportProject& project, ExportTempoFacts& facts)
{
    tonvik::Project read;
    if (! readBack (library, project, read))
        return;
    // Automation flags count as changes even when no change is listed. Such a project has changes
    // that are not known, since changesKnown also asks for a non-empty list.
    facts.hasTempoChanges = read.tempoAutomated || read.timeSigAutomated || ! read.tempoChanges.empty();
    facts.changesKnown = ! read.tempoChanges.empty() && tonvikExport::tempoChangesKnown (read);
    facts.changeCount = (int) read.tempoChanges.size();
    facts.flTempoFits = tonvikExport::flTempoFits (read);
}

juce::String exportSource (TonvikLibrary& library, const tonvik::BulkExportProject& project)
{
    tonvik::Project read;
    if (! readBack (library, project, read))
        return {};
    return juce::String::fromUTF8 (read.sourceFormat.c_str());
}

std::vector<ExportFeatureBand::Item> exportFeatureItems (ExportFormat format, const juce::String& sourceFormat,
                                                         const ExportTempoFacts& facts, bool severalProjects)
{
    // The cast keeps the number, so both enums must list the formats in the same order. A number
    // outside the catalogue is treated as MIDI and audio files.
    const auto target = (int) format >= 0 && (int) format < ExportFormatCatalog::count ? (exportFeatures::Target) format
                                                                                       : exportFeatures::Target::midiAndAudioFiles;
    const auto tempo = ! facts.hasTempoChanges ? exportFeatures::Tempo::noChanges
                       : facts.changesKnown    ? exportFeatures::Tempo::knownChanges
                                               : exportFeatures::Tempo::unreadableChanges;
    std::vector<ExportFeatureBand::Item> items;
    // A count goes along only when the changes are known; -1 stands in otherwise, even if
    // changeCount holds 0 from a read that listed none. Levels 0 and 1 pass through and every
    // other value becomes 2.
    for (const auto& item : exportFeatures::forExport (target, sourceFormat.toStdString(), tempo,
                                                       facts.changesKnown ? facts.changeCount : -1, facts.flTempoFits,
                                                       severalProjects))
        items.push_back ({ item.level == 0 ? 0 : item.level == 1 ? 1 : 2, juce::String::fromUTF8 (item.label.c_str()),
                           juce::String::fromUTF8 (item.note.c_str()) });
    return items;
}
