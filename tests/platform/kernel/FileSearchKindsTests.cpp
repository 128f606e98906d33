// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// OpenFile's search and the profile functions meet names that are no regular
// file: nothing is opened, nothing waits, and the caller learns that something
// of the name is there; a profile of that kind reads as absent and is never
// written over. Symbolic links to regular files open as the file.

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#ifndef _WIN32
#include "platform/kernel/Profile.h"

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Windows's codes in OFSTRUCT.nErrCode.
constexpr WORD FileNotFound = 2;
constexpr WORD AccessDenied = 5;

struct KindCase {
    const char* name;
    // Makes the thing called "ruvelin-kind" in the current directory; false when it cannot be made here.
    std::function<bool()> make;
    bool opens;
    WORD error;                // when it does not open
    const char* profileReason; // why a profile of that kind is not read; null: it is, or it is missing
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* Name = "ruvelin-kind";

bool MakeDirectory() { return std::filesystem::create_directory(Name); }

#ifndef _WIN32
bool MakeFifo() { return ::mkfifo(Name, 0600) == 0; }

// A socket bound to the name: the name stays when the socket is closed.
bool MakeSocket()
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Name, sizeof address.sun_path - 1);
    const bool bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(listener);
    return bound;
}

bool LinkTo(const char* target) { return ::symlink(target, Name) == 0; }
#endif

const KindCase KindCases[] = {
    {"Missing", [] { return true; }, false, FileNotFound, nullptr},
    {"Directory", MakeDirectory, false, AccessDenied, "a directory, not a regular file"},
#ifndef _WIN32
    {"Fifo", MakeFifo, false, AccessDenied, "a named pipe, not a regular file"},
    {"Socket", MakeSocket, false, AccessDenied, "a socket, not a regular file"},
    {"LinkToCharacterDevice", [] { return LinkTo("/dev/null"); }, false, AccessDenied, "a device, not a regular file"},
    {"LinkToFifo", [] { return ::mkfifo("fifo-target", 0600) == 0 && LinkTo("fifo-target"); }, false, AccessDenied,
     "a named pipe, not a regular file"},
    {"LinkToNothing", [] { return LinkTo("no-such-target"); }, false, FileNotFound, nullptr},
    {"LinkToRegularFile",
     [] {
         testsupport::WriteBytes("linked-target", "linked");
         return LinkTo("linked-target");
     },
     true, 0, nullptr},
    {"LinkToLinkToRegularFile",
     [] {
         testsupport::WriteBytes("linked-target", "linked");
         return ::symlink("linked-target", "middle-link") == 0 && LinkTo("middle-link");
     },
     true, 0, nullptr},
#endif
};

class FileSearchKinds : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_.Path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    testsupport::TemporaryDirectory directory_;
    std::filesystem::path previous_;
};

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_P(FileSearchKinds, OnlyRegularFilesOpen)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(c.make()) << "cannot make " << c.name << " here";
    for (const std::string& name : {std::string(Name), (directory_.Path() / Name).string()}) {
        SCOPED_TRACE(name);
        OFSTRUCT openBuffer{};
        const HFILE file = OpenFile(name.c_str(), &openBuffer, OF_READ);
        if (c.opens) {
            ASSERT_NE(file, HFILE_ERROR);
            char bytes[16] = {};
            EXPECT_EQ(_lread(file, bytes, sizeof bytes), 6u);
            EXPECT_STREQ(bytes, "linked");
            EXPECT_EQ(_lclose(file), 0);
            continue;
        }
        EXPECT_EQ(file, HFILE_ERROR);
        EXPECT_EQ(openBuffer.nErrCode, c.error);
        if (c.error == AccessDenied) {
            EXPECT_TRUE(EndsWith(openBuffer.szPathName, Name)) << openBuffer.szPathName;
        }
        OFSTRUCT existBuffer{};
        EXPECT_EQ(OpenFile(name.c_str(), &existBuffer, OF_EXIST), HFILE_ERROR);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileSearchKinds, ::testing::ValuesIn(KindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

#ifndef _WIN32
std::string reported;
void Collect(const char* path, const char* reason) { reported += std::string(path) + ": " + reason + "\n"; }
#endif

// The same kinds as a profile: what stands there reads as a missing file and
// is not written over; the Linux build says why it is not read.
TEST_P(FileSearchKinds, ProfilesOfOtherKindsReadAsAbsentAndStayAsTheyAre)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(c.make()) << "cannot make " << c.name << " here";
    const std::string path = (directory_.Path() / Name).string();
    const auto kind = std::filesystem::symlink_status(path).type();
#ifndef _WIN32
    reported.clear();
    platform::ProfileReportSink = Collect;
#endif
    EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, path.c_str()), 10u);
    char buffer[16] = "unchanged";
    EXPECT_EQ(
        GetPrivateProfileStringA("Screen Saver.Ruvelin", "EVENT_FREQ", "none", buffer, sizeof buffer, path.c_str()),
        4u);
    EXPECT_STREQ(buffer, "none");
    const BOOL written = WritePrivateProfileStringA("Screen Saver.Ruvelin", "EVENT_FREQ", "7", path.c_str());
#ifndef _WIN32
    platform::ProfileReportSink = nullptr;
    if (c.profileReason) {
        EXPECT_EQ(reported, path + ": " + c.profileReason + "\n" + path + ": " + c.profileReason + "\n");
        EXPECT_EQ(platform::LastProfileProblem().reason, c.profileReason);
    } else {
        EXPECT_EQ(reported, "");
    }
#endif
    if (!c.profileReason) {
        EXPECT_TRUE(written);
        EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, path.c_str()), 7u);
        return;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << "written over";
}

#ifndef _WIN32
// Another process holds the file open for writing, under an exclusive lock,
// while it is read: the read gives what is there and does not wait.
TEST(FileSearchWhileWritten, AFileBeingWrittenReadsWhatIsThere)
{
    testsupport::TemporaryDirectory directory;
    const std::string path = directory.File("ruvelin-growing");
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const bool ok = out >= 0 && ::flock(out, LOCK_EX) == 0 && ::write(out, "0123456789", 10) == 10;
        char byte = ok ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(done[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    OFSTRUCT openBuffer{};
    const HFILE file = OpenFile(path.c_str(), &openBuffer, OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    char bytes[100] = {};
    if (file != HFILE_ERROR) {
        EXPECT_EQ(_lread(file, bytes, sizeof bytes), 10u);
        _lclose(file);
    }
    (void)!::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(writer, &status, 0);
    for (int descriptor : {ready[0], ready[1], done[0], done[1]})
        ::close(descriptor);
    EXPECT_EQ(std::string(bytes, 10), "0123456789");
}
#endif

} // namespace
