/*
 * Turns a module's bytes into statements in two stages. RawLines cuts the source into physical
 * lines, and RegionLines keeps those of the declarations, splits off their comments and joins
 * continued ones into a LogicalLine. Lines are handed out as views of one buffer that the next
 * read may move, so a caller must finish with a line, or copy it, before asking for another. The
 * functions at the end normalise text, either for reading (collapsed) or for comparing
 * (canonical).
 */
#include "engine/declarations/source_lines.h"

#include <algorithm>
#include <cstring>

namespace cotejo::decl {

namespace {
constexpr char kCtrlZ = 26;
constexpr std::string_view kRegionStart = "!region File Declaration";
constexpr std::string_view kRegionEnd = "!endregion";

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Blanks are owed rather than written, and paid only when another byte follows, so trailing blanks
// vanish, as do leading ones if out is empty. Blanks inside quotes are copied as they are: "  A
// 'x  y' " gives "A 'x  y'".
void append_collapsed(std::string& out, std::string_view text) {
    bool quoted = false;
    bool pending_blank = false;
    for (const char c : text) {
        if (!quoted && is_space(c)) {
            pending_blank = !out.empty();
            continue;
        }
        if (pending_blank) {
            out += ' ';
            pending_blank = false;
        }
        if (c == '\'')
            quoted = !quoted;
        out += c;
    }
}
} // namespace

// The number starts one below first_number because give() raises it before each line. A failed
// seek leaves the reader at its end, so it yields no lines.
RawLines::RawLines(ByteSource& source, bool lf_ends, std::uint64_t offset,
                   std::uint32_t first_number, std::size_t chunk)
    : m_source(source), m_lf_ends(lf_ends), m_buffer(chunk), m_base(offset),
      m_number(first_number - 1) {
    m_eof = !m_source.seek(offset);
}

bool RawLines::refill() {
    if (m_eof)
        return false;
    // The unfinished line moves to the front, and m_base grows by the same amount, so that m_base
    // + m_begin stays the source offset of the pending line.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_base += m_begin;
        m_begin = 0;
    }
    if (m_end == m_buffer.size())
        m_buffer.resize(m_buffer.size() * 2); // one line longer than the buffer
    const std::int64_t got = m_source.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    // A read error ends the lines just as the end of the source does.
    if (got <= 0) {
        m_eof = true;
        return false;
    }
    m_end += static_cast<std::size_t>(got);
    // Ctrl-Z is rare: looked for once a load, not once a line.
    const void* z = std::memchr(m_buffer.data() + m_begin, kCtrlZ, m_end - m_begin);
    // An index from the buffer's start, not from m_begin, so it stays right while lines are
    // consumed.
    m_ctrl_z = z == nullptr
                   ? std::string_view::npos
                   : static_cast<std::size_t>(static_cast<const char*>(z) - m_buffer.data());
    return true;
}

