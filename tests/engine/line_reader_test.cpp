/*
 * Feeds byte strings to LineReader in pieces of many sizes and compares the lines, offsets and end
 * state with hand-written tables or with a plain model of the same rules. Each use follows one
 * order: start or start_at, then at_end before read_next, with the caller supplying a buffer as
 * wide as the line. The same reading is then checked through the text sources built on top of it,
 * from memory and from a file on disk.
 */
#include "engine/line_reader.h"
#include "engine/line_text_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace cotejo {
namespace {

// Hands out at most `chunk` bytes per read, so that buffer loads end anywhere.
class ChunkedByteSource : public ByteSource {
public:
    ChunkedByteSource(std::string bytes, std::size_t chunk)
        : m_bytes(std::move(bytes)), m_chunk(chunk) {}
    std::int64_t read(char* buffer, std::size_t n) override {
        // The subtraction can't wrap: a read takes no more than what is left, and seek refuses
        // offsets past the end. With nothing left the result is 0, which means the end and not a
        // failure.
        const std::size_t take = std::min({n, m_chunk, m_bytes.size() - m_position});
        std::memcpy(buffer, m_bytes.data() + m_position, take);
        m_position += take;
        return static_cast<std::int64_t>(take);
    }
    bool seek(std::uint64_t offset) override {
        // An offset equal to the size is accepted; the next read then returns 0.
        if (offset > m_bytes.size())
            return false;
        m_position = static_cast<std::size_t>(offset);
        return true;
    }

private:
    std::string m_bytes;
    std::size_t m_chunk;
    std::size_t m_position = 0;
};

class FailingByteSource : public ByteSource {
public:
    std::int64_t read(char*, std::size_t) override { return -1; }
    // Seeking succeeds so that the failure a test sees comes from read alone.
    bool seek(std::uint64_t) override { return true; }
};

std::vector<std::string> read_all(ByteSource& source, std::size_t width,
                                  LineEnds ends = LineEnds::crlf) {
    LineReader reader(source, width, ends);
    reader.start();
    std::vector<std::string> lines;
    // Filled with '?' so that any byte the reader leaves unwritten shows up in the comparison.
    std::string line(width, '?');
    while (!reader.at_end()) {
        reader.read_next(line.data());
        // Past what the reader says it filled, the line is blank.
        EXPECT_LE(reader.filled(), width);
        EXPECT_EQ(line.find_first_not_of(' ', reader.filled()), std::string::npos);
        lines.push_back(line);
        // Keeps a reader that doesn't reach its end from looping forever; the oversized result
        // then fails the caller's comparison.
        if (lines.size() > 100000)
            break;
    }
    return lines;
}

std::string padded(std::string text, std::size_t width) {
    // resize would also cut a longer text, so callers pass lines no longer than the width.
    text.resize(width, ' ');
    return text;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // before padding
    // The default lets an entry leave the width out; only the 255-column entries name it.
    std::size_t width = 200;
};

std::vector<Case> cases() {
    // One short of the width, so the byte after it, whether tab or CR, is the 200th.
    const std::string a199(199, 'a');
    const std::string a200(200, 'a');
    // Kept as its own string because in a literal such as "\x1acd" the escape would swallow the c
    // and d as hex digits.
    const std::string z(1, '\x1a');
    // A tab fills to the next multiple of 8 but not past the width: 8 characters go to 16, and 248
    // go to 255 when the width is 255. A line that reaches its width skips up to and including its
    // end mark. So 25 of the 30 tabs fill 200 columns and the other five vanish with "hidden", and
    // a Ctrl-Z right after 200 characters ends that line, not the file. A Ctrl-Z met where a line
    // would begin ends the file instead.
    return {
        {"empty", "", {}},
        {"one line with CR LF", "abc\r\n", {"abc"}},
        {"last line needs no CR LF", "abc\r\ndef", {"abc", "def"}},
        {"empty lines", "\r\n\r\nx", {"", "", "x"}},
        {"lone LF and lone CR are characters", "a\nb\rc\r\nd", {"a\nb\rc", "d"}},
        {"LF-only module is one line", "one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},
        {"CR at end of file is a character", "ab\r", {"ab\r"}},
        {"CR CR LF keeps the first CR", "ab\r\r\ncd", {"ab\r", "cd"}},
        {"tab to the next stop",
         "\tx\r\nab\tc\r\n1234567\tz\r\n12345678\tz",
         {"        x", "ab      c", "1234567 z", "12345678        z"}},
        {"tab at column 199 gives one blank", a199 + "\tX\r\nnext", {a199 + " ", "next"}},
        {"tabs alone fill the line and the rest is skipped",
         std::string(30, '\t') + "hidden\r\nnext",
         {"", "next"}},
        {"exactly 200 characters read whole", a200 + "\r\nnext", {a200, "next"}},
        {"longer line cut and skipped to its CR LF", a200 + "bbb\r\nnext", {a200, "next"}},
        {"skip passes lone CR and LF", a200 + "b\rb\nb\r\r\nnext", {a200, "next"}},
        {"CR as the 200th byte before LF ends the line", a199 + "\r\nnext", {a199, "next"}},
        {"CR as the 200th byte before other text is a character",
         a199 + "\rxyz\r\nnext",
         {a199 + "\r", "next"}},
        {"long line running to the end", a200 + "bbbb", {a200}},
        {"skip stops at Ctrl-Z", a200 + "bb" + z + "next", {a200, "next"}},
        {"Ctrl-Z right after a full line", a200 + z + "next", {a200, "next"}},
        {"Ctrl-Z ends its line", "ab" + z + "cd\r\nef", {"ab", "cd", "ef"}},
        {"Ctrl-Z where a line begins ends the file", "ab\r\n" + z + "cd\r\n", {"ab"}},
        {"Ctrl-Z after Ctrl-Z ends the file", "ab" + z + z + "cd", {"ab"}},
        {"only Ctrl-Z", z + z + z, {}},
        {"CR before Ctrl-Z is a character", "ab\r" + z + "cd", {"ab\r", "cd"}},
        {"bytes taken as they are",
         std::string("\x00\x80\xff\xe9", 4) + "\r\n",
         {std::string("\x00\x80\xff\xe9", 4)}},
        {"help width 255: tab near the end stops at 255",
         std::string(248, 'h') + "\tX",
         {std::string(248, 'h') + "       "},
         255},
        {"help width 255: 255 characters read whole",
         std::string(256, 'h') + "\r\nn",
         {std::string(255, 'h'), "n"},
         255},
    };
}

TEST(LineReader, TableOfCasesUnderEveryChunking) {
    for (const Case& c : cases()) {
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back(padded(line, c.width));
        // Chunk 1 puts the CR and LF of a pair into separate reads, and 201 ends a read one byte
        // past a full line.
        for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7),
                                  std::size_t(201), LineReader::kBufferSize}) {
            ChunkedByteSource source(c.bytes, chunk);
            EXPECT_EQ(read_all(source, c.width), expected) << c.name << ", chunk " << chunk;
        }
    }
}

