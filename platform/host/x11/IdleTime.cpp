// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The X server's idle time: the SYNC extension's IDLETIME system counter
// (milliseconds since the last input; XResetScreenSaver, as `xset s reset`
// and video players call it, sets it back to 0 as input does), with an alarm
// that the server fires each time the counter crosses the idle time upwards.
// The server notifies, so the watcher never asks.

#include "platform/host/idle/IdleSource.h"

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

// Xlib's None would stand for IdleChange::None.
#undef None

#include <cstring>

namespace platform::host {
namespace {

class X11IdleTime final : public IdleSource {
public:
    X11IdleTime(Display* display, int eventBase, XSyncAlarm alarm)
        : display_(display), eventBase_(eventBase), alarm_(alarm)
    {
    }
    ~X11IdleTime() override
    {
        XSyncDestroyAlarm(display_, alarm_);
        XCloseDisplay(display_);
    }

    const char* Name() const override { return "the X server's IDLETIME counter"; }
    std::string Session() const override
    {
        // ":1" and ":1.0" are the same server: the screen does not count.
        std::string name = DisplayString(display_);
        const std::size_t colon = name.rfind(':');
        const std::size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
        if (dot != std::string::npos)
            name.erase(dot);
        return "x11-" + name;
    }
    int Fd() const override { return ConnectionNumber(display_); }
    bool Flush() override
    {
        XFlush(display_);
        return true;
    }
    IdleChange Take() override
    {
        IdleChange change = IdleChange::None;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == eventBase_ + XSyncAlarmNotify &&
                reinterpret_cast<XSyncAlarmNotifyEvent*>(&event)->alarm == alarm_)
                change = IdleChange::Idle;
        }
        return change;
    }

private:
    Display* display_;
    int eventBase_;
    XSyncAlarm alarm_;
};

} // namespace

std::unique_ptr<IdleSource> OpenX11IdleTime(std::uint32_t idleMs, std::string& why)
{
    const char* name = "the X server's idle time (SYNC's IDLETIME)";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        why = std::string(name) + ": cannot open DISPLAY=" + XDisplayName(nullptr);
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(display, &eventBase, &errorBase) || !XSyncInitialize(display, &major, &minor)) {
        XCloseDisplay(display);
        why = std::string(name) + ": the X server has no SYNC extension";
        return nullptr;
    }
    int count = 0;
    XSyncCounter idleTime = 0;
    if (XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count)) {
        for (int i = 0; i < count; ++i)
            if (std::strcmp(counters[i].name, "IDLETIME") == 0)
                idleTime = counters[i].counter;
        XSyncFreeSystemCounterList(counters);
    }
    if (idleTime == 0) {
        XCloseDisplay(display);
        why = std::string(name) + ": the X server has no IDLETIME counter";
        return nullptr;
    }
    // A positive transition with no delta stays armed: it fires again at the
    // next crossing, after input has set the counter back.
    XSyncAlarmAttributes attributes{};
    attributes.trigger.counter = idleTime;
    attributes.trigger.value_type = XSyncAbsolute;
    XSyncIntsToValue(&attributes.trigger.wait_value, idleMs, 0);
    attributes.trigger.test_type = XSyncPositiveTransition;
    XSyncIntToValue(&attributes.delta, 0);
    attributes.events = True;
    const XSyncAlarm alarm = XSyncCreateAlarm(
        display, XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents,
        &attributes);
    XFlush(display);
    return std::make_unique<X11IdleTime>(display, eventBase, alarm);
}

} // namespace platform::host
