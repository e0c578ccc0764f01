#include "UI/X11AtomGuard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <unistd.h>

namespace
{
using InternAtom = unsigned long (*) (void*, const char*, int);
using Flush = int (*) (void*);
using ChangeProperty = int (*) (void*, unsigned long, unsigned long, unsigned long, int, int, const unsigned char*, int);

/** One connection of our own, opened once and kept: atoms last only while some client holds
    the server up. Null without a display or without libX11. */
struct OwnDisplay
{
    void* display = nullptr;
    InternAtom internAtom = nullptr;
    Flush flush = nullptr;
    ChangeProperty changeProperty = nullptr;
};

const OwnDisplay& ownDisplay()
{
    static const OwnDisplay opened = []
    {
        OwnDisplay own;
        if (std::getenv ("DISPLAY") == nullptr)
            return own;
        // Loaded at run time, as the framework does, so nothing links against X11 directly.
        void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (x11 == nullptr)
            return own;
        using OpenDisplay = void* (*) (const char*);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        own.internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        own.flush = reinterpret_cast<Flush> (dlsym (x11, "XFlush"));
        own.changeProperty = reinterpret_cast<ChangeProperty> (dlsym (x11, "XChangeProperty"));
        if (openDisplay == nullptr || own.internAtom == nullptr || own.flush == nullptr || own.changeProperty == nullptr)
            return own;
        own.display = openDisplay (nullptr);
        return own;
    }();
    return opened;
}
} // namespace

void ensureWindowManagerAtoms()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    const auto& own = ownDisplay();
    if (own.display == nullptr)
        return;
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN" })
        own.internAtom (own.display, name, 0);
    own.flush (own.display);
}

void nameWindowForWindowManager (void* nativeWindow, const juce::String& title)
{
    const auto& own = ownDisplay();
    if (own.display == nullptr || nativeWindow == nullptr)
        return;
    // The framework sets only the old WM_NAME; task lists and wmctrl read the UTF-8 name.
    constexpr int replace = 0;
    const auto window = static_cast<unsigned long> (reinterpret_cast<std::uintptr_t> (nativeWindow));
    const auto* text = title.toRawUTF8();
    own.changeProperty (own.display, window, own.internAtom (own.display, "_NET_WM_NAME", 0),
                        own.internAtom (own.display, "UTF8_STRING", 0), 8, replace,
                        reinterpret_cast<const unsigned char*> (text), (int) std::strlen (text));
    // Window lists name the machine a window runs on beside its title, "N/A" without it.
    char host[256] = {};
    if (gethostname (host, sizeof (host) - 1) == 0 && host[0] != 0)
        own.changeProperty (own.display, window, own.internAtom (own.display, "WM_CLIENT_MACHINE", 0),
                            own.internAtom (own.display, "STRING", 0), 8, replace, reinterpret_cast<const unsigned char*> (host),
                            (int) std::strlen (host));
    own.flush (own.display);
}
