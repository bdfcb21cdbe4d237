// The module's raw lines as the declaration reader streams them, long lines above all.
#include "engine/declarations/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cotejo::decl {
namespace {

struct Expected {
    std::string text; // whole
    std::uint64_t offset;
};

// The lines of bytes by the plain rule: CR LF ends a line (a lone LF too when lf_ends), a
// Ctrl-Z ends the module.
std::vector<Expected> split(const std::string& bytes, bool lf_ends) {
    std::vector<Expected> out;
    const std::string module = bytes.substr(0, bytes.find('\x1a'));
    std::size_t begin = 0;
    for (std::size_t i = 0; i < module.size(); ++i) {
        if (module[i] != '\n' || (!lf_ends && (i == begin || module[i - 1] != '\r')))
            continue;
        const std::size_t end = i > begin && module[i - 1] == '\r' ? i - 1 : i;
        out.push_back({module.substr(begin, end - begin), begin});
        begin = i + 1;
    }
    if (begin < module.size())
        out.push_back({module.substr(begin), begin});
    return out;
}

TEST(RawLines, LongLinesKeepTheirFirstPartAndStandForTheirWholes) {
    constexpr std::size_t keep = RawLines::kKeep;
    const auto line = [](std::size_t n, char fill) {
        std::string s(n, fill);
        for (std::size_t i = 0; i < n; i += 997)
            s[i] = '\r'; // a lone CR is a character of the line
        return s;
    };
    const std::vector<std::string> modules = {
        "A\r\n" + line(keep, 'x') + "\r\n" + line(keep + 1, 'y') + "\r\nB\r\n",
        line(keep - 1, 'a') + "\r\n" + line(3 * keep + 5, 'b') + "\r\r\n" + "C",
        line(200000, 'c') + "\nD\r\n" + line(70000, 'd') + "\r\n\r\n",
        "E\r\n" + line(100000, 'e'),                     // a long last line without an end
        line(50000, 'f') + "\x1a" + "after the end\r\n", // Ctrl-Z ends a long line
        std::string(keep + 1, '\r') + "\r\n" + std::string(keep * 2, '\n') + "\r\n",
    };
    for (const bool lf_ends : {false, true}) {
        for (const std::size_t chunk : {std::size_t{7}, std::size_t{5000}, std::size_t{65536}}) {
            for (std::size_t m = 0; m < modules.size(); ++m) {
                SCOPED_TRACE("module " + std::to_string(m) + ", chunk " + std::to_string(chunk) +
                             (lf_ends ? ", LF ends" : ""));
                const std::vector<Expected> expected = split(modules[m], lf_ends);
                MemoryByteSource source{std::string(modules[m])};
                RawLines lines(source, lf_ends, 0, 1, chunk);
                std::string_view got;
                std::size_t n = 0;
                for (; lines.next(got); ++n) {
                    ASSERT_LT(n, expected.size());
                    const std::string& whole = expected[n].text;
                    EXPECT_EQ(lines.number(), n + 1);
                    EXPECT_EQ(lines.offset(), expected[n].offset);
                    if (whole.size() <= keep) {
                        EXPECT_EQ(got, whole);
                        EXPECT_EQ(lines.cut().length, 0u);
                        continue;
                    }
                    EXPECT_EQ(got, std::string_view(whole).substr(0, keep));
                    EXPECT_EQ(lines.cut().length, whole.size());
                    StreamHash hash;
                    hash.add(whole);
                    EXPECT_TRUE(lines.cut().hash == hash.value());
                }
                EXPECT_EQ(n, expected.size());
            }
        }
    }
}

} // namespace
} // namespace cotejo::decl
