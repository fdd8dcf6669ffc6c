// Tests that use the X server take turns on it: the one that has it keeps it until its process
// ends, and every other process that asks waits.
#include "UiEvents.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

TEST(XServerTurn, TheProcessThatTookTheDisplayHoldsItAndOthersWait)
{
    // A display of its own, so that no real test run is held up.
    const auto display = ":" + juce::String(static_cast<int>(::getpid())) + "9";
    const auto path = vastrel::test::xServerLockFile(display);

    vastrel::test::takeXServerForThisProcess(display);

    // Another process's request is a second open of the file: it must not get the lock now.
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(other);
    std::filesystem::remove(path);
}
