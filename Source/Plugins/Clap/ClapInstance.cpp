/*
 * Hosts one CLAP plugin as a JUCE plugin instance. The constructor creates and initialises the
 * plugin and reads its main ports; prepareToPlay activates it and starts processing, and
 * processBlock then turns MIDI notes into CLAP events and lets the plugin write straight into the
 * JUCE buffer. Two flags record how far activation got, so that stopping undoes just the steps
 * that succeeded. State travels through small stream callbacks over byte buffers. The plugin is
 * destroyed before the host record and the module it depends on.
 */
#include "Plugins/Clap/ClapInstance.h"

#include <algorithm>
#include <cstring>

namespace tonvik
{
namespace
{
juce::String textOf (const char* text)
{
    return text == nullptr ? juce::String() : juce::String::fromUTF8 (text);
}

/** The category of the last of the known features, and whether "instrument" is among them. */
juce::String categoryOf (const clap_plugin_descriptor_t& d, bool& instrument)
{
    // Each match overwrites the one before, but the instrument flag stays: an instrument feature
    // followed by an audio effect one gives "Fx" with the flag true. The list ends at its null
    // pointer.
    juce::String category;
    instrument = false;
    for (auto* const* feature = d.features; feature != nullptr && *feature != nullptr; ++feature)
    {
        if (std::strcmp (*feature, CLAP_PLUGIN_FEATURE_INSTRUMENT) == 0)
        {
            category = "Instrument";
            instrument = true;
        }
        else if (std::strcmp (*feature, CLAP_PLUGIN_FEATURE_AUDIO_EFFECT) == 0)
        {
            category = "Fx";
        }
        else if (std::strcmp (*feature, CLAP_PLUGIN_FEATURE_NOTE_EFFECT) == 0)
        {
            category = "Midi";
        }
    }
    return category;
}

void fillFromDescriptor (juce::PluginDescription& description, const clap_plugin_descriptor_t& d, const juce::File& file)
{
    const auto id = textOf (d.id);
    description.name = textOf (d.name);
    description.descriptiveName = id;
    description.pluginFormatName = "CLAP";
    description.category = categoryOf (d, description.isInstrument);
    description.manufacturerName = textOf (d.vendor);
    description.version = textOf (d.version);
    description.fileOrIdentifier = file.getFullPathName();
    description.lastFileModTime = file.getLastModificationTime();
    description.lastInfoUpdateTime = juce::Time::getCurrentTime();
    description.uniqueId = id.hashCode();
}

// Collects what the plugin writes. It takes the full size each time, so the plugin never sees a
// short write.
struct ByteSink
{
    std::vector<std::uint8_t> bytes;

    static std::int64_t write (const clap_ostream_t* stream, const void* data, std::uint64_t size)
    {
        auto& sink = *static_cast<ByteSink*> (stream->ctx);
        const auto* from = static_cast<const std::uint8_t*> (data);
        sink.bytes.insert (sink.bytes.end(), from, from + size);
        return (std::int64_t) size;
    }
};

// Hands out the bytes in order and then zero, which marks the end: 10 bytes read in steps of 4
// give 4, 4, 2 and 0.
struct ByteSource
{
    const std::uint8_t* at;
    std::size_t left;

