#include "Support/TestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
/** A test program is no framework application, so the framework leaves Xlib's default
    error handler in place, which ends the process on the harmless errors a window causes
    on a display without a window manager. The application itself ignores them. */
void ignoreXErrorsLikeTheApplication()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
        if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}
} // namespace

// The test process is the message thread: completions posted by background threads
// arrive when a test pumps the message loop (see MessagePump.h).
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    tonvik::test::prepareTestHome();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ignoreXErrorsLikeTheApplication();
        result = RUN_ALL_TESTS();
    }
    tonvik::test::removeTestHome();
    return result;
}
