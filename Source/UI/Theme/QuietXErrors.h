#pragma once

#include <dlfcn.h>

/** A program that shows windows but is no framework application (the tests, the picture
    tools) keeps Xlib's default error handler, which ends the process on the harmless errors
    a window causes on a display without a window manager, such as asking after a window
    another program has just closed. The application itself ignores them; this does the same.
    Looked up at run time, so that nothing needs to link Xlib for it. */
inline void ignoreXErrorsLikeTheApplication()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
        if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}
