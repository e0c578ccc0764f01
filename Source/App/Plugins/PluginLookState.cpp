/*
 * Makes plugin pictures on detached threads and shows them in a window that can copy or save them.
 * A tile click starts a job through wirePluginLook; its result is posted back to the message
 * thread, where showPicture updates the tile and the window. The threads are not joined: each
 * shares an atomic flag with the state, and the state is touched only on the message thread after
 * that flag was found unset. Cancelling therefore means setting the flag first and dropping the
 * pointer second. Cached pictures take a separate path, markPluginLookReady, with a flag of its
 * own.
 */
#include "App/Plugins/PluginLookState.h"

#include "App/Settings/DiagnosticReport.h"
#include "App/Plugins/MainContentPluginOverviewState.h"
#include "Core/Bytes/SafeFileName.h"
#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/Hosting/ImageClipboard.h"
#include "Plugins/Hosting/PluginLook.h"
#include "Plugins/Hosting/PluginLookPictures.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "UI/Plugins/PluginSoundList.h"

#include <pthread.h>

#include <thread>
#include <utility>

namespace
{
using Flag = std::shared_ptr<std::atomic<bool>>;

bool hasPicture (const tonvik::SoundSourceTrack& track)
{
    return tonvik::isHostedInstrumentFormat (track.instrument.format);
}

using QueryHelpers::utf8;

// Raises the flag before letting go of it, because the thread holds its own shared pointer and
// would otherwise run on uncancelled. The reference parameter leaves the caller's pointer null,
// and a null flag is accepted.
void stop (Flag& flag)
{
    if (flag != nullptr)
        flag->store (true);
    flag.reset();
}

/** The screen area the picture is made for: that of the display holding the list's window. */
juce::Rectangle<int> screenArea (PluginSoundList& soundList)
{
    // Tries the display under the list's window, then the primary display, then a fixed 1440 by
    // 900 area, so the size calculations have an area even when no display is reported.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* top = soundList.getTopLevelComponent();
    if (const auto* display = top != nullptr ? displays.getDisplayForRect (top->getScreenBounds()) : nullptr)
        return display->userArea;
    if (const auto* main = displays.getPrimaryDisplay())
        return main->userArea;
    return { 0, 0, 1440, 900 };
}

/** What a picture job hands back to the message thread. */
struct LookDone
{
    tonvik::PluginLookResult result;
    tonvik::PluginLookPictures pictures;
    juce::Time madeAt;
};

// Ends a job that was neither cancelled nor replaced. A message from the job wins over a picture:
// the tile goes back to idle and the text appears in its row. Without a message, an invalid window
// picture still counts as a failure and gets a general text.
void showPicture (MainContentPluginOverviewState& overview, AppConfig& config, PluginSoundList& soundList, std::int64_t trackId,
                  const LookDone& done, const juce::String& title, juce::Rectangle<int> area, float scale)
{
    auto& state = overview.look;
    // Cleared before either outcome, so the next click on this tile starts a new job instead of
    // being taken as a request to stop this one.
    state.job.reset();
    state.runningTrack = 0;

    auto message = done.result.message;
    if (message.isEmpty() && ! done.pictures.window.isValid())
        message = TRANS ("The picture could not be made.");
    if (message.isNotEmpty())
    {
        soundList.setLookState (trackId, PluginLookTile::State::idle);
        soundList.setPreviewState (trackId, message, false);
        return;
    }

    soundList.setLookState (trackId, PluginLookTile::State::ready);
    soundList.setLookThumbnail (trackId, done.pictures.thumbnail);
    // One window serves all pictures: it is created for the first and reused afterwards.
    if (state.window == nullptr)
        state.window = std::make_unique<PluginLookWindow>();
    // The position is handed over before show, so that the window can use it when it opens.
    state.window->savedPosition = state.windowPosition;
    state.window->hasSavedPosition = state.windowPositionKnown;
    // The handler refers to the state that owns the window, so the two end together. A move to x
    // 120, y 80 is stored as "120,80".
    state.window->onPositionChanged = [&state, &config] (juce::Point<int> position)
    {
        state.windowPosition = position;
        state.windowPositionKnown = true;
        config.writeText ("plugin_look_window_pos", juce::String (position.x) + "," + juce::String (position.y));
    };
    state.window->show (done.pictures.window, scale, title, done.madeAt, area);
    // Wired anew for each picture, because the copy and save handlers hold the picture file and
    // title they were given.
    wirePictureMenu (state, config, done.result.picture, title);
}
} // namespace

