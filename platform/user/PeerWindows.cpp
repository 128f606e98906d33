// SPDX-License-Identifier: MIT

// Windows of our other processes, found through unix sockets in the user's
// runtime directory (see PeerWindows.h).

#include "PeerWindows.h"

#include "WindowRecord.h"
#include "platform/Program.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr char RaiseRequest[] = "raise\n";
// How long a connection may take to send its request.
constexpr int RequestPatienceMilliseconds = 2000;

struct Listener {
    HWND window = nullptr;
    int socket = -1;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

// The socket files of the listeners, also for the termination watcher's
// thread, which removes them when it ends the process without the loop.
struct SocketFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

struct Connection {
    HWND window = nullptr;
    int socket = -1;
    DWORD accepted = 0;
    std::string received;
};

struct Peer {
    HWND handle = nullptr;
    std::string path;
};

// Never destroyed, like the layer's other tables.
std::vector<Listener>& Listeners()
{
    static auto* listeners = new std::vector<Listener>();
    return *listeners;
}
std::mutex& SocketFilesLock()
{
    static auto* lock = new std::mutex();
    return *lock;
}
std::vector<SocketFile>& SocketFiles()
{
    static auto* files = new std::vector<SocketFile>();
    return *files;
}
std::vector<Connection>& Connections()
{
    static auto* connections = new std::vector<Connection>();
    return *connections;
}
std::vector<Peer>& Peers()
{
    static auto* peers = new std::vector<Peer>();
    return *peers;
}

// A directory of this user's that no one else may enter; not a symbolic link.
bool IsSafeDirectory(const std::string& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
           (status.st_mode & 077) == 0;
}

// A socket of this user's.
bool IsOwnSocket(const std::string& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

// The socket's file name for a class: the program's name, "-window-" and the
// class name with ASCII letters folded to lower case, letters and digits kept,
// and every other byte written as %XX.
std::string SocketPath(const char* className)
{
    const std::string directory = PeerSocketDirectory();
    if (directory.empty() || !className || !*className)
        return {};
    std::string path = directory + "/" + ProgramName + "-window-";
    for (const char* p = className; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            path += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            path += static_cast<char>(c - 'A' + 'a');
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            path += '%';
            path += hex[c >> 4];
            path += hex[c & 15];
        }
    }
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// What Connect returns when a listener is there but has a full backlog (its
// process stopped, say): alive, but not to be waited for.
constexpr int ListenerBusy = -2;

// A connected socket to the listener at `path`; -1 when none answers there.
int Connect(const std::string& path)
{
    if (path.empty() || !IsOwnSocket(path))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_un address = AddressOf(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const bool busy = errno == EAGAIN;
        close(fd);
        return busy ? ListenerBusy : -1;
    }
    return fd;
}

// Whether a listener answers at `path`.
bool Answers(const std::string& path)
{
    const int fd = Connect(path);
    if (fd >= 0)
        close(fd);
    return fd >= 0 || fd == ListenerBusy;
}

int Bind(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_un address = AddressOf(path);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SameFile(const std::string& path, dev_t device, ino_t inode)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

void CloseListener(Listener& listener)
{
    {
        const std::lock_guard<std::mutex> lock(SocketFilesLock());
        auto& files = SocketFiles();
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&listener](const SocketFile& file) {
                                       return file.device == listener.device && file.inode == listener.inode;
                                   }),
                    files.end());
    }
    // The file may belong to a later listener by now: only our own goes.
    if (SameFile(listener.path, listener.device, listener.inode))
        unlink(listener.path.c_str());
    close(listener.socket);
}

// On the watcher's thread, the process about to end: our socket files go, so
// that none is left for the next process to find stale. A main thread in the
// middle of changing the list holds the lock only for that moment.
void RemoveSocketFilesAtExit()
{
    const std::unique_lock<std::mutex> lock(SocketFilesLock(), std::try_to_lock);
    if (!lock.owns_lock())
        return;
    for (const SocketFile& file : SocketFiles())
        if (SameFile(file.path, file.device, file.inode))
            unlink(file.path.c_str());
}

// Whether the connection came from a process of this user.
bool FromThisUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

// Reads what has arrived; true when the connection is finished with.
bool Answer(Connection& connection)
{
    char buffer[32];
    for (;;) {
        const ssize_t got = recv(connection.socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            connection.received.append(buffer, static_cast<std::size_t>(got));
            if (connection.received.size() > 64)
                return true;
            if (connection.received.find(RaiseRequest) != std::string::npos) {
                if (IsWindow(connection.window))
                    SetForegroundWindow(connection.window);
                return true;
            }
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return GetTickCount() - connection.accepted > RequestPatienceMilliseconds;
        if (got < 0 && errno == EINTR)
            continue;
        return true; // the other side closed, or the connection failed
    }
}

} // namespace

