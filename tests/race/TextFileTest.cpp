// Line input of map and track files: the same bytes read from memory and
// from a real file (which goes through a 64 KiB read buffer) give the same
// lines; opening failures carry the input/output error of the message table.
#include "TextFile.h"
#include "CaseName.h"
#include "InOutError.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using race::InOutError;
using race::TextFile;

namespace {

// The tables build lines around this size, so that a line end, a CR or a Ctrl-Z falls on the last
// byte of one read or on the first byte of the next. Taken from the class, it follows when the
// buffer changes.
constexpr std::size_t Buffer = TextFile::BufferSize;

// n letters that vary along the line, so that a shifted or repeated piece shows.
std::string letters(std::size_t n, int seed = 0)
{
    std::string s(n, ' ');
    // 7 and 26 have no common factor, so the pattern repeats after 26 letters and not sooner: a,
    // h, o, v, c and so on. A whole buffer of 65536 letters is 16 past a multiple of 26, so the
    // letter one buffer later differs by 16 * 7 % 26 = 8 places, and a buffer handed out twice
    // shows.
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
    return s;
}

// For texts with NUL bytes: the length is given, because a string made from the bare literal would
// end at its first NUL. n may not be larger than the literal.
std::string bytes(const char* text, std::size_t n)
{
    return std::string(text, n);
}

// One text and the lines it must give, without their ends. The name becomes part of a test name,
// so it must be unique in its table and hold letters, digits and underscores only.
struct LineCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;
};

// The rows pin these rules: LF ends a line, a CR is dropped wherever it stands, and Ctrl-Z ends
// the text. A last line without an end counts as soon as it has a byte, even a dropped one ("\r"
// gives one empty line), but neither a final LF nor a Ctrl-Z at a line's start opens another line.
// Literals are split after \x1a where a hex digit follows, which would otherwise join the escape.
std::vector<LineCase> lineCases()
{
    // 2^20 letters are exactly 16 buffers, so the LF after them is the first byte of the 17th
    // read.
    const std::string mb = letters(1 << 20, 3);
    return {
        {"empty", "", {}},
        {"lf", "ab\ncd\n", {"ab", "cd"}},
        {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"mixed_ends", "ab\r\ncd\nef", {"ab", "cd", "ef"}},
        {"last_line_without_end", "ab\ncd", {"ab", "cd"}},
        {"single_line_end", "\n", {""}},
        {"single_crlf", "\r\n", {""}},
        {"blank_lines", "\n\n\n", {"", "", ""}},
        {"blank_line_between", "a\n\nb\n", {"a", "", "b"}},
        {"lone_cr_dropped", "a\rb\n", {"ab"}},
        {"lone_cr_at_end", "ab\r", {"ab"}},
        {"lone_cr_alone", "\r", {""}},
        {"cr_cr_lf", "ab\r\r\ncd", {"ab", "cd"}},
        {"lf_then_cr", "ab\n\rcd", {"ab", "cd"}},
        {"ctrl_z_mid_line",
         "ab\ncd\x1a"
         "ef\ngh\n",
         {"ab", "cd"}},
        {"ctrl_z_at_line_start",
         "ab\n\x1a"
         "cd\n",
         {"ab"}},
        {"ctrl_z_first",
         "\x1a"
         "ab\n",
         {}},
        {"ctrl_z_after_cr",
         "ab\r\x1a"
         "cd",
         {"ab"}},
        {"nul_bytes_kept", bytes("a\0b\n\0\n", 6), {bytes("a\0b", 3), bytes("\0", 1)}},
        {"high_bytes_kept", "\xff\xe9\x80 \t\n", {"\xff\xe9\x80 \t"}},
        {"one_megabyte_line", mb + "\nz", {mb, "z"}},
        {"crlf_split_at_buffer_end", letters(Buffer - 1) + "\r\nb", {letters(Buffer - 1), "b"}},
        {"lf_first_in_second_buffer", letters(Buffer) + "\nb", {letters(Buffer), "b"}},
        {"lf_last_in_first_buffer", letters(Buffer - 1) + "\nb\n", {letters(Buffer - 1), "b"}},
        {"lone_cr_at_buffer_end", letters(Buffer - 1) + "\rc\n", {letters(Buffer - 1) + "c"}},
        {"ctrl_z_first_in_second_buffer", letters(Buffer) + "\x1azz\n", {letters(Buffer)}},
        {"line_over_three_buffers",
         "x\n" + letters(3 * Buffer + 17, 5) + "\r\ny",
         {"x", letters(3 * Buffer + 17, 5), "y"}},
    };
}

