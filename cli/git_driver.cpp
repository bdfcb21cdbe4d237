/*
 * Supplies what is needed to stand in for git's own diff of one file: its header lines,
 * abbreviated blob names and hunks, along with reading a side's bytes and putting git's paths into
 * messages. write_git_line_diff draws on most of the helpers, and its index line hashes the very
 * bytes it is handed when git gave no name for them. Any conversion by as_git_stores therefore has
 * to come before it, or the hash and the hunks would describe the unconverted text. The functions
 * share no state; the running hash lives in a Sha1 object made for each blob.
 */
#include "cli/git_driver.h"

#include "cli/comparer.h"
#include "cli/module_file.h"
#include "engine/line_text_source.h"
#include "engine/module_checks.h"
#include "engine/unified_diff.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace cotejo::cli {

namespace {

constexpr std::size_t kBinaryProbe = 8000; // the bytes git looks at for a NUL

// The check for an empty string is needed because find_first_not_of answers npos for that too, and
// a missing name would pass for a null one.
bool null_hex(const std::string& hex) {
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

// As git quotes a path in its header lines: in double quotes, with C escapes and octal bytes,
// when it holds a control byte, a quote, a backslash or a byte past ASCII.
std::string git_quoted(const std::string& prefix, const std::string& path) {
    // The prefix is joined on first so that it ends up inside the quotes. The prefix a/ with a
    // path of the single byte 0xF1 comes out as "a/\361", quotes included.
    const std::string name = prefix + path;
    bool quote = false;
    for (const char c : name) {
        // Plain char may be signed, and a byte past ASCII would then be negative and miss the 0x7F
        // test.
        const auto b = static_cast<unsigned char>(c);
        quote = quote || b < 0x20 || b >= 0x7F || c == '"' || c == '\\';
    }
    if (!quote)
        return name;
    std::string out = "\"";
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            // Here continue goes on to the next character of the name, past the octal step below;
            // a break would add the character a second time.
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\a':
            out += "\\a";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\v':
            out += "\\v";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\r':
            out += "\\r";
            continue;
        default:
            break;
        }
        if (b < 0x20 || b >= 0x7F) {
            // Room for the backslash, three octal digits (at most 377) and the closing NUL.
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", b);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A NUL after the probed bytes goes unnoticed and the file is still diffed as text. substr
// shortens the probe by itself for smaller input.
bool has_nul(std::string_view bytes) {
    return bytes.substr(0, kBinaryProbe).find('\0') != std::string_view::npos;
}

// The side that does not exist gets seven zeros. Otherwise git's name is used if it gave one, and
// only a null name costs a hash of the bytes.
std::string short_id(const std::string& hex, const std::string& file, std::string_view bytes) {
    if (file == ModuleFile::kNoModule || hex == ".")
        return "0000000";
    // git gives no name for a file of the work tree: it would hash it, and so does this.
    const std::string id = null_hex(hex) ? blob_id(bytes) : hex;
    return id.substr(0, 7);
}

// SHA-1 (FIPS 180-4), for git's blob names only.
class Sha1 {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            m_block[m_used++] = static_cast<std::uint8_t>(c);
            if (m_used == 64)
                compress();
        }
        m_length += bytes.size();
    }
    // Pads with 0x80, then zeros up to position 56, then the length in bits as eight bytes,
    // highest first. After 3 bytes the zeros fill positions 4 to 55; after 60 they run to the end
    // of the block and on through a second one. This alters the state, so an object can give its
    // digest only once.
    std::string hex() {
        // Taken before the padding, since add counts the 0x80 byte into m_length as well.
        const std::uint64_t bits = m_length * 8;
        const std::uint8_t one = 0x80;
        add(std::string_view(reinterpret_cast<const char*>(&one), 1));
        while (m_used != 56) {
            m_block[m_used++] = 0;
            if (m_used == 64)
                compress();
        }
        for (int i = 7; i >= 0; --i)
            m_block[m_used++] = static_cast<std::uint8_t>(bits >> (8 * i));
        compress();
        std::string out;
        char digits[9];
        for (const std::uint32_t word : m_state) {
            std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(word));
            out += digits;
        }
        return out;
    }

private:
    // n must lie between 1 and 31, as a shift by 32 is undefined; the calls here use 1, 5 and 30.
    static std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    // Mixes one full block into the state and empties the buffer by setting m_used to 0, which the
    // loops in add and hex rely on. The bytes are joined highest first, whatever the machine's own
    // byte order.
    void compress() {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t{m_block[4 * i]} << 24 | std::uint32_t{m_block[4 * i + 1]} << 16 |
                   std::uint32_t{m_block[4 * i + 2]} << 8 | m_block[4 * i + 3];
        for (int i = 16; i < 80; ++i)
            w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3],
                      e = m_state[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            // Computed before the shifting below, because it needs all five old values; each
            // following line then overwrites a value that has already been passed on.
            const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        m_state[0] += a;
        m_state[1] += b;
        m_state[2] += c;
        m_state[3] += d;
        m_state[4] += e;
        m_used = 0;
    }

    std::array<std::uint32_t, 5> m_state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                         0xC3D2E1F0};
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_used = 0;
    std::uint64_t m_length = 0;
};

// The search resumes after the inserted text, so a replacement that contains the text sought is
// not replaced again without end. An empty from would match at every position, hence the early
// return.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || from == to)
        return;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// Git hashes a header before the content: the word blob, the size in decimal and a NUL. Five bytes
// are hashed as "blob 5", NUL, then the five bytes.
std::string blob_id(std::string_view bytes) {
    Sha1 sha;
    sha.add("blob " + std::to_string(bytes.size()));
    // The length is given explicitly, as a view made from the bare literal would stop at the NUL
    // and be empty.
    sha.add(std::string_view("\0", 1));
    sha.add(bytes);
    return sha.hex();
}