// Each pass searches the buffered bytes for a line end, and loads more if there is none. The
// pointers are taken afresh in each pass because refill() may move or reallocate the buffer.
bool RawLines::next(std::string_view& line) {
    std::size_t scanned = 0; // bytes of the pending line already searched
    for (;;) {
        const char* from = m_buffer.data() + m_begin;
        const std::size_t size = m_end - m_begin;
        std::size_t at = scanned;
        std::size_t cut = std::string_view::npos; // line length
        std::size_t skip = 0;                     // line end's length
        bool need_more = false;
        while (at < size) {
            const void* hit = std::memchr(from + at, m_lf_ends ? '\n' : '\r', size - at);
            const std::size_t until =
                hit == nullptr ? size
                               : static_cast<std::size_t>(static_cast<const char*>(hit) - from);
            // The Ctrl-Z counts only if it comes before the next line end; earlier lines in the
            // same buffer are given first.
            if (m_ctrl_z < m_begin + until) {
                cut = m_ctrl_z - m_begin;
                m_eof = true; // nothing after a Ctrl-Z is read
                m_end = m_begin + cut;
                break;
            }
            if (hit == nullptr) {
                at = size;
                break;
            }
            const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(hit) - from);
            if (m_lf_ends) {
                // With the LF at 5 and a CR at 4, the line is 4 bytes and the end 2; with no CR
                // they are 5 and 1.
                cut = (p > 0 && from[p - 1] == '\r') ? p - 1 : p;
                skip = p + 1 - cut;
                break;
            }
            if (p + 1 == size) { // the LF may be in the next chunk
                at = p;
                need_more = true;
                break;
            }
            if (from[p + 1] == '\n') {
                cut = p;
                skip = 2;
                break;
            }
            // A CR without an LF is part of the line, so the search goes on after it.
            at = p + 1;
        }
        if (cut == 0 && m_eof && m_end == m_begin)
            return false; // a Ctrl-Z where a line would begin
        if (cut != std::string_view::npos) {
            give(line, cut);
            m_begin += cut + skip;
            return true;
        }
        // A CR at the buffer's last byte is searched again after the load, to be seen together
        // with its LF.
        scanned = need_more ? at : size;
        if (m_end - m_begin > kKeep + 1)
            drop_middle(scanned);
        if (!refill()) {
            if (m_begin == m_end)
                return false;
            // Last bytes without a line end still make a line.
            give(line, m_end - m_begin);
            m_begin = m_end;
            return true;
        }
    }
}

// The pending line's bytes past its first part, but for the buffer's last byte (a CR whose LF
// may come next, or the byte before an LF), go into its hash.
void RawLines::drop_middle(std::size_t& scanned) {
    const char* from = m_buffer.data() + m_begin;
    // The first drop records where the line starts, since m_base no longer gives that once it is
    // raised below, and hashes the first part. Later drops add only what follows.
    if (!m_dropping) {
        m_dropping = true;
        m_long_start = m_base + m_begin;
        m_whole = StreamHash{};
        m_whole.add(std::string_view(from, kKeep));
    }
    // With kKeep + 10 bytes pending, 9 are hashed and dropped, and the last moves up behind the
    // first part.
    const std::size_t middle = m_end - m_begin - kKeep - 1;
    m_whole.add(std::string_view(from + kKeep, middle));
    m_buffer[m_begin + kKeep] = m_buffer[m_end - 1];
    m_end = m_begin + kKeep + 1;
    m_dropped += middle;
    m_base += middle; // the bytes kept past the first part keep their offsets
    scanned -= middle;
}

// Ends the pending line. One of up to kKeep bytes is given whole with an empty Cut; a longer one
// is given as its first kKeep bytes, with its full length and the hash of all its bytes in m_cut,
// so that lines differing only past the cut can be told apart.
void RawLines::give(std::string_view& line, std::size_t length) {
    const char* from = m_buffer.data() + m_begin;
    ++m_number;
    if (!m_dropping && length <= kKeep) {
        m_cut = Cut{};
        line = std::string_view(from, length);
        m_line_offset = m_base + m_begin;
        return;
    }
    if (!m_dropping) {
        m_long_start = m_base + m_begin;
        m_whole = StreamHash{};
        m_whole.add(std::string_view(from, kKeep));
    }
    m_whole.add(std::string_view(from + kKeep, length - kKeep));
    m_cut = Cut{length + m_dropped, m_whole.value()};
    line = std::string_view(from, kKeep);
    m_line_offset = m_long_start;
    m_dropping = false;
    m_dropped = 0;
}

// Gives the next physical line that belongs to the declarations. Under the DataSection rule,
// region markers are skipped and the first code statement ends the reading. Otherwise lines are
// passed over up to and including the start marker, which may stand anywhere in its line, while
// the end marker must begin its line. Done is final.
bool RegionLines::next_raw(std::string_view& raw) {
    while (m_state != State::Done) {
        if (!m_raw.next(raw))
            return false;
        if (m_rule == RegionRule::DataSection) {
            if (region_marker(raw))
                continue;
            if (code_statement(raw)) {
                m_state = State::Done;
                return false;
            }
            return true;
        }
        if (m_state == State::Searching) {
            if (raw.find(kRegionStart) != std::string_view::npos)
                m_state = State::Region;
            continue;
        }
        if (raw.substr(0, kRegionEnd.size()) == kRegionEnd) {
            m_state = State::Done;
            return false;
        }
        return true;
    }
    return false;
}