// In memory the bytes come all at once, or a byte or three at a time, as
// reads of a file may hand them over.
enum class Source { Memory, File, MemoryByOne, MemoryByThree };

// Each source must give the same results for the same bytes. The real file is written into dir, so
// dir has to outlive the returned text.
TextFile openSource(Source source, const std::string& bytes, const ScratchDir& dir)
{
    switch (source) {
    case Source::Memory: return TextFile::fromBytes(bytes);
    case Source::MemoryByOne: return TextFile::fromBytes(bytes, 1);
    case Source::MemoryByThree: return TextFile::fromBytes(bytes, 3);
    case Source::File: break;
    }
    return TextFile::open(dir.write("text", bytes));
}

// Collects whole lines until the end. No maximum and no byte budget is set here, so each
// readLine() must succeed.
std::vector<std::string> readAll(TextFile& file)
{
    std::vector<std::string> lines;
    // One string serves all lines: if readLine() added to it instead of replacing it, "ab\ncd\n"
    // would give "ab" and "abcd".
    std::string line;
    while (!file.atEnd()) {
        EXPECT_TRUE(file.readLine(line));
        lines.push_back(line);
        // Keeps a reader that misses its end from looping for good. The longest list in the table
        // has three lines, so a stop here fails the count check of the caller.
        if (lines.size() > 1000)
            break;
    }
    return lines;
}

// The lines read piece by piece; every piece is checked to be a part of a
// line: not empty, no line end, CR or Ctrl-Z in it.
std::vector<std::string> readAllInPieces(TextFile& file)
{
    std::vector<std::string> lines;
    while (!file.atEnd()) {
        std::string line;
        std::string_view piece;
        // False from readLinePiece() means the line is over, not the text, which is why atEnd() is
        // asked again before the next line. A blank line gives false at once and is kept as an
        // empty string.
        while (file.readLinePiece(piece)) {
            EXPECT_FALSE(piece.empty());
            // The length 3 is spelled out for the set of bytes sought. Finding one of them would
            // mean that a line end was handed out as text or that a byte to be dropped got
            // through.
            EXPECT_EQ(piece.find_first_of(std::string_view("\n\r\x1a", 3)), std::string_view::npos);
            // The piece is only a view, so its bytes are copied before the next call sets it anew.
            line.append(piece);
        }
        lines.push_back(line);
        if (lines.size() > 1000)
            break;
    }
    return lines;
}

std::string sourceName(Source s)
{
    switch (s) {
    case Source::Memory: return "memory";
    case Source::MemoryByOne: return "memory_by_one";
    case Source::MemoryByThree: return "memory_by_three";
    case Source::File: break;
    }
    return "file";
}

// Shared by both line suites, so each row of their tables runs four times, once for each way of
// getting the bytes.
const auto AllSources =
    testing::Values(Source::Memory, Source::File, Source::MemoryByOne, Source::MemoryByThree);

class LineInput : public testing::TestWithParam<std::tuple<LineCase, Source>> {};

