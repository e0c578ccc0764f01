/*
 * Renders a list of notes through a plugin instance, offline and block by block. renderSamples
 * fixes the length first; each pass then sets the play head, gathers the block's MIDI events, lets
 * the plugin process and writes two channels to a temporary WAV. The output file is replaced only
 * after the writer is closed, and the failures handled after the temporary file is opened delete
 * it. The play head lives on this function's stack, so the instance must let go of it on each way
 * out.
 */
#include "Plugins/Hosting/PluginRenderLoop.h"

#include "Plugins/Hosting/PluginChildCodes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tonvik
{
juce::Optional<juce::AudioPlayHead::PositionInfo> RenderPlayHead::getPosition() const
{
    PositionInfo position;
    position.setIsPlaying (true);
    position.setBpm (120.0);
    position.setTimeInSamples (timeInSamples);
    return position;
}

namespace
{
// Compared with ">", so a gap of exactly 250 ms is already enough.
constexpr auto progressAfter = std::chrono::nanoseconds (249'999'999);

// Notes that end at 2.0 s with a limit of 10 s give 3.0 s, or 132300 samples; without notes the
// one added second remains, cut to the limit if that is shorter. Rounding up keeps a fraction of a
// sample.
juce::int64 renderSamples (const std::vector<PreviewNote>& notes, double seconds)
{
    double end = 0;
    for (const auto& note : notes)
        end = std::max (end, std::max (0.0, note.start + note.length));
    const auto length = std::min (end + 1.0, seconds);
    return std::max<juce::int64> (1, (juce::int64) std::ceil (length * RenderFormat::sampleRate));
}

// Each block covers the half-open span from its start up to, but not including, the next block's
// start, so an event on the border goes into the later block and is not sent twice. Times before 0
// are moved to 0. A note at 0.0201 s is sample 886.41: it falls in the block that starts at 512,
// at offset 374.
void addBlockEvents (juce::MidiBuffer& midi, const std::vector<PreviewNote>& notes, juce::int64 blockStart, int blockLength)
{
    const double from = (double) blockStart / RenderFormat::sampleRate;
    const double to = (double) (blockStart + blockLength) / RenderFormat::sampleRate;
    const auto offset = [from] (double time) { return (int) ((time - from) * RenderFormat::sampleRate); };
    for (const auto& note : notes)
    {
        const auto on = std::max (0.0, note.start);
        if (on >= from && on < to)
            midi.addEvent (juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity), offset (on));
        const auto off = std::max (0.0, note.start + note.length);
        if (off >= from && off < to)
            midi.addEvent (juce::MidiMessage::noteOff (1, note.note, (juce::uint8) 0), offset (off));
    }
}

/** Takes the play head back from the instance however the render ends. */
struct PlayHeadLease
{
    juce::AudioPluginInstance& instance;
    ~PlayHeadLease() { instance.setPlayHead (nullptr); }
};
} // namespace

int renderPluginToWav (juce::AudioPluginInstance& instance, const std::vector<PreviewNote>& notes,
                       const juce::File& outputFile, double seconds, const juce::File& progressFile)
{
    if (! std::isfinite (seconds) || seconds <= 0)
        return PluginChildCode::failed;
    // Creates JUCE's message manager if there is none yet, before the plugin is prepared.
    juce::MessageManager::getInstance();

    RenderPlayHead playHead;
    // Buses are enabled before prepareToPlay and before the channels are counted, as both depend
    // on the layout.
    instance.enableAllBuses();
    instance.setPlayHead (&playHead);
    // Declared after playHead and so destroyed before it: the instance never keeps a pointer to a
    // dead play head, even on an early return.
    const PlayHeadLease lease { instance };

    instance.prepareToPlay (RenderFormat::sampleRate, RenderFormat::blockSize);
    const int outputs = instance.getTotalNumOutputChannels();
    if (outputs < 1)
        return PluginChildCode::failed;

    const auto total = renderSamples (notes, seconds);
    const auto temporary = outputFile.getSiblingFile (outputFile.getFileName() + ".neu");
    // FileOutputStream appends to an existing file, so a leftover from an earlier run must go
    // first.
    temporary.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (temporary, 16384);
    if (! stream->openedOk())
    {
        stream.reset();
        temporary.deleteFile();
        return PluginChildCode::failed;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), RenderFormat::sampleRate,
                                                                          RenderFormat::channels, RenderFormat::bitsPerSample, {}, 0));
    if (writer == nullptr)
    {
        // Without a writer the stream is still owned here; it is closed before its file is
        // deleted.
        stream.reset();
        temporary.deleteFile();
        return PluginChildCode::failed;
    }
    stream.release(); // the writer owns it now

    // processBlock reads its inputs from and writes its outputs to the same buffer, so it needs
    // the larger of the two channel counts.
    juce::AudioBuffer<float> work (std::max (instance.getTotalNumInputChannels(), outputs), RenderFormat::blockSize);
    juce::AudioBuffer<float> out (RenderFormat::channels, RenderFormat::blockSize);
    juce::MidiBuffer midi;

    const bool withProgress = progressFile != juce::File();
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    if (withProgress)
        writeVst3RenderProgress (progressFile, 0.0);

    for (juce::int64 s = 0; s < total; s += RenderFormat::blockSize)
    {
        const int n = (int) std::min<juce::int64> (RenderFormat::blockSize, total - s);
        // Just the last block can be shorter: 44100 samples make 86 blocks of 512 and one of 68.
        // The buffer shrinks without a new allocation.
        work.setSize (work.getNumChannels(), n, false, false, true);
        // The plugin gets silence as input, not the output of the block before.
        work.clear();
        playHead.setTimeInSamples (s);
        midi.clear();
        addBlockEvents (midi, notes, s, n);

        instance.processBlock (work, midi);

        out.setSize (RenderFormat::channels, n, false, false, true);
        out.copyFrom (0, 0, work, 0, 0, n);
        // Channel 1 repeats channel 0 for a mono plugin; outputs after the second are not written
        // to the file.
        out.copyFrom (1, 0, work, outputs > 1 ? 1 : 0, 0, n);
        if (! writer->writeFromAudioSampleBuffer (out, 0, n))
        {
            writer.reset();
            temporary.deleteFile();
            return PluginChildCode::failed;
        }

        if (withProgress && Clock::now() - lastProgress > progressAfter)
        {
            writeVst3RenderProgress (progressFile, (double) (s + n) / (double) total);
            lastProgress = Clock::now();
        }
    }

    writer.reset(); // completes the header
    // A reader can see 1 while the output file is not in place yet; the return value alone tells
    // whether the move worked.
    if (withProgress)
        writeVst3RenderProgress (progressFile, 1.0);

    if (! temporary.replaceFileIn (outputFile))
    {
        temporary.deleteFile();
        return PluginChildCode::failed;
    }
    return outputFile.existsAsFile() ? PluginChildCode::done : PluginChildCode::failed;
}
} // namespace tonvik
