/*
 * Gives the window of the current GLX context its title as UTF-8: the display and drawable are
 * taken from GLX, the title's bytes replace the net-WM and classic name and icon-name properties,
 * each typed UTF8_STRING, and the requests are flushed at once.
 */
#include "window_title.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

void setUtf8WindowTitle(const char* title)
{
    Display* display = glXGetCurrentDisplay();
    // GLUT on X11 makes its window itself the current GLX drawable.
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None)
        return;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom names[] = {
        XInternAtom(display, "_NET_WM_NAME", False),
        XInternAtom(display, "_NET_WM_ICON_NAME", False),
        XA_WM_NAME,
        XA_WM_ICON_NAME,
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(title);
    const int length = static_cast<int>(std::strlen(title));
    for (Atom name : names)
        XChangeProperty(display, window, name, utf8, 8, PropModeReplace, bytes, length);
    XFlush(display);
}
