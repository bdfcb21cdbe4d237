/*
 * Checks how a line index finds where lines begin, how far it reads to do so, and how it ends on a
 * read error or a file whose size has changed. The first half drives the index from one sequential
 * source and compares it with offsets and lines written out by hand. The second half takes that
 * sequential index as the reference: the same bytes are indexed again under many plans of threads
 * and buffer sizes, and both results are reduced to an Indexed value and compared. The sources are
 * in-memory fakes that count bytes, fail at a chosen byte or report a wrong size.
 */
#include "ui/help/line_index.h"

#include "engine/fixed_text.h"
#include "numbered_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using cotejo::ByteSource;
using cotejo::MemoryByteSource;
using cotejo::ui::LineIndex;
using help_test::numbered_lines;

namespace {

// Serves bytes up to `fail_at`, then answers every read with an error; counts what it served.
class FlakySource : public ByteSource {
public:
    // With fail_at equal to the size of the bytes no read fails, and the source serves merely to
    // count.
    FlakySource(std::string bytes, std::size_t fail_at)
        : m_bytes(std::move(bytes)), m_fail(fail_at) {}
    std::int64_t read(char* buffer, std::size_t n) override {
        // The error needs bytes still left to read: at the true end the answer is 0, which means
        // end of file and not failure.
        if (m_pos >= m_fail && m_pos < m_bytes.size())
            return -1;
        // A read that would cross the failing byte is cut short just before it, so the error
        // arrives on the next read. With fail_at 10, a read of 8 gives 8, the next gives 2, and
        // the third gives -1.
        const std::size_t take = std::min({n, m_bytes.size() - m_pos, m_fail - m_pos});
        std::copy_n(m_bytes.data() + m_pos, take, buffer);
        m_pos += take;
        // Adds up over the whole life of the source; a seek does not reset it, so bytes read twice
        // count twice.
        served += take;
        return static_cast<std::int64_t>(take);
    }
    bool seek(std::uint64_t offset) override {
        m_pos = offset;
        return offset <= m_bytes.size();
    }
    std::size_t served = 0;

private:
    std::string m_bytes;
    std::size_t m_fail;
    std::size_t m_pos = 0;
};

// Lines come back filled out to 255 characters; clipping them lets the expected text be written
// without the padding.
std::vector<std::string> clipped(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.emplace_back(cotejo::clip(line));
    return out;
}

} // namespace

// offsets and lines run in parallel: entry i of both describes line i + 1.
struct IndexCase {
    const char* name;
    std::string bytes;
    std::vector<std::uint64_t> offsets;
    std::vector<std::string> lines;
};

class LineIndexCases : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LineIndexCases, FindsEachLineAndCutsItAsTheLineReaderDoes) {
    const IndexCase& c = GetParam();
    MemoryByteSource source(c.bytes);
    LineIndex index(source);
    index.extend_all();
    ASSERT_EQ(index.count(), static_cast<std::int64_t>(c.offsets.size()));
    // Line numbers start at 1 and the vector at 0.
    for (std::size_t i = 0; i < c.offsets.size(); ++i)
        EXPECT_EQ(index.offset(static_cast<std::int64_t>(i) + 1), c.offsets[i]) << "line " << i + 1;
    std::vector<std::string> lines;
    // The second argument is how many lines to read, not the last line; for the empty file it is 0
    // and no line comes back.
    index.read_lines(1, index.count(), lines);
    EXPECT_EQ(clipped(lines), c.lines);
    for (const auto& line : lines)
        EXPECT_EQ(line.size(), 255u);
}

