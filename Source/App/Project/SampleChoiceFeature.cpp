/*
 * Lets the user point a missing sample at a file, then saves, forgets or undoes that choice. The
 * locate box searches the sample folders and refers to its candidates by row index; a used
 * candidate, a dropped file and the file chooser all end in saveSampleChoice. Changes to the
 * library are posted to its write queue, and their completions carry on only while this object
 * still exists. choiceAction is the one save in progress and undoActionId the action Undo would
 * remove, so a new save first clears both through dropSampleChoiceWork.
 */
#include "App/Project/SampleChoiceFeature.h"

#include "App/FileOpening.h"
#include "App/Project/LookupSize.h"
#include "App/Project/SampleChoiceLookup.h"
#include "App/Scan/ScanQueue.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Scan/Samples/SampleHead.h"
#include "Scan/Samples/SampleStream.h"
#include "UI/Project/SamplesView.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ShownNumber.h"

namespace
{
/** Every preview this slice starts plays under this prefix and the candidate's path. */
const juce::String locatePrefix = "locate:";

/** The extensions of the audio formats samples are read in, for the file chooser and for files
    dropped onto a row. */
juce::StringArray sampleExtensions()
{
    juce::AudioFormatManager formats;
    tonvik::registerSampleFormats (formats);
    juce::StringArray extensions;
    for (auto* format : formats)
        extensions.addArray (format->getFileExtensions());
    // Formats can share an extension; true makes the comparison ignore case.
    extensions.removeDuplicates (true);
    return extensions;
}

juce::String sampleFileWildcard()
{
    juce::AudioFormatManager formats;
    tonvik::registerSampleFormats (formats);
    return formats.getWildcardForAllFormats();
}

bool isSampleFile (const juce::String& path)
{
    // hasFileExtension takes several extensions separated by semicolons and ignores case. The
    // absolute path test comes first because juce::File expects a full path.
    return juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension (sampleExtensions().joinIntoString (";"));
}

/** A file the user picked or dropped, as a choice stores it: "/" separators and the name as the
    disk spells it, since a file name here is bytes and its precomposed form may name nothing. */
juce::String chosenPathOf (const juce::File& file)
{
    return juce::String::fromUTF8 (ProjectScan::slashPath (file).c_str());
}

// Stops the player only when the sound it plays or is still loading is a locate preview, so a
// sample started from the table keeps playing.
void stopLocatePreview (SamplePlayer& player)
{
    if (player.playingKey().startsWith (locatePrefix) || player.loadingKey().startsWith (locatePrefix))
        player.stop();
}

// Reads all choices and picks the one with this id. An empty result means either that the read
// failed, which is logged, or that no choice has the id; the caller can't tell which.
std::optional<SampleChoice> storedChoice (TonvikDatabase& reader, std::int64_t id)
{
    std::vector<SampleChoice> choices;
    if (const auto error = SampleChoices::loadAll (reader, choices); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Sample choice | choices not readable | " + error);
        return std::nullopt;
    }
    for (const auto& choice : choices)
        if (choice.id == id)
            return choice;
    return std::nullopt;
}

// A choice is keyed by scope, path and size together. All three are compared as exact text, the
// size included, so the same path with another size text is another key.
bool sameKey (const SampleChoices::MissingKey& key, const std::string& scope, const std::string& path, const std::string& size)
{
    return key.lookupScope == scope && key.lookupPath == path && key.lookupSize == size;
}

using QueryHelpers::utf8;

LocateCandidateView candidateView (const SampleFolders::Candidate& candidate)
{
    const juce::File file (utf8 (candidate.path));
    LocateCandidateView view;
    view.fileName = file.getFileName();
    view.folder = file.getParentDirectory().getFullPathName();
    // A negative size means unknown, while 0 is a real size and is shown as one. For the time
    // below, 0 counts as unknown as well.
    view.sizeText = candidate.size < 0 ? TRANS ("unknown") : ShownNumber::size (candidate.size);
    view.modifiedText = candidate.modified <= 0 ? TRANS ("unknown") : juce::Time (candidate.modified).toString (true, true, false, true);
    return view;
}
} // namespace

