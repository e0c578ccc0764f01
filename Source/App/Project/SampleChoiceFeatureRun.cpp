/*
 * Carries a saved sample choice through to the message in the choice bar: a look for other missing
 * samples in the chosen folder, the saving of those finds, a new reading of the affected projects,
 * and the result. The steps share choiceAction, and its number lets a callback that comes late see
 * whether its action is still the current one. Along the way savedChoices, scanRun, projectsToRead
 * and readPaths are filled, and showSampleChoiceResult does nothing until readPaths has a value.
 * The lookup and the database write work on copies and reach back through a weak reference, which
 * is tested before use.
 */
#include "App/Project/SampleChoiceFeature.h"

#include "App/Project/LookupSize.h"
#include "App/Project/SampleChoiceLookup.h"
#include "App/Project/SampleChoiceMessage.h"
#include "App/Scan/ScanQueue.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Scan/Road/PrecomposedText.h"
#include "Scan/Samples/MissingSamples.h"
#include "UI/Project/SamplesView.h"
#include "ViewModel/Project/ProjectPageModel.h"

namespace
{
// Gives paths one form, so that two of them can be compared as text. Text that is no absolute path
// is passed through, because juce::File expects an absolute one.
juce::String fullPathOf (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path).getFullPathName() : path;
}

// The byte count goes along with the data, so the conversion does not rely on a terminating zero.
juce::String shownName (const std::string& utf8)
{
    const auto composed = ProjectScan::precomposed (utf8);
    return juce::String::fromUTF8 (composed.data(), (int) composed.size());
}
} // namespace

// Either starts the look in the folder or goes straight to reading the projects again. The look is
// left out when the action is no longer current, when no keys are left to look for, or when the
// folder is already marked incomplete.
void SampleChoiceFeature::followSampleChoice (int number, const SampleChoice& saved, const std::vector<SampleChoices::MissingKey>& keys,
                                      const juce::File& folder)
{
    // The choice is saved by now and its projects still need reading, even if another action has
    // taken over. Tracking stays off so that the newer action's scanRun and projectsToRead are not
    // overwritten.
    if (choiceAction == nullptr || choiceAction->number != number)
    {
        readChoicesAgain ({ saved }, false);
        return;
    }

    choiceAction->actionId = saved.actionId;
    choiceAction->savedChoices = { saved };
    if (keys.empty() || choiceAction->folderIncomplete)
    {
        readChoicesAgain (choiceAction->savedChoices, true);
        return;
    }

    const juce::WeakReference<SampleChoiceFeature> self (this);
    // Assigning here destroys an earlier lookup, which cancels it. The job runs on the lookup's
    // thread and therefore captures copies; self is tested only in the completion, on the message
    // thread.
    followLookup = std::make_unique<SampleChoiceLookup> (
        [self, keys, folder, number, actionId = saved.actionId] (const std::function<bool()>& shouldStop) -> SampleChoiceLookup::Completion
        {
            SampleFolders index ({ folder }, shouldStop);
            std::vector<SampleChoice> finds;
            for (const auto& key : keys)
            {
                if (shouldStop())
                    break;
                const auto answer = index.find (key.lookupPath, lookupSizeOf (key.lookupSize));
                if (answer.kind != SampleFolders::Kind::found)
                    continue;
                SampleChoice find;
                find.scope = key.lookupScope;
                find.lookupPath = key.lookupPath;
                find.lookupSize = key.lookupSize;
                find.chosenPath = answer.diskPath;
                // The rule sets these finds apart from the choice made by hand when the result is
                // counted, while the shared action id ties both to one action.
                find.rule = SampleChoice::sameFolder;
                find.actionId = actionId;
                finds.push_back (std::move (find));
            }
            // The stop is asked for again because the loop may have been left early while the
            // index itself is complete. A partial look is dropped whole: with 3 finds out of 5
            // keys and an incomplete index, the completion passes on no finds and complete as
            // false.
            const bool complete = ! shouldStop() && index.complete();
            if (! complete)
                finds.clear();
            return [self, number, finds = std::move (finds), complete]
            {
                if (self != nullptr)
                    self->saveFollowFinds (number, finds, complete);
            };
        });
}

