/*
 * Checks a module for its region line and for its kind of line ends, before or apart from any scan
 * of its tables. The region checks read it line by line through a TextSource, while the line-end
 * check goes on to the raw bytes. All of them move the source's read position and leave it
 * wherever the answer was found.
 */
#include "engine/module_checks.h"

#include "engine/line_tests.h"
#include "engine/line_text_source.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace cotejo {

bool declares_region(TextSource& module) {
    module.start();
    while (!module.at_end()) {
        const ModuleLine& line = module.read_next();
        if (LineView(line, module.filled()).region_start())
            return true;
    }
    return false;
}

// The first matching line decides. A record "a", LF, region text gives Found, but a further LF
// after the text gives AmongLfEnds.
RegionLine find_region_line(ByteSource& bytes) {
    {
        LineTextSource module(bytes, LineEnds::crlf);
        module.start();
        while (!module.at_end()) {
            const ModuleLine& line = module.read_next();
            if (!LineView(line, module.filled()).region_start())
                continue;
            // An LF before the text only ends lines that come before the region; one after
            // it hides the region's own lines in this one.
            const std::string_view text(line.data(), module.filled());
            const std::size_t at = text.find("!region File Declaration");
            return text.find('\n', at) != std::string_view::npos ? RegionLine::AmongLfEnds
                                                                 : RegionLine::Found;
        }
    }
    // A match that appears only once a lone LF also ends lines is never reported as Found.
    LineTextSource module(bytes, LineEnds::crlf_or_lf);
    return declares_region(module) ? RegionLine::AmongLfEnds : RegionLine::Missing;
}

bool lines_end_in_lf_alone(ByteSource& bytes) {
    LineReader reader(bytes, ModuleLine::size());
    reader.start();
    if (reader.at_end())
        return false;
    ModuleLine first;
    reader.read_next(first.data());
    // Without an LF in the first record the answer is already no, which spares reading the whole
    // module.
    if (std::memchr(first.data(), '\n', reader.filled()) == nullptr)
        return false;

    if (!bytes.seek(0))
        return false;
    std::vector<char> buffer(LineReader::kBufferSize);
    // Kept across reads, so a CR at the end of one buffer still pairs with an LF opening the next.
    bool after_cr = false;
    for (;;) {
        const std::int64_t got = bytes.read(buffer.data(), buffer.size());
        if (got < 0)
            return false; // the caller reports the read error itself
        if (got == 0)
            return true;
        for (std::int64_t i = 0; i < got; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (after_cr && c == '\n')
                return false;
            after_cr = c == '\r';
        }
    }
}

} // namespace cotejo
