/*
 * Fills the whole project page from one set of stored rows and answers later lookups by clip id.
 * setRows clears the old state and then runs the setters in a fixed order, because later steps
 * read what earlier ones left in the members. The lookups search short lists from the front and
 * report a clip they do not find through a null pointer, a fallback word, false or an empty
 * optional. addPlayback feeds the lists that the playback lookups read.
 */
#include "ViewModel/Project/ProjectPageModel.h"

#include "Core/Bytes/NumberText.h"
#include "Plugins/Catalogue/PluginReaderFormats.h"
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/RulerSections.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredPath.h"
#include "ViewModel/StoredText.h"

namespace
{
juce::String varies (const juce::String& value)
{
    return withPlaceholders (TRANS ("VALUE varies"), { { "VALUE", value } });
}

// Puts the shown count in place of COUNT: "Samples (COUNT)" with 12 becomes "Samples (12)".
TabCountView tab (const juce::String& translated, std::int64_t count, ProjectTabKind kind)
{
    return { withPlaceholders (translated, { { "COUNT", ShownNumber::count (count) } }), kind };
}

// Samples counted once: the found ones, and the missing ones no found sample stands in for.
std::int64_t sampleTotal (const TonvikQueries::ProjectViewRows& rows)
{
    return rows.sampleCount + rows.stillMissingCount;
}
} // namespace

// Order matters here: setTabs reads the instrument groups, the plugin count and the findings, so
// it follows the setters before it. The ruler step takes the title that setHead wrote.
void ProjectViewModel::setRows (const TonvikQueries::ProjectViewRows& rows, const tonvik::TempoMap* tempoMap)
{
    // The setters append to lists and set some head texts only when there is something to say, so
    // leftovers of the previous project would otherwise stay visible.
    headView = {};
    tabList.clear();
    arrangementData = {};
    clipRows.clear();
    sessionData = {};
    details.clear();
    arrangementClips.clear();
    laneTracks.clear();
    laneDaws.clear();
    playback.clear();
    expressions.clear();

    setSamples (rows.samples);
    setInstruments();
    setFindings (rows.meta.importFindings, rows.meta.sourceFormat);
    setPlugins (rows);

    setHead (rows);
    setTabs (rows);

    const auto bar = barLengthOf (rows.meta);
    setClips (rows, bar.ticks, rows.meta.songKey);
    // setTabs ran before the clip rows existed and gave this tab a count of 0; now the real number
    // of rows replaces it.
    for (auto& t : tabList)
        if (t.kind == ProjectTabKind::Midi)
            t = tab (TRANS ("MIDI (COUNT)"), (std::int64_t) clipRows.size(), ProjectTabKind::Midi);

    setSession (rows);

    // One flag is handed to both following calls, so the log gets a single line for the project
    // however many colours could not be read.
    bool unreadableColour = false;
    setArrangement (rows, bar.ticks, unreadableColour);
    fillRulerAndSections (arrangementData, rows, bar, headView.title, unreadableColour, tempoMap);
    // An arrangement left empty because nothing of the song was read says so, not that it has no clips.
    if (! arrangementData.endKnown || arrangementData.endTicks == 0)
        for (const auto& finding : findingRows)
            if (finding.contentNotRead)
            {
                // The first finding of this kind supplies the text.
                arrangementData.emptyReason = finding.text;
                break;
            }

    if (unreadableColour)
        juce::Logger::writeToLog ("Project view | unreadable colour, neutral fallback | " + headView.title);
}

void ProjectViewModel::setHead (const TonvikQueries::ProjectViewRows& rows)
{
    const auto& meta = rows.meta;
    // An absent or empty title is replaced by one made from the file path.
    headView.title = meta.title && ! meta.title->empty() ? storedText (*meta.title) : StoredPath::title (meta.path);
    headView.path = storedText (meta.path);
    headView.sourceFormat = storedText (meta.sourceFormat);
    headView.applicationName = storedText (meta.applicationName);
    headView.applicationVersion = storedText (meta.applicationVersion);

    if (meta.tempo)
    {
        const auto tempo = ShownNumber::decimal (storedText (tonvik::tempoText (*meta.tempo)));
        headView.tempo = meta.tempoAutomated ? varies (tempo) : tempo;
    }
    else
        headView.tempo = TRANS ("unknown");

    // Both halves must be stored; with only one of them the signature is shown as unknown.
    if (meta.timeSigNum && meta.timeSigDen)
    {
        const auto signature = storedText (*meta.timeSigNum) + "/" + storedText (*meta.timeSigDen);
        headView.timeSignature = meta.timeSigAutomated ? varies (signature) : signature;
    }
    else
        headView.timeSignature = TRANS ("unknown");

    // With nothing missing the text keeps the empty state setRows gave it.
    if (rows.missingSampleCount != 0)
    {
        headView.missingSamples = ProjectListModel::missingText (rows.missingSampleCount, sampleTotal (rows));
    }
}

