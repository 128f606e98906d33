// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// `ruvelin --when-idle MINUTES`: a watcher that starts the saver full screen
// (`ruvelin /s`, as a child) each time the session has been idle that long,
// waits until it ends, and watches again, until SIGTERM or SIGINT, which end
// the saver too. One watcher per session: a second one says so and ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs the watcher; the process's exit status: 0 after SIGTERM or SIGINT,
// the bad-command-line code (-1) when the session offers no idle source or
// another watcher has it, 1 when the idle source goes away. `saverArguments`
// follow "/s" on the saver's command line.
int RunWhenIdle(std::uint32_t idleMs, const std::vector<std::string>& saverArguments);

// The lock file's name for a session (IdleSource::Session): the name with
// every byte but letters, digits and ".:_-" as %XX, and a long one cut and
// given a hash of the whole, so that it stays one valid file name.
std::string WatcherLockName(const std::string& session);