TEST_P(LineInput, ReadsTheExpectedLines)
{
    const auto& [c, source] = GetParam();
    // Declared before the text, so it is destroyed after it, when a real file is no longer in use.
    ScratchDir dir;
    TextFile file = openSource(source, c.bytes, dir);
    const std::vector<std::string> lines = readAll(file);
    // Must stop the test on a difference, since the loop below indexes both lists by the same i.
    // The lines are compared inside EXPECT_TRUE, so that a difference in the megabyte line reports
    // lengths instead of printing both texts.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i] == c.lines[i]) << "line " << i << " differs (length " << lines[i].size()
                                            << ", expected " << c.lines[i].size() << ")";
    EXPECT_TRUE(file.atEnd()) << "the end stays the end";
}

TEST_P(LineInput, ReadsTheSameLinesInPieces)
{
    const auto& [c, source] = GetParam();
    ScratchDir dir;
    TextFile file = openSource(source, c.bytes, dir);
    const std::vector<std::string> lines = readAllInPieces(file);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i] == c.lines[i]) << "line " << i << " differs (length " << lines[i].size()
                                            << ", expected " << c.lines[i].size() << ")";
    EXPECT_TRUE(file.atEnd()) << "the end stays the end";
    // At the end of the text a further request must give false again, not an empty piece or old
    // bytes.
    std::string_view piece;
    EXPECT_FALSE(file.readLinePiece(piece));
}

INSTANTIATE_TEST_SUITE_P(Table, LineInput, testing::Combine(testing::ValuesIn(lineCases()), AllSources),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + sourceName(std::get<1>(info.param));
                         });

// The line is three buffers long, so a reader that gathered it before answering would return more
// than the first buffer here.
TEST(LinePieces, AFileIsReadNoFurtherThanThePieceNeeds)
{
    ScratchDir dir;
    TextFile file = TextFile::open(dir.write("text", letters(3 * Buffer) + "\nb\n"));
    std::string_view piece;
    ASSERT_TRUE(file.readLinePiece(piece));
    EXPECT_EQ(piece, letters(Buffer));
    // Left inside its line, the next call goes on there.
    ASSERT_TRUE(file.readLinePiece(piece));
    // Letters Buffer to 2 * Buffer - 1 of the line. They begin with 'i' where the first piece
    // began with 'a', so returning the first buffer again would fail.
    EXPECT_EQ(piece, letters(2 * Buffer).substr(Buffer));
}

// maxLength is the limit given to readLine() and fits is the result it must return. The limit
// counts the characters kept, without line end and CRs.
struct LengthCase {
    std::string name;
    std::string bytes;
    std::size_t maxLength;
    bool fits;
};

// Pairs on either side of the limit: "abcdef" fits 6 and not 5, and a line of Buffer + 10 letters
// fits that number and not one less, though it takes two reads. "abc\r\r\rdef\r" is 10 bytes but
// keeps 6, so it fits 6.
std::vector<LengthCase> lengthCases()
{
    return {
        {"exactly_max", "abcdef\nx\n", 6, true},
        {"one_over", "abcdef\nx\n", 5, false},
        {"one_over_without_line_end", "abcdef", 5, false},
        {"dropped_crs_do_not_count", "abc\r\r\rdef\r\n", 6, true},
        {"empty_line_max_zero", "\nx", 0, true},
        {"over_across_buffer", letters(Buffer + 10) + "\n", Buffer + 9, false},
        {"fits_across_buffer", letters(Buffer + 10) + "\n", Buffer + 10, true},
    };
}

class LineLength : public testing::TestWithParam<std::tuple<LengthCase, Source>> {};

