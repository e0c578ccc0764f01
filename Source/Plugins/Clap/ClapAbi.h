/*
 * Describes the tables of function pointers through which a host and a CLAP plugin call each
 * other, and the event, buffer and stream records that pass between them. The path starts at the
 * exported clap_plugin_entry, whose get_factory leads to a clap_plugin_factory, which makes a
 * clap_plugin for the clap_host it is handed. Audio and events then travel through clap_process,
 * while state, ports and host services are looked up by string id through the two get_extension
 * functions. The assertions at the end stop the build when a checked size, offset or id changes.
 */
#pragma once

// The part of the CLAP plugin interface that our host and our test plugins use, declared from
// the published ABI: plain C structures of function pointers, laid out exactly as a plugin built
// against any 1.x release expects them. Nothing here has code; both sides of the boundary
// include it, so it depends on nothing of ours and nothing of the framework.

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C"
{
typedef std::uint32_t clap_id;
// Stands for "no id", so a real port or parameter must not use it. in_place_pair holds it when a
// port has no partner to share a buffer with.
inline constexpr clap_id CLAP_INVALID_ID = 0xFFFFFFFFu;

struct clap_version
{
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t revision;
};
typedef clap_version clap_version_t;

/** The version our host record announces. A plugin only insists on major version 1. */
inline constexpr clap_version_t CLAP_VERSION_HOSTED { 1, 2, 10 };

inline constexpr std::size_t CLAP_NAME_SIZE = 256;

struct clap_host;
typedef clap_host clap_host_t;

// The host owns this record and must keep it alive and in place until the plugins created with it
// are destroyed, because they keep the pointer and pass it back in their calls. host_data is how
// the host finds its own object again from that pointer.
struct clap_host
{
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension) (const clap_host* host, const char* extension_id);
    // The three requests return without the work being done. The host follows up later: with
    // deactivate and activate for a restart, with process for processing, and with on_main_thread
    // for a callback.
    void (*request_restart) (const clap_host* host);
    void (*request_process) (const clap_host* host);
    void (*request_callback) (const clap_host* host);
};

struct clap_plugin_descriptor
{
    clap_version_t clap_version;
    // The key of the plugin within its file: this string is what create_plugin takes as plugin_id.
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    /** Null-terminated list. */
    const char* const* features;
};
typedef clap_plugin_descriptor clap_plugin_descriptor_t;

// Events ---------------------------------------------------------------------------------------

struct clap_event_header
{
    /** Of the whole event, header included. */
    std::uint32_t size;
    /** Sample offset within the block. */
    std::uint32_t time;
    // A type has meaning only within its space, so a reader compares both before casting the
    // header to a larger event. A header left at zero in both fields reads as a core note-on.
    std::uint16_t space_id;
    std::uint16_t type;
    std::uint32_t flags;
};
typedef clap_event_header clap_event_header_t;

inline constexpr std::uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

enum : std::uint16_t
{
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12
};

struct clap_event_note
{
    // Must stay the first member: a pointer to the header is then also a pointer to the event. For
    // a note, header.size is 40, the whole struct, not the header's 16.
    clap_event_header_t header;
    /** -1 when the host does not track notes by id. */
    std::int32_t note_id;
    // Port, channel and key can be -1 as a wildcard, for example in a note-off or choke, so check
    // them before using them as an index.
    std::int16_t port_index;
    std::int16_t channel;
    std::int16_t key;
    /** 0 to 1. */
    double velocity;
};
typedef clap_event_note clap_event_note_t;

struct clap_input_events
{
    void* ctx;
    std::uint32_t (*size) (const clap_input_events* list);
    // Events are handed over in ascending order of time, with index below size(). The list keeps
    // ownership of the event returned.
    const clap_event_header_t* (*get) (const clap_input_events* list, std::uint32_t index);
};
typedef clap_input_events clap_input_events_t;

struct clap_output_events
{
    void* ctx;
    // The event is copied into the list, so the caller may reuse its own storage afterwards; false
    // means that it was not added.
    bool (*try_push) (const clap_output_events* list, const clap_event_header_t* event);
};
typedef clap_output_events clap_output_events_t;

// Processing -----------------------------------------------------------------------------------

struct clap_audio_buffer
{
    // Indexed by channel, then by frame. A buffer carries its samples in either data32 or data64,
    // so a reader must see which of the two is set.
    float** data32;
    double** data64;
    std::uint32_t channel_count;
    std::uint32_t latency;
    // One bit per channel, set when the channel holds one value for the whole block: 2 (binary 10)
    // marks channel 1. It is a hint, and the samples must be filled in all the same.
    std::uint64_t constant_mask;
};
typedef clap_audio_buffer clap_audio_buffer_t;

