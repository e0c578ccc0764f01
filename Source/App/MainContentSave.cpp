/*
 * Saves clips, samples and studio items as files where the user chooses. saveAs() turns each item
 * into a producer, a function that makes the file on demand, and opens a file chooser. Once a
 * place is picked, saveChosen() runs the producers, copies what they made and counts what they
 * could not make, and showSaveResult() reports the outcome. The chooser answers later, so nothing
 * kept for that moment may rely on the controller or the commands object still being there.
 */
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Playback/DragOutFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/MainContentCommands.h"

#include "App/FileOpening.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/UpperCase.h"
#include "Scan/Samples/SampleExport.h"
#include "UI/Widgets/SaveResultBox.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/ShownNumber.h"

namespace
{
using QueryHelpers::utf8;

// Returns all failures, while `moreText` tells how many go beyond the box's rows: two over
// maximumRows gives "and 2 more", and at or below the limit it is empty. COUNT is replaced after
// translation, so a translation may put the number anywhere.
std::vector<SaveResultBox::Failure> failureList (const tonvikSaveCopies::Result& result, juce::String& moreText)
{
    std::vector<SaveResultBox::Failure> list;
    for (const auto& f : result.failures)
        list.push_back ({ f.name, f.reason });
    const auto beyond = (int) list.size() - SaveResultBox::maximumRows;
    moreText = beyond > 0 ? TRANS ("and COUNT more").replace ("COUNT", ShownNumber::count (beyond)) : juce::String();
    return list;
}
} // namespace

