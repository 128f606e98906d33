// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The watcher's loop: one poll() over the idle source's connection and a
// signalfd for SIGTERM, SIGINT and SIGCHLD, so that it sleeps until something
// happens. The saver is this very executable (/proc/self/exe), started with
// posix_spawn, without a shell.

#include "scrnsave/WhenIdle.h"

#include "platform/host/idle/IdleSource.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr int BadCommandLine = -1;
constexpr std::size_t LockNameLimit = 160;

void Say(const std::string& text) { std::fprintf(stderr, "ruvelin: %s\n", text.c_str()); }

// The lock that makes this the session's one watcher: held while the process
// lives, by its open file. -1 after saying why there is none.
int TakeSessionLock(const std::string& session)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    if (runtime && *runtime)
        path = std::string(runtime) + "/";
    else
        path = "/tmp/ruvelin-" + std::to_string(getuid()) + "-"; // beside other users': checked below
    path += WatcherLockName(session);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat status { };
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_uid != getuid() || !S_ISREG(status.st_mode)) {
        Say(path + ": " + (fd < 0 ? std::strerror(errno) : "not a file of this user") + "; cannot watch");
        if (fd >= 0)
            close(fd);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        Say(errno == EWOULDBLOCK ? "another watcher runs for this session (" + session + ")"
                                 : path + ": " + std::strerror(errno) + "; cannot watch");
        close(fd);
        return -1;
    }
    return fd;
}

// Starts the saver; 0 when it could not be started, after saying why.
pid_t StartSaver(const std::vector<std::string>& saverArguments, const sigset_t& watched)
{
    std::vector<std::string> words{"ruvelin", "/s"};
    words.insert(words.end(), saverArguments.begin(), saverArguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The child starts with the signals the watcher takes through its
    // signalfd unblocked and at their defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &watched);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int problem = posix_spawn(&child, "/proc/self/exe", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (problem != 0) {
        Say(std::string("cannot start the saver: ") + std::strerror(problem));
        return 0;
    }
    return child;
}

// Ends the saver, if one runs, and waits for it.
void EndSaver(pid_t child)
{
    if (child <= 0)
        return;
    kill(child, SIGTERM);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
}

} // namespace

std::string WatcherLockName(const std::string& session)
{
    std::string name;
    for (const char c : session) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == ':' || c == '_' || c == '-';
        if (plain) {
            name += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            name += escaped;
        }
    }
    // "." and ".." would name folders; a leading dot would hide the file.
    if (!name.empty() && name[0] == '.')
        name = "%2E" + name.substr(1);
    if (name.size() > LockNameLimit) {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a of the whole session name
        for (const char c : session)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        name = name.substr(0, LockNameLimit - 17) + "-" + hex;
    }
    return "ruvelin-when-idle-" + name + ".lock";
}

int RunWhenIdle(std::uint32_t idleMs, const std::vector<std::string>& saverArguments)
{
    sigset_t watched;
    sigemptyset(&watched);
    sigaddset(&watched, SIGTERM);
    sigaddset(&watched, SIGINT);
    sigaddset(&watched, SIGCHLD);
    sigprocmask(SIG_BLOCK, &watched, nullptr);
    const int signals = signalfd(-1, &watched, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0) {
        Say(std::string("cannot watch for signals: ") + std::strerror(errno));
        return 1;
    }

    std::string tried;
    const std::unique_ptr<platform::host::IdleSource> source = platform::host::OpenIdleSource(idleMs, tried);
    if (!source) {
        Say("no idle source in this session: " + tried);
        return BadCommandLine;
    }
    const int lock = TakeSessionLock(source->Session());
    if (lock < 0)
        return BadCommandLine;

    pid_t saver = 0;
    for (;;) {
        // What the source has read already is taken before the wait.
        const platform::host::IdleChange change = source->Take();
        if (change == platform::host::IdleChange::Lost || !source->Flush()) {
            Say(std::string(source->Name()) + ": the connection went away");
            EndSaver(saver);
            return 1;
        }
        if (change == platform::host::IdleChange::Idle && saver == 0)
            saver = StartSaver(saverArguments, watched);

        pollfd waits[2] = {{signals, POLLIN, 0}, {source->Fd(), POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) {
            Say(std::string("cannot wait: ") + std::strerror(errno));
            EndSaver(saver);
            return 1;
        }
        if (!(waits[0].revents & POLLIN))
            continue;
        signalfd_siginfo info{};
        bool end = false;
        while (read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            end = end || info.ssi_signo == SIGTERM || info.ssi_signo == SIGINT;
        // SIGCHLD: signals of the same kind merge, so every ended child is
        // collected.
        int status = 0;
        pid_t ended;
        while ((ended = waitpid(-1, &status, WNOHANG)) > 0) {
            if (ended != saver)
                continue;
            saver = 0;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                Say(WIFEXITED(status) ? "the saver ended with " + std::to_string(WEXITSTATUS(status))
                                      : std::string("the saver ended by signal ") + std::to_string(WTERMSIG(status)));
        }
        if (end) {
            EndSaver(saver);
            close(lock);
            return 0;
        }
    }
}