TEST(LineReader, LoneLfEndsALineOnlyWhenAsked) {
    const std::string a200(200, 'a');
    const std::string z(1, '\x1a');
    // The first entry reads as a single line in the CR LF table and as three here. A CR counts as
    // part of a line end only directly before an LF, so "\n\r" ends one line and leaves the CR to
    // begin the next.
    const Case lf_cases[] = {
        {"LF-only module", "one\ntwo\nthree\n", {"one", "two", "three"}},
        {"CR LF stays one line end", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines of both kinds", "\n\r\n\nx", {"", "", "", "x"}},
        {"lone CR stays a character", "a\rb\nc\r", {"a\rb", "c\r"}},
        {"CR CR LF keeps the first CR", "ab\r\r\ncd", {"ab\r", "cd"}},
        {"LF CR: the CR begins the next line", "ab\n\rcd", {"ab", "\rcd"}},
        {"long line skipped to its LF", a200 + "bbb\nnext", {a200, "next"}},
        {"skip passes a lone CR and stops at LF", a200 + "b\rb\nnext", {a200, "next"}},
        {"200 characters then LF", a200 + "\nnext", {a200, "next"}},
        {"tabs and Ctrl-Z as before",
         "\tx\nab" + z + "cd\n" + z + "gone",
         {"        x", "ab", "cd"}},
    };
    for (const Case& c : lf_cases) {
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back(padded(line, c.width));
        for (std::size_t chunk :
             {std::size_t(1), std::size_t(3), std::size_t(201), LineReader::kBufferSize}) {
            ChunkedByteSource source(c.bytes, chunk);
            EXPECT_EQ(read_all(source, c.width, LineEnds::crlf_or_lf), expected)
                << c.name << ", chunk " << chunk;
        }
    }
}

// The index's scan for line ends agrees with reading every line, under either line-end mode,
// any chunking, and whether it stops after every line or runs to the end.
TEST(LineReader, SkippingLinesFindsTheStartsReadingFinds) {
    std::vector<std::string> inputs;
    for (const Case& c : cases())
        inputs.push_back(c.bytes);
    // With CR LF alone, lines end at offsets 8 and 12; when LF counts too, also at 3 and 9. The
    // Ctrl-Z at 12 begins a line, so nothing after it is reached.
    inputs.push_back("ab\n\rcd\r\n\n\r\r\n\x1a\n");
    // The Ctrl-Z at offset 2 ends a line that holds a CR, and the 300 characters overrun the width
    // of 200, so reading has to skip where the scan just passes over.
    inputs.push_back("x\r\x1a\r\n\r\r\n" + std::string(300, 'q') + "\r\n\n");
    for (const LineEnds ends : {LineEnds::crlf, LineEnds::crlf_or_lf}) {
        for (const std::string& bytes : inputs) {
            for (std::size_t chunk :
                 {std::size_t(1), std::size_t(2), std::size_t(7), LineReader::kBufferSize}) {
                ChunkedByteSource read_source(bytes, chunk);
                LineReader reader(read_source, 200, ends);
                reader.start();
                std::vector<std::uint64_t> expected;
                std::string line(200, ' ');
                while (!reader.at_end()) {
                    reader.read_next(line.data());
                    // After a line is read, the position is the start of the next one, the same
                    // offset that skip_lines hands to its callback.
                    expected.push_back(reader.position());
                }
                for (const bool one_at_a_time : {false, true}) {
                    ChunkedByteSource skip_source(bytes, chunk);
                    LineReader skipper(skip_source, 200, ends);
                    skipper.start();
                    std::vector<std::uint64_t> found;
                    // The size check ends the loop once more line starts are found than expected,
                    // so a scan that repeats itself between calls fails rather than hangs.
                    while (!skipper.at_end() && found.size() <= expected.size()) {
                        skipper.skip_lines([&](std::uint64_t next) {
                            found.push_back(next);
                            // The return value says whether to go on: false stops after each line,
                            // so the loop has to re-enter the scan where it left off, and true
                            // lets one call run on.
                            return !one_at_a_time;
                        });
                    }
                    EXPECT_EQ(found, expected)
                        << testing::PrintToString(bytes) << ", chunk " << chunk;
                }
            }
        }
    }
}

TEST(LineReader, CrLfSplitAcrossTheBufferLoad) {
    // The real buffer of 51,200 bytes, with the CR as its last byte.
    for (std::size_t cr_at :
         {LineReader::kBufferSize - 1, LineReader::kBufferSize - 2, LineReader::kBufferSize}) {
        std::string bytes;
        // Whole lines of 102 bytes are added while they fit before cr_at, and the y's make up the
        // rest so that the CR lands exactly there. For cr_at = 51199 that is 501 lines, or 51102
        // bytes, and 97 y's.
        while (bytes.size() + 102 <= cr_at) // 100 characters + CR LF
            bytes += std::string(100, 'x') + "\r\n";
        bytes += std::string(cr_at - bytes.size(), 'y');
        const std::size_t last_len = cr_at - (bytes.rfind('\n') + 1);
        bytes += "\r\nafter\r\n";
        MemoryByteSource source(bytes);
        const std::vector<std::string> lines = read_all(source, 200);
        // Fatal, because the next check indexes the last line but one.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], padded(std::string(last_len, 'y'), 200)) << cr_at;
        EXPECT_EQ(lines.back(), padded("after", 200)) << cr_at;
    }
}

TEST(LineReader, AtEndIsALookAheadAndReadingAtTheEndTakesNothing) {
    // The literal is split so that the b isn't read as a third hex digit of the escape.
    MemoryByteSource source("a\r\n\x1a"
                            "b");
    LineReader reader(source, 200);
    reader.start();
    EXPECT_FALSE(reader.at_end());
    std::string line(200, '?');
    reader.read_next(line.data());
    EXPECT_EQ(line, padded("a", 200));
    EXPECT_TRUE(reader.at_end());
    // A read at the end still writes the buffer, turning the old "a" into blanks.
    reader.read_next(line.data());
    EXPECT_EQ(line, padded("", 200));
    EXPECT_TRUE(reader.at_end());
    // Offset 3 is the Ctrl-Z itself: looking ahead and reading at the end both leave it
    // unconsumed.
    EXPECT_EQ(reader.position(), 3u);
}

TEST(LineReader, PositionAndStartAtServeALineIndex) {
    const std::string bytes = "first\r\n" + std::string(300, 'L') +
                              "\r\nthird\x1a"
                              "fourth";
    MemoryByteSource source(bytes);
    LineReader reader(source, 255);
    reader.start();
    std::vector<std::uint64_t> offsets;
    std::vector<std::string> lines;
    std::string line(255, ' ');
    while (!reader.at_end()) {
        offsets.push_back(reader.position());
        reader.read_next(line.data());
        lines.push_back(line);
    }
    ASSERT_EQ(offsets, (std::vector<std::uint64_t>{0, 7, 309, 315}));
    EXPECT_EQ(reader.position(), bytes.size());
    // Going backwards makes each start_at return to an earlier offset than the current one, so a
    // reader that could only move forward would fail. The test and decrement in one step keep the
    // unsigned index from wrapping.
    for (std::size_t i = lines.size(); i-- > 0;) {
        reader.start_at(offsets[i]);
        reader.read_next(line.data());
        EXPECT_EQ(line, lines[i]) << i;
    }
    reader.start();
    reader.read_next(line.data());
    EXPECT_EQ(line, padded("first", 255));
}

// The reading rules one byte at a time, as plainly as they can be put.
std::vector<std::string> lines_by_the_rules(const std::string& b, std::size_t width, bool lf) {
    constexpr char kZ = '\x1a';
    std::vector<std::string> out;
    std::size_t i = 0;
    // The input ends only where a line would begin. A Ctrl-Z further on is consumed inside the
    // loop as that line's end.
    while (i < b.size() && b[i] != kZ) {
        std::string line;
        for (;;) {
            // Tested before the next byte is taken, so a line of exactly the width also passes
            // through the skip. At width 9, "123456789\r\n" gives up its CR LF here; otherwise an
            // empty line would follow it.
            if (line.size() >= width) { // the rest of the line is skipped
                while (i < b.size()) {
                    const char c = b[i++];
                    if (c == kZ || (lf && c == '\n'))
                        break;
                    if (c == '\r' && i < b.size() && b[i] == '\n') {
                        ++i;
                        break;
                    }
                }
                break;
            }
            // Bytes that run out within a line still yield that line, which is why the last one
            // needs no line end.
            if (i >= b.size())
                break;
            const char c = b[i++];
            // A CR that is the last byte, or that has something other than LF after it, falls
            // through and is kept as a character.
            if (c == '\r' && i < b.size() && b[i] == '\n') {
                ++i;
                break;
            }
            if (c == kZ || (lf && c == '\n'))
                break;
            if (c == '\t')
                line.resize(std::min(line.size() + 8 - line.size() % 8, width), ' ');
            else
                line += c;
        }
        out.push_back(padded(line, width));
    }
    return out;
}

// Random modules of short, long and cut lines with tabs, lone CRs and LFs, Ctrl-Zs and high
// bytes, over several buffer loads and read in any chunks, come out as the rules say; lines go
// now to the buffer of the line before, now to another one, which must be blanked whole.
TEST(LineReader, RandomModulesReadAsTheRulesSay) {
    // The fixed seed makes each run produce the same modules, so a reported round can be repeated.
    std::mt19937 random(11);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 60; ++round) {
        std::string bytes;
        // The first 40 rounds stay under 6000 bytes; the last 20 span two buffers or more, so that
        // lines cross from one load into the next.
        const std::size_t target = round < 40 ? 2000 + pick(4000) : 2 * LineReader::kBufferSize;
        while (bytes.size() < target) {
            // One line in ten has 150 to 269 characters and can overrun even the width of 255; the
            // others have at most 69.
            const std::size_t length = pick(10) == 0 ? 150 + pick(120) : pick(70);
            for (std::size_t k = 0; k < length; ++k) {
                const std::size_t r = pick(100);
                // Out of 100 draws, 4 give tabs, one each a CR, an LF and a high byte, 13 blanks,
                // and the rest letters.
                bytes += r < 4    ? '\t'
                         : r < 5  ? '\r'
                         : r < 6  ? '\n'
                         : r < 7  ? '\x80'
                         : r < 20 ? ' '
                                  : 'a' + r % 26;
            }
            // The line end added below follows the Ctrl-Z, so it then reads as an empty line of
            // its own. After a length of 0 the Ctrl-Z may stand where a line begins and cut the
            // module short.
            if (pick(400) == 0)
                bytes += '\x1a';
            bytes += pick(30) == 0 ? "\n" : "\r\n";
        }
        // 200 is a multiple of 8, while 255 and 9 are not, so with those two the last tab stop is
        // capped by the width.
        for (const std::size_t width : {std::size_t(200), std::size_t(255), std::size_t(9)}) {
            for (const bool lf : {false, true}) {
                const std::vector<std::string> expected = lines_by_the_rules(bytes, width, lf);
                for (const std::size_t chunk :
                     {std::size_t(61), std::size_t(4099), LineReader::kBufferSize}) {
                    ChunkedByteSource source(bytes, chunk);
                    LineReader reader(source, width, lf ? LineEnds::crlf_or_lf : LineEnds::crlf);
                    reader.start();
                    std::string buffers[2] = {std::string(width, '?'), std::string(width, '?')};
                    std::vector<std::string> got;
                    while (!reader.at_end() && got.size() <= expected.size()) {
                        std::string& line = buffers[got.size() % 7 == 3 ? 1 : 0];
                        reader.read_next(line.data());
                        ASSERT_EQ(line.find_first_not_of(' ', reader.filled()), std::string::npos);
                        got.push_back(line);
                    }
                    // Fatal, so that one mismatch doesn't repeat through the remaining widths,
                    // modes and chunks.
                    ASSERT_EQ(got, expected)
                        << "round " << round << ", width " << width << (lf ? ", LF ends lines" : "")
                        << ", chunk " << chunk;
                }
            }
        }
    }
}

