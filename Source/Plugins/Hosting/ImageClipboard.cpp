/*
 * Puts a PNG picture on the X11 clipboard and serves it to programs that paste.
 * copyPngFileToClipboard loads the file and hands the bytes to offer, which stores them under a
 * lock, wakes the clipboard thread through a pipe and waits for its verdict. That thread, in
 * serve, takes the selection and answers requests from its own copy of the picture. The lock
 * guards only the hand-over; the display connection and the transfers in progress belong to the
 * thread alone.
 */
#include "Plugins/Hosting/ImageClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tonvik
{
namespace
{
/** How long a copy waits for the clipboard thread to take the selection. */
constexpr int takeTimeoutMs = 3000;

/** Largest piece of a picture sent in one property change; bigger pictures go in pieces. */
constexpr long largestPiece = 262144;

::Display* ownDisplay = nullptr;
XErrorHandler earlierHandler = nullptr;

/** A program that asked for the picture may close its window before the answer arrives; that
    error on our own connection is no reason to end the process. Errors of other connections go
    to whoever handled them before. */
int ignoreOwnErrors (::Display* display, XErrorEvent* event)
{
    // `earlierHandler` is still null between the installing of this handler and the storing of the
    // previous one.
    if (display == ownDisplay || earlierHandler == nullptr)
        return 0;
    return earlierHandler (display, event);
}

/** Owns the CLIPBOARD selection on a connection of its own and answers the programs that paste
    from it, on one thread that alone touches that connection. Made on the first copy and kept
    until the process ends, so a copied picture stays on the clipboard. */
class ClipboardOwner
{
public:
    static ClipboardOwner& instance()
    {
        // Never deleted, because the detached thread goes on using it until the process ends.
        static auto* owner = new ClipboardOwner();
        return *owner;
    }

    bool offer (std::vector<std::uint8_t> png)
    {
        std::unique_lock<std::mutex> locked (lock);
        if (! running)
        {
            // The pipe is made once and outlives a thread that couldn't open the display, so the
            // next copy only starts a new thread. It doesn't block, so neither a full pipe nor the
            // draining loop can stall.
            if (wake[0] < 0 && ::pipe2 (wake, O_CLOEXEC | O_NONBLOCK) != 0)
                return false;
            // Set under the lock before the thread starts, so a second caller can't start another
            // one.
            running = true;
            std::thread ([this] { serve(); }).detach();
        }
        const auto request = ++requested;
        // A newer copy replaces one not yet taken. If requests 4 and 5 arrive before the thread
        // wakes, it takes the picture of 5 and sets `answered` to 5, which releases both callers.
        pending = std::move (png);
        const char byte = 1;
        // A failed write on a full pipe does no harm, as the bytes already in it wake the thread.
        [[maybe_unused]] const auto written = ::write (wake[1], &byte, 1);
        // Waiting releases the lock, which the thread needs to fetch the picture. It ends with an
        // answer, with the thread giving up or after the timeout; only an answer can lead to true.
        answeredChanged.wait_for (locked, std::chrono::milliseconds (takeTimeoutMs), [&] { return answered >= request || ! running; });
        return answered >= request && accepted;
    }

private:
    ClipboardOwner() = default;

    void serve()
    {
        pthread_setname_np (pthread_self(), "Image clipboard");
        XInitThreads();
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
        {
            std::lock_guard<std::mutex> locked (lock);
            // Releases the waiting caller at once and lets a later copy try again.
            running = false;
            answeredChanged.notify_all();
            return;
        }
        ownDisplay = display;
        earlierHandler = XSetErrorHandler (ignoreOwnErrors);

        // Never mapped, so it stays invisible; it serves only as the selection's owner.
        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        const auto clipboard = XInternAtom (display, "CLIPBOARD", False);
        const auto targets = XInternAtom (display, "TARGETS", False);
        const auto pngType = XInternAtom (display, "image/png", False);
        const auto incremental = XInternAtom (display, "INCR", False);
        // XMaxRequestSize counts units of four bytes, and 1024 bytes are kept free for the
        // request's own fields. A limit of 65535 units gives 262140 - 1024 = 261116 bytes, which
        // is then the piece size.
        const auto piece = std::min<long> (largestPiece, XMaxRequestSize (display) * 4 - 1024);

        std::vector<std::uint8_t> picture;
        // Pieces still to send, by the requestor's window and property.
        std::map<std::pair<::Window, ::Atom>, std::size_t> sending;

        const auto answer = [&] (const XSelectionRequestEvent& request)
        {
            // Older programs may name no property; by convention the target's name then serves as
            // one.
            auto property = request.property != None ? request.property : request.target;
            if (request.target == targets)
            {
                const ::Atom offered[] = { targets, pngType };
                XChangeProperty (display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (offered), 2);
            }
            else if (request.target == pngType && ! picture.empty() && static_cast<long> (picture.size()) > piece)
            {
                // Asked for before the property is written, so that its deletion, the signal for
                // the first piece, can't be missed.
                XSelectInput (display, request.requestor, PropertyChangeMask);
                // Xlib reads format 32 data as an array of long, even where long has 64 bits, so
                // this can't be a 32-bit integer.
                const long size = static_cast<long> (picture.size());
                XChangeProperty (display, request.requestor, property, incremental, 32, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (&size), 1);
                sending[{ request.requestor, property }] = 0;
            }
            else if (request.target == pngType)
            {
                XChangeProperty (display, request.requestor, property, pngType, 8, PropModeReplace, picture.data(),
                                 static_cast<int> (picture.size()));
            }
            else
            {
                // None in the reply tells the program that this target isn't offered.
                property = None;
            }

            XEvent reply {};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = display;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.property = property;
            reply.xselection.time = request.time;
            // Sent after the property is written, since the program reads it as soon as this event
            // arrives.
            XSendEvent (display, request.requestor, False, NoEventMask, &reply);
        };

        // The requestor deleted the last piece: the next one, and after the last an empty one.
        const auto sendNext = [&] (const XPropertyEvent& event)
        {
            // Our own writes raise this event too, with another state, and mustn't trigger the
            // next piece.
            const auto found = sending.find ({ event.window, event.atom });
            if (found == sending.end() || event.state != PropertyDelete)
                return;
            const auto offset = found->second;
            // With pieces of 261116 bytes a picture of 600000 goes out as 261116, 261116 and
            // 77768, then as 0 bytes, which marks the end and removes the entry.
            const auto size = std::min<std::size_t> (static_cast<std::size_t> (piece), picture.size() - std::min (offset, picture.size()));
            XChangeProperty (display, event.window, event.atom, pngType, 8, PropModeReplace, picture.data() + offset, static_cast<int> (size));
            if (size == 0)
                sending.erase (found);
            else
                found->second = offset + size;
        };

        for (;;)
        {
            // Xlib may already have read events into its own queue, where poll can't see them. The
            // queue is therefore emptied before each wait, and every `continue` below leads back
            // here.
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                if (event.type == SelectionRequest && event.xselectionrequest.selection == clipboard)
                    answer (event.xselectionrequest);
                else if (event.type == PropertyNotify)
                    sendNext (event.xproperty);
                else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard)
                    picture.clear();
            }
            XFlush (display);

            pollfd waits[] = { { ConnectionNumber (display), POLLIN, 0 }, { wake[0], POLLIN, 0 } };
            if (::poll (waits, 2, -1) < 0)
                continue;
            if ((waits[1].revents & POLLIN) == 0)
                continue;

            char drained[16];
            while (::read (wake[0], drained, sizeof drained) > 0)
            {
            }
            std::optional<std::vector<std::uint8_t>> next;
            std::uint64_t request = 0;
            {
                std::lock_guard<std::mutex> locked (lock);
                next = std::move (pending);
                pending.reset();
                request = requested;
            }
            // A wake byte can outlast its picture when an earlier round has already taken it.
            if (! next)
                continue;

            picture = std::move (*next);
            // The stored offsets refer to the previous picture and would cut into the middle of
            // the new one.
            sending.clear();
            XSetSelectionOwner (display, clipboard, window, CurrentTime);
            // Asking the server confirms that the selection was really taken, as
            // XSetSelectionOwner itself reports no refusal.
            const bool owned = XGetSelectionOwner (display, clipboard) == window;
            std::lock_guard<std::mutex> locked (lock);
            accepted = owned;
            answered = request;
            answeredChanged.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable answeredChanged;
    bool running = false, accepted = false;
    std::uint64_t requested = 0, answered = 0;
    std::optional<std::vector<std::uint8_t>> pending;
    int wake[2] { -1, -1 };
};
} // namespace

bool copyPngFileToClipboard (const juce::File& file, void*)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    // The bytes are copied into a vector here, so `bytes` may end with this call.
    return ClipboardOwner::instance().offer ({ data, data + bytes.getSize() });
}
} // namespace tonvik