PluginLookState::~PluginLookState()
{
    // The completions test the flag before they read the overview state. Setting both flags here,
    // on the message thread, keeps a completion that is still queued from reaching into destroyed
    // state.
    stop (job);
    stop (check);
    // The chooser's callback uses the state and its window, so the chooser goes while both still
    // exist.
    chooser.reset();
    window.reset();
}

void cancelPluginLook (PluginLookState& state, PluginSoundList& soundList)
{
    if (state.job != nullptr)
        state.job->store (true);
    if (state.runningTrack != 0)
        soundList.setLookState (state.runningTrack, PluginLookTile::State::idle);
    state.job.reset();
    state.runningTrack = 0;
}

void markPluginLookReady (PluginLookState& state, PluginSoundList& soundList, const std::vector<tonvik::SoundSourceProject>& projects,
                          const juce::File& dataFolder, const PluginFileFor& pluginFileFor)
{
    // Each loading gets a flag of its own. Reusing the old one would mean resetting it, and an
    // earlier thread could then carry on.
    stop (state.check);

    std::vector<std::pair<std::int64_t, juce::File>> cached;
    for (const auto& project : projects)
        for (const auto& track : project.tracks)
        {
            if (! hasPicture (track))
                continue;
            const tonvik::PluginLookInput input { tonvik::pluginLookCacheDirectory (dataFolder), pluginFileFor (track.instrument), project, track };
            if (! input.pluginFile.exists())
                continue;
            const auto picture = tonvik::pluginLookPicture (input);
            if (! picture.existsAsFile())
                continue;
            // The tile is ready at once; its thumbnail follows from the thread. Tracks without an
            // installed plugin or a cached picture keep the state they have.
            soundList.setLookState (track.id, PluginLookTile::State::ready);
            cached.emplace_back (track.id, picture);
        }
    if (cached.empty())
        return;

    auto flag = std::make_shared<std::atomic<bool>> (false);
    state.check = flag;
    std::thread (
        [flag, cached = std::move (cached), list = juce::Component::SafePointer<PluginSoundList> (&soundList)]
        {
            ::pthread_setname_np (::pthread_self(), "Look thumbnails");
            for (const auto& [trackId, picture] : cached)
            {
                if (flag->load())
                    return;
                // The thumbnail is prepared in the capture list, so that work happens on this
                // thread and only the finished image is posted. The flag is tested again on
                // arrival because a newer loading may have started while the call was queued. The
                // list pointer is also tested there, as the component may be gone.
                juce::MessageManager::callAsync (
                    [flag, list, trackId = trackId, thumbnail = tonvik::preparePluginLookThumbnail (picture)]
                    {
                        if (! flag->load() && list != nullptr)
                            list->setLookThumbnail (trackId, thumbnail);
                    });
            }
        })
        .detach();
}

