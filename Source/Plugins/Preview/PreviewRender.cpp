/*
 * Renders notes through a plugin in a child process and moves the WAV into place once it is known
 * to hold sound. The preview and the whole-track render take the same steps: read the settings,
 * check free space, write the inputs under a fresh name, run the child, check the peak, rename.
 * The preview derives its file name from a hash of its inputs and stops early when that file
 * exists, while the whole track goes where the caller says. Both look at the cancel flag between
 * steps and report a cancelled render with an empty error.
 */
#include "Plugins/Preview/PreviewRender.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Bytes/Sha256.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Preview/PreviewCache.h"
#include "Plugins/Preview/PreviewLoopFold.h"
#include "Plugins/Preview/PreviewWave.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace tonvik
{
namespace
{
// Guards both seams, which one thread may set while a render on another reads them.
std::mutex seamLock;
std::function<std::int64_t (const juce::File&)> freeSpaceSeam;
std::optional<int> timeLimitSeam;

std::int64_t freeBytesAt (const juce::File& folder)
{
    {
        const std::scoped_lock lock (seamLock);
        // The function runs with the lock held, so it must not call either setter: the mutex is
        // not recursive.
        if (freeSpaceSeam)
            return freeSpaceSeam (folder);
    }
    return folder.getBytesFreeOnVolume();
}

// Read once per preview, as the child is started; a later change does not reach a running child.
int previewTimeLimit()
{
    const std::scoped_lock lock (seamLock);
    return timeLimitSeam.value_or (previewTimeLimitMs);
}

// A null flag counts as not cancelled.
bool isSet (const std::shared_ptr<std::atomic<bool>>& cancel)
{
    return cancel != nullptr && cancel->load();
}

using QueryHelpers::utf8;

/** One render's temporary files, all named from one fresh UUID. */
struct RenderFiles
{
    // The fresh id lets several renders work in one folder without touching each other's files.
    RenderFiles (const juce::File& folder, const std::string& format)
    {
        const auto id = juce::Uuid().toString();
        state = folder.getChildFile (id + presetExtension (format));
        notes = folder.getChildFile (id + ".notes");
        wav = folder.getChildFile (id + ".wav");
        progress = folder.getChildFile (id + ".progress");
    }

    void remove() const
    {
        // Not each of these exists in a given render: the plugin's own sound has no settings file,
        // and a preview names no progress file to its child. Once the WAV has been renamed its old
        // path is gone, so this leaves the finished sound alone.
        for (const auto& file : { state, notes, wav, wav.getSiblingFile (wav.getFileName() + ".neu"), progress })
            file.deleteFile();
    }

    juce::File state, notes, wav, progress;
};

/** Writes the settings (unless the plugin's own are played) and the notes. */
bool writeInputs (const RenderFiles& files, const PreviewRenderInput& input, const std::vector<std::uint8_t>& state)
{
    // Nothing is written for the plugin's own sound; renderCommand then passes "-" in place of the
    // path.
    if (! input.defaultState && ! files.state.replaceWithData (state.data(), state.size()))
        return false;
    return writePreviewNotes (files.notes, input.window.notes);
}

/** The track's stored settings, unless the plugin's own sound is played. False when cancelled
    (with no error) or with the reason in `error`. */
bool readSettings (const PreviewRenderInput& input, const std::shared_ptr<std::atomic<bool>>& cancel, std::vector<std::uint8_t>& state,
                   juce::String& error)
{
    if (input.defaultState)
        return true;
    auto sound = readExportSound (input.project, input.track, input.instrument, cancel.get());
    // Tested before the reason is copied, so whatever a cancelled read reports never reaches the
    // user.
    if (isSet (cancel))
        return false;
    error = sound.reason;
    state = std::move (sound.state);
    return error.isEmpty();
}

juce::String messageForStatus (int status)
{
    switch (status)
    {
        case Vst3RenderProbeResult::failed: return TRANS ("The plugin could not be loaded");
        case Vst3RenderProbeResult::signalled: return TRANS ("The plugin crashed");
        case Vst3RenderProbeResult::timedOut: return TRANS ("The plugin did not respond. It may need a login or a licence.");
        // Takes in each status without a text of its own. The callers deal with `cancelled` and
        // `done` before they ask.
        default: return TRANS ("The preview could not be prepared");
    }
}

/** Why a finished render cannot be used, or nothing. */
std::optional<juce::String> soundProblem (const juce::File& wav)
{
    const auto peak = previewWavePeakDb (wav);
    if (! peak)
        return TRANS ("The preview could not be prepared");
    // A peak of exactly -90 dB still counts as sound.
    if (*peak < -90)
        return TRANS ("No sound came out. The plugin may be in demo mode, need a login, or lack content.");
    return std::nullopt;
}

// Text form of the notes for the cache key, such as "0.5:1:60:100" for one note. The separators
// keep neighbouring numbers from running together. A change to this format changes the hashes, so
// previews cached earlier are no longer found.
std::string notesText (const std::vector<PreviewNote>& notes)
{
    std::string text;
    for (const auto& note : notes)
    {
        // 17 significant digits whatever the user's locale: the key must not change with it.
        const auto number = [] (double value)
        {
            char buffer[64];
            const auto written = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 17);
            return std::string (buffer, written.ptr);
        };
        text += number (note.start) + ":" + number (note.length) + ":" + std::to_string (note.note) + ":" + std::to_string (note.velocity)
              + "\n";
    }
    return text;
}

double tempoOf (const std::string& text)
{
    // The fallback matches the window's, so an unreadable tempo and "120" give the same key.
    const auto value = readFiniteDouble (text);
    return value && *value > 0 ? *value : 120;
}

std::string programFor (const PreviewRenderInput& input)
{
    if (! input.program.empty())
        return input.program;
    // The running program is started a second time as the child and told its task by the mode
    // argument.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
}
} // namespace

