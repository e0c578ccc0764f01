#pragma once

/** Whether events of the window system wait to be handled: read by Xlib and not handed on yet,
    or still unread on the connection. A click or a key the user has made may then be among
    them, not yet known to any component. Looks without reading and without waiting. Message
    thread; false without a display or without a window of the program's own. */
bool windowEventsWaiting();