/** Never filled in by our host: it passes no transport. */
struct clap_event_transport;

typedef std::int32_t clap_process_status;
// Zero is the error here, so a status tested like a bool treats the four other results alike.
enum : clap_process_status
{
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4
};

struct clap_process
{
    /** -1 when not available. */
    std::int64_t steady_time;
    // Lies between the min_frames_count and max_frames_count given to activate, since the plugin
    // sizes its own buffers by them.
    std::uint32_t frames_count;
    const clap_event_transport* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    std::uint32_t audio_inputs_count;
    std::uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};
typedef clap_process clap_process_t;

// Plugin, factory, entry -----------------------------------------------------------------------

struct clap_plugin
{
    const clap_plugin_descriptor_t* desc;
    // Belongs to the plugin, which finds its own object through it; the host leaves it alone.
    void* plugin_data;
    // The calls nest: init, activate, start_processing, process, then stop_processing, deactivate
    // and destroy. A step that returned false was not entered, so its counterpart is left out on
    // the way back; after a failed init, destroy is still due.
    bool (*init) (const clap_plugin* plugin);
    void (*destroy) (const clap_plugin* plugin);
    bool (*activate) (const clap_plugin* plugin, double sample_rate, std::uint32_t min_frames_count,
                      std::uint32_t max_frames_count);
    void (*deactivate) (const clap_plugin* plugin);
    bool (*start_processing) (const clap_plugin* plugin);
    void (*stop_processing) (const clap_plugin* plugin);
    void (*reset) (const clap_plugin* plugin);
    clap_process_status (*process) (const clap_plugin* plugin, const clap_process_t* process);
    // Returns null for an extension the plugin does not have. Otherwise the caller casts the
    // result to the struct that belongs to the id, and nothing checks that the two match.
    const void* (*get_extension) (const clap_plugin* plugin, const char* id);
    void (*on_main_thread) (const clap_plugin* plugin);
};
typedef clap_plugin clap_plugin_t;

struct clap_plugin_factory
{
    std::uint32_t (*get_plugin_count) (const clap_plugin_factory* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor) (const clap_plugin_factory* factory, std::uint32_t index);
    // Gives null on failure. The plugin returned is not ready for use until its init has
    // succeeded.
    const clap_plugin_t* (*create_plugin) (const clap_plugin_factory* factory, const clap_host_t* host,
                                           const char* plugin_id);
};
typedef clap_plugin_factory clap_plugin_factory_t;

/** What a CLAP file exports under the symbol name CLAP_ENTRY_SYMBOL. */
struct clap_plugin_entry
{
    clap_version_t clap_version;
    // Comes before get_factory, and deinit comes after the last use of anything the file handed
    // out.
    bool (*init) (const char* plugin_path);
    void (*deinit)();
    const void* (*get_factory) (const char* factory_id);
};
typedef clap_plugin_entry clap_plugin_entry_t;

// Streams and extensions -----------------------------------------------------------------------

struct clap_istream
{
    // Lets read find its source. A read may return fewer bytes than asked for, so the caller
    // repeats it: 1000 bytes can arrive as 600, then 400, then 0 for the end.
    void* ctx;
    /** Bytes read, 0 at the end, -1 on error. */
    std::int64_t (*read) (const clap_istream* stream, void* buffer, std::uint64_t size);
};
typedef clap_istream clap_istream_t;

struct clap_ostream
{
    // Lets write find its target. A write may take only part of the data, so the caller goes on
    // with the rest until all of it is accepted.
    void* ctx;
    /** Bytes written, -1 on error. */
    std::int64_t (*write) (const clap_ostream* stream, const void* buffer, std::uint64_t size);
};
typedef clap_ostream clap_ostream_t;

// A bit to be tested in clap_audio_port_info::flags with &, since other bits may be set beside it.
inline constexpr std::uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;

struct clap_audio_port_info
{
    clap_id id;
    // Stored inside the struct, so CLAP_NAME_SIZE is part of the layout: another value would move
    // flags and the fields after it.
    char name[CLAP_NAME_SIZE];
    std::uint32_t flags;
    std::uint32_t channel_count;
    const char* port_type;
    clap_id in_place_pair;
};
typedef clap_audio_port_info clap_audio_port_info_t;

struct clap_plugin_audio_ports
{
    std::uint32_t (*count) (const clap_plugin_t* plugin, bool is_input);
    bool (*get) (const clap_plugin_t* plugin, std::uint32_t index, bool is_input, clap_audio_port_info_t* info);
};
typedef clap_plugin_audio_ports clap_plugin_audio_ports_t;