// Only references are kept to everything but the hooks, so the players, the view, the model and
// both project maps must outlive this object. Because the maps are not copied, later look-ups see
// their current content.
SampleChoiceFeature::SampleChoiceFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, ProjectViewModel& model,
                                          SamplesView& samples, SamplePlayer& sampler, ClipPlayer& clips,
                                          const std::map<juce::String, juce::String>& paths,
                                          const ProjectIdsByUid& ids, Hooks hooksToUse)
    : library (libraryToUse), settings (settingsToUse), pageModel (model), samplesView (samples), samplePlayer (sampler),
      clipPlayer (clips), projectPathByUid (paths), projectIdByUid (ids), hooks (std::move (hooksToUse))
{
}

// Defined here and not in the header, where SampleChoiceLookup is only declared and the unique_ptr
// members could not delete it.
SampleChoiceFeature::~SampleChoiceFeature() = default;

void SampleChoiceFeature::wireSampleChoices()
{
    auto& samples = samplesView;
    samples.onLocate = [this] (const juce::String& uid) { locateSample (uid); };
    samples.onChooseFile = [this] (const juce::String& uid) { chooseSampleFile (uid); };
    samples.onFileDropped = [this] (const juce::String& uid, const juce::String& path)
    {
        if (juce::File::isAbsolutePath (path))
            saveSampleChoice (uid, chosenPathOf (juce::File (path)));
    };
    samples.acceptsFile = [] (const juce::String& path) { return isSampleFile (path); };
    samples.onForgetChoice = [this] (const juce::String& uid) { forgetSampleChoice (uid); };
    samples.onReveal = [this] (const juce::String& uid)
    {
        const auto* row = pageModel.sampleRow (uid);
        // A missing row is left out, since its path names no file to show.
        if (row != nullptr && ! row->missing && juce::File::isAbsolutePath (utf8 (row->path)))
            FileOpening::reveal (juce::File (utf8 (row->path)));
    };
    samples.onCopyPath = [this] (const juce::String& uid)
    {
        // The look-up path is preferred, and the row's own path is copied only when there is none.
        if (const auto* row = pageModel.sampleRow (uid))
            juce::SystemClipboard::copyTextToClipboard (utf8 (row->lookupPath.empty() ? row->path : row->lookupPath));
    };
    samples.onUndoChoice = [this] { undoSampleChoice(); };
    // Closing the bar gives up the undo: with the id at 0, undoSampleChoice returns before it
    // posts anything.
    samples.onChoiceBarClosed = [this] { undoActionId = 0; };
}

//==============================================================================
void SampleChoiceFeature::locateSample (const juce::String& uid)
{
    const auto* row = pageModel.sampleRow (uid);
    // The look-up path is both what the folders are searched for and part of the key a choice is
    // stored under, so without it there is nothing to locate.
    if (row == nullptr || ! row->missing || row->lookupPath.empty())
        return;

    LocateBoxView view;
    view.name = utf8 (row->fileName);
    view.expectedPath = utf8 (row->path);
    const auto folders = settings.sampleFolders();
    view.hasSampleFolders = view.searching = ! folders.isEmpty();
    // A missing row that still has a choice id was resolved once and has lost its file again, so
    // the note tells the user where that choice pointed.
    if (row->choiceId != 0)
        if (const auto earlier = storedChoice (library.reader(), row->choiceId))
            view.note = TRANS ("Your choice was at PATH, the file is no longer there.").replace ("PATH", utf8 (earlier->chosenPath));

    // Copies, because the search goes on after this method returns and must not depend on the
    // model's row.
    const auto lookupPath = row->lookupPath;
    const auto lookupSize = lookupSizeOf (row->lookupSize);

    // The earlier search and its paths go before the new box opens, so an index pressed in the new
    // box can't pick a path found for another sample.
    locateLookup.reset();
    locateCandidatePaths.clear();

    auto* box = samplesView.showLocateBox (uid, view);
    locateBox = box;
    if (box == nullptr)
        return;

    // The box can call back after this object is gone, so the handlers hold a weak reference and
    // test it before each use.
    const juce::WeakReference<SampleChoiceFeature> self (this);
    box->onPlay = [self] (int index)
    {
        if (self != nullptr)
            self->playLocateCandidate (index);
    };
    box->onUse = [self, uid] (int index)
    {
        // The list may have been cleared or still be empty when the button is pressed, so the
        // index is checked against the paths as they are now.
        if (self == nullptr || index < 0 || index >= self->locateCandidatePaths.size())
            return;
        // A copy: saving clears the candidate list.
        const auto path = self->locateCandidatePaths[index];
        self->saveSampleChoice (uid, path);
    };
    box->onChooseFile = [self, uid]
    {
        if (self != nullptr)
            self->chooseSampleFile (uid);
    };
    box->onDismissed = [self, box]
    {
        // A box dismissed after another one opened leaves the newer box's search alone.
        if (self == nullptr || self->locateBox.getComponent() != box)
            return;
        self->locateLookup.reset();
        stopLocatePreview (self->samplePlayer);
    };

    // The box stays open without a search, and the user can still choose a file by hand.
    if (folders.isEmpty())
        return;

    const juce::Component::SafePointer<SampleLocateBox> shownBox (box);
    std::vector<juce::File> roots (folders.begin(), folders.end());
    // Two steps: the outer function does the slow search with its captured values and asks
    // shouldStop whether to give up; the function it returns delivers the result. That second step
    // checks both this object and the box, as either may be gone by then.
    locateLookup = std::make_unique<SampleChoiceLookup> (
        [self, shownBox, roots = std::move (roots), lookupPath, lookupSize] (const std::function<bool()>& shouldStop)
            -> SampleChoiceLookup::Completion
        {
            SampleFolders index (roots, shouldStop);
            auto found = index.candidates (lookupPath, lookupSize);
            return [self, shownBox, found = std::move (found)]
            {
                if (self != nullptr && shownBox != nullptr)
                    self->showLocateCandidates (*shownBox, found);
            };
        });
}

