// SPDX-License-Identifier: MIT

// The repeat of a held key on our own toplevels' keyboard, as the compositor
// asks for it (wl_keyboard's repeat_info: a rate in repeats a second and a
// delay in milliseconds before the first). A timerfd, one of the fds of the
// message loop's one wait, expires with each repeat due.
#pragma once

#include <cstdint>

namespace platform::host {

class KeyRepeat {
public:
    KeyRepeat() = default;
    ~KeyRepeat();
    KeyRepeat(const KeyRepeat&) = delete;
    KeyRepeat& operator=(const KeyRepeat&) = delete;

    // The compositor's rate and delay; a rate of 0 (or below) repeats no key,
    // a delay below 0 counts as 0. The key repeating stops.
    void SetRate(int rate, int delay);
    // A key went down: one that repeats takes the repeat over, one that does
    // not leaves it to the key repeating.
    void Pressed(std::uint32_t key, bool repeats);
    // A key went up: the repeat stops when it is the key repeating.
    void Released(std::uint32_t key);
    void Stop();

    // Whether a key repeats, and which.
    bool Repeating() const { return repeating_; }
    std::uint32_t Key() const { return key_; }
    // The timerfd, -1 before a key first repeated or where none can be had.
    int Fd() const { return fd_; }
    // How many repeats fell due since the last call, without waiting.
    unsigned Take();

private:
    void Arm(bool on);

    int rate_ = 25;
    int delay_ = 600;
    int fd_ = -1;
    bool repeating_ = false;
    std::uint32_t key_ = 0;
};

} // namespace platform::host
