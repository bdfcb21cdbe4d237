// Times the working table's operations and the settings file's edits.
#include "platform/ini_file.h"
#include "platform/row_store.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using cotejo::platform::IniFile;
using cotejo::platform::OpenStatus;
using cotejo::platform::RowStore;

namespace {

// Takes the clock before and after a single call of work, so whatever the lambda does besides the
// operation, such as building a key string, counts too. The steady clock keeps a change of the
// system time out of the result.
template <typename F> double seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::stol(argv[1]) : 100000;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "cotejo-platform-bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "RESUMEN.DAT").string();
    // Clears a table left by a run that stopped early; remove simply returns false when there is
    // none.
    std::filesystem::remove(path);

    // The two 150s of the layout add up to the 300 given as record length, and row below has the
    // same 300 bytes. Change them together: append, fetch and rewrite get a bare pointer and
    // cannot check the buffer's size.
    RowStore store("RESUMEN TABLA1 150 TABLA2 150", 300);
    if (store.create_empty(path) != OpenStatus::Ok || store.open(path, 0x22) != OpenStatus::Ok)
        return 1;
    std::string row(300, ' ');
    const double append = seconds([&] {
        for (long i = 0; i < rows; ++i)
            store.append(row.data());
    });
    const double rewrite = seconds([&] {
        // Records are numbered from 1, so the last one is rows itself. rewrite takes no record
        // number and relies on the fetch just before it.
        for (long i = 1; i <= rows; ++i) {
            store.fetch(i, row.data());
            store.rewrite(row.data());
        }
    });
    long seen = 0;
    const double scan = seconds([&] {
        store.start();
        while (!store.at_end() && store.read_next(row.data()))
            ++seen;
    });
    // Emptying comes last because the scan above still needs the rows.
    const double empty = seconds([&] { store.empty(); });
    store.close();

    const std::string ini_path = (dir / "cotejotabs.INI").string();
    std::filesystem::remove(ini_path);
    IniFile ini(ini_path);
    const int puts = 1000;
    const double put = seconds([&] {
        // The key stays the same while the value changes with each pass, so every put has
        // something new to store and the file does not grow by an entry per put.
        for (int i = 0; i < puts; ++i)
            ini.put("Main", "XPos", std::to_string(i));
    });

    // A sector list of 20,000 items: read item by item, then written back in one go.
    const std::string sectors_path = (dir / "sectors.INI").string();
    {
        std::FILE* f = std::fopen(sectors_path.c_str(), "wb");
        std::fputs("[__Dont_Touch_Me__]\r\nSectors=20000\r\n", f);
        for (int n = 1; n <= 20000; ++n)
            std::fprintf(f, "Sectors_%d=familia %d,item,tipo\r\n", n, n);
        // Closing flushes the buffered lines, which must be on disk before IniFile reads them.
        std::fclose(f);
    }
    IniFile sectors(sectors_path);
    std::vector<std::pair<std::string, std::string>> items;
    const double read_items = seconds([&] {
        for (int n = 1; n <= 20000; ++n) {
            const std::string key = "Sectors_" + std::to_string(n);
            items.emplace_back(key, sectors.get("__Dont_Touch_Me__", key).value_or(""));
        }
    });
    // The count goes in front of the 20,000 items, which makes 20,001 pairs, and the last item
    // gets a new value so that the write has a real change to store. Both edits stay outside the
    // timed part.
    items.insert(items.begin(), {"Sectors", "20000"});
    items.back().second += " cambiado";
    const double write_items = seconds([&] { sectors.put_all("__Dont_Touch_Me__", items); });
    std::filesystem::remove_all(dir);

    std::printf(
        "settings file, 20000 sector items: read %.3f s (%zu reads), written %.3f s (%zu writes)\n",
        read_items, sectors.reads(), write_items, sectors.writes());
    std::printf("rows %ld: append %.3f s, fetch+rewrite %.3f s, read next %.3f s (%ld rows), empty "
                "%.6f s\n",
                rows, append, rewrite, scan, seen, empty);
    // Seconds for all puts become microseconds for one: 0.5 s over 1000 puts is 500 us.
    std::printf("settings file: %d puts %.3f s (%.1f us each)\n", puts, put, put / puts * 1e6);
    return 0;
}
