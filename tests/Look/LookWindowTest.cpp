// The capture of a real window on the X server: off screen, with a child window of another
// connection inside it, as a plugin's own editor window is.
#include "Look/LookWindow.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace tonvik
{
namespace
{
struct BlackEditor final : juce::Component
{
    BlackEditor() { setSize (200, 150); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

/** A child window of `parent`, on a connection of its own, whose background is a gradient. */
class GradientChild
{
public:
    GradientChild (LookWindow parent, int width, int height) : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, parent, &attributes);
        auto* pixels = static_cast<char*> (std::malloc ((std::size_t) width * (std::size_t) height * 4));
        auto* image = XCreateImage (display, attributes.visual, (unsigned int) attributes.depth, ZPixmap, 0, pixels,
                                    (unsigned int) width, (unsigned int) height, 32, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                XPutPixel (image, x, y, ((unsigned long) (x * 255 / width) << 16) | ((unsigned long) (y * 255 / height) << 8) | 0x80);
        picture = XCreatePixmap (display, attributes.root, (unsigned int) width, (unsigned int) height, (unsigned int) attributes.depth);
        auto* context = XCreateGC (display, picture, 0, nullptr);
        XPutImage (display, picture, context, image, 0, 0, 0, 0, (unsigned int) width, (unsigned int) height);
        XFreeGC (display, context);
        XDestroyImage (image);

        XSetWindowAttributes settings {};
        settings.background_pixmap = picture;
        settings.colormap = attributes.colormap;
        window = XCreateWindow (display, parent, 0, 0, (unsigned int) width, (unsigned int) height, 0, attributes.depth,
                                InputOutput, attributes.visual, CWBackPixmap | CWColormap, &settings);
        XMapWindow (display, window);
        XSync (display, False);
    }
    ~GradientChild()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XFreePixmap (display, picture);
        XCloseDisplay (display);
    }

    ::Display* display;
    ::Window window = 0;
    ::Pixmap picture = 0;
};

TEST (LookWindow, OffScreenWindowIsCapturedWithItsChildWindowAtItsOwnSize)
{
    if (juce::Desktop::getInstance().isHeadless())
        GTEST_SKIP() << "needs a display";

    BlackEditor editor;
    const auto window = showLookEditor (editor, false);
    ASSERT_NE (window, 0u);
    EXPECT_EQ (editor.getScreenPosition(), juce::Point<int> (lookOffScreenPosition, lookOffScreenPosition));

    // The editor alone is one flat colour.
    test::pumpMessagesFor (200);
    const auto black = grabLookWindow (window);
    EXPECT_EQ (black.width, 200);
    EXPECT_EQ (black.height, 150);
    EXPECT_LE (black.colours, 1);

    const GradientChild child (window, 200, 150);
    ASSERT_NE (child.window, 0u);
    test::pumpMessagesFor (200);
    const auto frame = grabLookWindow (window);
    ASSERT_TRUE (frame.image.isValid());
    EXPECT_EQ (frame.width, 200);
    EXPECT_EQ (frame.height, 150);
    EXPECT_EQ (frame.samples.size(), (std::size_t) 50 * 38);
    EXPECT_GT (frame.colours, 64);
    // Red in the lowest byte, opaque: the child's left column is red 0, green rising, blue 0x80.
    EXPECT_EQ (frame.samples.front(), 0xFF800000u);
    EXPECT_EQ (frame.image.getPixelAt (100, 0).getRed(), 127);

    // Brought on screen it is centred and still captured the same.
    moveLookWindowOnScreen (editor);
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ (editor.getScreenBounds().getCentre(), area.getCentre());
    test::pumpMessagesFor (200);
    EXPECT_LT (lookFrameDifference (grabLookWindow (window), frame), 0.01);

    hideLookWindow (editor);
    EXPECT_FALSE (editor.isVisible());
    editor.removeFromDesktop();
    EXPECT_EQ (grabLookWindow (0).width, 0);
}
} // namespace
} // namespace tonvik
