// SPDX-License-Identifier: MIT

// The repeat of a held key through a timerfd (KeyRepeat.h).

#include "platform/host/wayland/KeyRepeat.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform::host {
namespace {

timespec Nanoseconds(long long ns)
{
    return timespec{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
}

} // namespace

KeyRepeat::~KeyRepeat()
{
    if (fd_ >= 0)
        close(fd_);
}

void KeyRepeat::SetRate(int rate, int delay)
{
    Stop();
    rate_ = std::max(rate, 0);
    delay_ = std::max(delay, 0);
}

void KeyRepeat::Pressed(std::uint32_t key, bool repeats)
{
    if (!repeats || rate_ <= 0)
        return;
    if (fd_ < 0)
        fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return;
    key_ = key;
    Arm(true);
}

void KeyRepeat::Released(std::uint32_t key)
{
    if (repeating_ && key == key_)
        Stop();
}

void KeyRepeat::Stop()
{
    if (repeating_)
        Arm(false);
}

void KeyRepeat::Arm(bool on)
{
    itimerspec times{};
    if (on) {
        // A zero it_value would disarm the timer: a delay of 0 is the
        // shortest one instead.
        times.it_value = Nanoseconds(std::max(1LL, delay_ * 1000000LL));
        times.it_interval = Nanoseconds(std::max(1LL, 1000000000LL / rate_));
    }
    // Setting the timer also forgets the expirations not yet taken.
    repeating_ = timerfd_settime(fd_, 0, &times, nullptr) == 0 && on;
}

unsigned KeyRepeat::Take()
{
    if (!repeating_)
        return 0;
    std::uint64_t expirations = 0;
    if (read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
        return 0;
    return static_cast<unsigned>(std::min<std::uint64_t>(expirations, UINT_MAX));
}

} // namespace platform::host
