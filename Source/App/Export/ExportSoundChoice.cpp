/*
 * Keeps the instrument and preset picked for each export window and runs the picker in which they
 * are picked. prepareExportSoundPicker makes or reuses a window's state and fills the callback
 * slots of window and picker; forgetExportSound takes them out again. A picked instrument stays in
 * the state until commitExportSoundInstrument hands it to the window's card. Project lists, track
 * pictures and presets are read in jobs that post their results back to the message thread, where
 * a result counts only if its generation is still the state's. attachExportSoundChoice finally
 * adds the chosen preset to an export's instrument choice.
 */
#include "App/Export/ExportSoundChoice.h"

#include "App/Export/InstrumentProjectCounts.h"
#include "App/Plugins/PreviewPlayback.h"
#include "App/Plugins/PreviewRequests.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "Plugins/Vst3/Vst3ClassIdProbe.h"
#include "UI/ExportSounds/ExportSoundTrackPictures.h"
#include "UI/ExportSounds/ExportSoundUiProjects.h"
#include "ViewModel/PatternPictures.h"

#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"

#include <unordered_map>

namespace
{
using State = ExportSoundState;
using StatePtr = std::shared_ptr<ExportSoundState>;
using States = std::unordered_map<const ExportWindow*, StatePtr>;

// Keyed by the window's address. forgetExportSound has to erase the entry when the window goes, or
// a later window at the same address would find the old state.
States& states()
{
    static States map = []
    {
        States made;
        made.max_load_factor (1.0f);
        return made;
    }();
    return map;
}

using QueryHelpers::utf8;

/** Formats whose exports take a preset at all. */
bool takesPreset (ExportFormat format)
{
    return format == ExportFormat::abletonLive || format == ExportFormat::reaper || format == ExportFormat::flStudio
           || format == ExportFormat::dawProject;
}

bool isPluginIdentity (const juce::String& id)
{
    return id.startsWith ("vst3:") || id.startsWith ("clap:");
}

void stopPreview (State& state)
{
    if (state.preview != nullptr)
        state.preview->stop();
}

void hidePicker (State& state)
{
    if (state.picker != nullptr)
        state.picker->setVisible (false);
}

// Makes pending reads come to nothing in two ways: the flag tells a running read to stop, and the
// new generation rejects a result that is already posted. Both are needed, as
// loadExportSoundProjects lowers the same flag again and an old job could then no longer be told
// apart by it.
void cancel (State& state)
{
    stopPreview (state);
    *state.cancelFlag = true;
    ++state.generation;
    if (state.picker != nullptr)
        state.picker->setReading (false);
}

void resetSelection (State& state)
{
    state.selection = {};
    if (auto* window = state.window.getComponent())
        window->instrumentCard().setSource ({});
}

/** The export window's closing slot as the sound choice fills it: what the slot held before
    runs after it, and a later preparation finds it and wraps only that. */
struct SoundClosing
{
    StatePtr state;
    std::function<void()> before;