TEST_P(LineLength, RefusesOnlyLinesOverTheMaximum)
{
    const auto& [c, source] = GetParam();
    ScratchDir dir;
    TextFile file = openSource(source, c.bytes, dir);
    std::string line;
    ASSERT_FALSE(file.atEnd());
    EXPECT_EQ(file.readLine(line, c.maxLength), c.fits);
    // Without an LF, find() gives npos and substr() takes the whole text, as for the row "abcdef".
    std::string expected = c.bytes.substr(0, c.bytes.find('\n'));
    std::erase(expected, '\r');
    if (c.fits) {
        EXPECT_EQ(line, expected);
    } else {
        // A refused line holds more than the maximum and is still a true beginning of the line.
        // For "abcdef" with a maximum of 5, only all six letters meet both checks.
        EXPECT_GT(line.size(), c.maxLength);
        EXPECT_TRUE(expected.starts_with(line)) << "holds what was read of the line";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineLength, testing::Combine(testing::ValuesIn(lengthCases()), AllSources),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + sourceName(std::get<1>(info.param));
                         });

TEST(ByteBudget, CountsLineEndsAndDroppedBytes)
{
    // "ab\r\n" is 4 bytes, "cd\rx\n" another 5.
    for (const std::uint64_t budget : {std::uint64_t{8}, std::uint64_t{9}}) {
        // After the first line a budget of 8 leaves 4 bytes, enough for "cd\rx" but not for its
        // LF, so the second line fails. Without the dropped CRs the whole text would count 7 bytes
        // and pass.
        TextFile file = TextFile::fromBytes("ab\r\ncd\rx\n");
        file.setByteBudget(budget);
        std::string line;
        ASSERT_TRUE(file.readLine(line));
        EXPECT_EQ(line, "ab");
        EXPECT_EQ(file.readLine(line), budget == 9) << "budget " << budget;
    }
}

TEST(ByteBudget, StopsOnceTheBudgetIsUsedUp)
{
    // "abc\n" is 4 bytes, "def\n" another 4.
    struct Row {
        std::uint64_t budget;
        bool first;
        bool second;
    };
    // A line needs room for its LF too: 3 is too little for "abc\n", and 7 leaves 3 bytes for
    // "def\n", which needs 4.
    for (const Row row :
         {Row{3, false, false}, Row{4, true, false}, Row{7, true, false}, Row{8, true, true}}) {
        TextFile file = TextFile::fromBytes("abc\ndef\n");
        file.setByteBudget(row.budget);
        std::string line;
        EXPECT_EQ(file.readLine(line), row.first) << "budget " << row.budget;
        // Once a line has been refused no further one is asked for, so the second value of Row{3}
        // is not compared.
        if (row.first) {
            EXPECT_EQ(file.readLine(line), row.second) << "budget " << row.budget;
        }
    }
}

// The text ends just as the budget reaches 0. Nothing was left unread, so this counts as the end
// of the text and not as a line cut by the budget.
TEST(ByteBudget, ALastLineEndingExactlyAtTheBudgetIsRead)
{
    TextFile file = TextFile::fromBytes("abcd");
    file.setByteBudget(4);
    std::string line;
    EXPECT_TRUE(file.readLine(line));
    EXPECT_EQ(line, "abcd");
    EXPECT_TRUE(file.atEnd());
}

TEST(ByteBudget, AFileStopsReadingAtTheBudget)
{
    ScratchDir dir;
    TextFile file = TextFile::open(dir.write("long", letters(5 * Buffer) + "\n"));
    file.setByteBudget(Buffer + 100);
    std::string line;
    EXPECT_FALSE(file.readLine(line));
    // One whole buffer and 100 bytes of the next. readLine() gets no maximum here, so its false
    // comes from the budget alone.
    EXPECT_EQ(line.size(), Buffer + 100) << "holds what was read, no more";
}

TEST(TextFileMove, AMovedTextKeepsItsPlace)
{
    TextFile first = TextFile::fromBytes("ab\ncd\n");
    std::string line;
    ASSERT_TRUE(first.readLine(line));
    // The place after "ab\n" must go along with the bytes: the new object goes on with "cd" and
    // does not start over. The old one is not used again.
    TextFile second = std::move(first);
    ASSERT_FALSE(second.atEnd());
    ASSERT_TRUE(second.readLine(line));
    EXPECT_EQ(line, "cd");
    EXPECT_TRUE(second.atEnd());
}