juce::File previewCacheDirectory (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("preview_cache");
}

juce::String presetExtension (const std::string& format)
{
    // An unknown format is treated as VST3, here and in renderCommand; the two have to agree,
    // since one names the settings file and the other picks the mode that reads it.
    return format == "au" ? ".plist" : format == "clap" ? ".clap-preset" : ".vstpreset";
}

std::vector<std::string> renderCommand (const PreviewRenderInput& input, const std::string& program, const juce::File& stateFile,
                                        const juce::File& notesFile, const juce::File& wavFile, const juce::File& progressFile,
                                        double seconds)
{
    const auto& format = input.instrument.format;
    // The child gets these by position, so their order is part of the agreement with it.
    std::vector<std::string> argv { program, format == "au" ? "--au-render" : format == "clap" ? "--clap-render" : "--vst3-render",
                                    format == "au" ? input.instrument.pluginId : input.pluginFile.getFullPathName().toStdString(),
                                    input.defaultState ? std::string ("-") : stateFile.getFullPathName().toStdString(),
                                    notesFile.getFullPathName().toStdString(), wavFile.getFullPathName().toStdString() };
    // A default-constructed file means no progress, and `seconds` is then ignored. A preview thus
    // passes six arguments, a whole track eight.
    if (progressFile != juce::File())
    {
        argv.push_back (juce::String (seconds, 6).toStdString());
        argv.push_back (progressFile.getFullPathName().toStdString());
    }
    return argv;
}