// Takes the lookup's answer, stores the finds through the write queue and has the projects read
// again. An answer for an action that was replaced is ignored.
void SampleChoiceFeature::saveFollowFinds (int number, const std::vector<SampleChoice>& foundInFolder, bool complete)
{
    if (choiceAction == nullptr || choiceAction->number != number)
        return;
    // The lookup's own completion runs this; it holds its copies, so the lookup may go.
    const auto finds = foundInFolder;
    followLookup.reset();
    choiceAction->folderIncomplete = ! complete;
    juce::Logger::writeToLog ("Sample choice | same folder | " + juce::String ((int) finds.size()) + " found"
                              + (complete ? "" : ", folder not searched completely"));

    auto* queue = library.writeQueue();
    // With nothing to store, or no queue to store it with, the run goes on for the choices saved
    // so far.
    if (finds.empty() || queue == nullptr)
    {
        readChoicesAgain (choiceAction->savedChoices, true);
        return;
    }

    // Shared by the two callbacks below: the write job updates the finds in place and removes
    // those not stored, and the second callback adds what is left to the action's choices.
    auto stored = std::make_shared<std::vector<SampleChoice>> (finds);
    const juce::WeakReference<SampleChoiceFeature> self (this);
    queue->post (
        [stored] (TonvikDatabase& writer)
        {
            // The first error ends the job and skips the clean-up below; the list is then not
            // used, since the second callback adds it only when ok is set.
            for (auto& find : *stored)
                if (auto error = SampleChoices::saveFollowFind (writer, find); error.isNotEmpty())
                    return error;
            // A key that had a choice already keeps it; that find was not stored.
            std::erase_if (*stored, [] (const SampleChoice& find) { return find.id == 0; });
            return juce::String();
        },
        [self, stored, number, before = choiceAction->savedChoices] (bool ok, const juce::String& error)
        {
            if (! ok)
                juce::Logger::writeToLog ("Sample choice | same folder finds not saved | " + error);
            if (self == nullptr)
                return;
            // Starts from the choices captured when the job was posted, so the projects can be
            // read again even if choiceAction is gone or belongs to another number by now.
            auto choices = before;
            if (ok)
                choices.insert (choices.end(), stored->begin(), stored->end());
            const bool current = self->choiceAction != nullptr && self->choiceAction->number == number;
            if (current)
                self->choiceAction->savedChoices = choices;
            self->readChoicesAgain (choices, current);
        },
        WriteQueue::Safety::UserData, false);
}

// Asks for a run over the projects the choices affect. With tracking, choiceAction is tied to that
// run, so that noteChoiceRun and endChoiceRunUnread can recognise it.
void SampleChoiceFeature::readChoicesAgain (const std::vector<SampleChoice>& choices, bool tracking)
{
    juce::StringArray paths;
    if (const auto error = SampleChoices::affectedProjectPaths (library.reader(), choices, paths); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Sample choice | projects to read again not readable | " + error);
        paths.clear();
    }
    juce::Logger::writeToLog ("Sample choice | read again | " + juce::String (paths.size()) + " projects");

    if (paths.isEmpty())
    {
        // No run will follow that could finish the action, so it ends here without a message. A
        // failed query comes this way too, as its paths were cleared.
        if (tracking)
            choiceAction.reset();
        return;
    }

    std::vector<juce::File> files;
    juce::StringArray fullPaths;
    // Only absolute paths can become a juce::File; others are neither read nor entered in
    // projectsToRead.
    for (const auto& path : paths)
        if (juce::File::isAbsolutePath (path))
        {
            files.emplace_back (path);
            fullPaths.add (files.back().getFullPathName());
        }
    hooks.readFiles (std::move (files));
    if (tracking && choiceAction != nullptr)
    {
        // The run is taken to be the last entry of runs(), so this must come after readFiles. With
        // 3 entries scanRun becomes 2; an empty list gives -1, which noteChoiceRun takes as no
        // run.
        choiceAction->scanRun = (int) hooks.scans()->runs().size() - 1;
        choiceAction->projectsToRead = fullPaths;
    }
}