std::string PeerSocketDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsSafeDirectory(runtime))
        return runtime;
    const std::string fallback = "/tmp/" + std::string(ProgramName) + "-" + std::to_string(getuid());
    mkdir(fallback.c_str(), 0700);
    return IsSafeDirectory(fallback) ? fallback : std::string();
}

bool AnnounceWindow(HWND window, const char* className)
{
    const std::string path = SocketPath(className);
    if (path.empty() || !FindWindowRecord(window))
        return false;
    int fd = Bind(path);
    if (fd < 0 && errno == EADDRINUSE) {
        // A socket file of a process that ended without removing it answers no
        // one and is taken over; a live one keeps the class.
        if (Answers(path) || !IsOwnSocket(path))
            return false;
        unlink(path.c_str());
        fd = Bind(path);
    }
    if (fd < 0)
        return false;
    struct stat status { };
    if (chmod(path.c_str(), 0600) != 0 || listen(fd, 8) != 0 || lstat(path.c_str(), &status) != 0) {
        unlink(path.c_str());
        close(fd);
        return false;
    }
    Listeners().push_back(Listener{window, fd, path, status.st_dev, status.st_ino});
    {
        const std::lock_guard<std::mutex> lock(SocketFilesLock());
        SocketFiles().push_back(SocketFile{path, status.st_dev, status.st_ino});
    }
    host::SetAbruptExitCleanup(RemoveSocketFilesAtExit);
    return true;
}

void WithdrawWindow(HWND window)
{
    auto& listeners = Listeners();
    for (Listener& listener : listeners)
        if (listener.window == window)
            CloseListener(listener);
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [window](const Listener& listener) { return listener.window == window; }),
                    listeners.end());
    auto& connections = Connections();
    for (Connection& connection : connections)
        if (connection.window == window)
            close(connection.socket);
    connections.erase(std::remove_if(connections.begin(), connections.end(),
                                     [window](const Connection& connection) { return connection.window == window; }),
                      connections.end());
}

HWND FindPeerWindow(const char* className)
{
    const std::string path = SocketPath(className);
    if (!Answers(path))
        return nullptr;
    auto& peers = Peers();
    for (const Peer& peer : peers)
        if (peer.path == path)
            return peer.handle;
    // Handles above the 29 bits of X11 ids and, checked, no record's address.
    std::uintptr_t value = 0x40000000u + peers.size() * 4;
    while (FindWindowRecord(reinterpret_cast<HWND>(value)))
        value += 4;
    peers.push_back(Peer{reinterpret_cast<HWND>(value), path});
    return peers.back().handle;
}

bool IsPeerWindow(HWND window)
{
    if (!window || FindWindowRecord(window))
        return false;
    const auto& peers = Peers();
    return std::any_of(peers.begin(), peers.end(), [window](const Peer& peer) { return peer.handle == window; });
}

bool PeerWindowAlive(HWND window)
{
    if (!IsPeerWindow(window))
        return false;
    for (const Peer& peer : Peers()) {
        if (peer.handle == window)
            return Answers(peer.path);
    }
    return false;
}

bool RaisePeerWindow(HWND window)
{
    if (!IsPeerWindow(window))
        return false;
    for (const Peer& peer : Peers()) {
        if (peer.handle != window)
            continue;
        const int fd = Connect(peer.path);
        if (fd < 0)
            return false;
        const std::size_t length = sizeof RaiseRequest - 1;
        const bool sent = send(fd, RaiseRequest, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
        close(fd);
        return sent;
    }
    return false;
}

void ServePeerRequests()
{
    auto& listeners = Listeners();
    auto& connections = Connections();
    if (listeners.empty() && connections.empty())
        return;
    for (const Listener& listener : listeners) {
        for (;;) {
            const int fd = accept4(listener.socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                break;
            if (!FromThisUser(fd)) {
                close(fd);
                continue;
            }
            connections.push_back(Connection{listener.window, fd, GetTickCount(), {}});
        }
    }
    // Answering may run window procedures that withdraw windows: work on a copy.
    std::vector<Connection> pending;
    pending.swap(connections);
    for (Connection& connection : pending) {
        if (Answer(connection))
            close(connection.socket);
        else
            connections.push_back(std::move(connection));
    }
}

} // namespace platform
