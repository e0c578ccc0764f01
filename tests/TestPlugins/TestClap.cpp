// tonvik_test.clap: the CLAP file of the hosting tests, written against our own CLAP
// declarations. It holds four plugins:
//   org.tonvik.test.synth   stereo instrument with the state extension, a sine per held note and
//                           the misbehaving keys of TestPluginKeys.h; key 3 asks for a restart
//   org.tonvik.test.mono    instrument with one output channel
//   org.tonvik.test.effect  effect with a main input
//   org.tonvik.test.tab     a TAB in its name and no vendor, no audio ports at all
// Every plugin logs "activate" through the host's log on each activation. The synth has a gui
// ("x11", embedded): a child X window of its own connection that shows a gradient, or one flat
// colour or a crash when its state's level asks for it (TestPluginKeys.h).
// Variables change how the file answers its host: TONVIK_TEST_CLAP_INIT_FAILS (its entry's
// initialisation fails), TONVIK_TEST_CLAP_NO_FACTORY (it offers no plugin factory) and
// TONVIK_TEST_CLAP_EFFECTS_ONLY (it lists its effect alone).
#include "Look/ClapGuiAbi.h"
#include "Plugins/Clap/ClapAbi.h"
#include "TestPluginKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// Keeps a symbol visible to the loading process even when the library is built with hidden
// visibility.
#define TEST_CLAP_EXPORT __attribute__ ((visibility ("default")))

extern "C"
{
/** How often the entry was initialised and de-initialised, for the module tests. */
TEST_CLAP_EXPORT int tonvik_test_clap_init_calls = 0;
TEST_CLAP_EXPORT int tonvik_test_clap_deinit_calls = 0;

// A const object at namespace scope has internal linkage in C++, so this earlier extern
// declaration is what gives the definition at the end of the file its exported, unmangled name.
// Without it a host could not find the symbol clap_entry.
TEST_CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;
}

