// SPDX-License-Identifier: MIT

// The reports of our own toplevels' connection: kept as the compositor's
// events are dispatched, handed to the event sink when the events are pumped.

#include "platform/host/wayland/Connection.h"

#include <algorithm>
#include <cstddef>

namespace platform::host {
namespace {

// Which of its host window's outputs a toplevel is: the one showing the
// pixels from its origin.
int PartOf(const WaylandToplevel* toplevel)
{
    const auto& outputs = toplevel->host->outputs;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].area.x == toplevel->origin.x && outputs[i].area.y == toplevel->origin.y)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace

WaylandToplevel* ToplevelOf(wl_surface* surface)
{
    if (!shell || !surface)
        return nullptr;
    for (WaylandToplevel* toplevel : shell->toplevels) {
        if (toplevel->shm.surface == surface)
            return toplevel;
    }
    return nullptr;
}

void AddReport(const Report& report)
{
    if (report.toplevel)
        shell->reports.push_back(report);
}

void ForgetReports(WaylandToplevel* toplevel)
{
    auto& toplevels = shell->toplevels;
    toplevels.erase(std::remove(toplevels.begin(), toplevels.end(), toplevel), toplevels.end());
    auto& reports = shell->reports;
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [toplevel](const Report& report) { return report.toplevel == toplevel; }),
                  reports.end());
    if (shell->pointerOver == toplevel)
        shell->pointerOver = nullptr;
    if (shell->keyboardFocus == toplevel) {
        shell->keyboardFocus = nullptr;
        shell->repeat.Stop();
    }
}

int PrepareWaylandWait(pollfd* fds, int room)
{
    if (!shell || room < 1)
        return 0;
    fds[0] = pollfd{PrepareShellRead(), POLLIN, 0};
    if (!shell->reports.empty()) {
        // Reports already in hand: the wait must not block.
        wl_display_cancel_read(shell->display);
        return -1;
    }
    // A held key's next repeat ends the wait.
    if (shell->repeat.Repeating() && room >= 2) {
        fds[1] = pollfd{shell->repeat.Fd(), POLLIN, 0};
        return 2;
    }
    return 1;
}

void FinishWaylandWait(const pollfd* fds, int count)
{
    if (shell && count > 0)
        FinishShellRead(fds[0].revents);
}

void PumpWaylandToplevels(EventSink& sink)
{
    if (!shell)
        return;
    ReadShell(0);
    TakeKeyRepeats();
    // A report may destroy a window (a key ends the saver), which takes its
    // reports from the list: each is taken off before it is made.
    while (!shell->reports.empty()) {
        const Report report = shell->reports.front();
        shell->reports.erase(shell->reports.begin());
        HostWindow* window = report.toplevel->host;
        switch (report.kind) {
        case Report::Kind::PointerChange:
            sink.PointerChanged(window, report.button, report.down, report.position, report.state);
            break;
        case Report::Kind::WheelTurn:
            sink.WheelTurned(window, report.notches, report.state);
            break;
        case Report::Kind::KeyChange:
            sink.KeyChanged(window, report.key);
            break;
        case Report::Kind::FocusGain:
            sink.FocusGained(window, PartOf(report.toplevel));
            break;
        case Report::Kind::FocusLoss:
            sink.FocusLost(window, PartOf(report.toplevel));
            break;
        case Report::Kind::CloseRequest:
            sink.CloseRequested(window);
            break;
        }
    }
}

} // namespace platform::host