// Fills the views and locateCandidatePaths in the same order, which is what lets row 2 of the box
// stand for path 2 when the user plays or uses it.
void SampleChoiceFeature::showLocateCandidates (SampleLocateBox& box, const SampleFolders::Candidates& found)
{
    locateCandidatePaths.clear();
    std::vector<LocateCandidateView> views;
    for (const auto& candidate : found.files)
    {
        views.push_back (candidateView (candidate));
        // The row shows candidate.path, but playing and saving use diskPath, the spelling that the
        // disk knows.
        locateCandidatePaths.add (utf8 (candidate.diskPath));
    }
    box.setCandidates (views, ! found.complete);
}

void SampleChoiceFeature::playLocateCandidate (int index)
{
    if (index < 0 || index >= locateCandidatePaths.size())
        return;
    // Everything else is silenced before the preview starts, so two sounds don't overlap.
    hooks.stopOtherPlayback();
    clipPlayer.stop();
    const auto path = locateCandidatePaths[index];
    // The key is the prefix and the full path, so showLocatePlayback can find the row again from
    // the key alone. The stream function captures the path by value, since the list can be cleared
    // before it is called.
    samplePlayer.toggle (locatePrefix + path, [path] { return tonvik::sampleStream ({}, path.toStdString(), true); }, 0.0, false,
                         { 0.0, 1.0 });
}

void SampleChoiceFeature::showLocatePlayback()
{
    auto* box = locateBox.getComponent();
    if (box == nullptr)
        return;
    // Falls back on the loading key, so the button already changes while the file is being opened.
    const auto& key = samplePlayer.playingKey().isNotEmpty() ? samplePlayer.playingKey() : samplePlayer.loadingKey();
    int playing = -1;
    if (key.startsWith (locatePrefix))
        playing = locateCandidatePaths.indexOf (key.substring (locatePrefix.length()));
    box->setPlaying (playing);
}

void SampleChoiceFeature::chooseSampleFile (const juce::String& uid)
{
    const auto* row = pageModel.sampleRow (uid);
    if (row == nullptr)
        return;
    locateLookup.reset();
    stopLocatePreview (samplePlayer);

    juce::File start;
    // Starts in the folder of the last chosen file if it still exists, otherwise in the open
    // project's folder. If neither applies, start stays an empty file and names no folder.
    if (lastChosenSampleFile != juce::File() && lastChosenSampleFile.getParentDirectory().isDirectory())
        start = lastChosenSampleFile.getParentDirectory();
    else if (const auto open = projectPathByUid.find (hooks.openProjectUid());
             open != projectPathByUid.end() && juce::File::isAbsolutePath (open->second))
        start = juce::File (open->second).getParentDirectory();

    const auto title = TRANS ("Locate SAMPLE").replace ("SAMPLE", utf8 (row->fileName));
    const auto pattern = sampleFileWildcard();
    const juce::WeakReference<SampleChoiceFeature> self (this);
    // Shared by the test answer and the real chooser. A cancelled chooser returns an empty file,
    // which is ignored here, as is a file that does not exist.
    const auto take = [self, uid] (const juce::File& file)
    {
        if (self != nullptr && file != juce::File() && file.existsAsFile())
            self->saveSampleChoice (uid, chosenPathOf (file));
    };

    if (sampleFileAnswer)
    {
        take (sampleFileAnswer (title, start, pattern));
        return;
    }
    // Held in a member because launchAsync returns at once, and the chooser must stay alive until
    // the user answers.
    locateChooser = std::make_unique<juce::FileChooser> (title, start, pattern, true);
    locateChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [take] (const juce::FileChooser& chooser) { take (chooser.getResult()); });
}