namespace
{
// Must stay clear of the keys that misbehaveFor acts on (0, 1, 2 and 4), because process hands
// every note-on key to that function first.
constexpr int restartKey = 3;

// CLAP reads a feature list up to its null pointer, so each of these arrays has to end in one.
const char* const instrumentFeatures[] = { CLAP_PLUGIN_FEATURE_INSTRUMENT, "synthesizer", nullptr };
const char* const effectFeatures[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr };
const char* const noteEffectFeatures[] = { CLAP_PLUGIN_FEATURE_NOTE_EFFECT, nullptr };

struct Shape
{
    std::uint32_t inputChannels;
    std::uint32_t outputChannels;
};

constexpr std::size_t pluginCount = 4;

// The order matters: shapes is indexed in parallel with this table, entry 0 is the one that gets
// state and a gui, and factoryDescriptor picks entry 2 as the effect. Plugins keep pointers into
// the table, and comparing those pointers tells which plugin an instance is.
const clap_plugin_descriptor_t descriptors[pluginCount] = {
    { CLAP_VERSION_HOSTED, "org.tonvik.test.synth", "Tonvik Test Synth", "Tonvik Tests", "", "", "", "1.0.0", "",
      instrumentFeatures },
    { CLAP_VERSION_HOSTED, "org.tonvik.test.mono", "Tonvik Test Mono", "Tonvik Tests", "", "", "", "1.0.0", "",
      instrumentFeatures },
    { CLAP_VERSION_HOSTED, "org.tonvik.test.effect", "Tonvik Test Effect", "Tonvik Tests", "", "", "", "1.0.0", "",
      effectFeatures },
    { CLAP_VERSION_HOSTED, "org.tonvik.test.tab", "Tonvik\tTab", nullptr, "", "", "", nullptr, "", noteEffectFeatures },
};
constexpr Shape shapes[pluginCount] = { { 0, 2 }, { 0, 1 }, { 2, 2 }, { 0, 0 } };

// One voice exists per MIDI key, so a repeated note-on restarts the sine instead of adding a
// second one. The phase is in radians and carries over from block to block, which keeps a held
// note free of jumps.
struct Voice
{
    bool on = false;
    double phase = 0;
};

// Null or zero means that nothing is held. guiCreate fills the display, guiSetParent the picture
// and the window, and guiDestroy releases all three and sets them back.
struct Gui
{
    ::Display* display = nullptr;
    ::Window window = 0;
    ::Pixmap picture = 0;
};

// One instance, made by createPlugin and freed by destroy. The host holds only the address of the
// clap member, so the object must not move while it lives. The level links state, sound and
// editor: loadState sets it, renderVoices turns it into gain, and the gui functions choose their
// look from it.
struct TestPlugin
{
    clap_plugin_t clap {};
    Gui gui;
    const clap_host_t* host = nullptr;
    Shape shape {};
    double rate = 44100;
    std::uint8_t level = 64;
    std::array<Voice, 128> voices {};
};

// Relies on createPlugin having stored the TestPlugin's own address in plugin_data.
TestPlugin& self (const clap_plugin_t* plugin)
{
    return *static_cast<TestPlugin*> (plugin->plugin_data);
}

// Does nothing when the host is null or offers no log extension, so logging never decides whether
// a call succeeds.
void log (const TestPlugin& plugin, const char* text)
{
    if (plugin.host == nullptr || plugin.host->get_extension == nullptr)
        return;
    if (const auto* log = static_cast<const clap_host_log_t*> (plugin.host->get_extension (plugin.host, CLAP_EXT_LOG)))
        log->log (plugin.host, 0, text);
}

// A host without the thread-check extension counts as not being on the audio thread. Under such a
// host activate logs its plain text and process logs a complaint in every block.
bool isAudioThread (const TestPlugin& plugin)
{
    const auto* check = static_cast<const clap_host_thread_check_t*> (plugin.host->get_extension (plugin.host, CLAP_EXT_THREAD_CHECK));
    return check != nullptr && check->is_audio_thread (plugin.host);
}

// Plugin operations -----------------------------------------------------------------------------

bool init (const clap_plugin_t*) { return true; }
// Declared early because destroy needs it, while its definition sits with the other gui functions.
void guiDestroy (const clap_plugin_t* plugin);
// The gui goes first, since it lives inside the object, so a gui still open logs "destroy" before
// "gone". The delete also frees the clap_plugin_t the host passed in, so nothing may use the
// pointer afterwards.
void destroy (const clap_plugin_t* plugin)
{
    guiDestroy (plugin);
    if (self (plugin).clap.desc == &descriptors[0])
        tonvik::testplugins::noteInEditorLog ("gone");
    delete &self (plugin);
}

bool activate (const clap_plugin_t* plugin, double sampleRate, std::uint32_t, std::uint32_t)
{
    auto& p = self (plugin);
    p.rate = sampleRate;
    // Notes held before a restart do not sound on after it. The level is left alone, because it
    // belongs to the saved state and not to the activation.
    p.voices.fill ({});
    log (p, isAudioThread (p) ? "activate on the audio thread" : "activate");
    return true;
}

void deactivate (const clap_plugin_t*) {}
bool startProcessing (const clap_plugin_t*) { return true; }
void stopProcessing (const clap_plugin_t*) {}
void reset (const clap_plugin_t*) {}

// Adds every held voice to the frames from `from` up to but not including `to`, so the caller must
// have filled the buffer beforehand. An empty range changes nothing.
void renderVoices (TestPlugin& p, const clap_audio_buffer_t& out, std::uint32_t from, std::uint32_t to)
{
    // The default level 64 gives a gain of about 0.25, level 255 gives 1 and level 0 gives
    // silence.
    const auto gain = (float) p.level / 255.0f;
    for (int note = 0; note < 128; ++note)
    {
        auto& voice = p.voices[(std::size_t) note];
        if (! voice.on)
            continue;
        // The phase advance per frame in equal temperament around key 69 at 440 Hz. Key 81 is 12
        // higher, so it doubles to 880 Hz; at a rate of 44100 key 69 advances about 0.063 radians.
        const auto step = 2.0 * M_PI * 440.0 * std::pow (2.0, (note - 69) / 12.0) / p.rate;
        for (auto i = from; i < to; ++i)
        {
            const auto sample = gain * (float) std::sin (voice.phase);
            voice.phase += step;
            for (std::uint32_t channel = 0; channel < out.channel_count; ++channel)
                out.data32[channel][i] += sample;
        }
    }
}

// First writes each output channel, then adds the sines in slices cut at the note events, so that
// a note starts and stops on its exact frame. With 512 frames and a note-on at 100, frames 0 to 99
// are rendered without the note and 100 to 511 with it.
clap_process_status process (const clap_plugin_t* plugin, const clap_process_t* process)
{
    auto& p = self (plugin);
    if (! isAudioThread (p))
        log (p, "process off the audio thread");

    const auto frames = process->frames_count;
    for (std::uint32_t b = 0; b < process->audio_outputs_count; ++b)
    {
        const auto& out = process->audio_outputs[b];
        for (std::uint32_t channel = 0; channel < out.channel_count; ++channel)
        {
            // A channel with a matching input passes it at half level; one without is zeroed,
            // since renderVoices only adds to what is there.
            if (b < process->audio_inputs_count && channel < process->audio_inputs[b].channel_count)
                for (std::uint32_t i = 0; i < frames; ++i)
                    out.data32[channel][i] = 0.5f * process->audio_inputs[b].data32[channel][i];
            else
                std::memset (out.data32[channel], 0, frames * sizeof (float));
        }
    }
    // Without an output there is nowhere to render, so the events are not read either and the
    // special keys have no effect.
    if (process->audio_outputs_count == 0)
        return CLAP_PROCESS_CONTINUE;

    const auto& out = process->audio_outputs[0];
    std::uint32_t position = 0;
    const auto count = process->in_events->size (process->in_events);
    for (std::uint32_t e = 0; e < count; ++e)
    {
        const auto* header = process->in_events->get (process->in_events, e);
        // Event type numbers are defined per space, so the type means a note only after the core
        // space is confirmed.
        if (header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;
        if (header->type != CLAP_EVENT_NOTE_ON && header->type != CLAP_EVENT_NOTE_OFF)
            continue;
        const auto* note = reinterpret_cast<const clap_event_note_t*> (header);
        // Clamped so that a late event cannot make the renderer write past the end of the block.
        const auto time = header->time < frames ? header->time : frames;
        renderVoices (p, out, position, time);
        position = time;
        // Such a key, like CLAP's wildcard -1, has no place in the voices array. The audio up to
        // its time has already been rendered, so skipping it loses no frames.
        if (note->key < 0 || note->key > 127)
            continue;
        if (header->type == CLAP_EVENT_NOTE_ON)
        {
            tonvik::testplugins::misbehaveFor (note->key);
            // This only asks the host. The note still starts below and sounds until the host
            // activates the plugin again, which clears the voices.
            if (note->key == restartKey)
                p.host->request_restart (p.host);
            p.voices[(std::size_t) note->key] = { true, 0.0 };
        }
        else
        {
            p.voices[(std::size_t) note->key].on = false;
        }
    }
    // Renders the rest of the block after the last event, or the whole block when there was none.
    renderVoices (p, out, position, frames);
    return CLAP_PROCESS_CONTINUE;
}

// Extensions ------------------------------------------------------------------------------------

std::uint32_t portCount (const clap_plugin_t* plugin, bool isInput)
{
    const auto& shape = self (plugin).shape;
    return (isInput ? shape.inputChannels : shape.outputChannels) > 0 ? 1 : 0;
}

bool portInfo (const clap_plugin_t* plugin, std::uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    if (index != 0 || portCount (plugin, isInput) == 0)
        return false;
    const auto& shape = self (plugin).shape;
    info->id = isInput ? 1 : 0;
    std::strcpy (info->name, isInput ? "In" : "Out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = isInput ? shape.inputChannels : shape.outputChannels;
    info->port_type = info->channel_count == 1 ? "mono" : "stereo";
    // Tells the host that this port has no partner for in-place processing.
    info->in_place_pair = CLAP_INVALID_ID;
    return true;
}

const clap_plugin_audio_ports_t audioPorts { portCount, portInfo };

bool saveState (const clap_plugin_t* plugin, const clap_ostream_t* stream)
{
    // Four identifying bytes and the level, the exact layout that loadState accepts.
    const std::uint8_t state[5] = { 'T', 'V', 'K', 'C', self (plugin).level };
    // A short write counts as a failure, since part of this state could not be loaded again.
    return stream->write (stream, state, sizeof state) == (std::int64_t) sizeof state;
}

bool loadState (const clap_plugin_t* plugin, const clap_istream_t* stream)
{
    // One byte larger than a valid state, so that an overlong one shows itself: it fills all six
    // bytes and fails the length check instead of passing as its first five.
    std::uint8_t state[6] {};
    std::int64_t got = 0;
    // A stream may deliver the state in pieces, so this reads until it returns 0 or the buffer is
    // full. The starting value of 1 only lets the loop begin. A state of five bytes read at once
    // gives 5, then 0, and leaves got at 5.
    for (std::int64_t n = 1; n > 0 && got < (std::int64_t) sizeof state; got += n)
        if ((n = stream->read (stream, state + got, sizeof state - (std::uint64_t) got)) < 0)
            return false;
    if (got != 5 || std::memcmp (state, "TVKC", 4) != 0)
        return false;
    // Reached only after every check, so a rejected state leaves the old level in place.
    self (plugin).level = state[4];
    return true;
}

const clap_plugin_state_t stateExtension { saveState, loadState };

using tonvik::testplugins::EditorLook;

bool guiApiSupported (const clap_plugin_t*, const char* api, bool floating)
{
    return std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! floating;
}

bool guiPreferredApi (const clap_plugin_t*, const char** api, bool* floating)
{
    *api = CLAP_WINDOW_API_X11;
    *floating = false;
    return true;
}

// Opens the connection that the other gui functions need, and refuses while one is already open.
// The window itself has to wait for guiSetParent, which supplies the parent.
bool guiCreate (const clap_plugin_t* plugin, const char* api, bool floating)
{
    auto& p = self (plugin);
    if (! guiApiSupported (plugin, api, floating) || p.gui.display != nullptr)
        return false;
    // Level 4 crashes here, before "create" is logged or a connection is opened.
    if (tonvik::testplugins::editorLookFor (p.level) == EditorLook::crashingEditor)
        std::raise (SIGSEGV);
    tonvik::testplugins::noteInEditorLog ("create");
    p.gui.display = XOpenDisplay (nullptr);
    return p.gui.display != nullptr;
}

// Harmless to call without a gui, which destroy depends on when the host has already closed it.
void guiDestroy (const clap_plugin_t* plugin)
{
    auto& gui = self (plugin).gui;
    if (gui.display == nullptr)
        return;
    tonvik::testplugins::noteInEditorLog ("destroy");
    if (gui.window != 0)
        XDestroyWindow (gui.display, gui.window);
    if (gui.picture != 0)
        XFreePixmap (gui.display, gui.picture);
    // Comes last, because freeing the window and the picture needs the connection.
    XCloseDisplay (gui.display);
    // Clearing the handles lets guiCreate succeed again and stops a second call from freeing them
    // twice.
    gui = {};
}

bool guiNoScale (const clap_plugin_t*, double) { return false; }

bool guiSize (const clap_plugin_t*, std::uint32_t* width, std::uint32_t* height)
{
    *width = tonvik::testplugins::editorWidth;
    *height = tonvik::testplugins::editorHeight;
    return true;
}

bool guiCannotResize (const clap_plugin_t*) { return false; }
bool guiNoHints (const clap_plugin_t*, clap_gui_resize_hints_t*) { return false; }
bool guiNoAdjust (const clap_plugin_t*, std::uint32_t*, std::uint32_t*) { return false; }
bool guiNoSetSize (const clap_plugin_t*, std::uint32_t, std::uint32_t) { return false; }

// The picture is the window's background, so the X server draws it without our help.
::Pixmap drawPicture (::Display* display, const XWindowAttributes& parent, bool flat)
{
    using namespace tonvik::testplugins;
    const int width = editorWidth, height = editorHeight;
    // Four bytes per pixel, 307200 for 320 by 240. It has to come from malloc, because
    // XDestroyImage releases it with the image; only the failure path below frees it by hand.
    auto* pixels = static_cast<char*> (std::malloc ((std::size_t) width * height * 4));
    if (pixels == nullptr)
        return 0;
    auto* image = XCreateImage (display, parent.visual, (unsigned int) parent.depth, ZPixmap, 0, pixels,
                                (unsigned int) width, (unsigned int) height, 32, 0);
    if (image == nullptr)
    {
        std::free (pixels);
        return 0;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            XPutPixel (image, x, y, 0xFF000000ul | (flat ? 0x3a6ea5u : gradientColour (x, y, width, height, 0)));
    // The root window only selects the screen. The depth has to equal the parent's, both for
    // copying the image and for use as the child window's background.
    const auto picture = XCreatePixmap (display, parent.root, (unsigned int) width, (unsigned int) height,
                                        (unsigned int) parent.depth);
    auto* context = XCreateGC (display, picture, 0, nullptr);
    XPutImage (display, picture, context, image, 0, 0, 0, 0, (unsigned int) width, (unsigned int) height);
    XFreeGC (display, context);
    XDestroyImage (image);
    return picture;
}

// Needs a successful guiCreate and works once per gui. It takes the depth, visual and colormap
// from the parent, which may differ from the screen's defaults. Only level 1 gives the flat
// colour; the levels for the animated and resizing looks get the still gradient here.
bool guiSetParent (const clap_plugin_t* plugin, const clap_window_t* window)
{
    auto& p = self (plugin);
    if (p.gui.display == nullptr || p.gui.window != 0 || window == nullptr
        || std::strcmp (window->api, CLAP_WINDOW_API_X11) != 0)
        return false;
    XWindowAttributes parent {};
    if (XGetWindowAttributes (p.gui.display, (::Window) window->x11, &parent) == 0)
        return false;
    p.gui.picture = drawPicture (p.gui.display, parent, tonvik::testplugins::editorLookFor (p.level) == EditorLook::flatEditor);
    if (p.gui.picture == 0)
        return false;
    XSetWindowAttributes attributes {};
    attributes.background_pixmap = p.gui.picture;
    attributes.border_pixel = 0;
    attributes.colormap = parent.colormap;
    p.gui.window = XCreateWindow (p.gui.display, (::Window) window->x11, 0, 0, tonvik::testplugins::editorWidth,
                                  tonvik::testplugins::editorHeight, 0, parent.depth, InputOutput, parent.visual,
                                  CWBackPixmap | CWBorderPixel | CWColormap, &attributes);
    // Nothing here runs an event loop on this connection, so the queued requests are pushed out
    // and handled by the server before the host goes on.
    XSync (p.gui.display, False);
    return p.gui.window != 0;
}

bool guiNoTransient (const clap_plugin_t*, const clap_window_t*) { return false; }
void guiTitle (const clap_plugin_t*, const char*) {}

bool guiShow (const clap_plugin_t* plugin)
{
    auto& gui = self (plugin).gui;
    if (gui.window == 0)
        return false;
    XMapWindow (gui.display, gui.window);
    XSync (gui.display, False);
    return true;
}

// Only unmaps the window. It and its picture are kept, so guiShow can bring them back.
bool guiHide (const clap_plugin_t* plugin)
{
    auto& gui = self (plugin).gui;
    if (gui.window == 0)
        return false;
    tonvik::testplugins::noteInEditorLog ("hide");
    XUnmapWindow (gui.display, gui.window);
    XSync (gui.display, False);
    return true;
}

const clap_plugin_gui_t guiExtension { guiApiSupported, guiPreferredApi, guiCreate, guiDestroy, guiNoScale,
                                       guiSize, guiCannotResize, guiNoHints, guiNoAdjust, guiNoSetSize,
                                       guiSetParent, guiNoTransient, guiTitle, guiShow, guiHide };

// Null tells the host that an extension is missing. Audio ports are offered only with an output
// channel, while state and gui belong to the first descriptor alone.
const void* getExtension (const clap_plugin_t* plugin, const char* id)
{
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0 && self (plugin).shape.outputChannels > 0)
        return &audioPorts;
    if (std::strcmp (id, CLAP_EXT_STATE) == 0 && plugin->desc == &descriptors[0])
        return &stateExtension;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0 && plugin->desc == &descriptors[0])
        return &guiExtension;
    return nullptr;
}

void onMainThread (const clap_plugin_t*) {}

// Factory and entry -----------------------------------------------------------------------------

// TONVIK_TEST_CLAP_EFFECTS_ONLY: the file offers its effect alone.
bool effectsOnly()
{
    return std::getenv ("TONVIK_TEST_CLAP_EFFECTS_ONLY") != nullptr;
}

std::uint32_t factoryCount (const clap_plugin_factory_t*) { return effectsOnly() ? 1 : (std::uint32_t) pluginCount; }

const clap_plugin_descriptor_t* factoryDescriptor (const clap_plugin_factory_t* factory, std::uint32_t index)
{
    if (index >= factoryCount (factory))
        return nullptr;
    // With the effect alone the count is 1, so only index 0 gets here and it maps to entry 2.
    return effectsOnly() ? &descriptors[2] : &descriptors[index];
}

// Looks the id up in the whole table, whatever the factory currently lists, and returns null for
// an unknown id. The host ends the instance's life through its destroy function.
const clap_plugin_t* createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* id)
{
    for (std::size_t i = 0; i < pluginCount; ++i)
    {
        if (std::strcmp (descriptors[i].id, id) != 0)
            continue;
        // Failed memory gives a null plugin instead of an exception crossing the C interface.
        auto* plugin = new (std::nothrow) TestPlugin();
        if (plugin == nullptr)
            return nullptr;
        plugin->host = host;
        plugin->shape = shapes[i];
        plugin->clap = { &descriptors[i], plugin, init, destroy, activate, deactivate, startProcessing, stopProcessing,
                         reset, process, getExtension, onMainThread };
        return &plugin->clap;
    }
    return nullptr;
}

const clap_plugin_factory_t factory { factoryCount, factoryDescriptor, createPlugin };

bool entryInit (const char*)
{
    // Counted before the result is decided, so an initialisation that is made to fail counts too.
    ++tonvik_test_clap_init_calls;
    return std::getenv ("TONVIK_TEST_CLAP_INIT_FAILS") == nullptr;
}

void entryDeinit()
{
    ++tonvik_test_clap_deinit_calls;
}

// The variable is read on every call, so a change within the same process takes effect at once.
const void* entryFactory (const char* id)
{
    if (std::getenv ("TONVIK_TEST_CLAP_NO_FACTORY") != nullptr)
        return nullptr;
    return std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
}
} // namespace

const clap_plugin_entry_t clap_entry { CLAP_VERSION_HOSTED, entryInit, entryDeinit, entryFactory };