    void operator()() const
    {
        cancel (*state);
        hidePicker (*state);
        if (before)
            before();
    }
};

bool choosePickerInstrument (const StatePtr& state, int index);

void showPickerInstruments (const std::vector<ExportInstrumentItem>& items, const StatePtr& state)
{
    // The picker belongs to the state, so a strong pointer in its callback would keep both alive
    // for good.
    const std::weak_ptr<State> weak = state;
    state->picker->setInstrumentChoices (items, [weak] (int index) { return choosePickerInstrument (weak.lock(), index); });
}

// Takes an instrument into the picker only; the card keeps its own until a commit. Returns false
// and changes nothing for an index past the end or an item that is not selectable. Any negative
// index means no instrument.
bool choosePickerInstrument (const StatePtr& state, int index)
{
    if (state == nullptr || state->window == nullptr || state->picker == nullptr)
        return false;
    const auto items = state->window->instrumentCard().getItems();
    if (index >= (int) items.size() || (index >= 0 && ! items[(size_t) index].selectable))
        return false;
    auto& picker = *state->picker;
    cancel (*state);
    picker.setInstrumentMissing (false);

    if (index < 0)
    {
        // An item with an empty name stands for no instrument; commitExportSoundInstrument turns
        // it into index -1.
        ExportInstrumentItem none;
        none.selectable = true;
        state->pickedItem = none;
        state->choice = {};
        picker.setInstrumentChoice ({}, {}, {});
        picker.setPluginName ({});
        picker.setPresetAvailable (false);
        return true;
    }

    // A VST3 item listed without an id gets it from the plugin file now, because without one no
    // preset can be offered. The id goes into this copy, not into the card's item.
    auto item = items[(size_t) index];
    if (item.format == "vst3" && item.pluginId.isEmpty() && item.path.isNotEmpty())
        item.pluginId = tonvik::probeVst3PluginId (juce::File::getSpecialLocation (juce::File::currentExecutableFile),
                                                   item.path.toStdString());
    state->pickedItem = item;
    state->choice = {};
    state->choice.format = item.format.toStdString();
    state->choice.pluginId = item.pluginId.toStdString();
    state->choice.name = item.name.toStdString();
    state->choice.vendor = item.vendor.toStdString();
    picker.setInstrumentChoice (item.pluginId, item.name, item.vendor);
    picker.setSavedSource (0, 0);
    const bool preset = (item.format == "vst3" || item.format == "clap") && item.pluginId.isNotEmpty();
    picker.setPresetAvailable (preset);
    if (preset)
        loadExportSoundProjects (state);
    return true;
}

// Takes the card's instrument as the choice, shows the picker and starts loading the project list.
// Also serves a picker that is open already.
void openPicker (const StatePtr& state)
{
    auto* window = state->window.getComponent();
    if (window == nullptr)
        return;
    const auto& card = window->instrumentCard();
    const auto& id = card.shownPluginId();
    // The id's prefix gives a first answer; a card item with the same id and name overrides it. An
    // id such as "stock:x" leaves the format empty unless an item supplies it.
    juce::String format = id.startsWith ("vst3:") ? "vst3" : id.startsWith ("clap:") ? "clap" : "";
    for (const auto& item : card.getItems())
        if (item.pluginId == id && item.name == card.shownName())
        {
            format = item.format;
            break;
        }
    state->choice = {};
    state->choice.format = format.toStdString();
    state->choice.pluginId = id.toStdString();
    state->choice.name = card.shownName().toStdString();
    state->choice.vendor = card.shownVendor().toStdString();

    if (state->picker == nullptr)
        state->picker = std::make_unique<ExportSoundPicker>();
    auto& picker = *state->picker;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (window->getTopLevelComponent()->getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    picker.placementArea = display != nullptr ? display->userArea : juce::Rectangle<int>();
    if (! picker.isOnDesktop())
    {
        picker.setSize (ExportSoundPicker::initialWidth, ExportSoundPicker::initialHeight);
        picker.addToDesktop();
    }
    // A picker the user still has open keeps its place and size.
    if (! picker.isVisible())
        picker.restoreSavedWindow();
    picker.midiTrackCount = state->midiTrackCount;
    picker.updateFacts();
    picker.repaint();
    picker.setVisible (true);
    picker.toFront (true);
    picker.grabKeyboardFocus();

    stopPreview (*state);
    // This resets pickedItem to what the card shows, so a pick left uncommitted from the last
    // opening is dropped.
    setExportSoundPluginChoices (*window, state);
    picker.setSavedSource (state->selection.projectId, state->selection.trackId);
    loadExportSoundProjects (state);
}

void showTrackPictures (const StatePtr& state, std::uint64_t generation, std::int64_t projectId)
{
    const auto project = std::find_if (state->projects.begin(), state->projects.end(),
                                       [projectId] (const auto& p) { return p.id == projectId; });
    if (project == state->projects.end())
        return;
    const std::weak_ptr<State> weak = state;
    startExportSoundJob (state, [weak, database = state->databaseFile, project = *project, generation]
    {
        auto pictures = exportSoundTrackPictures (database, project);
        juce::MessageManager::callAsync ([weak, generation, projectId = project.id, pictures = std::move (pictures)]
        {
            const auto s = weak.lock();
            if (s != nullptr && s->generation == generation && ! *s->cancelFlag && s->picker != nullptr)
                s->picker->setTrackPictures (projectId, pictures);
        });
    });
}

// Shows a finished project list, then completes a waiting plugin sound request and asks for the
// pictures of the selected project. A list from an older generation is dropped without touching
// the picker.
void takeProjectList (const StatePtr& state, SoundProjectList list)
{
    if (list.generation != state->generation || *state->cancelFlag || state->picker == nullptr)
        return;
    auto& picker = *state->picker;
    state->projects = std::move (list.projects);
    state->midiTrackCount = list.midiTrackCount;
    picker.midiTrackCount = list.midiTrackCount;
    picker.updateFacts();
    picker.repaint();
    picker.setLoading (false);
    if (list.error.isNotEmpty())
        picker.setError (list.error);
    else
        picker.setProjects (exportSoundUiProjects (state->projects));

    // The request is copied and cleared before it is used, so it runs once. After a failed list it
    // is cleared as well, not kept for another try.
    if (state->pendingUseApplied && state->pendingUse.has_value())
    {
        const auto use = *state->pendingUse;
        state->pendingUse.reset();
        state->pendingUseApplied = false;
        if (list.error.isEmpty())
            useExportSoundTrack (state, use.projectId, use.trackId);
    }

    if (state->projects.empty() || state->picker == nullptr)
        return;
    const std::weak_ptr<State> weak = state;
    const auto generation = list.generation;
    picker.onProjectChosen = [weak, generation] (std::int64_t projectId)
    {
        if (const auto s = weak.lock(); s != nullptr && s->generation == generation)
            showTrackPictures (s, generation, projectId);
    };
    const auto selected = picker.selectedProject();
    if (selected >= 0 && selected < (int) state->projects.size() && state->projects[(size_t) selected].id > 0)
        picker.onProjectChosen (state->projects[(size_t) selected].id);
}

// Ends a track read. On an error the picker stays open with the message and the earlier selection
// is kept.
void takePresetRead (const StatePtr& state, const SoundPresetRead& read)
{
    if (state->picker != nullptr)
        state->picker->setReading (false);
    if (read.error.isNotEmpty())
    {
        if (state->picker != nullptr)
            state->picker->setError (read.error);
        return;
    }
    if (state->window == nullptr || ! commitExportSoundInstrument (*state))
        return;
    // The commit empties the selection (the window's instrument changed), so it is set after.
    auto& selection = state->selection;
    selection.pluginId = state->choice.pluginId;
    // Shared and constant, so attachExportSoundChoice can hand the same bytes to an export without
    // copying them. For track Bass in project Demo the texts are "Bass from Demo" and "Bass
    // (Demo)".
    selection.stateBytes = std::make_shared<const std::vector<std::uint8_t>> (read.state);
    selection.presetName = read.trackName + " from " + read.projectName;
    selection.projectId = read.projectId;
    selection.trackId = read.trackId;
    selection.sourceText = read.trackName + " (" + read.projectName + ")";
    if (auto* window = state->window.getComponent())
        window->instrumentCard().setSource (selection.sourceText);
    hidePicker (*state);
    if (state->onChanged)
        state->onChanged();
}

void installWindowSlots (ExportWindow& window, const StatePtr& state)
{
    // A preset belongs to one plugin, so another instrument on the card drops it together with
    // pending reads.
    window.onInstrumentChanged = [state]
    {
        cancel (*state);
        resetSelection (*state);
        if (auto* w = state->window.getComponent())
            updateExportSoundAvailability (*w, w->format, true);
        hidePicker (*state);
    };
    // A format change keeps the selection; attachExportSoundChoice decides per format whether it
    // is used. The new format comes as the argument and is used rather than w->format.
    window.onSoundFormatChanged = [state] (ExportFormat format)
    {
        stopPreview (*state);
        if (state->picker != nullptr)
            state->picker->setPreviewState (0, {}, false);
        if (format == ExportFormat::logicPro)
        {
            cancel (*state);
            hidePicker (*state);
        }
        if (auto* w = state->window.getComponent())
            updateExportSoundAvailability (*w, format, true);
    };
    SoundClosing closing { state, window.onClosing };
    // target() finds the slot's content only by its exact type, which is why the closing step is a
    // named struct. Taking over its before keeps repeated preparations from nesting one inside the
    // other.
    if (const auto* ours = window.onClosing.target<SoundClosing>())
        closing.before = ours->before;
    window.onClosing = std::move (closing);
    window.onDestroySound = [key = &window] { forgetExportSound (*key); };
}
} // namespace

ExportSoundState::ExportSoundState() : cancelFlag (std::make_shared<std::atomic<bool>> (false))
{
}

ExportSoundState::~ExportSoundState()
{
    // The picker goes first, because configureExportSoundPreview was given it together with the
    // preview and addresses inside this state.
    picker.reset();
    preview.reset();
}

std::shared_ptr<ExportSoundState> exportSoundStateOf (const ExportWindow& window)
{
    const auto found = states().find (&window);
    return found != states().end() ? found->second : nullptr;
}

// Can be called again for the same window: the state, picker and preview are reused, while the
// facts, callbacks and slots are set anew. Without a sample player there is no preview unless an
// earlier call made one.
void prepareExportSoundPicker (ExportWindow& window, const juce::File& databaseFile, int midiTrackCount, bool pluginsScanned,
                               std::function<void()> onChanged, SamplePlayer* samplePlayer, const juce::File& dataFolder,
                               const tonvik::InstalledPluginScan* installedPlugins, AppConfig* config)
{
    auto& slot = states()[&window];
    if (slot == nullptr)
        slot = std::make_shared<State>();
    const auto state = slot;
    state->window = &window;
    state->databaseFile = databaseFile;
    state->midiTrackCount = midiTrackCount;
    state->onChanged = std::move (onChanged);
    state->installedPlugins = installedPlugins != nullptr ? std::optional<tonvik::InstalledPluginScan> (*installedPlugins) : std::nullopt;
    if (samplePlayer != nullptr && state->preview == nullptr)
        state->preview = std::make_unique<PreviewPlayback> (*samplePlayer, dataFolder, PreviewPlayback::exportSoundKeyPrefix, false);

    if (state->picker == nullptr)
    {
        state->picker = std::make_unique<ExportSoundPicker>();
        // A document window puts itself on the desktop when made; this one gets its place there
        // only when the user asks for it, or it stands behind the export window as a window of
        // its own.
        state->picker->removeFromDesktop();
    }
    auto& picker = *state->picker;
    // The callback keeps the bare pointer, so config must outlive it; forgetExportSound removes
    // the callback.
    if (config != nullptr)
    {
        picker.setSavedLayout (config->readText ("export_instrument_window"), config->readText ("export_instrument_columns"));
        picker.onLayoutChanged = [config] (const juce::String& windowState, const juce::String& columns)
        {
            config->writeText ("export_instrument_window", windowState);
            config->writeText ("export_instrument_columns", columns);
        };
    }
    auto demo = patternPicture (tonvik::demoPhrase());
    // The phrase spans 32 beats.
    demo.beatFraction = 1.0 / 32.0;
    picker.demoPicture = demo;
    picker.updateRows();

    setExportSoundPluginChoices (window, state);
    // This and the window's slots hold the state strongly, unlike the picker's callbacks below.
    // forgetExportSound clears them to let it go.
    window.instrumentCard().onChange = [state] { openPicker (state); };
    updateExportSoundAvailability (window, window.format, pluginsScanned);
    if (state->preview != nullptr)
        configureExportSoundPreview (picker, *state->preview, databaseFile, &state->projects, &state->choice, &state->installedPlugins);

    const std::weak_ptr<State> weak = state;
    picker.onClosed = [weak]
    {
        if (const auto s = weak.lock())
            cancel (*s);
    };
    // The commit comes first: if it fails, the picker stays open and the preset is kept.
    picker.onUseDefault = [weak]
    {
        const auto s = weak.lock();
        if (s == nullptr || s->window == nullptr || ! commitExportSoundInstrument (*s))
            return;
        cancel (*s);
        resetSelection (*s);
        hidePicker (*s);
        if (s->onChanged)
            s->onChanged();
    };
    picker.onUseTrack = [weak] (std::int64_t projectId, std::int64_t trackId) { useExportSoundTrack (weak.lock(), projectId, trackId); };
    installWindowSlots (window, state);
}

// Shows the card's preset part only for a scanned, installed plugin with an id that is not a stock
// one, in a format that takes presets. The stored selection is not cleared, so its text returns
// when the format allows presets again and the card still shows the same plugin.
void updateExportSoundAvailability (ExportWindow& window, ExportFormat format, bool pluginsScanned)
{
    auto& card = window.instrumentCard();
    const auto& id = card.shownPluginId();
    const bool shown = pluginsScanned && takesPreset (format) && id.isNotEmpty() && ! id.startsWith ("stock:") && ! card.isNotInstalled();
    if (! shown)
        card.setSource ({});
    card.setPresetShown (shown);
    if (! shown)
        return;
    if (const auto state = exportSoundStateOf (window);
        state != nullptr && state->selection.stateBytes != nullptr && utf8 (state->selection.pluginId) == id)
        card.setSource (state->selection.sourceText);
}

// Adds the preset state to the run's choice, which stays untouched when no preset was chosen, the
// ids differ or the format is Logic Pro. The id test keeps one plugin's state from reaching
// another.
void attachExportSoundChoice (const ExportWindow& window, ExportFormat format, tonvik::ExportInstrumentChoice& choice)
{
    const auto state = exportSoundStateOf (window);
    if (state == nullptr || state->selection.stateBytes == nullptr || state->selection.pluginId != choice.pluginId
        || format == ExportFormat::logicPro)
        return;
    if (choice.format == "vst3" || (choice.format == "clap" && isClapTarget (format)))
    {
        choice.presetState = state->selection.stateBytes;
        choice.presetSource = state->selection.presetName.toStdString();
    }
}

void setExportSoundInstalledPlugins (ExportWindow& window, const tonvik::InstalledPluginScan* installedPlugins)
{
    if (const auto state = exportSoundStateOf (window))
        state->installedPlugins = installedPlugins != nullptr ? std::optional<tonvik::InstalledPluginScan> (*installedPlugins) : std::nullopt;
}

// Sets the projects that the next list read goes by; it starts no read itself. The track count is
// -1 until that list brings the new one.
void setExportSoundTargetProjects (ExportWindow& window, std::vector<std::int64_t> projectIds)
{
    const auto state = exportSoundStateOf (window);
    if (state == nullptr)
        return;
    stopPreview (*state);
    state->targetProjectIds = std::move (projectIds);
    state->midiTrackCount = -1;
    if (auto* picker = state->picker.get())
    {
        picker->setPreviewState (0, {}, false);
        picker->midiTrackCount = -1;
        picker->updateFacts();
        picker->repaint();
    }
}

void setPluginSoundUseRequest (ExportWindow& window, PendingPluginSoundUse use)
{
    const auto state = exportSoundStateOf (window);
    if (state == nullptr)
        return;
    state->pendingUse = std::move (use);
    state->pendingUseApplied = false;
    runPendingPluginSoundUse (window);
}

// Starts the waiting request once the window's format can take its plugin. A format that cannot
// leaves it waiting, so this can be called again after a format change. pendingUseApplied marks
// that the project list is on its way; takeProjectList does the rest.
void runPendingPluginSoundUse (ExportWindow& window)
{
    const auto state = exportSoundStateOf (window);
    if (state == nullptr || ! state->pendingUse.has_value() || state->pendingUseApplied || window.format == ExportFormat::midiAndAudio
        || window.format == ExportFormat::logicPro)
        return;
    const auto& wanted = state->pendingUse->instrument;
    const bool clap = wanted.format == "clap" || wanted.pluginId.rfind ("clap:", 0) == 0;
    if (clap && ! isClapTarget (window.format))
        return;
    const juce::String format = clap ? "clap" : "vst3";
    const auto& items = window.instrumentCard().getItems();
    const auto found = std::find_if (items.begin(), items.end(), [&] (const ExportInstrumentItem& item)
    {
        if (item.format != format)
            return false;
        // The id decides when there is one; otherwise both name and vendor have to agree.
        if (! wanted.pluginId.empty())
            return item.pluginId == utf8 (wanted.pluginId);
        return item.name == utf8 (wanted.name) && item.shownVendor() == utf8 (wanted.vendor);
    });
    if (found == items.end())
    {
        juce::Logger::writeToLog ("Plugin sound | use in new project | plugin not in the instrument list");
        clearPluginSoundUseRequest (window);
        return;
    }
    state->pickedItem = *found;
    // The commit may fire onInstrumentChanged, which cancels reads and empties the selection, so
    // choice and request state are set after it and the load comes last.
    if (! commitExportSoundInstrument (*state))
        return;
    state->choice = state->pendingUse->instrument;
    state->selection = {};
    state->pendingUseApplied = true;
    loadExportSoundProjects (state);
}

void clearPluginSoundUseRequest (ExportWindow& window)
{
    if (const auto state = exportSoundStateOf (window))
    {
        state->pendingUse.reset();
        state->pendingUseApplied = false;
    }
}

// Starts reading the track's preset; takePresetRead finishes the job. A track that is not in the
// current list, or not matched, is not read. The new generation overtakes any earlier read.
void useExportSoundTrack (const std::shared_ptr<ExportSoundState>& state, std::int64_t projectId, std::int64_t trackId)
{
    if (state == nullptr)
        return;
    stopPreview (*state);
    const tonvik::SoundSourceProject* project = nullptr;
    const auto* track = tonvik::findSoundTrack (state->projects, projectId, trackId, &project);
    if (track == nullptr || ! track->matched)
        return;
    const auto generation = ++state->generation;
    if (state->picker != nullptr)
        state->picker->setReading (true);
    const std::weak_ptr<State> weak = state;
    // Everything is captured by value, since the state's lists can change meanwhile. The captured
    // flag keeps alive the atomic that readSoundPreset gets as a bare pointer.
    startExportSoundJob (state, [weak, project = *project, track = *track, choice = state->choice, generation, flag = state->cancelFlag]
    {
        auto read = readSoundPreset (project, track, choice, flag.get());
        read.generation = generation;
        juce::MessageManager::callAsync ([weak, read = std::move (read)]
        {
            const auto s = weak.lock();
            if (s != nullptr && read.generation == s->generation && ! *s->cancelFlag)
                takePresetRead (s, read);
        });
    });
}

// Empties the picker's list and reads the projects for state->choice anew. Needs a picker and a
// window, and does nothing without them.
void loadExportSoundProjects (const std::shared_ptr<ExportSoundState>& state)
{
    if (state == nullptr || state->picker == nullptr || state->window == nullptr)
        return;
    auto& picker = *state->picker;
    auto name = utf8 (state->choice.name);
    // Only the shown name loses the five characters: "Synth.vst3" is shown as "Synth", while
    // choice.name goes to the read unchanged.
    if (name.endsWithIgnoreCase (".vst3"))
        name = name.dropLastCharacters (5);
    picker.setPluginName (name);
    picker.setInstrumentChoice (utf8 (state->choice.pluginId), name, utf8 (state->choice.vendor));
    picker.setProjects ({});
    picker.setLoading (true);

    // Lowering the flag allows new reads after a cancel; the raised generation keeps the cancelled
    // ones rejected.
    const auto generation = ++state->generation;
    *state->cancelFlag = false;
    const std::weak_ptr<State> weak = state;
    startExportSoundJob (state, [weak, database = state->databaseFile, choice = state->choice, ids = state->targetProjectIds, generation]
    {
        auto list = readSoundProjectList (database, choice, ids);
        list.generation = generation;
        juce::MessageManager::callAsync ([weak, list = std::move (list)]() mutable
        {
            if (const auto s = weak.lock())
                takeProjectList (s, std::move (list));
        });
    });
}

// Copies the card's instruments and shown choice into the picker. pickedItem becomes the shown
// item, or empty when the list has no match, in which case a commit changes nothing.
void setExportSoundPluginChoices (ExportWindow& window, const std::shared_ptr<ExportSoundState>& state)
{
    if (state == nullptr || state->picker == nullptr)
        return;
    const auto& card = window.instrumentCard();
    state->pickedItem.reset();
    for (const auto& item : card.getItems())
        if (item.pluginId == card.shownPluginId() && item.name == card.shownName())
            state->pickedItem = item;

    auto& picker = *state->picker;
    picker.setInstrumentDefaultIsOsc (card.defaultIsOscillator());
    showPickerInstruments (card.getItems(), state);
    window.onInstrumentCounts = [weak = std::weak_ptr<State> (state), shown = juce::Component::SafePointer<ExportWindow> (&window)] (
                                    const std::vector<int>& counts)
    {
        juce::MessageManager::callAsync ([weak, shown, counts]
        {
            const auto s = weak.lock();
            if (s == nullptr || s->picker == nullptr || shown == nullptr)
                return;
            const auto& items = shown->instrumentCard().getItems();
            // A hidden picker is refreshed in full. An open one with the same instruments gets
            // just the counts, and one with other instruments a new list; neither of these resets
            // pickedItem, so an uncommitted pick survives.
            if (! s->picker->isVisible())
                setExportSoundPluginChoices (*shown, s);
            else if (s->picker->showsInstruments (items))
                s->picker->setInstrumentCounts (counts);
            else
                showPickerInstruments (items, s);
        });
    };
    picker.setInstrumentChoice (card.shownPluginId(), card.shownName(), card.shownVendor());
    picker.setInstrumentMissing (card.isNotInstalled());
    picker.setPresetAvailable (isPluginIdentity (card.shownPluginId()) && ! card.isNotInstalled());
}

// Passes the picked instrument to the window. True with no pick at all, as nothing has to change;
// false when the window is gone, the item is no longer listed or the window refuses it.
bool commitExportSoundInstrument (ExportSoundState& state)
{
    if (! state.pickedItem.has_value())
        return true;
    auto* window = state.window.getComponent();
    if (window == nullptr || ! window->chooseInstrumentSilently)
        return false;
    const auto picked = *state.pickedItem;
    if (picked.name.isEmpty())
        return window->chooseInstrumentSilently (-1);
    const auto& items = window->instrumentCard().getItems();
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        if (item.name != picked.name || item.format != picked.format)
            continue;
        // Paths decide when both items have one, because the picked id may have been probed while
        // the listed item still lacks it.
        const bool samePlugin = item.path.isNotEmpty() && picked.path.isNotEmpty() ? juce::File (item.path) == juce::File (picked.path)
                                                                                   : item.pluginId == picked.pluginId;
        if (samePlugin)
            return window->chooseInstrumentSilently ((int) i);
    }
    return false;
}

void forgetExportSound (ExportWindow& window)
{
    const auto found = states().find (&window);
    if (found == states().end())
        return;
    const auto state = found->second;
    states().erase (found);
    *state->cancelFlag = true;
    ++state->generation;
    stopPreview (*state);
    if (auto* picker = state->picker.get())
    {
        picker->setReading (false);
        // An open picker reports its layout while onLayoutChanged can still save it.
        if (picker->isVisible())
            picker->notifyLayout();
        picker->onLayoutChanged = nullptr;
    }
    state->picker.reset();
    state->preview.reset();

    window.onDestroySound = nullptr;
    window.onInstrumentChanged = nullptr;
    window.onSoundFormatChanged = nullptr;
    window.onInstrumentCounts = nullptr;
    // Gives back what the slot held before the sound choice wrapped it. The assignment copies
    // before it destroys the old target, in which closing points.
    if (const auto* closing = window.onClosing.target<SoundClosing>())
        window.onClosing = closing->before;
    window.instrumentCard().onChange = nullptr;
}
