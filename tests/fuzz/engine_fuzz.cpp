// Any bytes as a pair of modules: the line reader at both widths and from any offset, the scan,
// the summary, and the one-pass marks, which must agree with the table-by-table marks.
#include "engine/analysis.h"
#include "engine/line_text_source.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cotejo;

// Feeds arbitrary bytes to LineReader and then, cut into two modules, to four runs of the
// analysis, aborting when a check fails. Each run goes through compare, which flattens the calls
// made to a Recorder, the table list, the summary rows and the state left behind into a Result of
// strings. The Results are then matched in pairs, DEPURAR against DEPURAR_POR_TABLA, once after a
// single ANALIZAR2 and once after two.
class Recorder : public ProgressSink {
public:
    void refresh_accion1(const ProgressText& t) override {
        // The leading digit keeps the two actions apart, so the same text sent to the other one
        // gives a different list.
        calls.push_back("1" + std::string(t.view()));
    }
    void refresh_accion2(const ProgressText& t) override {
        calls.push_back("2" + std::string(t.view()));
    }
    void refresh_window() override { calls.push_back("W"); }
    std::vector<std::string> calls;
};

struct Result {
    std::vector<std::string> calls;
    std::vector<std::string> list;
    std::vector<std::string> rows;
    std::string state;
};

// With `again`, ANALIZAR2 runs twice, so that DEPURAR reads the modules itself.
Result compare(const std::string& one, const std::string& two, RegionRule rule, bool by_table,
               bool again = false) {
    MemoryTextSource a(one);
    MemoryTextSource b(two);
    MemorySummaryTable resumen;
    SummaryName name;
    Recorder sink;
    Analysis analysis(a, b, resumen, name, sink);
    analysis.set_region_rule(rule);
    analysis.ANALIZAR1();
    analysis.ANALIZAR2();
    if (again)
        analysis.ANALIZAR2();
    if (by_table)
        analysis.DEPURAR_POR_TABLA();
    else
        analysis.DEPURAR();
    Result r;
    r.calls = sink.calls;
    // The list is numbered from 1, so an empty one skips the loop.
    for (std::int64_t i = 1; i <= analysis.TABLAS1.count(); ++i) {
        const TableEntry& e = analysis.TABLAS1.at(i);
        // The commas keep neighbouring counts apart: without them 1 and 12 would read the same as
        // 11 and 2.
        r.list.push_back(std::string(e.NOMBRE.view()) + std::to_string(e.CAMPOS1) + "," +
                         std::to_string(e.GRUPOS1) + "," + std::to_string(e.KEYS1) + "," +
                         std::to_string(e.CAMPOS2) + "," + std::to_string(e.GRUPOS2) + "," +
                         std::to_string(e.KEYS2) + std::string(e.DIFERENTES.view()));
    }
    for (const SummaryRecord& row : resumen.rows())
        r.rows.push_back(std::string(row.TABLA1.view()) + std::string(row.TABLA2.view()));
    // What the run leaves behind counts too, so two ways of marking that agree on the list but end
    // with another INDICE or PUNTERO still differ.
    r.state = std::string(analysis.NOMBRE.view()) + std::string(analysis.ACCION1.view()) +
              std::string(analysis.ACCION2.view()) + std::string(name.view()) +
              std::to_string(analysis.INDICE) + "," + std::to_string(analysis.REGISTROS) + "," +
              std::to_string(analysis.PUNTERO) + "," + std::to_string(analysis.FOUND) +
              std::string(resumen.record().TABLA1.view()) +
              std::string(resumen.record().TABLA2.view());
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    for (std::size_t width : {std::size_t(200), std::size_t(255)}) {
        MemoryByteSource source(bytes);
        LineReader reader(source, width);
        std::string line(width, '?');
        // With 4 bytes and a first byte of 7 the start is 7 % 5 = 2; the + 1 lets it fall on the
        // very end. The size test keeps data[0] from being read on empty input.
        const std::uint64_t from = size == 0 ? 0 : data[0] % (size + 1);
        reader.start_at(from);
        std::uint64_t last = reader.position();
        while (!reader.at_end()) {
            reader.read_next(line.data());
            // Each read must move forward without passing the end, which also bounds the loop to
            // at most size reads.
            if (line.size() != width || reader.position() <= last || reader.position() > size)
                std::abort();
            last = reader.position();
        }
    }

    // Split at the first "\x01\x02" (or in the middle) into module 1 and module 2.
    std::size_t split = bytes.find("\x01\x02");
    std::string one =
        split == std::string::npos ? bytes.substr(0, size / 2) : bytes.substr(0, split);
    // Only the first marker is dropped; a later one stays in module 2. Without a marker, 5 bytes
    // split into 2 and 3.
    std::string two = split == std::string::npos ? bytes.substr(size / 2) : bytes.substr(split + 2);
    // The last byte's low bit picks the rule: the region's lines, or the data section's.
    const RegionRule rule =
        size > 0 && (data[size - 1] & 1) ? RegionRule::DataSection : RegionRule::Marked;
    const Result reference = compare(one, two, rule, true);
    const Result fast = compare(one, two, rule, false);
    if (reference.calls != fast.calls || reference.list != fast.list ||
        reference.rows != fast.rows || reference.state != fast.state)
        std::abort();
    // These two are matched with each other and not with the runs above, which called ANALIZAR2
    // only once.
    const Result reread = compare(one, two, rule, false, true);
    const Result reread_reference = compare(one, two, rule, true, true);
    if (reread.calls != reread_reference.calls || reread.list != reread_reference.list ||
        reread.rows != reread_reference.rows || reread.state != reread_reference.state)
        std::abort();
    return 0;
}