    static std::int64_t read (const clap_istream_t* stream, void* buffer, std::uint64_t size)
    {
        auto& source = *static_cast<ByteSource*> (stream->ctx);
        const auto n = (std::size_t) std::min<std::uint64_t> (size, source.left);
        std::memcpy (buffer, source.at, n);
        source.at += n;
        source.left -= n;
        return (std::int64_t) n;
    }
};
} // namespace

void fillClapPluginDescription (juce::PluginDescription& description, const clap_plugin_descriptor_t* descriptor,
                                const juce::File& file)
{
    if (descriptor == nullptr || descriptor->id == nullptr || descriptor->name == nullptr)
        return;
    fillFromDescriptor (description, *descriptor, file);
    // Assumed, since there is no instance here to ask; fillInPluginDescription gives the count
    // read from the ports.
    description.numOutputChannels = 2;
}

ClapInstance::ClapInstance (std::unique_ptr<ClapModule> owned, const clap_plugin_descriptor_t* d, double sampleRate,
                            int blockSize)
    : juce::AudioPluginInstance (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      module (std::move (owned)), descriptor (d), host (std::make_unique<ClapHost>()), rate (sampleRate), block (blockSize)
{
    // The lists carry a pointer to this object, which eventCount and eventAt cast back to reach
    // the events.
    inputEvents = { this, eventCount, eventAt };
    outputEvents = { this, dropEvent };

    if (module == nullptr || ! module->isLoaded() || descriptor == nullptr || descriptor->id == nullptr)
        return;
    const auto* factory = module->factory();
    if (factory->create_plugin == nullptr)
        return;
    plugin = factory->create_plugin (factory, host->host(), descriptor->id);
    if (plugin == nullptr)
        return;

    // Set before init, so that a callback the plugin asks for during init can find it.
    host->setPlugin (plugin);
    if (plugin->init == nullptr || ! plugin->init (plugin))
    {
        // Even a plugin whose init failed must be destroyed; clearing the cell first keeps a
        // posted callback from reaching it. The null pointer then makes isValid false.
        host->setPlugin (nullptr);
        plugin->destroy (plugin);
        plugin = nullptr;
        return;
    }

    if (plugin->get_extension != nullptr)
    {
        audioPorts = static_cast<const clap_plugin_audio_ports_t*> (plugin->get_extension (plugin, CLAP_EXT_AUDIO_PORTS));
        state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
    }
    readPorts();
}

ClapInstance::~ClapInstance()
{
    if (plugin != nullptr)
    {
        stopAndDeactivate();
        host->setPlugin (nullptr);
        plugin->destroy (plugin);
        plugin = nullptr;
    }
    host.reset();
    module.reset(); // de-initialises and unloads the file, after everything that came from it
}

// Only ports flagged as main count, and a later main port overwrites an earlier one; without the
// extension both counts stay as they were.
void ClapInstance::readPorts()
{
    if (audioPorts == nullptr || audioPorts->count == nullptr || audioPorts->get == nullptr)
        return;
    for (const bool isInput : { false, true })
    {
        const auto count = audioPorts->count (plugin, isInput);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            clap_audio_port_info_t info {};
            if (audioPorts->get (plugin, i, isInput, &info) && (info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0)
                (isInput ? inputChannels : outputChannels) = (int) info.channel_count;
        }
    }
}

// Needs a main output of one or two channels and no main input channels; prepareToPlay does
// nothing unless this holds.
bool ClapInstance::isValid() const noexcept
{
    return plugin != nullptr && inputChannels == 0 && (outputChannels == 1 || outputChannels == 2);
}

// Raises the audio-thread flag for one call, whatever thread runs it, so that
// ClapHost::audioThread answers true meanwhile. The guard lowers it after the result is made, also
// when the call throws.
template <typename Call>
auto ClapInstance::onAudioThread (Call&& call)
{
    host->setAudioThread (true);
    struct Clear
    {
        ClapHost& host;
        ~Clear() { host.setAudioThread (false); }
    } clear { *host };
    return call();
}

// Processing starts only after a successful activation. The frame range runs from 1 to the block
// size, and a block size of 0 becomes 1 so that the range stays valid.
void ClapInstance::activateAndStart()
{
    activated = plugin->activate (plugin, rate, 1, (std::uint32_t) std::max (1, block));
    if (activated)
        processing = onAudioThread ([this] { return plugin->start_processing (plugin); });
}

void ClapInstance::prepareToPlay (double sampleRate, int blockSize)
{
    if (! isValid())
        return;
    // The rate and block range are fixed while a plugin is active, so new ones need a full stop
    // first.
    stopAndDeactivate();
    rate = sampleRate;
    block = blockSize;
    activateAndStart();
}

void ClapInstance::releaseResources()
{
    stopAndDeactivate();
}

// Undoes activateAndStart in reverse order and clears both flags, so a second call does nothing.
void ClapInstance::stopAndDeactivate()
{
    if (plugin == nullptr)
        return;
    if (processing)
        onAudioThread ([this] { plugin->stop_processing (plugin); });
    processing = false;
    if (activated)
        plugin->deactivate (plugin);
    activated = false;
}

std::uint32_t ClapInstance::eventCount (const clap_input_events_t* list)
{
    return (std::uint32_t) static_cast<ClapInstance*> (list->ctx)->events.size();
}

const clap_event_header_t* ClapInstance::eventAt (const clap_input_events_t* list, std::uint32_t index)
{
    const auto& events = static_cast<ClapInstance*> (list->ctx)->events;
    return index < events.size() ? &events[index].header : nullptr;
}

bool ClapInstance::dropEvent (const clap_output_events_t*, const clap_event_header_t*)
{
    return true;
}

void ClapInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int frames = buffer.getNumSamples();
    // Without a running plugin, frames or enough channels, the buffer is silenced so that old
    // samples are not heard.
    if (! processing || frames == 0 || buffer.getNumChannels() < outputChannels)
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();
        return;
    }