//==============================================================================
void SampleChoiceFeature::saveSampleChoice (const juce::String& uid, const juce::String& chosenPath)
{
    const auto* shownRow = pageModel.sampleRow (uid);
    const auto path = projectPathByUid.find (hooks.openProjectUid());
    const auto id = projectIdByUid.find (hooks.openProjectUid());
    // The row has to be on the page and the open project known to both maps: its id finds the
    // other missing samples, its path is kept in the action.
    if (shownRow == nullptr || path == projectPathByUid.end() || id == projectIdByUid.end())
        return;
    const auto row = *shownRow;

    SampleChoice choice;
    choice.chosenPath = chosenPath.toStdString();
    choice.rule = SampleChoice::byHand;
    if (row.missing)
    {
        if (row.lookupPath.empty())
            return;
        choice.scope = row.lookupScope;
        choice.lookupPath = row.lookupPath;
        choice.lookupSize = row.lookupSize;
    }
    else
    {
        // A present row came through an earlier choice: the new file takes that choice's key.
        const auto earlier = row.choiceId != 0 ? storedChoice (library.reader(), row.choiceId) : std::nullopt;
        if (! earlier)
            return;
        choice.scope = earlier->scope;
        choice.lookupPath = earlier->lookupPath;
        choice.lookupSize = earlier->lookupSize;
    }

    std::vector<SampleChoices::MissingKey> keys;
    const auto keysError = SampleChoices::missingKeysOf (library.reader(), id->second, keys);
    if (keysError.isNotEmpty())
    {
        juce::Logger::writeToLog ("Sample choice | missing samples not readable | " + keysError);
        // The user's own choice is still saved when the other missing samples can't be read. With
        // no keys left there are none to look for in the folder, and folderIncomplete below
        // records that.
        keys.clear();
    }
    // The chosen key resolves all its samples at once; keys that have a choice already keep it.
    std::vector<const TonvikQueries::SampleViewRow*> chosenRows;
    for (const auto& sample : pageModel.sampleQueryRows())
        if (sample.missing && sample.choiceId != 0)
            chosenRows.push_back (&sample);
    std::erase_if (keys, [&] (const SampleChoices::MissingKey& key)
                   {
                       if (sameKey (key, choice.scope, choice.lookupPath, choice.lookupSize))
                           return true;
                       return std::any_of (chosenRows.begin(), chosenRows.end(), [&] (const auto* sample)
                                           { return sameKey (key, sample->lookupScope, sample->lookupPath, sample->lookupSize); });
                   });

    // Kept in a local until the earlier work is dropped, because dropSampleChoiceWork still needs
    // the old choiceAction and then resets the member.
    auto action = std::make_unique<ChoiceAction>();
    action->sampleName = utf8 (row.fileName);
    action->projectPath = path->second;
    action->folderIncomplete = keysError.isNotEmpty();

    dropSampleChoiceWork (true);

    // The number tells actions apart: a late answer for action 3 must not touch choiceAction once
    // action 4 has taken its place.
    action->number = ++choiceActionCounter;
    const auto number = action->number;
    choiceAction = std::move (action);
    // A path that is not absolute becomes an empty file, as juce::File expects a full path.
    const juce::File chosenFile (juce::File::isAbsolutePath (chosenPath) ? chosenPath : juce::String());
    lastChosenSampleFile = chosenFile;

    juce::Logger::writeToLog ("Sample choice | save | " + utf8 (choice.lookupPath) + " | " + chosenPath);

    auto* queue = library.writeQueue();
    if (queue == nullptr)
    {
        juce::Logger::writeToLog ("Sample choice | not saved | the library is not open");
        choiceAction.reset();
        return;
    }
    // Shared by the two functions below: the write puts the action id into it, and the completion
    // hands the same object on to followSampleChoice.
    auto stored = std::make_shared<SampleChoice> (std::move (choice));
    const juce::WeakReference<SampleChoiceFeature> self (this);
    queue->post (
        [stored] (TonvikDatabase& writer)
        {
            // An empty string means success. If no action id can be had, the error is returned and
            // nothing is saved.
            if (auto error = SampleChoices::nextActionId (writer, stored->actionId); error.isNotEmpty())
                return error;
            return SampleChoices::save (writer, *stored);
        },
        [self, stored, number, keys = std::move (keys), folder = chosenFile.getParentDirectory()] (bool ok, const juce::String& error)
        {
            if (! ok)
            {
                juce::Logger::writeToLog ("Sample choice | not saved | " + error);
                // Only the action that failed is cleared; if a newer save has begun, its action
                // stays.
                if (self != nullptr && self->choiceAction != nullptr && self->choiceAction->number == number)
                    self->choiceAction.reset();
                return;
            }
            if (self != nullptr)
                self->followSampleChoice (number, *stored, keys, folder);
        },
        WriteQueue::Safety::UserData, false);
}

