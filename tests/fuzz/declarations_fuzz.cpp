// Any bytes as a module, and as a pair of modules: the raw lines must be the CR LF (or LF)
// pieces of the bytes up to a Ctrl-Z, a module compared with itself has no change, and the
// aligned listing of any two line sequences pairs only equal lines as the same.
#include "engine/declarations/changes.h"
#include "engine/declarations/source_lines.h"
#include "engine/line_diff.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cotejo;

std::vector<std::string> naive_lines(std::string bytes, bool lf) {
    if (const auto z = bytes.find('\x1a'); z != std::string::npos)
        bytes.resize(z);
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = bytes.find(lf ? "\n" : "\r\n", from);
        if (at == std::string::npos)
            break;
        std::size_t end = at;
        if (lf && end > from && bytes[end - 1] == '\r')
            --end;
        out.push_back(bytes.substr(from, end - from));
        from = at + (lf ? 1 : 2);
    }
    if (from < bytes.size())
        out.push_back(bytes.substr(from));
    return out;
}

std::string everything(const decl::ChangeReport& r) {
    std::string out =
        std::to_string(r.region1) + std::to_string(r.region2) + std::to_string(r.compared) + "\n";
    for (const auto* list : {&r.dropped, &r.added})
        for (const auto& t : *list)
            out += t.label + "|" + t.text + "|" + std::to_string(t.line) + "\n";
    for (const auto& t : r.tables) {
        out += "T" + t.label + std::to_string(t.line1) + "," + std::to_string(t.line2) + "\n";
        for (const auto* list : {&t.changes, &t.comments})
            for (const auto& c : *list)
                out += std::string(decl::kind_token(c.kind)) + "|" + c.subject + "|" + c.before +
                       "|" + c.after + "|" + c.detail + "|" + std::to_string(c.line1) + "," +
                       std::to_string(c.line2) + "\n";
    }
    return out;
}

void check(bool ok, int line = __builtin_LINE()) {
    if (!ok) {
        std::fprintf(stderr, "check failed on line %d\n", line);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const bool lf : {false, true}) {
        MemoryByteSource source(bytes);
        decl::RawLines raw(source, lf);
        std::vector<std::string> lines;
        for (std::string_view line; raw.next(line);)
            lines.emplace_back(line);
        check(lines == naive_lines(bytes, lf));

        const decl::Module m = decl::parse_text(bytes, {lf});
        const decl::ChangeReport same = decl::compare_modules(m, m);
        check(!same.any(true) && same.compared == m.tables.size());
    }

    // The first half against the second, as two modules and as two listings; the quick reading
    // of the modules must give the full reading's report.
    const std::string one = bytes.substr(0, size / 2);
    const std::string two = bytes.substr(size / 2);
    for (const bool lf : {false, true}) {
        for (const RegionRule rule : {RegionRule::Marked, RegionRule::DataSection}) {
            const decl::ParseOptions options{lf, rule};
            MemoryByteSource s1(one), s2(two);
            check(everything(decl::compare_sources(s1, s2, options)) ==
                  everything(decl::compare_modules(decl::parse_text(one, options),
                                                   decl::parse_text(two, options))));
        }
    }
    const auto a = naive_lines(one, true);
    const auto b = naive_lines(two, true);
    const std::vector<std::string_view> va(a.begin(), a.end()), vb(b.begin(), b.end());
    std::size_t seen_a = 0, seen_b = 0;
    for (const AlignedPair& p : align(diff_lines(va, vb))) {
        if (p.kind == AlignedPair::Kind::Same)
            check(va[p.a] == vb[p.b]);
        if (p.a != AlignedPair::npos)
            check(p.a == seen_a++);
        if (p.b != AlignedPair::npos)
            check(p.b == seen_b++);
    }
    check(seen_a == va.size() && seen_b == vb.size());
    return 0;
}