void MainContentCommands::saveAs (const juce::StringArray& items)
{
    auto& c = controller;
    std::vector<Producer> producers;
    juce::String suggestion;
    // Producers and the chooser's callback run after this method has returned, so they hold this
    // pointer, which turns null with the controller.
    const juce::Component::SafePointer<MainContent> self (&c);

    for (const auto& item : items)
    {
        // Splits at the first colon only, so a value may contain colons itself: "sample:a:b" gives
        // the kind "sample" and the value "a:b". An unknown kind adds no producer.
        const auto kind = item.upToFirstOccurrenceOf (":", false, false);
        const auto value = item.fromFirstOccurrenceOf (":", false, false);
        // True until some producer exists, so the suggested name comes from the first item that
        // counts.
        const auto first = producers.empty();
        if (kind == "clip")
        {
            const auto id = value.getLargeIntValue();
            // The name is fixed now, but the notes are read when the producer runs, and so reflect
            // the clip at that time.
            const auto name = c.pageModel.clipName (id);
            producers.push_back ([self, id, name]
            {
                std::vector<tonvik::UsedNote> notes;
                std::int64_t length = 0;
                if (self == nullptr || ! self->pageModel.playbackNotes (id, notes, length))
                    return juce::File();
                return self->dragOut->exportPreparedMidi (name, notes, length, self->pageModel.playbackExpressions (id), std::nullopt,
                                                 nullptr, {})
                    .file;
            });
            if (first)
                suggestion = name + ".mid";
        }
        else if (kind == "sample")
        {
            const auto found = c.openProjectState.waveformRequests.find (value);
            // An unknown sample still gets a producer, one that returns an empty file. The item is
            // then counted as unavailable instead of vanishing from the total. A known request is
            // copied, so the map may change meanwhile.
            if (found == c.openProjectState.waveformRequests.end())
                producers.push_back ([] { return juce::File(); });
            else
                producers.push_back ([self, request = found->second]
                {
                    if (self == nullptr)
                        return juce::File();
                    return self->dragOut->exportPreparedSample (request.project, request.cacheKey, request.path, request.onDisk,
                                                       nullptr, {}, nullptr)
                        .file;
                });
            if (const auto* row = c.pageModel.sampleRow (value); first && row != nullptr)
                suggestion = utf8 (row->fileName);
        }
        else if (kind == "studio")
        {
            const auto id = value.getLargeIntValue();
            // The sign tells the two kinds of studio item apart. Zero and above goes to
            // exportStudioMidi(); a negative value is a place in the audio list, counted from -1.
            if (id >= 0)
            {
                producers.push_back ([self, id]
                {
                    return self != nullptr ? self->filterStudio->exportStudioMidi (id, nullptr).file : juce::File();
                });
                // Id 0 gets no suggested name, so the chooser then starts in the folder alone.
                if (first && id > 0)
                    suggestion = c.pageModel.clipName (id) + ".mid";
            }
            else
            {
                // -1 gives index 0 and -3 gives index 2. Adding 1 before negating also keeps the
                // smallest 64-bit value from overflowing.
                const auto index = (std::size_t) (-(id + 1));
                // The list may be shorter than when the item was named. Such an item is skipped
                // without a producer, so it is missing from the total too.
                if (index >= c.filterStudio->studio.data.audio.size())
                    continue;
                // A copy, because the studio's list can change before the producer runs.
                const auto reference = c.filterStudio->studio.data.audio[index];
                producers.push_back ([self, reference]
                {
                    if (self == nullptr)
                        return juce::File();
                    return self->dragOut->exportPreparedSample (juce::File (utf8 (reference.holderPath)), reference.sampleKey,
                                                       reference.samplePath, reference.external == "true", nullptr, {},
                                                       nullptr)
                        .file;
                });
                if (first)
                    suggestion = utf8 (reference.fileName);
            }
        }
    }
    if (producers.empty())
        return;
    // One suggested name cannot fit several files, so the chooser starts in the folder itself.
    if (producers.size() != 1)
        suggestion.clear();

    const auto stored = settings.readText ("save_as_folder");
    // Text that is not an absolute path, such as a setting never written, falls back to the data
    // folder.
    const auto startFolder = juce::File::isAbsolutePath (stored) ? juce::File (stored) : c.library.dataFolder();
    const auto start = suggestion.isNotEmpty() ? startFolder.getChildFile (tonvikSaveCopies::safeName (suggestion)) : startFolder;
    const auto several = producers.size() > 1;
    // The controller owns the chooser because launchAsync() returns at once and the chooser must
    // live until it answers.
    c.saveChooser = several ? std::make_unique<juce::FileChooser> (TRANS ("Choose a folder for the files"), start, juce::String(), true)
                            : std::make_unique<juce::FileChooser> (TRANS ("Save as..."), start,
                                                                   "*.mid;*.wav;*.aif;*.aiff;*.flac;*.ogg;*.mp3;*.m4a", true);
    const auto flags = several ? juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories
                               : juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
    // The callback uses `this` as well as the controller, and SafePointer covers only the
    // controller. The weak pointer tells whether this commands object is still there.
    const std::weak_ptr<bool> alive = liveness;
    c.saveChooser->launchAsync (flags, [self, alive, this, producers, several] (const juce::FileChooser& chooser)
    {
        if (self == nullptr || alive.expired())
            return;
        if (const auto result = saveChosen (producers, several, chooser.getResult()))
            showSaveResult (*result);
    });
}

std::optional<tonvikSaveCopies::Result> MainContentCommands::saveChosen (const std::vector<Producer>& producers, bool several,
                                                                          const juce::File& chosen)
{
    // A cancelled chooser gives an empty file. Nothing is produced or stored then, and no result
    // is shown.
    if (chosen == juce::File())
        return std::nullopt;
    std::vector<tonvikSaveCopies::Source> sources;
    int unavailable = 0;
    for (const auto& produce : producers)
    {
        const auto file = produce();
        // A producer that failed returns an empty file, which does not exist and so counts as
        // unavailable. Several files keep their own names, while a single one takes the name typed
        // in the chooser.
        if (file.existsAsFile())
            sources.push_back ({ file, several ? file.getFileName() : chosen.getFileName() });
        else
            ++unavailable;
    }
    // With one item and "/Music/Take.mid" chosen, the folder is "/Music" and the copy is named
    // "Take.mid". With several, the chosen path is the folder. It is remembered before copying, so
    // even a failed save sets the next start folder.
    const auto folder = several ? chosen : chosen.getParentDirectory();
    settings.writeText ("save_as_folder", folder.getFullPathName());

    auto result = tonvikSaveCopies::copy (sources, folder);
    const auto reason = TRANS ("one or more items could not be prepared");
    // Items that never became files were not seen by copy(), so they are added to its failures
    // here.
    for (int i = 0; i < unavailable; ++i)
    {
        result.failures.push_back ({ TRANS ("Unavailable item"), reason });
        ++result.failed;
    }
    if (unavailable > 0 && result.message.isEmpty())
        result.message = reason;
    // Counts the producers, not the sources. Of five items with two unavailable and three copied,
    // `failed` is 2 and `total` 5, and the dialog says that 3 of 5 files were saved.
    result.total = (int) producers.size();
    return result;
}