PreviewRenderResult renderPreviewSound (const PreviewRenderInput& input, const std::shared_ptr<std::atomic<bool>>& cancel,
                                        const std::function<void()>& onStart)
{
    const auto executable = previewPluginBinary (input.pluginFile);
    const auto notes = notesText (input.window.notes);

    // The key has to cover what shapes the sound. The binary's size and time are in it so that an
    // updated plugin is rendered again.
    PreviewCacheInput key;
    // The plugin's own sound depends on no project, so projects with the same notes and tempo
    // share one cached file.
    key.project = input.defaultState ? "default" : input.project.checksum;
    key.track = input.defaultState ? "default" : input.track.dawId;
    key.slot = input.defaultState ? "default" : input.track.slot ? std::to_string (*input.track.slot) : "unknown";
    key.plugin = input.instrument.pluginId;
    key.pluginSize = executable.getSize();
    key.pluginTime = executable.getLastModificationTime().toMilliseconds();
    // To be raised when the same inputs begin to render differently; otherwise previews from
    // before the change would still be returned.
    key.revision = 4;
    key.bars = 8;
    key.tempo = tempoOf (input.tempo);
    key.content = sha256Hex (notes.data(), notes.size());

    PreviewRenderResult result;
    // The suffix keeps a folded and an unfolded render of the same notes apart.
    result.cacheKey = previewCacheKey (key) + (input.loop ? "-loop" : "");
    // Set before anything is rendered and kept on failure or cancellation, so a filled path does
    // not prove that the file exists.
    result.file = input.cacheFolder.getChildFile (utf8 (result.cacheKey) + ".wav");
    result.cached = result.file.existsAsFile();
    if (isSet (cancel) || result.cached)
        return result;

    std::vector<std::uint8_t> state;
    if (! readSettings (input, cancel, state, result.error))
        return result;

    input.cacheFolder.createDirectory();
    if (freeBytesAt (input.cacheFolder) < previewFreeBytesNeeded)
    {
        result.error = TRANS ("Not enough free space for the preview");
        return result;
    }

    // Made in the cache folder itself, so the final rename stays on one volume.
    const RenderFiles files (input.cacheFolder, input.instrument.format);
    // The single way out from here on: it removes the temporary files and returns a copy of the
    // result. An empty message stands for success and for cancellation alike.
    const auto finish = [&] (const juce::String& message)
    {
        files.remove();
        result.error = message;
        return result;
    };
    if (! writeInputs (files, input, state))
        return finish (TRANS ("Not enough free space for the preview"));
    // Checked before `onStart`, so a render already cancelled is not announced as started.
    if (isSet (cancel))
        return finish ({});
    onStart();

    const auto argv = renderCommand (input, programFor (input), files.state, files.notes, files.wav, {}, 0);
    // The flag may have been set while `onStart` ran.
    if (isSet (cancel))
        return finish ({});

    // An unsigned 32-bit counter: the difference below stays right when it wraps.
    const auto started = juce::Time::getMillisecondCounter();
    const auto run = probeVst3Render (argv, files.wav, previewTimeLimit(), cancel.get(), {}, {}, pluginNeedsRosetta (input.pluginFile));
    juce::Logger::writeToLog ("Preview | render | " + utf8 (input.instrument.name) + " | outcome " + juce::String (run.status) + " | exit "
                              + juce::String (run.exitCode) + " | signal " + juce::String (run.signal) + " | ms "
                              + juce::String ((juce::int64) (juce::Time::getMillisecondCounter() - started)));

    if (run.status == Vst3RenderProbeResult::cancelled)
        return finish ({});
    if (run.status != Vst3RenderProbeResult::done)
        return finish (messageForStatus (run.status));
    // Folding comes before the peak check, so the check hears what will be played, and before the
    // rename, because a file in the cache counts as finished.
    if (input.loop && ! foldPreviewLoop (files.wav, input.window.lengthSeconds))
        return finish (TRANS ("The preview could not be prepared"));
    // A silent render is not cached, so the next request tries the plugin again.
    if (const auto problem = soundProblem (files.wav))
        return finish (*problem);
    // A preview enters the cache only by a rename, so a reader sees a whole one or none; when
    // another render of the same sound finished first, its file stands.
    if (result.file.existsAsFile()
        || std::rename (files.wav.getFullPathName().toRawUTF8(), result.file.getFullPathName().toRawUTF8()) == 0)
        return finish ({});
    return finish (TRANS ("Not enough free space for the preview"));
}

int wholeTrackTimeLimitMs (double seconds)
{
    // 180 s of sound gives 180 * 2000 + 60000 = 420000 ms, or 7 minutes.
    return (int) std::llround (seconds * 2000 + 60000);
}

