// SPDX-License-Identifier: MIT

// A request to end the program that comes from outside it (SIGTERM from
// XScreenSaver, SIGINT), kept for the message loop to take; the eventfd that
// the handler writes wakes the loop's wait (Wait.cpp) at once.
//
// A watcher thread keeps two promises that the loop cannot keep while it is
// not running (start-up) or is stuck in a display server's library: a request
// not taken within TerminationGrace ends the process, and a start-up that
// outlives its deadline is reported and ends it.

#include "platform/host/Host.h"
#include "platform/host/HostWindow.h"

#include <semaphore.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <thread>

namespace platform::host {
namespace {

volatile std::sig_atomic_t terminationRequested = 0;
int wakeFd = -1;

// Posted by the signal handler (sem_post is async-signal-safe) and whenever
// the deadline changes.
sem_t watcherKick;
bool watcherRunning = false;
std::atomic<long long> deadline{0}; // CLOCK_MONOTONIC in ms; 0 for none
std::atomic<void (*)()> deadlineExpiry{nullptr};
std::atomic<void (*)()> abruptExitCleanup{nullptr};

[[noreturn]] void EndAtOnce(int code)
{
    if (void (*cleanup)() = abruptExitCleanup.load())
        cleanup();
    std::fflush(stderr);
    std::_Exit(code);
}

long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

timespec At(long long ms)
{
    timespec at{};
    at.tv_sec = static_cast<time_t>(ms / 1000);
    at.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    return at;
}

// Waits for a kick until `until` (0: for ever); false when the time ran out.
bool WaitForKick(long long until)
{
    for (;;) {
        int result = 0;
        if (until == 0) {
            result = sem_wait(&watcherKick);
        } else {
            const timespec at = At(until);
            result = sem_clockwait(&watcherKick, CLOCK_MONOTONIC, &at);
        }
        if (result == 0)
            return true;
        if (errno == ETIMEDOUT)
            return false;
    }
}

void Watch()
{
    for (;;) {
        if (terminationRequested) {
            const long long until = NowMs() + TerminationGrace;
            while (terminationRequested && WaitForKick(until)) { }
            if (terminationRequested)
                EndAtOnce(0);
            continue;
        }
        const long long until = deadline.load();
        if (WaitForKick(until) || until == 0 || deadline.load() != until || terminationRequested)
            continue;
        if (void (*expiry)() = deadlineExpiry.load())
            expiry();
        EndAtOnce(255);
    }
}

extern "C" void OnTerminationSignal(int signalNumber)
{
    RequestTermination();
    // A second signal ends the process at once, should the first not be heard.
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

void InstallTerminationHandlers()
{
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (sem_init(&watcherKick, 0, 0) == 0) {
        // The watcher takes no signals: they interrupt the main thread's wait.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        std::thread(Watch).detach();
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        watcherRunning = true;
    }
    struct sigaction action { };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void RequestTermination()
{
    terminationRequested = 1;
    if (wakeFd >= 0) {
        // write() is async-signal-safe; a full counter still wakes the wait.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    }
    if (watcherRunning)
        sem_post(&watcherKick);
}

bool TakeTerminationRequest()
{
    if (!terminationRequested)
        return false;
    terminationRequested = 0;
    if (wakeFd >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
    }
    if (watcherRunning)
        sem_post(&watcherKick);
    return true;
}

int TerminationWakeFd() { return wakeFd; }

void SetAbruptExitCleanup(void (*cleanup)()) { abruptExitCleanup.store(cleanup); }

void ArmStartupDeadline(int milliseconds, void (*onExpiry)())
{
    if (!watcherRunning)
        return;
    deadlineExpiry.store(onExpiry);
    deadline.store(NowMs() + milliseconds);
    sem_post(&watcherKick);
}

void DisarmStartupDeadline()
{
    if (!watcherRunning || deadline.load() == 0)
        return;
    deadline.store(0);
    sem_post(&watcherKick);
}

} // namespace platform::host