// Order matters here: the box is closed, then the searches end, and choiceAction goes only after
// its saved choices have been used.
void SampleChoiceFeature::dropSampleChoiceWork (bool readAgain)
{
    if (auto* box = locateBox.getComponent())
    {
        // The handler is taken off before closing, so that close does not run it in the middle of
        // this clean-up.
        box->onDismissed = nullptr;
        box->close();
    }
    locateBox = nullptr;

    locateLookup.reset();
    locateCandidatePaths.clear();
    stopLocatePreview (samplePlayer);

    if (followLookup != nullptr)
    {
        followLookup.reset();
        // A follow search still running means that the user's choice was stored but its projects
        // may not have been read again yet. Dropping the search would leave them with the old
        // state, so with readAgain they are read now.
        if (readAgain && choiceAction != nullptr)
            readChoicesAgain (choiceAction->savedChoices, false);
    }

    choiceAction.reset();
    undoActionId = 0;
    samplesView.hideChoiceBar();
}

void SampleChoiceFeature::forgetSampleChoice (const juce::String& uid)
{
    const auto* row = pageModel.sampleRow (uid);
    if (row == nullptr || row->choiceId == 0)
        return;

    // Read before the delete, because afterwards the library no longer has the key that finds the
    // affected projects.
    auto choice = storedChoice (library.reader(), row->choiceId);
    if (! choice)
    {
        // Gone already; its key and id still find the projects it placed samples in.
        choice = SampleChoice();
        choice->id = row->choiceId;
        choice->scope = row->lookupScope;
        choice->lookupPath = row->lookupPath;
        choice->lookupSize = row->lookupSize;
    }

    // The undo offer is withdrawn before the delete is posted, so the bar can't offer an action
    // whose choices are changing.
    undoActionId = 0;
    samplesView.hideChoiceBar();
    juce::Logger::writeToLog ("Sample choice | forget | " + juce::String (choice->id));

    auto* queue = library.writeQueue();
    if (queue == nullptr)
        return;
    const juce::WeakReference<SampleChoiceFeature> self (this);
    queue->post ([id = choice->id] (TonvikDatabase& writer) { return SampleChoices::forget (writer, id); },
                 [self, forgotten = *choice] (bool ok, const juce::String& error)
                 {
                     if (! ok)
                         juce::Logger::writeToLog ("Sample choice | not forgotten | " + error);
                     else if (self != nullptr)
                         self->readChoicesAgain ({ forgotten }, false);
                 },
                 WriteQueue::Safety::UserData, false);
}

void SampleChoiceFeature::undoSampleChoice()
{
    // Takes the id and sets it to 0 in one step, so a second press finds 0 and does not post the
    // same undo twice.
    const auto actionId = std::exchange (undoActionId, 0);
    samplesView.hideChoiceBar();
    if (actionId == 0)
        return;

    juce::Logger::writeToLog ("Sample choice | undo | action " + juce::String (actionId));
    auto* queue = library.writeQueue();
    if (queue == nullptr)
        return;
    // The delete fills this list with the choices it removed, and the completion uses it to read
    // their projects again. It is shared because both run after this method has returned.
    auto removed = std::make_shared<std::vector<SampleChoice>>();
    const juce::WeakReference<SampleChoiceFeature> self (this);
    queue->post ([actionId, removed] (TonvikDatabase& writer) { return SampleChoices::forgetAction (writer, actionId, *removed); },
                 [self, removed] (bool ok, const juce::String& error)
                 {
                     if (! ok)
                         juce::Logger::writeToLog ("Sample choice | undo failed | " + error);
                     else if (self != nullptr)
                         self->readChoicesAgain (*removed, false);
                 },
                 WriteQueue::Safety::UserData, false);
}