    events.clear();
    for (const auto item : midi)
    {
        const auto message = item.getMessage();
        if (! message.isNoteOnOrOff())
            continue;
        const bool on = message.isNoteOn(); // a note-on with velocity 0 counts as a note-off
        clap_event_note_t note {};
        note.header.size = sizeof (clap_event_note_t);
        // Event times must lie inside the block: with 512 frames a position of 600 becomes 511.
        note.header.time = (std::uint32_t) juce::jlimit (0, frames - 1, item.samplePosition);
        note.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        note.header.type = on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF;
        note.header.flags = 0;
        // -1 means that the note has no id; port, channel and key identify it instead.
        note.note_id = -1;
        note.port_index = 0;
        // JUCE counts channels from 1 to 16, CLAP from 0 to 15.
        note.channel = (std::int16_t) (message.getChannel() - 1);
        note.key = (std::int16_t) message.getNoteNumber();
        // Velocity 0 to 127 becomes 0.0 to 1.0: 127 gives 1.0 and 64 about 0.504.
        note.velocity = on ? message.getVelocity() / 127.0 : 0.0;
        events.push_back (note);
    }

    clap_audio_buffer_t output {};
    // The plugin writes through the pointers; the channel table itself is never changed.
    output.data32 = const_cast<float**> (buffer.getArrayOfWritePointers());
    output.channel_count = (std::uint32_t) outputChannels;

    clap_process_t process {};
    // -1 tells the plugin that no steady sample counter is available.
    process.steady_time = -1;
    process.frames_count = (std::uint32_t) frames;
    process.transport = nullptr;
    process.audio_inputs = nullptr;
    process.audio_inputs_count = 0;
    process.audio_outputs = &output;
    process.audio_outputs_count = 1;
    process.in_events = &inputEvents;
    process.out_events = &outputEvents;
    onAudioThread ([this, &process] { return plugin->process (plugin, &process); });

    // A mono plugin writes channel 0 alone; its samples are copied to channel 1 so that both sides
    // sound.
    if (outputChannels == 1 && buffer.getNumChannels() >= 2 && ! buffer.hasBeenCleared())
        buffer.copyFrom (1, 0, buffer, 0, 0, frames);

    if (host->restartRequested())
    {
        stopAndDeactivate();
        activateAndStart();
    }
}

void ClapInstance::getStateInformation (juce::MemoryBlock& destination)
{
    if (state == nullptr || state->save == nullptr || plugin == nullptr)
        return;
    ByteSink sink;
    const clap_ostream_t stream { &sink, ByteSink::write };
    // The destination changes only when the plugin reports success; after a failure it keeps what
    // it had, which is how writeClapDefaultState comes to see an empty block.
    if (state->save (plugin, &stream))
        destination.replaceAll (sink.bytes.data(), sink.bytes.size());
}

bool ClapInstance::loadState (const void* bytes, int size)
{
    if (state == nullptr || state->load == nullptr || plugin == nullptr || bytes == nullptr || size < 0)
        return false;
    ByteSource source { static_cast<const std::uint8_t*> (bytes), (std::size_t) size };
    const clap_istream_t stream { &source, ByteSource::read };
    return state->load (plugin, &stream);
}

void ClapInstance::setStateInformation (const void* data, int size)
{
    // The result is dropped because this override returns nothing; a caller that must know whether
    // the plugin took the state uses loadState.
    loadState (data, size);
}

const juce::String ClapInstance::getName() const
{
    return descriptor == nullptr ? juce::String() : textOf (descriptor->name);
}

void ClapInstance::fillInPluginDescription (juce::PluginDescription& description) const
{
    if (descriptor != nullptr)
    {
        fillFromDescriptor (description, *descriptor, module != nullptr ? module->file() : juce::File());
    }
    else
    {
        description.name = description.descriptiveName = description.manufacturerName = description.version = {};
        description.pluginFormatName = "CLAP";
        description.uniqueId = 0;
    }
    description.numInputChannels = inputChannels;
    description.numOutputChannels = outputChannels;
}
} // namespace tonvik