// Into the same buffer only what the previous line wrote past this one is blanked: a long line,
// then shorter ones and tab stops over its bytes, must leave nothing of it behind.
TEST(LineReader, ShorterLinesOverALongOneInTheSameBuffer) {
    // The 230 L's fill all 200 columns before the short lines arrive. In the fourth line the two
    // tabs take "ab" to column 8 and then 16, where the c lands. The closing Ctrl-Z ends the x
    // line and adds no empty one.
    MemoryByteSource source(std::string(230, 'L') + "\r\n\tb\r\n\r\nab\t\tc\r\n" +
                            std::string(20, 'x') + "\x1a");
    const std::vector<std::string> lines = read_all(source, 200);
    const std::vector<std::string> expected = {std::string(200, 'L'), padded("        b", 200),
                                               padded("", 200), padded("ab              c", 200),
                                               padded(std::string(20, 'x'), 200)};
    EXPECT_EQ(lines, expected);
}

TEST(LineReader, ReadFailureReadsAsTheEnd) {
    FailingByteSource source;
    LineReader reader(source, 200);
    reader.start();
    EXPECT_TRUE(reader.at_end());
    // at_end gives the same answer for a failed read as for an ordinary end, so failed is what
    // tells the two apart.
    EXPECT_TRUE(reader.failed());
}