// Three outcomes: everything copied, a part copied, or nothing copied. The first two offer to show
// the files; the last has nothing to show.
void MainContentCommands::showSaveResult (const tonvikSaveCopies::Result& result)
{
    const auto single = result.total == 1;
    juce::String more;
    const auto failures = failureList (result, more);

    TonvikDialog::Options options;
    options.dismissable = true;
    options.acceptText = TRANS ("OK");
    bool reveal = false;
    if (result.copied > 0 && result.failed == 0)
    {
        options.status = 1;
        if (single)
        {
            options.title = TRANS ("File saved");
            options.message = TRANS ("Your file is ready.");
            options.extra = std::make_shared<SaveResultBox> (std::vector<SaveResultBox::Failure>(), juce::String(),
                                                             result.folder.getFullPathName()
                                                                 + juce::File::getSeparatorString(),
                                                             result.firstCopy.getFileName(), juce::String());
        }
        else
        {
            options.title = TRANS ("COUNT files saved").replace ("COUNT", ShownNumber::count (result.copied));
            options.message = TRANS ("All files are in this folder:");
            options.extra = std::make_shared<SaveResultBox> (std::vector<SaveResultBox::Failure>(), juce::String(),
                                                             result.folder.getFullPathName(), juce::String(), juce::String());
        }
        reveal = true;
    }
    else if (result.copied > 0)
    {
        options.status = 2;
        options.title = TRANS ("COUNT of TOTAL files saved")
                            .replace ("COUNT", ShownNumber::count (result.copied))
                            .replace ("TOTAL", ShownNumber::count (result.total));
        options.message = TRANS ("Some files could not be saved:");
        options.extra = std::make_shared<SaveResultBox> (failures, TRANS ("Saved to: "), result.folder.getFullPathName(),
                                                         juce::String(), more);
        reveal = true;
    }
    else
    {
        options.status = 3;
        options.title = single ? TRANS ("Could not save the file") : TRANS ("Could not save the files");
        if (single && ! result.failures.empty())
        {
            // Reasons are written to stand inside a list, so the first letter is raised when one
            // stands alone: "one or more items..." becomes "One or more items...". The box with
            // the failure list is left out for a single file, whose reason is already the message.
            const auto& reason = result.failures.front().reason;
            options.message = TonvikLocalisation::upperCase (reason.substring (0, 1)) + reason.substring (1);
        }
        else
        {
            options.message = TRANS ("Some files could not be saved:");
        }
        if (! single)
            options.extra = std::make_shared<SaveResultBox> (failures, juce::String(), juce::String(), juce::String(), more);
    }
    if (reveal)
    {
        // The buttons change meaning here: accepting now opens the folder, and OK becomes the
        // cancel button that only closes the dialog.
        options.acceptText = TRANS ("Show in folder");
        options.cancelText = TRANS ("OK");
    }

    // Copied for the callback, because `result` belongs to the caller and can be gone when the
    // user answers.
    const auto firstCopy = result.firstCopy;
    const auto folder = result.folder;
    TonvikDialog::show (&controller, options, [reveal, single, firstCopy, folder] (bool accepted)
    {
        if (! accepted || ! reveal)
            return;
        // A single copy is revealed as a file, while for several the folder itself is opened.
        if (single)
            FileOpening::reveal (firstCopy);
        else
            FileOpening::open (folder, "Save | folder not opened | ");
    });
}
