// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Profile writes from several processes at once and writers killed half-way:
// the file is always a whole version, no writer loses another's sections, and
// no temporary files pile up. The processes are forked, so this runs natively
// only. RUVELIN_PROFILE_WRITERS_SECONDS and RUVELIN_PROFILE_KILLS make the
// runs longer than the few seconds of the suite's.

#ifndef _WIN32

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* Section = "Screen Saver.Ruvelin";
// A section of another program, long enough that a file is never written in one piece.
const std::string OtherSection = "[Other]\r\nkeep=" + std::string(6000, 'k') + "\r\n";

int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    const int parsed = value ? std::atoi(value) : 0;
    return parsed > 0 ? parsed : fallback;
}

// What a reader makes of the file: whether it is a whole version, and the
// numbers it holds (-1 where a key or section is missing).
struct Snapshot {
    bool whole = false;
    int count = -1;
    int writer[2] = {-1, -1};
};

Snapshot Read(const std::string& path)
{
    Snapshot snapshot;
    const std::string bytes = testsupport::ReadBytes(path);
    // Every version starts with the other program's section, unchanged, and
    // ends with a complete line.
    snapshot.whole = bytes.compare(0, OtherSection.size(), OtherSection) == 0 && bytes.size() >= 2 &&
                     bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
    snapshot.count = static_cast<int>(GetPrivateProfileIntA(Section, "EVENT_FREQ", -1, path.c_str()));
    for (int i = 0; i < 2; ++i)
        snapshot.writer[i] = static_cast<int>(
            GetPrivateProfileIntA(("Writer" + std::to_string(i)).c_str(), "written", -1, path.c_str()));
    return snapshot;
}

// Files in the folder other than the profile itself.
std::vector<std::string> Strays(const std::filesystem::path& folder)
{
    std::vector<std::string> strays;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "CONTROL.INI")
            strays.push_back(entry.path().filename().string());
    return strays;
}

// Two processes write the count and each its own section in a loop while
// this one reads: every read is a whole file, and neither writer's section
// ever goes missing or back once written.
TEST(ProfileUnderFire, TwoWritersNeverTearTheFileNorLoseTheOthersSections)
{
    testsupport::TemporaryDirectory folder;
    const std::string path = folder.File("CONTROL.INI");
    testsupport::WriteBytes(path, OtherSection + "[Screen Saver.Ruvelin]\r\nEVENT_FREQ=10\r\n");
    const int seconds = FromEnvironment("RUVELIN_PROFILE_WRITERS_SECONDS", 2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

    pid_t writers[2];
    for (int i = 0; i < 2; ++i) {
        writers[i] = ::fork();
        ASSERT_GE(writers[i], 0);
        if (writers[i] == 0) {
            const std::string own = "Writer" + std::to_string(i);
            bool ok = true;
            for (int n = 1; ok && std::chrono::steady_clock::now() < end; ++n) {
                ok = WritePrivateProfileStringA(Section, "EVENT_FREQ", std::to_string(n % 64 + 1).c_str(),
                                                path.c_str()) &&
                     WritePrivateProfileStringA(own.c_str(), "written", std::to_string(n).c_str(), path.c_str());
            }
            ::_exit(ok ? 0 : 1);
        }
    }

    int reads = 0, torn = 0, lost = 0;
    int seen[2] = {-1, -1};
    auto check = [&] {
        const Snapshot snapshot = Read(path);
        ++reads;
        torn += !snapshot.whole || snapshot.count < 1 || snapshot.count > 64;
        for (int i = 0; i < 2; ++i) {
            lost += snapshot.writer[i] < seen[i];
            seen[i] = std::max(seen[i], snapshot.writer[i]);
        }
    };
    while (std::chrono::steady_clock::now() < end)
        check();
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    check();
    RecordProperty("reads", reads);
    RecordProperty("writes", seen[0] + seen[1]);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(lost, 0) << "of " << reads << " reads";
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_EQ(Strays(folder.Path()), std::vector<std::string>{});
    std::printf("%d reads, %d + %d writes in %d s\n", reads, seen[0], seen[1], seconds);
}

// A writer killed at a random moment of its loop leaves the old file or the
// new one, never a mix; a temporary file it leaves is taken over by the next
// write rather than joined by more.
TEST(ProfileUnderFire, AWriterKilledAtAnyMomentLeavesAWholeFileAndNoPileOfTemporaries)
{
    testsupport::TemporaryDirectory folder;
    const std::string path = folder.File("CONTROL.INI");
    testsupport::WriteBytes(path, OtherSection + "[Screen Saver.Ruvelin]\r\nEVENT_FREQ=10\r\n");
    const int kills = FromEnvironment("RUVELIN_PROFILE_KILLS", 40);
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delay(0, 4000); // microseconds

    int broken = 0, mostStrays = 0, killedMidWrite = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int n = 0;; ++n)
                WritePrivateProfileStringA(Section, "EVENT_FREQ", std::to_string(n % 64 + 1).c_str(), path.c_str());
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        const Snapshot snapshot = Read(path);
        broken += !snapshot.whole || snapshot.count < 1 || snapshot.count > 64;
        const std::size_t strays = Strays(folder.Path()).size();
        killedMidWrite += strays > 0;
        mostStrays = std::max(mostStrays, static_cast<int>(strays));
    }
    EXPECT_EQ(broken, 0) << "of " << kills << " kills";
    EXPECT_LE(mostStrays, 1);
    // The next write takes the last one's temporary file over. Its value is
    // one that no writer wrote: a write that changes nothing writes no file.
    EXPECT_TRUE(WritePrivateProfileStringA(Section, "EVENT_FREQ", "100", path.c_str()));
    EXPECT_EQ(Strays(folder.Path()), std::vector<std::string>{});
    EXPECT_EQ(GetPrivateProfileIntA(Section, "EVENT_FREQ", 0, path.c_str()), 100u);
    std::printf("%d kills, %d of them between a temporary file's creation and its rename\n", kills, killedMidWrite);
}

} // namespace

#endif
