// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
/* A plain X11 window for the end-to-end tests of the preview modes: the window
 * a control panel or XScreenSaver would hand the saver. Prints the window's id
 * in decimal once it is mapped, then stays until killed; the window goes with
 * the connection. Given a number of seconds, it destroys the window after that
 * long (printing "destroying" before and "destroyed" after)
 * and stays without it.
 *
 * usage: e2e_makewindow [x y width height [seconds]]
 */
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    int x = 40, y = 40;
    unsigned width = 320, height = 240;
    int seconds = 0;
    if (argc == 6)
        seconds = atoi(argv[5]);
    if (argc == 5 || argc == 6) {
        x = atoi(argv[1]);
        y = atoi(argv[2]);
        width = (unsigned)atoi(argv[3]);
        height = (unsigned)atoi(argv[4]);
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "e2e_makewindow: no display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    /* A blue background, so a screenshot shows whether the saver covered it. */
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                        BlackPixel(display, screen), 0x305080);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.window == window)
            break;
    }
    printf("%lu\n", (unsigned long)window);
    fflush(stdout);
    if (seconds > 0) {
        sleep((unsigned)seconds);
        printf("destroying\n");
        fflush(stdout);
        XDestroyWindow(display, window);
        XSync(display, False);
        printf("destroyed\n");
        fflush(stdout);
        for (;;)
            pause();
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