TEST(TextFileMove, AMovedTextReadByteByByteKeepsItsPlace)
{
    TextFile first = TextFile::fromBytes("ab\ncd\n", 1);
    std::string_view piece;
    ASSERT_TRUE(first.readLinePiece(piece));
    // Compared before the move, because piece is a view and owns no bytes.
    EXPECT_EQ(piece, "a");
    TextFile second = std::move(first);
    ASSERT_TRUE(second.readLinePiece(piece));
    EXPECT_EQ(piece, "b");
    // This false takes the line end with it. Were the LF left in place, the readLine() below would
    // give an empty line instead of "cd".
    EXPECT_FALSE(second.readLinePiece(piece));
    std::string line;
    ASSERT_TRUE(second.readLine(line));
    EXPECT_EQ(line, "cd");
    EXPECT_TRUE(second.atEnd());
}

// ---- opening failures -------------------------------------------------------

struct OpenCase {
    std::string name;
    // A plain function, called in the test itself: the table is built before any ScratchDir
    // exists, so the path can be made only then. The lambdas of the table capture nothing and so
    // convert to it.
    std::string (*makePath)(const ScratchDir& dir);
    int code;
    std::string message;
    bool blockedOnlyForNonRoot = false;
};

// Code 2 stands for any part of the path that is missing or is no folder, 5 for what exists but is
// no readable regular file, and 3 for a name that cannot be used at all.
std::vector<OpenCase> openCases()
{
    return {
        {"missing_file", [](const ScratchDir& d) { return d.file("none.txt"); }, 2, "File not found"},
        {"missing_folder", [](const ScratchDir& d) { return d.file("nodir/map.txt"); }, 2, "File not found"},
        {"file_used_as_folder", [](const ScratchDir& d) { return d.write("plain", "x\n") + "/map.txt"; }, 2,
         "File not found"},
        {"directory", [](const ScratchDir& d) { return d.path(); }, 5, "File access denied"},
        {"fifo",
         [](const ScratchDir& d) {
             // Opening a FIFO to read normally waits for a writer, and none comes here. The test
             // therefore has a time limit.
             const std::string p = d.file("fifo");
             if (::mkfifo(p.c_str(), 0600) != 0)
                 throw std::runtime_error("mkfifo failed");
             return p;
         },
         5, "File access denied"},
        {"dev_zero", [](const ScratchDir&) { return std::string("/dev/zero"); }, 5, "File access denied"},
        {"no_read_permission",
         [](const ScratchDir& d) {
             const std::string p = d.write("secret", "x\n");
             ::chmod(p.c_str(), 0);
             return p;
         },
         5, "File access denied", true},
        {"name_too_long", [](const ScratchDir& d) { return d.file(std::string(300, 'n')); }, 3,
         "Invalid filename"},
        // The bytes before the NUL name a file that exists: it must not be opened.
        {"nul_in_name",
         [](const ScratchDir& d) { return d.write("map.txt", "X\n") + std::string(1, '\0') + "x"; }, 3,
         "Invalid filename"},
        {"path_too_long",
         [](const ScratchDir&) {
             // Grows by 9 bytes to 5004, over the 4096 that Linux takes for a path, while each
             // part stays at 8 letters. So the whole path is too long and no single name is, the
             // reverse of the row with 300 letters.
             std::string p;
             while (p.size() < 5000)
                 p += "/abcdefgh";
             return p;
         },
         3, "Invalid filename"},
    };
}