void wirePluginLook (PluginSoundList& soundList, MainContentPluginOverviewState& overview, AppConfig& config,
                     const juce::File& dataFolder, PluginFileFor pluginFileFor)
{
    soundList.onLookRequested = [&soundList, &overview, &config, dataFolder, pluginFileFor = std::move (pluginFileFor)] (std::int64_t projectId,
                                                                                                                       std::int64_t trackId)
    {
        auto& state = overview.look;
        // Say track 7 is being made. A click on 7 sets the flag, returns its tile to idle and
        // stops there. A click on 9 also sets the flag of 7, but goes on: tile 7 turns idle below
        // and a new job starts for 9.
        if (state.job != nullptr)
        {
            state.job->store (true);
            if (trackId == state.runningTrack)
            {
                soundList.setLookState (trackId, PluginLookTile::State::idle);
                state.job.reset();
                state.runningTrack = 0;
                return;
            }
        }
        if (state.runningTrack != 0)
            soundList.setLookState (state.runningTrack, PluginLookTile::State::idle);
        state.job.reset();
        state.runningTrack = 0;

        // The click brings only ids, so the project and track are looked up in the current list.
        // If it has changed and either is missing, nothing starts.
        const auto project = std::find_if (overview.soundProjects.begin(), overview.soundProjects.end(),
                                           [projectId] (const auto& p) { return p.id == projectId; });
        if (project == overview.soundProjects.end())
            return;
        const auto track = std::find_if (project->tracks.begin(), project->tracks.end(), [trackId] (const auto& t) { return t.id == trackId; });
        if (track == project->tracks.end())
            return;

        tonvik::PluginLookInput input { tonvik::pluginLookCacheDirectory (dataFolder), pluginFileFor (track->instrument), *project, *track };
        if (! input.pluginFile.exists())
        {
            soundList.setPreviewState (trackId, TRANS ("Plugin not installed"), false);
            return;
        }

        const auto title = utf8 (track->instrument.name) + " - " + utf8 (track->name);
        // Display queries belong to the message thread, so the area, size and scale are worked out
        // here and passed to the thread as plain values.
        const auto area = screenArea (soundList);
        const auto size = PluginLookWindow::largestPicture (area);
        const auto scale = PluginLookWindow::screenScale (area);

        auto flag = std::make_shared<std::atomic<bool>> (false);
        // The job flag and running track are set together: the flag identifies this job to its
        // completion, the track tells a later click which tile to reset.
        state.job = flag;
        state.runningTrack = trackId;
        soundList.setLookState (trackId, PluginLookTile::State::making);

        std::thread (
            [flag, input = std::move (input), title, size, scale, area, trackId, &overview, &config,
             list = juce::Component::SafePointer<PluginSoundList> (&soundList)]
            {
                ::pthread_setname_np (::pthread_self(), "Plugin picture");
                LookDone done;
                // The maker gets the flag itself, so it can notice a cancel while it works. If no
                // picture file results, the prepared pictures stay empty and showPicture reports
                // the failure.
                done.result = tonvik::makePluginLook (input, *flag);
                if (done.result.picture.existsAsFile() && ! flag->load())
                    done.pictures = tonvik::preparePluginLookPictures (done.result.picture, size, scale);
                // The time shown is that of the picture file, not of the click.
                done.madeAt = done.result.picture.getLastModificationTime();
                juce::MessageManager::callAsync (
                    [flag, done = std::move (done), title, area, scale, trackId, &overview, &config, list]
                    {
                        // A cancelled job, or one a newer job took over, changes nothing.
                        if (flag->load() || overview.look.job != flag || list == nullptr)
                            return;
                        showPicture (overview, config, *list, trackId, done, title, area, scale);
                    });
            })
            .detach();
    };
}

void wirePictureMenu (PluginLookState& state, AppConfig& config, const juce::File& picture, const juce::String& title)
{
    if (state.window == nullptr)
        return;
    // The picture is captured by value, since the handler runs long after this function has
    // returned.
    state.window->onCopy = [&state, picture]
    {
        if (state.window == nullptr)
            return;
        const bool copied = tonvik::copyPngFileToClipboard (picture, state.window->getWindowHandle());
        state.window->setProblem (copied ? juce::String() : TRANS ("The picture could not be copied."));
    };
    state.window->onSaveAs = [&state, &config, picture, title]
    {
        // launchAsync returns at once, so the chooser is kept in the state while its dialog is
        // open.
        state.chooser = std::make_unique<juce::FileChooser> (TRANS ("Save as..."), pictureSaveSuggestion (config, title), "*.png", true, false);
        state.chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                    [&state, &config, picture] (const juce::FileChooser& chooser)
                                    { savePictureAs (state, config, picture, chooser.getResult()); });
    };
}

juce::File pictureSaveSuggestion (AppConfig& config, const juce::String& title)
{
    const auto stored = config.readText ("plugin_look_folder");
    // juce::File expects an absolute path, so other stored text, including none, becomes the empty
    // file. That is no directory, and neither is a folder deleted since, so both lead to the
    // downloads folder.
    auto folder = juce::File::isAbsolutePath (stored) ? juce::File (stored) : juce::File();
    if (! folder.isDirectory())
        folder = DiagnosticReport::downloadsFolder();
    return folder.getChildFile (juce::String::fromUTF8 (tonvik::safeFileName (title.toStdString(), "Plugin").c_str()) + ".png");
}

void savePictureAs (PluginLookState& state, AppConfig& config, const juce::File& picture, juce::File chosen)
{
    // A cancelled dialog yields the empty file.
    if (chosen == juce::File() || state.window == nullptr)
        return;
    // The extension is replaced, not appended: "lead" and "lead.wav" both become "lead.png", and
    // "mix.v2" becomes "mix.png". The test ignores case, so "lead.PNG" stays as it is.
    if (! chosen.hasFileExtension ("png"))
        chosen = chosen.withFileExtension ("png");
    // Remembered before the copy, so the folder is offered again even when the copy fails.
    config.writeText ("plugin_look_folder", chosen.getParentDirectory().getFullPathName());
    const bool saved = picture.copyFileTo (chosen);
    state.window->setProblem (saved ? juce::String() : TRANS ("The picture could not be saved."));
}
