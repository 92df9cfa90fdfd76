// The meter's byte count, on which the limit tests' bounds rest: the
// difference of two readings is what was read between them, to the byte,
// whatever else the meter itself read meanwhile.
#include "ProcessMeter.h"
#include "CaseName.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ReadCase {
    const char* name;
    std::size_t fileSize;
    std::vector<std::size_t> reads; // sizes asked for, one read() each
    bool meterBetween;              // the other readings taken between the reads
    std::uint64_t counted;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProcessMeterTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ProcessMeterTest, CountsExactlyTheBytesReadBetweenTwoReadings)
{
    const ReadCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.writeRepeated("data", "", 'x', c.fileSize);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<char> buffer(1 << 20);

    const auto before = ProcessMeter::bytesRead();
    for (const std::size_t size : c.reads) {
        ASSERT_GE(::read(fd, buffer.data(), size), 0);
        if (c.meterBetween) {
            EXPECT_TRUE(ProcessMeter::residentKiB());
            EXPECT_TRUE(ProcessMeter::peakResidentKiB());
            EXPECT_TRUE(ProcessMeter::bytesRead());
        }
    }
    const auto after = ProcessMeter::bytesRead();
    ::close(fd);

    ASSERT_TRUE(before && after) << "/proc/self/io gives no rchar";
    EXPECT_EQ(*after - *before, c.counted);
}

INSTANTIATE_TEST_SUITE_P(Table, ProcessMeterTest,
                         testing::Values(ReadCase{"nothing_read", 100, {}, false, 0},
                                         ReadCase{"one_byte", 100, {1}, false, 1},
                                         ReadCase{"a_block", 70000, {65536}, false, 65536},
                                         // Reads at the end return less, then nothing.
                                         ReadCase{"past_the_end", 70000, {65536, 65536, 65536}, false, 70000},
                                         ReadCase{"meter_read_between", 70000, {10, 20, 30}, true, 60}),
                         CaseName());

} // namespace
