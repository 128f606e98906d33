// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
/* Start-up timing from outside: makes a window the way XScreenSaver hands one to
 * a display mode, starts the program given with $XSCREENSAVER_WINDOW naming it,
 * and watches the window's contents through the X Damage extension. Prints, in
 * milliseconds from just before the program's fork:
 *
 *   first_paint=T   the first drawing into the window (its surface exists and
 *                   has been put on the screen, usually cleared to black)
 *   first_lit=T     the first drawing that leaves a pixel that is neither black
 *                   nor the window's own background (for Ruvelin, the first stars)
 *
 * then ends the program. The times are those at which the X server's damage
 * reports reached this process (woken by poll), so they include the server's
 * work on the drawing; a report that queued while the window was being read
 * back is stamped when the read ended, which can only make a time later.
 *
 * usage: firstframe [-s WxH] [-t SECONDS] -- PROGRAM [ARGS...]
 * Exits 0 when both times were seen, 1 when the program ended or the time ran
 * out first (the times seen are still printed), 2 on a usage or display error.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* The window's background: a colour the program under test does not draw. */
#define BACKGROUND 0x305080UL

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* True when the w x h area at (x, y) of the window holds a lit pixel. */
static int HasLitPixel(Display* display, Window window, int x, int y, unsigned w, unsigned h)
{
    XImage* image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int lit = 0;
    for (unsigned row = 0; row < h && !lit; ++row)
        for (unsigned column = 0; column < w; ++column) {
            unsigned long pixel = XGetPixel(image, (int)column, (int)row) & 0xFFFFFFUL;
            if (pixel != 0 && pixel != BACKGROUND) {
                lit = 1;
                break;
            }
        }
    XDestroyImage(image);
    return lit;
}

static int IgnoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv)
{
    unsigned width = 0, height = 0;
    double limit = 10;
    int first = 1;
    while (first < argc && strcmp(argv[first], "--") != 0) {
        if (strcmp(argv[first], "-s") == 0 && first + 1 < argc &&
            sscanf(argv[first + 1], "%ux%u", &width, &height) == 2) {
            first += 2;
        } else if (strcmp(argv[first], "-t") == 0 && first + 1 < argc) {
            limit = atof(argv[first + 1]);
            first += 2;
        } else {
            break;
        }
    }
    if (first >= argc || strcmp(argv[first], "--") != 0 || first + 1 >= argc) {
        fprintf(stderr, "usage: firstframe [-s WxH] [-t SECONDS] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    char** command = argv + first + 1;

    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "firstframe: no display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "firstframe: the X server has no Damage extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    int screen = DefaultScreen(display);
    if (!width || !height) {
        width = (unsigned)DisplayWidth(display, screen);
        height = (unsigned)DisplayHeight(display, screen);
    }
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                        BlackPixel(display, screen), BACKGROUND);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.window == window)
            break;
    }
    /* Watch from here on: the background painted at the mapping is not counted. */
    Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }

    char id[32];
    snprintf(id, sizeof id, "0x%lx", (unsigned long)window);
    setenv("XSCREENSAVER_WINDOW", id, 1);
    fflush(NULL);
    const double start = Now();
    pid_t child = fork();
    if (child < 0) {
        perror("firstframe: fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(command[0], command);
        fprintf(stderr, "firstframe: cannot run %s: %s\n", command[0], strerror(errno));
        _exit(127);
    }

    double firstPaint = -1, firstLit = -1;
    int ended = 0;
    while (firstLit < 0 && !ended) {
        double woken = Now();
        if (woken - start > limit * 1e3)
            break;
        if (!XPending(display)) {
            struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, 20);
        }
        woken = Now();
        while (firstLit < 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify)
                continue;
            const XDamageNotifyEvent* notify = (const XDamageNotifyEvent*)&event;
            if (firstPaint < 0)
                firstPaint = woken - start;
            if (HasLitPixel(display, window, notify->area.x, notify->area.y, notify->area.width, notify->area.height))
                firstLit = woken - start;
            /* Reports read during the read-back wait in the queue: stamp them now. */
            woken = Now();
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child)
            ended = 1;
    }

    if (firstPaint >= 0)
        printf("first_paint=%.1f\n", firstPaint);
    if (firstLit >= 0)
        printf("first_lit=%.1f\n", firstLit);
    if (ended)
        fprintf(stderr, "firstframe: %s ended first\n", command[0]);
    fflush(stdout);

    if (!ended) {
        kill(child, SIGTERM);
        for (int i = 0; i < 30; ++i) {
            if (waitpid(child, NULL, WNOHANG) == child) {
                ended = 1;
                break;
            }
            nanosleep(&(struct timespec){0, 100000000}, NULL);
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, NULL, 0);
        }
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return firstPaint >= 0 && firstLit >= 0 ? 0 : 1;
}
