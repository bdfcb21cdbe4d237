#include "ui/help/line_index.h"

#include "engine/fixed_text.h"
#include "numbered_lines.h"

#include <gtest/gtest.h>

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
    FlakySource(std::string bytes, std::size_t fail_at)
        : m_bytes(std::move(bytes)), m_fail(fail_at) {}
    std::int64_t read(char* buffer, std::size_t n) override {
        if (m_pos >= m_fail && m_pos < m_bytes.size())
            return -1;
        const std::size_t take = std::min({n, m_bytes.size() - m_pos, m_fail - m_pos});
        std::copy_n(m_bytes.data() + m_pos, take, buffer);
        m_pos += take;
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

std::vector<std::string> clipped(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.emplace_back(cotejo::clip(line));
    return out;
}

} // namespace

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
    for (std::size_t i = 0; i < c.offsets.size(); ++i)
        EXPECT_EQ(index.offset(static_cast<std::int64_t>(i) + 1), c.offsets[i]) << "line " << i + 1;
    std::vector<std::string> lines;
    index.read_lines(1, index.count(), lines);
    EXPECT_EQ(clipped(lines), c.lines);
    for (const auto& line : lines)
        EXPECT_EQ(line.size(), 255u);
}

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
    FlakySource source(text, text.size());
    LineIndex index(source);
    EXPECT_TRUE(index.extend_to(10));
    EXPECT_EQ(index.count(), 10);
    EXPECT_FALSE(index.complete());
    EXPECT_LE(source.served, cotejo::LineReader::kBufferSize);

    EXPECT_TRUE(index.extend_to(50000));
    EXPECT_EQ(index.count(), 50000);
    EXPECT_EQ(index.offset(50000), text.find("line 50000\r\n"));
    EXPECT_EQ(index.length(50000), std::string("line 50000\r\n").size());
    EXPECT_LT(source.served, text.size() / 2 + cotejo::LineReader::kBufferSize);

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
    EXPECT_EQ(index.line_at(text.size()), 20);
    EXPECT_EQ(index.line_at(text.size() + 100), 20);

    MemoryByteSource nothing("");
    LineIndex empty(nothing);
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
    index.read_lines(index.count(), 1, last);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(cotejo::clip(last[0]), "line " + std::to_string(index.count()));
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
    EXPECT_LT(index.memory_bytes(), 30000u * 6);
}