bool RegionLines::next(LogicalLine& out) {
    out.code = {};
    out.joined.clear();
    out.comment.clear();
    out.labelled = false;
    out.cut = {};
    std::string_view raw;
    bool first = true;
    for (;;) {
        if (!next_raw(raw))
            return !first;
        if (first) {
            out.line = m_raw.number();
            out.offset = m_raw.offset();
            // Judged on the first physical line only: a label starts in the first column.
            out.labelled = !raw.empty() && !is_space(raw.front()) && raw.front() != '!';
        }
        first = false;

        // The comment starts at the first "!" outside quotes; a quote never spans lines. Most
        // lines have no "!" at all, and then the quotes need no counting.
        std::size_t bang = raw.size();
        if (std::memchr(raw.data(), '!', raw.size()) != nullptr) {
            bool quoted = false;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\'')
                    quoted = !quoted;
                else if (raw[i] == '!' && !quoted) {
                    bang = i;
                    break;
                }
            }
        }
        std::string_view code = raw.substr(0, bang);
        while (!code.empty() && is_space(code.back()))
            code.remove_suffix(1);
        if (bang < raw.size()) {
            const std::string_view comment = trim(raw.substr(bang + 1));
            if (!comment.empty()) {
                if (!out.comment.empty())
                    out.comment += ' ';
                append_collapsed(out.comment, comment);
            }
        }
        // A cut line's end is not known: it ends the statement.
        bool continues = !code.empty() && code.back() == '|' && m_raw.cut().length == 0;
        out.cut = m_raw.cut();
        if (continues) {
            // A "|" inside an open quote is text, not a continuation: in "A STRING('x|" the quote
            // count is odd at the end, so the statement stops there.
            bool quoted_at_end = false;
            for (const char c : code)
                quoted_at_end = c == '\'' ? !quoted_at_end : quoted_at_end;
            continues = !quoted_at_end;
        }
        if (continues)
            code.remove_suffix(1);
        if (out.line == m_raw.number() && !continues) {
            out.code = code; // one line: a view of the reader's buffer, no copy
            return true;
        }
        // The next read may move the buffer: a continued statement is joined in a copy.
        if (!out.joined.empty() && !trim(code).empty())
            out.joined += ' ';
        // The first part keeps its leading blanks, so a label stays in the first column; later
        // parts are trimmed and set off by one blank.
        out.joined.append(out.joined.empty() ? code : trim(code));
        if (!continues) {
            out.code = out.joined;
            return true;
        }
    }
}

std::string collapse_blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_collapsed(out, trim(text));
    return out;
}

std::string canonical_code(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_canonical(out, text);
    return out;
}

// Upper-cases ASCII letters and drops blanks outside quotes, while quoted text is kept byte for
// byte: "key( +a:x , 'a b' )" becomes "KEY(+A:X,'a b')".
void append_canonical(std::string& out, std::string_view text) {
    const auto word = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == ':';
    };
    bool quoted = false;
    bool blank = false; // blanks were dropped since the last byte kept
    // Only bytes added by this call can ask for a separating blank; what out already held never
    // does.
    const std::size_t start = out.size();
    for (const char c : text) {
        if (c == '\'')
            quoted = !quoted;
        if (quoted || c == '\'') {
            out += c;
        } else if (is_space(c)) {
            blank = true;
            continue;
        } else {
            // "A B" and "AB" are two words and one: keep what tells them apart.
            if (blank && out.size() > start && word(out.back()) && word(c))
                out += ' ';
            out += upper_ascii(c);
        }
        blank = false;
    }
}

} // namespace cotejo::decl
