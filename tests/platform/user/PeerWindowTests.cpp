// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Windows of our other processes found through sockets in the runtime directory
// (the layer's way where X11 properties are not there): announcing, finding,
// raising, withdrawing, stale sockets, an abrupt end and unsafe directories.
// Native only: on Windows FindWindowA finds every process's windows by itself.
#ifndef _WIN32

#include "platform/host/Host.h"
#include "platform/user/PeerWindows.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Plays both sides of the search for another process's window inside a single process. Announcing
// a window puts a socket file named after its class into the runtime directory; a look-up by class
// finds that socket and returns a handle standing for the window. The fixture points
// XDG_RUNTIME_DIR at a new directory for each test and puts the old value back afterwards. Two
// tests bind the socket path by hand, to imitate a process that ended or stopped.
constexpr char ClassName[] = "PeerTestWindow";
// Ends in the lower-case form of ClassName, so the two constants must change together.
constexpr char SocketName[] = "ruvelin-window-peertestwindow";

class PeerWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RegisterOnce(ClassName, DefWindowProcA));
        char pattern[] = "/tmp/ruvelin-peer-test-XXXXXX";
        // mkdtemp writes the final name into the array, which is why pattern is not a constant.
        // The directory is made with mode 0700, closed to other users.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        hadRuntime = previous != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv. hadRuntime tells an
        // unset variable from an empty one.
        savedRuntime = previous ? previous : "";
        setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
    }
    void TearDown() override
    {
        for (HWND window : windows)
            if (IsWindow(window))
                DestroyWindow(window);
        testsupport::DrainMessages();
        if (hadRuntime)
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code error;
        // With an error_code the removal reports failure there and does not throw out of TearDown.
        std::filesystem::remove_all(directory, error);
    }
    HWND MakeWindow()
    {
        HWND window = CreateWindowExA(0, ClassName, "peer", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr, nullptr, nullptr);
        windows.push_back(window);
        return window;
    }
    std::string SocketPath() const { return directory + "/" + SocketName; }

    std::string directory;
    bool hadRuntime = false;
    std::string savedRuntime;
    std::vector<HWND> windows;
};

TEST_F(PeerWindows, AnnouncedClassIsFoundWhateverItsCaseAndRaisedOnRequest)
{
    HWND announced = MakeWindow();
    HWND other = MakeWindow();
    ASSERT_NE(announced, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(platform::PeerSocketDirectory(), directory);
    ASSERT_TRUE(platform::AnnounceWindow(announced, ClassName));

    struct stat status { };
    ASSERT_EQ(lstat(SocketPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_uid, getuid());

    HWND peer = platform::FindPeerWindow("PEERTESTWINDOW");
    ASSERT_NE(peer, nullptr);
    // Even within one process the look-up returns a handle of its own, not that of the announced
    // window.
    EXPECT_NE(peer, announced);
    EXPECT_EQ(platform::FindPeerWindow(ClassName), peer);
    EXPECT_TRUE(IsWindow(peer));
    EXPECT_EQ(platform::FindPeerWindow("PeerTestWindowX"), nullptr);

    SetForegroundWindow(other);
    // Makes sure the announced window is not in front already, or the check after the raise would
    // prove nothing.
    ASSERT_EQ(GetForegroundWindow(), other);
    EXPECT_TRUE(SetForegroundWindow(peer));
    // The raise is only a request until the announcing side serves it; here the test does so
    // itself.
    platform::ServePeerRequests();
    EXPECT_EQ(GetForegroundWindow(), announced);

    // A second window of the class elsewhere keeps out; the first one answers.
    EXPECT_FALSE(platform::AnnounceWindow(other, ClassName));
    // Destroying the window withdraws it: the socket file goes, and the peer handle obtained
    // earlier stops being valid.
    DestroyWindow(announced);
    EXPECT_NE(lstat(SocketPath().c_str(), &status), 0);
    EXPECT_EQ(platform::FindPeerWindow(ClassName), nullptr);
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_FALSE(SetForegroundWindow(peer));
}

TEST_F(PeerWindows, StaleSocketAnswersNoOneAndIsTakenOver)
{
    // A socket file whose process ended without removing it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing the descriptor does not remove the file that bind created, so the path remains with
    // nobody listening.
    close(fd);
    EXPECT_EQ(platform::FindPeerWindow(ClassName), nullptr);

    HWND window = MakeWindow();
    // The old file still occupies the path, and a plain bind there would fail, so announcing has
    // to replace it.
    ASSERT_TRUE(platform::AnnounceWindow(window, ClassName));
    EXPECT_NE(platform::FindPeerWindow(ClassName), nullptr);
}

TEST_F(PeerWindows, ListenerThatAcceptsNothingIsStillFoundWithoutWaiting)
{
    // Its process stopped: every connection stays in the backlog until it is full.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 0), 0);
    // With a backlog of 0 and nothing accepted, a few connections fill the queue; later look-ups
    // must still find the window and must not block.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(platform::FindPeerWindow(ClassName), nullptr) << "look-up " << i;
    HWND window = MakeWindow();
    // A socket that is still listening counts as taken, even if it never answers, unlike the stale
    // one above.
    EXPECT_FALSE(platform::AnnounceWindow(window, ClassName));
    close(fd);
}

TEST_F(PeerWindows, SocketGoesWithAProcessThatSigtermEndsAtOnce)
{
    // The main thread never takes the request (a frame that outlasts the
    // grace on a loaded machine, a stalled server): the watcher ends the
    // process and takes the socket file with it.
    EXPECT_EXIT(
        {
            platform::host::InstallTerminationHandlers();
            if (!platform::AnnounceWindow(MakeWindow(), ClassName))
                std::_Exit(3);
            std::raise(SIGTERM);
            for (;;)
                pause();
        },
        testing::ExitedWithCode(0), "");
    struct stat status { };
    EXPECT_NE(lstat(SocketPath().c_str(), &status), 0) << SocketPath() << " is still there";
}

TEST_F(PeerWindows, RuntimeDirectoryOthersMayEnterIsNotUsed)
{
    ASSERT_EQ(chmod(directory.c_str(), 0777), 0);
    EXPECT_NE(platform::PeerSocketDirectory(), directory);
    HWND window = MakeWindow();
    // The result does not matter here, only that no socket appears in the open directory.
    platform::AnnounceWindow(window, ClassName);
    struct stat status { };
    EXPECT_NE(lstat(SocketPath().c_str(), &status), 0);
    DestroyWindow(window);
}

} // namespace

#endif
