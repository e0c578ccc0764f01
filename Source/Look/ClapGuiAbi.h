/*
 * Lays out the structs and the function table through which a host drives a CLAP plugin's window,
 * so that both sides agree on them byte for byte. The host asks the plugin for the table by the
 * extension id and calls through its pointers, handing over a clap_window to embed the plugin. The
 * assertions at the end stop the build when a layout differs.
 */
#pragma once

// The CLAP gui extension, declared from the published ABI beside the rest of our CLAP
// declarations: only the picture helper and its test plugin open plugin windows. On Linux a
// window is an X11 window id.

#include "Plugins/Clap/ClapAbi.h"

extern "C"
{
typedef unsigned long clap_xwnd;

// `api` says which union member holds the handle: with "x11" it is `x11`, and the others must not
// be read.
struct clap_window
{
    const char* api;
    union
    {
        void* cocoa;
        clap_xwnd x11;
        void* win32;
        void* ptr;
    };
};
typedef clap_window clap_window_t;

// The three bools fill bytes 0 to 2, one byte of padding follows, and the two numbers sit at 4 and
// 8, which makes 12 bytes.
struct clap_gui_resize_hints
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    std::uint32_t aspect_ratio_width;
    std::uint32_t aspect_ratio_height;
};
typedef clap_gui_resize_hints clap_gui_resize_hints_t;

// Calls go by position, so the order of the pointers must not change.
struct clap_plugin_gui
{
    bool (*is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (*create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (*destroy) (const clap_plugin_t* plugin);
    bool (*set_scale) (const clap_plugin_t* plugin, double scale);
    /** In physical pixels on X11. */
    bool (*get_size) (const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height);
    bool (*can_resize) (const clap_plugin_t* plugin);
    bool (*get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    bool (*adjust_size) (const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height);
    bool (*set_size) (const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height);
    bool (*set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
    bool (*set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
    void (*suggest_title) (const clap_plugin_t* plugin, const char* title);
    bool (*show) (const clap_plugin_t* plugin);
    bool (*hide) (const clap_plugin_t* plugin);
};
typedef clap_plugin_gui clap_plugin_gui_t;
} // extern "C"

inline constexpr const char* CLAP_EXT_GUI = "clap.gui";
inline constexpr const char* CLAP_WINDOW_API_X11 = "x11";

// These sizes assume 8-byte pointers, so a 32-bit build stops here.
static_assert (sizeof (clap_window_t) == 16 && offsetof (clap_window_t, x11) == 8);
static_assert (sizeof (clap_gui_resize_hints_t) == 12);
static_assert (sizeof (clap_plugin_gui_t) == 15 * sizeof (void*));
// set_parent has ten pointers before it, 10 * 8 = 80, and show has thirteen, 13 * 8 = 104; two
// swapped groups would shift them even though the total size stayed the same.
static_assert (offsetof (clap_plugin_gui_t, set_parent) == 80 && offsetof (clap_plugin_gui_t, show) == 104);
static_assert (std::string_view (CLAP_EXT_GUI) == "clap.gui");