// Keeps the files of the tracked run that reached the state done, replacing the set of an earlier
// call. Even an empty set gives readPaths a value and so clears the way for the result.
void SampleChoiceFeature::noteChoiceRun (const ScanProgress& progress)
{
    if (choiceAction == nullptr || choiceAction->scanRun < 0 || choiceAction->scanRun != hooks.scans()->currentRunIndex())
        return;
    std::set<juce::String> read;
    for (const auto& entry : progress.entries)
        if (entry.state == ScanFileEntry::State::done)
            read.insert (fullPathOf (entry.name));
    choiceAction->readPaths = std::move (read);
}

void SampleChoiceFeature::endChoiceRunUnread (int run)
{
    if (choiceAction == nullptr || choiceAction->scanRun != run)
        return;
    // An empty set is not the same as no value: the result may now be shown, and each entry of
    // projectsToRead counts as unchecked.
    choiceAction->readPaths = std::set<juce::String>();
    showSampleChoiceResult (false);
}

void SampleChoiceFeature::showSampleChoiceResult (bool refresh)
{
    if (choiceAction == nullptr || ! choiceAction->readPaths)
        return;
    // Moving the action out ends it: a further call, even one made from within reloadProjects,
    // finds choiceAction null and returns.
    const auto action = std::move (choiceAction);

    // Comes before the open project and its sample rows are looked at below, and happens even when
    // no message follows.
    if (refresh)
        hooks.reloadProjects();

    // Only the project the user chose in hears about it; another one open means they moved on.
    const auto open = projectPathByUid.find (hooks.openProjectUid());
    const auto projectPath = fullPathOf (action->projectPath);
    if (open == projectPathByUid.end() || fullPathOf (open->second) != projectPath)
        return;
    const auto& readPaths = *action->readPaths;

    SampleChoiceOutcome outcome;
    outcome.sampleName = shownName (action->sampleName.toStdString());
    outcome.folderIncomplete = action->folderIncomplete;
    outcome.projectRead = readPaths.contains (projectPath);

    std::set<std::int64_t> sameFolderIds;
    for (const auto& choice : action->savedChoices)
        if (choice.rule == SampleChoice::sameFolder)
            sameFolderIds.insert (choice.id);
    // A row counts once at most: a missing one only as still missing, whatever its choiceId, and a
    // placed one only if its choice is among the folder finds of this action.
    for (const auto& row : pageModel.sampleQueryRows())
    {
        if (row.missing)
            ++outcome.stillMissing;
        else if (row.choiceId != 0 && sameFolderIds.contains (row.choiceId))
            outcome.sameFolderNames.add (shownName (row.fileName));
    }
    // The front entry is the choice handed to followSampleChoice; the folder finds are appended
    // behind it.
    if (! action->savedChoices.empty())
        outcome.chosenFileName = shownName (ProjectScan::fileNameOfText (action->savedChoices.front().chosenPath));

    // The number of other projects is about the user's own choice, so the folder finds are kept
    // out of the query.
    std::vector<SampleChoice> chosenByHand;
    for (const auto& choice : action->savedChoices)
        if (choice.rule == SampleChoice::byHand)
            chosenByHand.push_back (choice);
    juce::StringArray applied;
    if (const auto error = SampleChoices::appliedProjectPaths (library.reader(), chosenByHand, applied); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Sample choice | projects with the choice not readable | " + error);
        applied.clear();
    }
    // Both sides are full paths, as readPaths was filled through fullPathOf. If the choice applies
    // to the open project, B and C, and only the open one and B were read, otherProjects is 1.
    for (const auto& path : applied)
        if (const auto full = fullPathOf (path); full != projectPath && readPaths.contains (full))
            ++outcome.otherProjects;
    // Files that were asked for but did not end as done: 4 asked for and 3 done gives 1.
    for (const auto& path : action->projectsToRead)
        if (! readPaths.contains (path))
            ++outcome.unchecked;

    const auto message = sampleChoiceMessage (outcome);
    choiceBarDetail = message.details.joinIntoString (" ");
    juce::Logger::writeToLog ("Sample choice | result | action " + juce::String (action->actionId) + " | " + message.headline + " | "
                              + choiceBarDetail);
    samplesView.showChoiceBar (message.headline, choiceBarDetail);
    undoActionId = action->actionId;
}
