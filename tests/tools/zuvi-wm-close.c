/* Asks the X window with a given name to close, the way a window manager
 * does when the user clicks its close button: a WM_PROTOCOLS client message
 * carrying WM_DELETE_WINDOW. Bare Xvfb has no window manager to do it.
 * usage: zuvi-wm-close NAME [--other]
 * --other sends a client message of another kind instead (data 0), which SDL
 * does not translate and queues as a window-system event when asked to.
 * exit: 0 sent, 1 no display, 2 no such window, 3 the window does not take
 * WM_DELETE_WINDOW. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static Window find(Display* dpy, Window w, const char* name) {
    char* wname = NULL;
    if (XFetchName(dpy, w, &wname) && wname != NULL) {
        int same = strcmp(wname, name) == 0;
        XFree(wname);
        if (same) return w;
    }
    Window root, parent, *kids = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &root, &parent, &kids, &n)) {
        for (unsigned int i = 0; i < n && found == 0; i++) found = find(dpy, kids[i], name);
        if (kids != NULL) XFree(kids);
    }
    return found;
}

int main(int argc, char** argv) {
    int other = argc == 3 && strcmp(argv[2], "--other") == 0;
    if (argc != 2 && !other) {
        fprintf(stderr, "usage: zuvi-wm-close NAME [--other]\n");
        return 64;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) {
        fprintf(stderr, "zuvi-wm-close: cannot open display\n");
        return 1;
    }
    Window w = find(dpy, DefaultRootWindow(dpy), argv[1]);
    if (w == 0) {
        fprintf(stderr, "zuvi-wm-close: no window named \"%s\"\n", argv[1]);
        XCloseDisplay(dpy);
        return 2;
    }
    Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    Atom* taken = NULL;
    int count = 0, takes = 0;
    if (XGetWMProtocols(dpy, w, &taken, &count)) {
        for (int i = 0; i < count; i++) takes |= taken[i] == del;
        XFree(taken);
    }
    if (!takes) {
        fprintf(stderr, "zuvi-wm-close: \"%s\" does not take WM_DELETE_WINDOW\n", argv[1]);
        XCloseDisplay(dpy);
        return 3;
    }
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = other ? 0 : (long)del;
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &ev);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return 0;
}