class OpenFailure : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenFailure, ReportsTheTableError)
{
    const OpenCase& c = GetParam();
    if (c.blockedOnlyForNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, where file permissions do not stop reading";
    ScratchDir dir;
    const std::string path = c.makePath(dir);
    // Opened on a second thread, so that a call that hangs can be noticed from this one. path and
    // c outlive the thread, because get() below waits for it.
    auto attempt = std::async(std::launch::async, [&]() -> std::pair<int, std::string> {
        try {
            TextFile file = TextFile::open(path);
            std::string line;
            // Reading a little as well, with a maximum of 10, ends even on /dev/zero, which has no
            // line end to find. The pair {0, "opened"} matches no row, so an opening that succeeds
            // is reported.
            if (!file.atEnd())
                file.readLine(line, 10);
            return {0, "opened"};
        } catch (const InOutError& e) {
            return {e.code(), e.message()};
        }
    });
    if (attempt.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        // Set a FIFO reader free, so that the test can end.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails at once when nobody waits to read. When it succeeds, the
        // waiting reader gets on, and the close gives it the end of the file.
        if (fd >= 0)
            ::close(fd);
        ADD_FAILURE() << "opening waited on the file";
    }
    const auto [code, message] = attempt.get();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFailure, testing::ValuesIn(openCases()), CaseName());

// code and message are both given because neither follows from the other: EIO and EACCES both have
// code 5, but read "I/O error 5" and "File access denied".
struct ErrnoCase {
    const char* name;
    int errnoValue;
    int code;
    const char* message;
};

class ErrnoMapping : public testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, MapsOntoTheMessageTable)
{
    const ErrnoCase& c = GetParam();
    // An errno value with an entry in the table takes that entry's code, as ENOSPC becomes 101.
    // The others keep their own number, here 40 and 75 for ELOOP and EOVERFLOW on Linux.
    const InOutError e = InOutError::fromErrno(c.errnoValue);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_EQ(e.message(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, ErrnoMapping,
                         testing::Values(ErrnoCase{"ENOENT", ENOENT, 2, "File not found"},
                                         ErrnoCase{"ENOTDIR", ENOTDIR, 2, "File not found"},
                                         ErrnoCase{"ENAMETOOLONG", ENAMETOOLONG, 3, "Invalid filename"},
                                         ErrnoCase{"EMFILE", EMFILE, 4, "Too many open files"},
                                         ErrnoCase{"ENFILE", ENFILE, 4, "Too many open files"},
                                         ErrnoCase{"EACCES", EACCES, 5, "File access denied"},
                                         ErrnoCase{"EPERM", EPERM, 5, "File access denied"},
                                         ErrnoCase{"EISDIR", EISDIR, 5, "File access denied"},
                                         ErrnoCase{"ENOSPC", ENOSPC, 101, "Disk full"},
                                         ErrnoCase{"EIO", EIO, 5, "I/O error 5"},
                                         ErrnoCase{"ELOOP", ELOOP, 40, "I/O error 40"},
                                         ErrnoCase{"EOVERFLOW", EOVERFLOW, 75, "I/O error 75"}),
                         CaseName());

struct CodeCase {
    const char* name;
    int code;
    const char* message;
};

class CodeMessage : public testing::TestWithParam<CodeCase> {};

// Unlike fromErrno(), fromCode() keeps the number it gets. 5 therefore reads "File access denied"
// here, and 7, which has no text of its own, reads "I/O error 7".
TEST_P(CodeMessage, ReadsAsInTheTable)
{
    EXPECT_EQ(InOutError::fromCode(GetParam().code).message(), GetParam().message);
    EXPECT_EQ(InOutError::fromCode(GetParam().code).code(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodeMessage,
    testing::Values(CodeCase{"c2", 2, "File not found"}, CodeCase{"c3", 3, "Invalid filename"},
                    CodeCase{"c4", 4, "Too many open files"}, CodeCase{"c5", 5, "File access denied"},
                    CodeCase{"c100", 100, "Read beyond end of file"}, CodeCase{"c101", 101, "Disk full"},
                    CodeCase{"c106", 106, "Invalid numeric input"}, CodeCase{"c7", 7, "I/O error 7"}),
    CaseName());

} // namespace