// Drops the CR of each CR LF from a work-tree file when the old version has no CR LF, so that line
// ends alone do not mark every line as changed. It applies only if the new name is null and the
// new bytes hold a CR LF and no NUL. The result is built aside, so each early return leaves
// new_bytes untouched.
void as_git_stores(const GitDiff& git, std::string_view old_bytes, std::string& new_bytes) {
    if (!null_hex(git.new_hex) || old_bytes.find("\r\n") != std::string_view::npos ||
        new_bytes.find("\r\n") == std::string::npos || new_bytes.find('\0') != std::string::npos)
        return;
    std::string stored;
    stored.reserve(new_bytes.size());
    for (std::size_t i = 0; i < new_bytes.size(); ++i) {
        if (new_bytes[i] != '\r') {
            stored += new_bytes[i];
        } else if (i + 1 < new_bytes.size() && new_bytes[i + 1] == '\n') {
            continue;
        } else {
            return; // a lone CR: git takes the file for binary and converts nothing
        }
    }
    new_bytes = std::move(stored);
}

// Answers true only for a file that was read without error and has no declaration. A missing side,
// a file that cannot be opened or a failed read gives false, so the caller keeps its original
// trouble.
bool lacks_region(const std::string& file) {
    if (file == ModuleFile::kNoModule)
        return false;
    ModuleFile module;
    if (!module.open(file, nullptr))
        return false;
    LineTextSource text(module, LineEnds::crlf_or_lf);
    // The order matters: failed() tells of the reading that declares_region has just done, and a
    // read error would otherwise look like a module without the region.
    return !declares_region(text) && !module.failed();
}

// If opening fails, bytes keeps its former content; if a read fails midway, it holds the part read
// so far. The caller may use it only when the answer is true.
bool read_side(const std::string& file, std::string& bytes, std::string* error) {
    ModuleFile module;
    std::string why;
    if (!module.open(file, &why)) {
        if (error)
            *error = why;
        return false;
    }
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        const std::int64_t got = module.read(buffer, sizeof buffer);
        // Both the end of the file and an error stop the loop, and failed() tells them apart
        // afterwards.
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (module.failed()) {
        if (error)
            *error = module.error();
        return false;
    }
    return true;
}

void write_git_line_diff(std::ostream& out, const GitDiff& git, const std::string& old_file,
                         std::string_view old_bytes, const std::string& new_file,
                         std::string_view new_bytes) {
    // A side is absent by its name, not by having no bytes: an empty file that exists is neither
    // added nor deleted.
    const bool added = old_file == ModuleFile::kNoModule;
    const bool deleted = new_file == ModuleFile::kNoModule;
    const std::string& new_path = git.new_path.empty() ? git.path : git.new_path;
    const std::string a = git_quoted("a/", git.path);
    const std::string b = git_quoted("b/", new_path);
    out << "diff --git " << a << ' ' << b << '\n';
    // An added or deleted file never counts as the same, so a new empty file still gets its mode
    // and index lines, though it has no hunks.
    const bool same = old_bytes == new_bytes && !added && !deleted;
    if (!git.rename_lines.empty()) {
        out << git.rename_lines; // git's own lines, the index line among them
    } else {
        if (added)
            out << "new file mode " << git.new_mode << '\n';
        else if (deleted)
            out << "deleted file mode " << git.old_mode << '\n';
        else if (git.old_mode != git.new_mode)
            out << "old mode " << git.old_mode << '\n' << "new mode " << git.new_mode << '\n';
        if (!same) {
            out << "index " << short_id(git.old_hex, old_file, old_bytes) << ".."
                << short_id(git.new_hex, new_file, new_bytes);
            // The mode joins the index line only when it is unchanged; otherwise the lines above
            // have already given it. A change of mode alone prints the two mode lines and no index
            // line.
            if (!added && !deleted && git.old_mode == git.new_mode)
                out << ' ' << git.new_mode;
            out << '\n';
        }
    }
    if (old_bytes == new_bytes) // a new or deleted empty file, or the mode alone
        return;
    // The absent side is named by kNoModule as it stands, without the a/ or b/ prefix.
    const std::string minus = added ? ModuleFile::kNoModule : a;
    const std::string plus = deleted ? ModuleFile::kNoModule : b;
    if (has_nul(old_bytes) || has_nul(new_bytes)) {
        out << "Binary files " << minus << " and " << plus << " differ\n";
        return;
    }
    // git ends a name that holds a blank with a TAB on these two lines.
    const auto tab = [](const std::string& name) {
        return name.find(' ') != std::string::npos ? "\t" : "";
    };
    out << "--- " << minus << tab(minus) << '\n' << "+++ " << plus << tab(plus) << '\n';
    out << unified_hunks(old_bytes, new_bytes);
}

// Swaps the file names the run was given for git's paths in a message. It looks for the name in
// quotes and passed through terminal_text, so a message that writes the name in another form keeps
// it. Without a git diff, or for an unmerged path, the message is returned as it came.
std::string with_git_names(const Options& o, std::string message) {
    if (!o.git_diff || o.git_diff->unmerged)
        return message;
    const GitDiff& git = *o.git_diff;
    const std::string& new_path = git.new_path.empty() ? git.path : git.new_path;
    const auto quoted = [](const std::string& name) { return "'" + terminal_text(name) + "'"; };
    replace_all(message, quoted(o.module1), quoted("a/" + git.path));
    replace_all(message, quoted(o.module2), quoted("b/" + new_path));
    return message;
}

} // namespace cotejo::cli