void ProjectViewModel::setTabs (const TonvikQueries::ProjectViewRows& rows)
{
    tabList.push_back ({ TRANS ("Arrangement"), ProjectTabKind::Arrangement });
    tabList.push_back (tab (TRANS ("Samples (COUNT)"), sampleTotal (rows), ProjectTabKind::Samples));
    tabList.push_back (tab (TRANS ("MIDI (COUNT)"), 0, ProjectTabKind::Midi));
    // Sessions, Instruments and Plugins appear only under their conditions, so a tab's position in
    // the list is not fixed; it is identified by its kind. The Sessions tab depends on the scenes
    // but shows the number of their clips.
    if (rows.sceneCount > 0)
        tabList.push_back (tab (TRANS ("Sessions (COUNT)"), rows.sceneClipCount, ProjectTabKind::Sessions));
    if (! instrumentsData.groups.empty())
        tabList.push_back (instrumentsTab());
    if (tonvik::hasPluginReader (rows.meta.sourceFormat))
        tabList.push_back (tab (TRANS ("Plugins (COUNT)"), pluginsData.deviceCount, ProjectTabKind::Plugins));
    tabList.push_back (tab (TRANS ("Import notes (COUNT)"), (std::int64_t) findingRows.size(), ProjectTabKind::ImportNotes));
}

// The pointer leads into details and is valid at most until setRows clears that list.
const ClipDetailView* ProjectViewModel::detail (std::int64_t clipId) const
{
    for (const auto& [id, view] : details)
        if (id == clipId)
            return &view;
    return nullptr;
}

juce::String ProjectViewModel::clipName (std::int64_t clipId) const
{
    for (const auto& row : clipRows)
        if (row.clipId == clipId)
            return row.name;
    return TRANS ("clip");
}

bool ProjectViewModel::playbackNotes (std::int64_t clipId, std::vector<tonvik::UsedNote>& notes, std::int64_t& lengthTicks) const
{
    for (const auto& entry : playback)
        if (entry.clipId == clipId)
        {
            // The outputs are written only when the clip is found; on false they keep what the
            // caller had in them.
            notes = entry.notes;
            lengthTicks = entry.lengthTicks;
            return true;
        }
    return false;
}

// Empty both for a clip without playback data and for one whose expressions addPlayback did not
// accept.
std::optional<tonvik::UsedExpressions> ProjectViewModel::playbackExpressions (std::int64_t clipId) const
{
    for (const auto& [id, stored] : expressions)
        if (id == clipId)
            return stored;
    return std::nullopt;
}

void ProjectViewModel::addPlayback (std::int64_t clipId, const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks,
                                    const tonvik::Value<tonvik::UsedExpressions>& stored)
{
    // The notes are stored in any case. With 8 notes and 7 expression entries the clip keeps its
    // notes, and playbackExpressions finds nothing for it.
    playback.push_back ({ clipId, notes, lengthTicks });
    // Expressions are matched to notes by index, so a list of another length cannot be used.
    if (stored.known && stored.value.notes.size() == notes.size())
        expressions.emplace_back (clipId, stored.value);
}

void ProjectViewModel::setClipDragNote (std::int64_t clipId, const juce::String& text)
{
    // An empty text sets the standard drag text. The change lasts until setClips builds the rows
    // anew.
    for (auto& row : clipRows)
        if (row.clipId == clipId)
            row.dragTooltip = text.isEmpty() ? TRANS ("Drag MIDI clip") : text;
}

juce::String ProjectViewModel::shownNoteReason (std::string_view reason)
{
    return ClipTexts::noteReason (reason, "");
}

juce::String ProjectViewModel::shownLength (std::int64_t ticks, std::optional<std::int64_t> barLength)
{
    // Wraps the ticks as a known value so that the wording matches the length column of the MIDI
    // tab.
    IntegerValue length;
    length.known = true;
    length.value = ticks;
    return ClipTexts::lengthText (length, barLength);
}