struct clap_plugin_state
{
    bool (*save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (*load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
};
typedef clap_plugin_state clap_plugin_state_t;

typedef std::int32_t clap_log_severity;

struct clap_host_log
{
    void (*log) (const clap_host_t* host, clap_log_severity severity, const char* msg);
};
typedef clap_host_log clap_host_log_t;

struct clap_host_thread_check
{
    bool (*is_main_thread) (const clap_host_t* host);
    bool (*is_audio_thread) (const clap_host_t* host);
};
typedef clap_host_thread_check clap_host_thread_check_t;

struct clap_host_state
{
    void (*mark_dirty) (const clap_host_t* host);
};
typedef clap_host_state clap_host_state_t;

typedef std::uint32_t clap_param_rescan_flags;
typedef std::uint32_t clap_param_clear_flags;

struct clap_host_params
{
    void (*rescan) (const clap_host_t* host, clap_param_rescan_flags flags);
    void (*clear) (const clap_host_t* host, clap_id param_id, clap_param_clear_flags flags);
    void (*request_flush) (const clap_host_t* host);
};
typedef clap_host_params clap_host_params_t;
} // extern "C"

inline constexpr const char* CLAP_ENTRY_SYMBOL = "clap_entry";
inline constexpr const char* CLAP_PLUGIN_FACTORY_ID = "clap.plugin-factory";
// One id can name two structs, depending on who is asked: "clap.state" gives clap_plugin_state
// from a plugin and clap_host_state from a host.
inline constexpr const char* CLAP_EXT_LOG = "clap.log";
inline constexpr const char* CLAP_EXT_THREAD_CHECK = "clap.thread-check";
inline constexpr const char* CLAP_EXT_STATE = "clap.state";
inline constexpr const char* CLAP_EXT_PARAMS = "clap.params";
inline constexpr const char* CLAP_EXT_AUDIO_PORTS = "clap.audio-ports";

inline constexpr const char* CLAP_PLUGIN_FEATURE_INSTRUMENT = "instrument";
inline constexpr const char* CLAP_PLUGIN_FEATURE_AUDIO_EFFECT = "audio-effect";
inline constexpr const char* CLAP_PLUGIN_FEATURE_NOTE_EFFECT = "note-effect";

// A plugin reads these structures at fixed offsets: a layout that drifts breaks every plugin.
static_assert (sizeof (clap_version_t) == 12 && alignof (clap_version_t) == 4);
static_assert (sizeof (clap_event_header_t) == 16);
// The header fills bytes 0 to 15, note_id 16 to 19, and the three 16-bit fields 20 to 25. Six
// bytes of padding bring velocity to 32, and the end to 40.
static_assert (sizeof (clap_event_note_t) == 40);
static_assert (offsetof (clap_event_note_t, velocity) == 32);
static_assert (sizeof (clap_audio_buffer_t) == 32);
// id and name take 260 bytes, flags and channel_count reach 268, and 4 bytes of padding align the
// pointer at 272. in_place_pair ends at 284, padded to 288.
static_assert (sizeof (clap_audio_port_info_t) == 288 && offsetof (clap_audio_port_info_t, port_type) == 272);
static_assert (offsetof (clap_plugin_entry_t, init) == 16);
// The 12-byte version is padded to 16; host_data and four string pointers of 8 bytes each then
// lead to 56. These figures need 64-bit pointers, so a 32-bit build stops here.
static_assert (offsetof (clap_host_t, host_data) == 16 && offsetof (clap_host_t, get_extension) == 56);
static_assert (offsetof (clap_plugin_t, init) == 16 && sizeof (clap_plugin_t) == 96);
static_assert (sizeof (clap_process_t) == 64);
// Going through string_view compares the characters; comparing the pointers would not.
static_assert (std::string_view (CLAP_ENTRY_SYMBOL) == "clap_entry");
static_assert (std::string_view (CLAP_PLUGIN_FACTORY_ID) == "clap.plugin-factory");
static_assert (std::string_view (CLAP_EXT_LOG) == "clap.log");
static_assert (std::string_view (CLAP_EXT_THREAD_CHECK) == "clap.thread-check");
static_assert (std::string_view (CLAP_EXT_STATE) == "clap.state");
static_assert (std::string_view (CLAP_EXT_PARAMS) == "clap.params");
static_assert (std::string_view (CLAP_EXT_AUDIO_PORTS) == "clap.audio-ports");
