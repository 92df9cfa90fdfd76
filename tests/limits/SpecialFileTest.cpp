// Names that are no regular file (a FIFO nobody writes to, an endless
// device, a directory) are refused by both commands with "File access
// denied" at once: nothing is opened for reading, waited on or read. After a
// refusal the race state is as before and the next command works.
#include "Board.h"
#include "CaseName.h"
#include "CommandError.h"
#include "CommandMessage.h"
#include "InOutError.h"
#include "MapLoader.h"
#include "ProcessMeter.h"
#include "RaceState.h"
#include "ScratchDir.h"
#include "TrackReplay.h"
#include "VectorMoveList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// While it lives, frees any reader that the opening of fifo blocks, and
// tells that one came: it keeps trying to open the FIFO for writing, which
// succeeds only while a reader has it open, and closes it at once, so the
// reader sees an empty file. A command that waited on the FIFO therefore
// ends instead of hanging the test, and is caught by readerCame().
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { run(); }) {}
    ~FifoWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    bool readerCame() const { return readerCame_; }

private:
    void run()
    {
        while (!done_) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                readerCame_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string fifo_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> readerCame_ = false;
    std::thread thread_;
};

struct SpecialFile {
    const char* name;
    // Makes the name in dir; "" when the system cannot.
    std::function<std::string(const ScratchDir& dir)> make;
};

std::string makeFifo(const ScratchDir& dir)
{
    const std::string path = dir.file("track.fifo");
    return ::mkfifo(path.c_str(), 0644) == 0 ? path : "";
}

std::string makeLink(const ScratchDir& dir, const char* target)
{
    const std::string path = dir.file("link.txt");
    return ::symlink(target, path.c_str()) == 0 ? path : "";
}

void PrintTo(const SpecialFile& file, std::ostream* os)
{
    *os << file.name;
}

class SpecialFileTest : public testing::TestWithParam<SpecialFile> {
protected:
    void SetUp() override
    {
        path_ = GetParam().make(dir_);
        if (path_.empty())
            GTEST_SKIP() << "the system could not make " << GetParam().name;
        struct stat info {};
        if (::lstat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            watchdog_ = std::make_unique<FifoWatchdog>(path_);
        state_->Rows = 2;
        state_->Cols = 2;
        state_->StartX = 1;
        state_->Map[1][1] = 1;
    }
    void TearDown() override { watchdog_.reset(); }

    // Runs command, which must throw InOutError "File access denied" having
    // read no byte and waited on no writer. Bytes, not time, so that a slow
    // or busy machine passes.
    void expectDeniedAtOnce(const std::function<void()>& command)
    {
        const auto readBefore = ProcessMeter::bytesRead();
        try {
            command();
            ADD_FAILURE() << "the command went through";
        } catch (const race::InOutError& error) {
            EXPECT_EQ(error.code(), race::InOutError::AccessDenied);
            EXPECT_EQ(error.message(), "File access denied");
        } catch (const race::CommandError& error) {
            ADD_FAILURE() << "refused otherwise: " << error.message();
        }
        const auto readAfter = ProcessMeter::bytesRead();
        ASSERT_TRUE(readBefore && readAfter) << "/proc/self/io gives no rchar";
        EXPECT_EQ(*readAfter - *readBefore, std::uint64_t{0}) << "bytes read";
        if (watchdog_) {
            EXPECT_FALSE(watchdog_->readerCame()) << "the FIFO was opened for reading";
        }
    }

    void expectStateAsBefore()
    {
        EXPECT_EQ(state_->Rows, 2);
        EXPECT_EQ(state_->Cols, 2);
        EXPECT_EQ(state_->StartX, 1);
        EXPECT_EQ(state_->StartY, 0);
        EXPECT_EQ(state_->Map[1][1], 1);
    }

    ScratchDir dir_;
    std::string path_;
    std::unique_ptr<FifoWatchdog> watchdog_;
    std::unique_ptr<race::RaceState> state_ = std::make_unique<race::RaceState>();
    race::Board board_;
    VectorMoveList moves_;
};

TEST_P(SpecialFileTest, MapLoadIsDeniedAtOnceAndTheNextLoadWorks)
{
    expectDeniedAtOnce([&] { race::loadMap(*state_, board_, path_); });
    expectStateAsBefore();

    // A 1 x 3 map "X.S": start at (2, 0).
    const std::string map = dir_.write("map.txt", "X.S\n");
    ASSERT_NO_THROW(race::loadMap(*state_, board_, map));
    EXPECT_EQ(state_->Rows, 1);
    EXPECT_EQ(state_->Cols, 3);
    EXPECT_EQ(state_->StartX, 2);
    EXPECT_EQ(state_->Map[0][0], 1);
}

TEST_P(SpecialFileTest, ReplayIsDeniedAtOnceAndTheNextReplayWorks)
{
    expectDeniedAtOnce([&] { race::replayTrack(*state_, board_, moves_, path_); });
    expectStateAsBefore();
    EXPECT_TRUE(moves_.lines.empty());

    // From the start (1, 0) on a map of 2 rows: a move (1, 1) reaches (2, 1),
    // listed as 2 , 2 - 1.
    const std::string track = dir_.write("track.txt", "1, 1\n");
    ASSERT_NO_THROW(race::replayTrack(*state_, board_, moves_, track));
    EXPECT_EQ(moves_.lines, std::vector<std::string>{"2 , 1"});
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SpecialFileTest,
    testing::Values(
        SpecialFile{"fifo", makeFifo},
        SpecialFile{"dev_zero", [](const ScratchDir&) { return std::string("/dev/zero"); }},
        SpecialFile{"link_to_dev_zero", [](const ScratchDir& dir) { return makeLink(dir, "/dev/zero"); }},
        SpecialFile{"dev_null", [](const ScratchDir&) { return std::string("/dev/null"); }},
        SpecialFile{"directory", [](const ScratchDir& dir) { return dir.path(); }},
        SpecialFile{"link_to_directory", [](const ScratchDir& dir) { return makeLink(dir, "/"); }}),
    CaseName());

// A file that the user may not read. Root reads every file, so the test
// only has a meaning for other users.
TEST(UnreadableFileTest, IsDeniedForBothCommands)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, who may read any file";
    ScratchDir dir;
    const std::string path = dir.write("secret.txt", "S\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    VectorMoveList moves;
    EXPECT_EQ(commandMessage([&] { race::loadMap(*state, board, path); }), "File access denied");
    EXPECT_EQ(commandMessage([&] { race::replayTrack(*state, board, moves, path); }), "File access denied");
}

} // namespace
