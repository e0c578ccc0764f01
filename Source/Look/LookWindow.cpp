// The framework's X11 declarations (its window system and the Xlib types) come only with this.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "Look/LookWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace tonvik
{
namespace
{
::Display* lookDisplay()
{
    // Null until the framework has opened its window system; showLookEditor then skips the
    // redirect and grabLookWindow returns an empty frame.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

/** Naming a window's pixmap needs Composite 0.2. */
bool hasComposite (::Display* display)
{
    // Asked once per process, on the first display passed in, and kept for later calls. Version
    // 0.4 passes by its minor number, 1.0 by its major one, and 0.1 fails.
    static const bool available = [display] {
        int event = 0, error = 0, major = 0, minor = 2;
        return XCompositeQueryExtension (display, &event, &error) != 0
               && XCompositeQueryVersion (display, &major, &minor) != 0 && (major > 0 || minor >= 2);
    }();
    return available;
}

void placeWindow (juce::Component& editor, bool onScreen)
{
    if (! onScreen)
    {
        editor.setTopLeftPosition (lookOffScreenPosition, lookOffScreenPosition);
        return;
    }
    // Stays empty without a primary display, which centres the editor on the origin. On an area of
    // 1920 by 1040 at (0, 40), an editor of 800 by 600 goes to x = 1120 / 2 = 560 and y = 40 + 440
    // / 2 = 260.
    juce::Rectangle<int> area;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        area = display->userArea;
    editor.setTopLeftPosition (area.getX() + (area.getWidth() - editor.getWidth()) / 2,
                               area.getY() + (area.getHeight() - editor.getHeight()) / 2);
}

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. A zero mask gives 0;
// without that test the loop would not end.
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

/** The X image as an opaque framework image; the common 32-bit layout is copied row by row,
    any other one pixel by pixel through its colour masks. */
juce::Image imageOf (XImage& x)
{
    juce::Image image (juce::Image::ARGB, x.width, x.height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    const bool plain = x.bits_per_pixel == 32 && x.byte_order == LSBFirst && x.red_mask == 0xFF0000
                       && x.green_mask == 0xFF00 && x.blue_mask == 0xFF;
    const int red = shiftOf (x.red_mask), green = shiftOf (x.green_mask), blue = shiftOf (x.blue_mask);
    for (int y = 0; y < x.height; ++y)
    {
        auto* to = out.getLinePointer (y);
        // Rows start bytes_per_line apart, which padding can make larger than the pixels of one
        // row need.
        const auto* from = reinterpret_cast<const std::uint8_t*> (x.data) + (std::size_t) y * (std::size_t) x.bytes_per_line;
        for (int column = 0; column < x.width; ++column, to += 4)
        {
            if (plain)
            {
                to[0] = from[4 * column];
                to[1] = from[4 * column + 1];
                to[2] = from[4 * column + 2];
            }
            else
            {
                // With a green mask of 0xFF00 the pixel 0x123456 gives 0x3400, shifted by 8 to
                // 0x34.
                const auto pixel = XGetPixel (&x, column, y);
                to[0] = (std::uint8_t) ((pixel & x.blue_mask) >> blue);
                to[1] = (std::uint8_t) ((pixel & x.green_mask) >> green);
                to[2] = (std::uint8_t) ((pixel & x.red_mask) >> red);
            }
            // The fourth byte of an X pixel need not hold an alpha value, so it is set rather than
            // copied.
            to[3] = 0xFF;
        }
    }
    return image;
}
} // namespace

LookWindow showLookEditor (juce::Component& editor, bool onScreen)
{
    // addToDesktop would show the window of a visible component at once, before it is placed and
    // redirected.
    editor.setVisible (false);
    editor.addToDesktop (juce::ComponentPeer::windowIgnoresMouseClicks | juce::ComponentPeer::windowIgnoresKeyPresses,
                         nullptr);
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return 0;
    const auto window = (LookWindow) (juce::pointer_sized_uint) peer->getNativeHandle();
    placeWindow (editor, onScreen);

    if (auto* display = lookDisplay(); display != nullptr && window != 0 && hasComposite (display))
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // In automatic mode the server goes on painting the window to the screen itself, so the
        // same window can later be moved into view.
        XCompositeRedirectWindow (display, window, CompositeRedirectAutomatic);
    }
    editor.setVisible (true);
    editor.toFront (false);
    return window;
}

void moveLookWindowOnScreen (juce::Component& editor)
{
    placeWindow (editor, true);
    editor.toFront (false);
}

void hideLookWindow (juce::Component& editor)
{
    // The component keeps its native window. Composite names a pixmap only for a window that is
    // being shown, so a grab belongs before this call.
    editor.setVisible (false);
}

LookFrame grabLookWindow (LookWindow window)
{
    LookFrame frame;
    auto* display = lookDisplay();
    if (display == nullptr || window == 0)
        return frame;

    // Declared outside the block so that the lock covers just the X calls; converting and sampling
    // work on memory of this process.
    XImage* captured = nullptr;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
            return frame;
        const auto width = (unsigned int) attributes.width, height = (unsigned int) attributes.height;
        if (hasComposite (display))
        {
            // The named pixmap holds the window with its child windows, wherever it stands.
            const auto pixmap = XCompositeNameWindowPixmap (display, window);
            captured = XGetImage (display, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
            // Each naming call makes a new pixmap id that must be freed. The image is already a
            // copy, so it outlives the pixmap.
            XFreePixmap (display, pixmap);
            // An image of a pixmap has no visual, so no colour masks: the window's are meant.
            if (captured != nullptr && attributes.visual != nullptr && captured->red_mask == 0)
            {
                captured->red_mask = attributes.visual->red_mask;
                captured->green_mask = attributes.visual->green_mask;
                captured->blue_mask = attributes.visual->blue_mask;
            }
        }
        else
        {
            // Reading a window that is not fully on the screen is an X error. With the handler of
            // prepareLookDisplay that ends in a null image, and so in the empty frame below.
            captured = XGetImage (display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        }
    }
    if (captured == nullptr)
        return frame;

    frame.image = imageOf (*captured);
    // Frees the pixel data too, so it must come after imageOf has copied it.
    XDestroyImage (captured);
    frame.width = frame.image.getWidth();
    frame.height = frame.image.getHeight();

    const juce::Image::BitmapData pixels (frame.image, juce::Image::BitmapData::readOnly);
    sampleLookFrame (frame, { pixels.data, pixels.width, pixels.height, pixels.lineStride });
    return frame;
}

void prepareLookDisplay()
{
    // Must come before any other Xlib call of the process.
    XInitThreads();
    XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
}
} // namespace tonvik