juce::File freeSiblingName (const juce::File& file)
{
    const auto base = file.getFileNameWithoutExtension();
    // "Song.wav" becomes "Song2.wav", but "Take1.wav" becomes "Take1_2.wav", which cannot be
    // mistaken for take 12.
    const auto joiner = base.isNotEmpty() && juce::CharacterFunctions::isDigit (base.getLastCharacter()) ? "_" : "";
    for (int number = 2;; ++number)
    {
        const auto candidate = file.getSiblingFile (base + joiner + juce::String (number) + file.getFileExtension());
        if (! candidate.exists())
            return candidate;
    }
}

PreviewRenderResult renderWholeTrackSound (const PreviewRenderInput& input, const juce::File& target,
                                           const std::shared_ptr<std::atomic<bool>>& cancel, const RenderProgress& progress,
                                           double seconds)
{
    PreviewRenderResult result;
    // Copied first, so it is reported on each way out, errors and cancellation included.
    result.truncated = input.window.truncated;
    if (isSet (cancel))
        return result;

    std::vector<std::uint8_t> state;
    if (! readSettings (input, cancel, state, result.error))
        return result;

    const auto folder = target.getParentDirectory();
    // The folder has to exist before its free space is asked for.
    if (! folder.createDirectory().wasOk() || freeBytesAt (folder) < previewFreeBytesNeeded)
    {
        result.error = TRANS ("Not enough free space for the preview");
        return result;
    }

    // Beside the target rather than in the cache, because a rename cannot cross volumes.
    const RenderFiles files (folder, input.instrument.format);
    const auto finish = [&] (const juce::String& message)
    {
        files.remove();
        result.error = message;
        return result;
    };
    if (! writeInputs (files, input, state))
        return finish (TRANS ("Not enough free space for the preview"));
    if (isSet (cancel))
        return finish ({});

    const auto argv = renderCommand (input, programFor (input), files.state, files.notes, files.wav, files.progress, seconds);
    const auto limit = wholeTrackTimeLimitMs (seconds);
    const auto started = juce::Time::getMillisecondCounter();
    const auto run = probeVst3Render (argv, files.wav, limit, cancel.get(), files.progress, progress, pluginNeedsRosetta (input.pluginFile));

    // Just for the log. Each note is looked at because a long early note can outlast the last one.
    double songSeconds = 0;
    for (const auto& note : input.window.notes)
        songSeconds = std::max (songSeconds, note.start + note.length);
    juce::Logger::writeToLog ("Preview | whole track | " + utf8 (input.instrument.name) + " | outcome " + juce::String (run.status)
                              + " | notes " + juce::String ((juce::int64) input.window.notes.size()) + " | song s "
                              + juce::String (songSeconds, 1) + " | ms "
                              + juce::String ((juce::int64) (juce::Time::getMillisecondCounter() - started)));

    if (run.status == Vst3RenderProbeResult::cancelled)
        return finish ({});
    if (run.status != Vst3RenderProbeResult::done)
        return finish (messageForStatus (run.status));
    if (const auto problem = soundProblem (files.wav))
        return finish (*problem);
    // The last chance to cancel: after this an existing target is deleted.
    if (isSet (cancel))
        return finish ({});

    auto destination = target;
    // The old file goes only now that the new sound has passed its check, so a failed render
    // leaves it in place. It has to go first because rename does not overwrite on Windows. If it
    // cannot be deleted, the sound gets a free name beside it.
    if (destination.exists() && ! destination.deleteFile())
        destination = freeSiblingName (target);
    if (std::rename (files.wav.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
        return finish (TRANS ("Not enough free space for the preview"));
    // Set only after the rename, so unlike a preview's result the path stays empty on failure.
    result.file = destination;
    return finish ({});
}

void setPreviewFreeSpaceForTest (std::function<std::int64_t (const juce::File&)> freeSpace)
{
    const std::scoped_lock lock (seamLock);
    freeSpaceSeam = std::move (freeSpace);
}

void setPreviewTimeLimitForTest (std::optional<int> milliseconds)
{
    const std::scoped_lock lock (seamLock);
    timeLimitSeam = milliseconds;
}
} // namespace tonvik