// In the tab case "b" lands in column 8 and "c" in column 24, two stops further on. The long line
// loses characters 256 to 300, yet the next line still begins at 302, after all 300 and the CR LF.
// A Ctrl-Z inside a line takes one byte, so "cd" begins at 3. The literals break after \x1a
// because a following "c" or "a" would be read as more hex digits. Case names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, LineIndexCases,
    ::testing::Values(IndexCase{"empty", "", {}, {}},
                      IndexCase{"crlf", "ab\r\ncd\r\n", {0, 4}, {"ab", "cd"}},
                      IndexCase{"last_line_without_crlf", "ab\r\ncd", {0, 4}, {"ab", "cd"}},
                      IndexCase{"blank_line", "ab\r\n\r\ncd", {0, 4, 6}, {"ab", "", "cd"}},
                      IndexCase{"lf_only_is_one_line", "ab\ncd\n", {0}, {"ab\ncd\n"}},
                      IndexCase{
                          "tabs_to_stops_of_8", "a\tb\t\tc", {0}, {"a       b               c"}},
                      IndexCase{"long_line_cut_at_255",
                                std::string(300, 'x') + "\r\nnext",
                                {0, 302},
                                {std::string(255, 'x'), "next"}},
                      IndexCase{"ctrl_z_ends_a_line",
                                "ab\x1a"
                                "cd",
                                {0, 3},
                                {"ab", "cd"}},
                      IndexCase{"ctrl_z_where_a_line_begins_ends_the_file",
                                "ab\r\n\x1a"
                                "junk\r\n",
                                {0},
                                {"ab"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineIndex, GrowsOnlyAsFarAsAsked) {
    const std::string text = numbered_lines(100000);
    // Failing at the very end means not failing, so served alone matters here.
    FlakySource source(text, text.size());
    LineIndex index(source);
    EXPECT_TRUE(index.extend_to(10));
    EXPECT_EQ(index.count(), 10);
    EXPECT_FALSE(index.complete());
    // Ten short lines fit in the first buffer, so one fill has to be enough.
    EXPECT_LE(source.served, cotejo::LineReader::kBufferSize);

    EXPECT_TRUE(index.extend_to(50000));
    EXPECT_EQ(index.count(), 50000);
    EXPECT_EQ(index.offset(50000), text.find("line 50000\r\n"));
    EXPECT_EQ(index.length(50000), std::string("line 50000\r\n").size());
    EXPECT_LT(source.served, text.size() / 2 + cotejo::LineReader::kBufferSize);

    // Asking for one line too many is how the index learns that the file has ended; the answer is
    // false, but the lines found are kept.
    EXPECT_FALSE(index.extend_to(100001));
    EXPECT_TRUE(index.complete());
    EXPECT_EQ(index.count(), 100000);
}

TEST(LineIndex, LineAtAByteOffset) {
    const std::string text = numbered_lines(20); // "line 1\r\n" is 8 bytes
    MemoryByteSource source(text);
    LineIndex index(source);
    EXPECT_EQ(index.line_at(0), 1);
    EXPECT_EQ(index.line_at(7), 1);
    EXPECT_EQ(index.line_at(8), 2);
    EXPECT_EQ(index.count(), 2); // nothing read ahead of the byte asked for
    EXPECT_EQ(index.line_at(text.find("line 15")), 15);
    // An offset at or past the end gives the last line instead of an error, which a drag to the
    // bottom relies on.
    EXPECT_EQ(index.line_at(text.size()), 20);
    EXPECT_EQ(index.line_at(text.size() + 100), 20);

    MemoryByteSource nothing("");
    LineIndex empty(nothing);
    // 0 is no line's number, so it can stand for "no line".
    EXPECT_EQ(empty.line_at(0), 0);
}

TEST(LineIndex, ReadErrorEndsTheIndexAtTheLastWholeLine) {
    const std::string text = numbered_lines(1000000);
    const std::size_t fail_at = 200000;
    FlakySource source(text, fail_at);
    LineIndex index(source);
    index.extend_all();
    EXPECT_TRUE(index.complete());
    ASSERT_GT(index.count(), 0);
    // Every line indexed ends before the failing byte.
    EXPECT_LE(index.offset(index.count()) + index.length(index.count()), fail_at);
    std::vector<std::string> last;
    // The last line must still be readable after the error: reading it goes back to bytes before
    // the failing one.
    index.read_lines(index.count(), 1, last);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(cotejo::clip(last[0]), "line " + std::to_string(index.count()));
    // The failed index is final; asking for more does not start it again.
    EXPECT_FALSE(index.extend_to(index.count() + 1));
}

TEST(LineIndex, OffsetsStayExactAcrossBlocks) {
    const std::string text = numbered_lines(30000);
    MemoryByteSource source(text);
    LineIndex index(source);
    index.extend_all();
    std::size_t expected = 0;
    for (int i = 1; i <= 30000; ++i) {
        ASSERT_EQ(index.offset(i), expected) << i;
        expected += ("line " + std::to_string(i) + "\r\n").size();
    }
    // Fewer than 6 bytes a line rules out storing a plain 8-byte offset for each, so this loop
    // also checks that the more compact form loses nothing.
    EXPECT_LT(index.memory_bytes(), 30000u * 6);
}

namespace {

// A file read at offsets, shared by several threads: what it holds now, the size it reported
// earlier (a file that has since shrunk or grown), and a byte from which reads fail.
class ChangingFile : public ByteSource, public cotejo::ui::PositionalSource {
public:
    // With the default fail_at no read fails, since no sum of offset and length exceeds the
    // largest size.
    ChangingFile(std::string bytes, std::int64_t reported, std::size_t fail_at = std::string::npos)
        : m_bytes(std::move(bytes)), m_reported(reported), m_fail(fail_at) {}
    std::int64_t read_at(std::uint64_t offset, char* buffer, std::size_t n) override {
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return -1; // as the system answers an offset it cannot take
        // Differs from FlakySource, which hands over the bytes before the failing one. With
        // fail_at 1000, a read of 64 at 990 gives nothing at all, so the buffer size decides how
        // far an index gets. It comes before the end check and leaves reads past the end to answer
        // 0.
        if (offset + n > m_fail && offset < m_bytes.size())
            return -1; // a read that touches the failing byte fails as a whole
        if (offset >= m_bytes.size())
            return 0;
        const std::size_t take = std::min<std::size_t>(n, m_bytes.size() - offset);
        std::copy_n(m_bytes.data() + offset, take, buffer);
        return static_cast<std::int64_t>(take);
    }
    std::int64_t size() const override { return m_reported; }
    // Holds because read_at changes no member; read and seek share m_pos and are for one caller at
    // a time.
    bool concurrent() const override { return true; }
    std::int64_t read(char* buffer, std::size_t n) override {
        const std::int64_t got = read_at(m_pos, buffer, n);
        // An error or the end leaves the position alone, so a repeated read gives the same answer.
        if (got > 0)
            m_pos += static_cast<std::size_t>(got);
        return got;
    }
    // Takes any offset: a read from beyond the end then answers 0, as in a file that has shrunk.
    bool seek(std::uint64_t offset) override {
        m_pos = offset;
        return true;
    }

private:
    std::string m_bytes;
    std::int64_t m_reported;
    std::size_t m_fail;
    std::size_t m_pos = 0;
};

// Where every line begins, where the last one ends, and whether the end is known.
struct Indexed {
    std::vector<std::uint64_t> offsets;
    std::uint64_t end = 0;
    bool complete = false;
    // Compares all three members, so two indexes are equal only if they also stopped at the same
    // place for the same reason.
    bool operator==(const Indexed&) const = default;
};

Indexed indexed(LineIndex& index) {
    Indexed out;
    for (std::int64_t i = 1; i <= index.count(); ++i)
        out.offsets.push_back(index.offset(i));
    // An empty index has no last line to ask about, and end stays 0.
    if (index.count() > 0)
        out.end = index.offset(index.count()) + index.length(index.count());
    out.complete = index.complete();
    return out;
}

// What the line reader alone makes of the bytes.
Indexed read_through(const std::string& bytes) {
    // No positional source is given, so this index reads in sequence and can serve as the
    // reference.
    MemoryByteSource source(bytes);
    LineIndex index(source);
    index.extend_all();
    return indexed(index);
}

// Chunks of a few bytes, down to none, read a byte or a few at a time.
std::vector<LineIndex::Plan> small_plans() {
    // Sixteen plans, four thread counts by four buffer sizes. A buffer of 1 separates every CR
    // from its LF.
    std::vector<LineIndex::Plan> plans;
    for (unsigned threads : {1u, 2u, 3u, 4u})
        for (std::size_t buffer : {1u, 3u, 64u, 100u})
            plans.push_back({threads, 1, 1, buffer});
    return plans;
}

std::string describe(const LineIndex::Plan& plan) {
    return std::to_string(plan.threads) + " threads, buffer " + std::to_string(plan.buffer);
}

// Letters, CRs, LFs and now and then a Ctrl-Z, from a seed.
std::string scrambled(unsigned seed, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps by definition, so a seed gives the same text on each run and a
        // failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        const unsigned roll = (seed >> 16) % 100;
        // Of 100 rolls, 0 to 29 give CR, 30 to 59 LF, 60 a Ctrl-Z and the other 39 a letter. So
        // many CRs and LFs yield stray ones, reversed pairs and long runs.
        out += roll < 30 ? '\r' : roll < 60 ? '\n' : roll < 61 ? '\x1a' : 'a';
    }
    return out;
}

} // namespace

struct ChunkCase {
    const char* name;
    std::string bytes;
};

class LineIndexChunks : public ::testing::TestWithParam<ChunkCase> {};

// Every chunk edge falls somewhere in these files: inside a CR LF, just past a line's end,
// on a Ctrl-Z; with four threads some chunks hold no byte at all.
TEST_P(LineIndexChunks, FindTheLinesTheLineReaderFinds) {
    const std::string& bytes = GetParam().bytes;
    const Indexed expected = read_through(bytes);
    for (const LineIndex::Plan& plan : small_plans()) {
        ChangingFile file(bytes, static_cast<std::int64_t>(bytes.size()));
        // The same object is passed twice, once as the sequential source and once as the one read
        // at offsets.
        LineIndex index(file, LineIndex::kWidth, &file, plan);
        index.extend_all();
        EXPECT_EQ(indexed(index), expected) << describe(plan);
    }
}

TEST_P(LineIndexChunks, LineAtIndexesNoFurtherThanTheLineReader) {
    const std::string& bytes = GetParam().bytes;
    // Keeps long files to about 40 offsets: 600 bytes give a step of 16. Files under 40 bytes give
    // a step of 1, so each of their bytes is tried, and the end as well.
    const std::uint64_t step = bytes.size() / 40 + 1;
    for (const LineIndex::Plan& plan : small_plans()) {
        for (std::uint64_t byte = 0; byte <= bytes.size(); byte += step) {
            // Both indexes are made anew for each byte, because an index only grows and an earlier
            // question would hide how far this one reads.
            MemoryByteSource memory(bytes);
            LineIndex reference(memory);
            ChangingFile file(bytes, static_cast<std::int64_t>(bytes.size()));
            LineIndex index(file, LineIndex::kWidth, &file, plan);
            ASSERT_EQ(index.line_at(byte), reference.line_at(byte))
                << describe(plan) << ", byte " << byte;
            // Equal answers are not enough: the chunked index must also have kept no line beyond
            // those the sequential one found.
            ASSERT_EQ(indexed(index), indexed(reference)) << describe(plan) << ", byte " << byte;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LineIndexChunks,
                         ::testing::Values(ChunkCase{"crlf", "ab\r\ncd\r\nef\r\n"},
                                           ChunkCase{"blank_lines", "\r\n\r\n\r\n"},
                                           ChunkCase{"cr_runs", "a\r\r\n\n\r\nb\r"},
                                           ChunkCase{"lf_only", "ab\ncd\n\n"},
                                           ChunkCase{"ctrl_z_ends_lines", "ab\x1a"
                                                                          "cd\r\n\x1a"
                                                                          "junk\r\n"},
                                           ChunkCase{"ctrl_z_after_ctrl_z", "ab\x1a\x1a"
                                                                            "junk"},
                                           ChunkCase{"ctrl_z_first", "\x1a"
                                                                     "ab\r\n"},
                                           ChunkCase{"lf_then_ctrl_z", "ab\n\x1a"
                                                                       "cd\r\n"},
                                           ChunkCase{"numbered", numbered_lines(40)},
                                           ChunkCase{"scrambled_1", scrambled(1, 600)},
                                           ChunkCase{"scrambled_2", scrambled(2, 600)},
                                           ChunkCase{"scrambled_3", scrambled(3, 600)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two members disagree on purpose: chunks can be laid out by the reported size, while the
// reads give what is there now.
struct ChangeCase {
    const char* name;
    std::string now;       // what the file holds while it is indexed
    std::int64_t reported; // its size when the index asked
};

class LineIndexChangingFile : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LineIndexChangingFile, IndexesWhatTheFileHoldsAsItIsRead) {
    const ChangeCase& c = GetParam();
    // The reference never sees the reported size, so the expected result rests on the present
    // bytes alone.
    const Indexed expected = read_through(c.now);
    for (const LineIndex::Plan& plan : small_plans()) {
        ChangingFile file(c.now, c.reported);
        LineIndex index(file, LineIndex::kWidth, &file, plan);
        index.extend_all();
        EXPECT_EQ(indexed(index), expected) << describe(plan);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineIndexChangingFile,
    ::testing::Values(ChangeCase{"shrunk_to_half", numbered_lines(20), 2 * 131},
                      ChangeCase{"shrunk_inside_a_crlf", numbered_lines(20) + "line 21\r", 400},
                      ChangeCase{"shrunk_to_nothing", "", 200},
                      ChangeCase{"grown_to_double", numbered_lines(40), 131},
                      ChangeCase{"grown_by_one_byte", "line 1\r\nline 2\r\n", 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineIndexChunks, ReadErrorEndsTheIndexAtTheLastWholeLine) {
    const std::string text = numbered_lines(300);
    const Indexed whole = read_through(text);
    for (std::size_t fail_at : {std::size_t{0}, std::size_t{1000}, std::size_t{2001}}) {
        for (const LineIndex::Plan& plan : small_plans()) {
            ChangingFile file(text, static_cast<std::int64_t>(text.size()), fail_at);
            LineIndex index(file, LineIndex::kWidth, &file, plan);
            index.extend_all();
            const Indexed got = indexed(index);
            EXPECT_TRUE(got.complete);
            EXPECT_LE(got.end, fail_at) << describe(plan);
            ASSERT_LE(got.offsets.size(), whole.offsets.size());
            // Checks a prefix and not an exact count, because a larger buffer touches the failing
            // byte sooner and may leave the index with fewer lines.
            EXPECT_TRUE(std::equal(got.offsets.begin(), got.offsets.end(), whole.offsets.begin()))
                << describe(plan);
            EXPECT_FALSE(index.extend_to(index.count() + 1));
        }
    }
}
