/*
 * Makes a PNG of a plugin's window by running a separate program, and keeps the result in a cache
 * folder. makePluginLook first looks for the picture under its cache key, then reads the saved
 * sound, writes it into a private attempt folder, runs the program and renames its output into the
 * cache. The cancel flag is asked between these steps and handed to the slow ones; a cancelled
 * attempt returns an empty result, other failures a message.
 */
#include "Plugins/Hosting/PluginLook.h"

#include "Library/Database/QueryHelpers.h"
#include "Plugins/Hosting/AuRender.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Preview/PreviewRender.h"

#include <cstdio>
#include <cstdlib>

namespace tonvik
{
namespace
{
using QueryHelpers::utf8;

/** A folder inside the cache folder that only this user can enter, made fresh for one attempt:
    the settings of a project and the half-written picture are nobody else's to read or replace. */
juce::File privateAttemptFolder (const juce::File& lookFolder)
{
    // mkdtemp replaces the six X in place, so the text must be writable, and gives access to the
    // owner alone. It needs lookFolder to exist, which makePluginLook sees to beforehand.
    auto pattern = lookFolder.getChildFile ("attempt-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (pattern.c_str()));
}

PluginLookResult failed (const juce::String& message)
{
    return { {}, message };
}
} // namespace

juce::File pluginLookCacheDirectory (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("look_cache");
}

PreviewCacheInput pluginLookCacheInput (const PluginLookInput& input)
{
    const auto binary = previewPluginBinary (input.pluginFile);
    PreviewCacheInput key;
    key.project = input.project.checksum;
    key.track = input.track.dawId;
    // Slot 0 gives "0" and so stays apart from a track without a slot.
    key.slot = input.track.slot ? std::to_string (*input.track.slot) : "unknown";
    key.plugin = input.track.instrument.pluginId;
    // Size and time are both 0 when the binary does not exist.
    key.pluginSize = binary.getSize();
    key.pluginTime = binary.getLastModificationTime().toMilliseconds();
    key.revision = 2;
    key.tempo = 0;
    key.bars = 0;
    key.content = "plugin-window";
    return key;
}

juce::File pluginLookPicture (const PluginLookInput& input)
{
    return input.lookFolder.getChildFile (juce::String (previewCacheKey (pluginLookCacheInput (input))) + ".png");
}

PluginLookResult makePluginLook (const PluginLookInput& input, const std::atomic<bool>& cancel)
{
    const auto cached = pluginLookPicture (input);
    if (cached.existsAsFile())
        return { cached, {} };
    if (cancel.load())
        return {};

    const auto& instrument = input.track.instrument;
    const auto sound = readExportSound (input.project, input.track, instrument, &cancel);
    // Asked before the reason is looked at, so a reading cut short by cancel ends as cancelled and
    // not with an error message.
    if (cancel.load())
        return {};
    if (sound.reason.isNotEmpty())
        return failed (sound.reason);

    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("TonvikLook");
    if (! program.existsAsFile() || ! input.lookFolder.createDirectory())
        return failed (TRANS ("The picture could not be made."));

    // An Audio Unit is named by its identifier, not by a path, so pluginFile may be empty for it;
    // with other formats an empty pluginFile ends the attempt here.
    const auto plugin = instrument.format == "au" ? audioUnitIdentifierForPluginId (utf8 (instrument.pluginId)) : input.pluginFile.getFullPathName();
    if (plugin.isEmpty())
        return failed (TRANS ("The plugin could not be loaded"));

    const auto attempt = privateAttemptFolder (input.lookFolder);
    if (attempt == juce::File())
        return failed (TRANS ("The picture could not be made."));
    const auto name = juce::Uuid().toString();
    const auto stateFile = attempt.getChildFile (name + presetExtension (instrument.format));
    const auto output = attempt.getChildFile (name + ".png");
    // The settings, the picture and the program's half-written ".neu" all go with the folder.
    const auto cleanUp = [&] { attempt.deleteRecursively(); };

    // Without saved settings no file is written, and the program gets "-" in its place.
    if (! sound.state.empty() && ! stateFile.replaceWithData (sound.state.data(), sound.state.size()))
    {
        cleanUp();
        return failed (TRANS ("The picture could not be made."));
    }
    if (cancel.load())
    {
        cleanUp();
        return {};
    }

    // pluginIsIntelOnly answers false here, so the limit is 15000 ms.
    const bool translated = pluginIsIntelOnly (input.pluginFile);
    // The counter is unsigned with 32 bits, so the difference logged below holds across its wrap:
    // from 4294967290 to 10 gives 16 ms.
    const auto started = juce::Time::getMillisecondCounter();
    const auto result = probeVst3Render ({ program.getFullPathName().toStdString(), plugin.toStdString(),
                                           sound.state.empty() ? std::string ("-") : stateFile.getFullPathName().toStdString(),
                                           output.getFullPathName().toStdString() },
                                         output, translated ? translatedLookTimeLimitMs : lookTimeLimitMs, &cancel, {}, {}, translated);
    juce::Logger::writeToLog ("Look | " + utf8 (instrument.name) + " | outcome " + juce::String (result.status) + " | exit "
                              + juce::String (result.exitCode) + " | signal " + juce::String (result.signal) + " | ms "
                              + juce::String (static_cast<juce::int64> (juce::Time::getMillisecondCounter() - started)));

    if (result.status != Vst3RenderProbeResult::done)
    {
        cleanUp();
        if (result.status == Vst3RenderProbeResult::cancelled)
            return {};
        return failed (messageFor (result));
    }

    // Pictures come into the cache only by a rename, so a reader sees a whole one or none.
    const bool inCache = cached.existsAsFile()
                      || std::rename (output.getFullPathName().toRawUTF8(), cached.getFullPathName().toRawUTF8()) == 0;
    // The rename has to come before this, which deletes the folder with the output in it. If
    // another attempt has cached the picture meanwhile, that one stays and ours goes with the
    // folder.
    cleanUp();
    if (! inCache)
        return failed (TRANS ("The picture could not be made."));
    trimPreviewCache (input.lookFolder, ".png");
    return { cached, {} };
}

// The exit code counts only together with the status failed: 1 and 3 have texts of their own,
// while another code, such as 2, falls through to the general text at the end.
juce::String messageFor (const Vst3RenderProbeResult& result)
{
    if (result.status == Vst3RenderProbeResult::failed && result.exitCode == 1)
        return TRANS ("The plugin could not be loaded");
    if (result.status == Vst3RenderProbeResult::failed && result.exitCode == 3)
        return TRANS ("The plugin did not draw its window.");
    if (result.status == Vst3RenderProbeResult::signalled)
        return TRANS ("The plugin crashed");
    if (result.status == Vst3RenderProbeResult::timedOut)
        return TRANS ("The plugin did not respond. It may need a login or a licence.");
    return TRANS ("The picture could not be made.");
}
} // namespace tonvik