TEST(LineReader, MegabyteLinesWithoutCrLfAreCutOnce) {
    std::string bytes(3 * 1024 * 1024, 'M');
    // Five M's and the tab fill 8 columns, leaving 192 of the 200 for M's. The skip then has to
    // run through some sixty buffer loads to find the CR LF.
    bytes[5] = '\t';
    bytes += "\r\nend";
    MemoryByteSource source(bytes);
    const std::vector<std::string> lines = read_all(source, 200);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "MMMMM   " + std::string(192, 'M'));
    EXPECT_EQ(lines[1], padded("end", 200));
}

TEST(LineTextSource, DeliversModuleLines) {
    MemoryTextSource module("  Record RECORD\r\n\tEND");
    module.start();
    ASSERT_FALSE(module.at_end());
    EXPECT_TRUE(module.read_next().equals("  Record RECORD"));
    EXPECT_TRUE(module.read_next().equals("        END"));
    EXPECT_TRUE(module.at_end());
    // A second start must rewind to the first line after the module has been read to its end.
    module.start();
    EXPECT_TRUE(module.read_next().equals("  Record RECORD"));
}

} // namespace
} // namespace cotejo

#include "engine/file_byte_source.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace cotejo {
namespace {

TEST(FileByteSource, ReadsAPlainFileAndNeverCreatesOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "cotejo_file_byte_source";
    // The directory has a fixed name, so leftovers of an interrupted run are cleared first; a
    // stale file there could upset the checks.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path missing = dir / "missing.clw";
    FileByteSource none;
    EXPECT_FALSE(none.open(missing.string()));
    EXPECT_FALSE(std::filesystem::exists(missing));
    char byte;
    // After a failed open, a read reports failure with -1 and not the 0 of an empty file.
    EXPECT_EQ(none.read(&byte, 1), -1);

    const std::filesystem::path path = dir / "module.clw";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is opened for reading. Binary mode keeps the CR LF bytes as written on
    // platforms that translate line ends.
    std::ofstream(path, std::ios::binary) << "one\r\n\ttwo\r\nthree";
    FileByteSource file;
    ASSERT_TRUE(file.open(path.string()));
    LineTextSource module(file);
    // The second pass shows that start goes back to the beginning of the file after its end was
    // reached.
    for (int pass = 0; pass < 2; ++pass) {
        module.start();
        std::vector<std::string> lines;
        while (!module.at_end())
            lines.push_back(module.read_next().str());
        EXPECT_EQ(lines, (std::vector<std::string>{"one", "        two", "three"}));
    }
    // Closed before the directory is removed, since some platforms refuse to delete an open file.
    file.close();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace cotejo
