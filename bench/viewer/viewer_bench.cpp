// Opens a generated 1 GiB text file in the help viewer and reports how long each movement
// takes, how many bytes it reads and how much memory it needs; then Ctrl+End from a warm cache
// on 1, 2 and 4 threads and the index alone with several buffer sizes, each run a few times.
// The file is removed at the end.
//   viewer_bench [folder] [size in MiB] [runs]

#include "app/error_service.h"
#include "app/message_presenter.h"
#include "ui/framework/dialog_units.h"
#include "ui/help/ascii_file.h"
#include "ui/help/paged_list_box.h"
#include "ui/help/text_viewer.h"
#include "ui/text/fonts.h"

#include <QApplication>
#include <QTreeView>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace cotejo;
using namespace cotejo::ui;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns the number of the first status line that starts with key, or -1 if there is none. The
// key must include the colon: for "VmRSS:" the number is looked for one character further on, past
// the tab, and atol skips the padding and stops at the unit.
long status_kib(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current RSS
}

// Lines of varied length, some with tabs, one in a thousand longer than the viewer's 255.
void generate(const std::string& path, std::uint64_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::vector<char> buffer;
    buffer.reserve(1 << 22);
    std::uint64_t written = 0;
    std::uint64_t n = 0;
    char head[64];
    while (written < size) {
        buffer.clear();
        // The 512 bytes leave room for one more line, so the buffer stays within its reserved 4
        // MiB. The longest line takes 320: 18 for the head, 300 for the body and 2 for the line
        // end.
        while (buffer.size() < (1u << 22) - 512) {
            ++n;
            const int len = std::snprintf(head, sizeof head, "%010llu\tCAMPO%llu",
                                          static_cast<unsigned long long>(n),
                                          static_cast<unsigned long long>(n % 97));
            buffer.insert(buffer.end(), head, head + len);
            const std::size_t body = n % 1000 == 0 ? 300 : 10 + (n * 7919) % 90;
            buffer.insert(buffer.end(), body, n % 3 ? 'x' : ' ');
            buffer.push_back('\r');
            buffer.push_back('\n');
        }
        // Cuts the last block so that the file has exactly the requested size; its last line may
        // therefore end midway, without a line end.
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - written));
        std::fwrite(buffer.data(), 1, take, out);
        written += take;
    }
    std::fclose(out);
}

// Makes the next read of the file come from the disk. The kernel does not drop pages that are
// still to be written, hence the fdatasync first; the length 0 means up to the end of the file. If
// the file cannot be opened, the cache stays as it is.
void drop_from_cache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The yardstick for the viewer's speeds: reads the file in order and does nothing with the bytes.
// Opening the file and allocating the buffer stay outside the time.
double plain_read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<char> buffer(1 << 20);
    const auto start = Clock::now();
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    const double s = seconds_since(start);
    ::close(fd);
    return s;
}

// A text viewer with everything it works on. The member order matters: viewer is declared after
// the file, the error service and the window it is given, so it is destroyed before them.
struct Viewer {
    explicit Viewer(const std::string& path) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSize(10);
        DialogUnits units(font);
        window.setFont(font);
        list = new PagedListBox(&window);
        list->view()->setFont(font);
        list->setGeometry(units.to_pixels(14, 8, 359, 180));
        viewer = std::make_unique<TextViewer>(&window);
        m_path = path;
    }
    // Separate from the constructor so that a caller can drop the cache and start the clock after
    // the widgets are built. It has to succeed before the viewer is moved.
    bool open() { return viewer->set_up(file, file.A2_TEXTLINE, m_path, *list, errors, 0); }

    RecordingPresenter presenter;
    // A fatal error ends the bench with status 1 instead of leaving it to time a viewer that
    // failed.
    ErrorService errors{presenter, [](int) { std::exit(1); }};
    AsciiFile file;
    QWidget window;
    PagedListBox* list = nullptr;
    std::unique_ptr<TextViewer> viewer;
    std::string m_path;
};

// The slowest, the middle and the fastest of some runs, in MiB/s.
struct Spread {
    std::vector<double> rates;
    // Sorts a copy, so rates keeps the order of the runs. With an even number of runs it takes the
    // upper of the two middle values: the third smallest of four. There must be at least one rate.
    double median() const {
        std::vector<double> sorted = rates;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    void print(const char* what) const {
        std::printf("%-40s %6.0f .. %6.0f MiB/s, median %6.0f (%zu runs)\n", what,
                    *std::min_element(rates.begin(), rates.end()),
                    *std::max_element(rates.begin(), rates.end()), median(), rates.size());
    }
};

// A null pointer removes the variable, which differs from setting it to some value: the index then
// plans with its defaults.
void set_threads(const char* threads) {
    if (threads)
        ::setenv("COTEJO_INDEX_THREADS", threads, 1);
    else
        ::unsetenv("COTEJO_INDEX_THREADS");
}

// s covers one movement, but the counters are read from the viewer as they stand and are not reset
// here. In a second report on the same viewer, take the previous figures into account.
void report(const char* what, double s, const Viewer& v) {
    std::printf(
        "%-34s %9.1f ms  read %8.1f MiB in %6llu reads  lines indexed %10lld  index %6.1f MiB\n",
        what, s * 1000, v.file.bytes_read() / 1048576.0,
        static_cast<unsigned long long>(v.file.reads()),
        static_cast<long long>(v.viewer->index()->count()),
        v.viewer->index()->memory_bytes() / 1048576.0);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    install_font_substitutes();
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::uint64_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
    // At least one run, since Spread needs a rate to print.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const char* const threads_set = std::getenv("COTEJO_INDEX_THREADS");
    const std::string path = folder + "/viewer_bench_" + std::to_string(::getpid()) + ".txt";

    std::printf("generating %llu MiB in %s\n", static_cast<unsigned long long>(mib), path.c_str());
    // The shift turns MiB into bytes: 1024 becomes 1,073,741,824.
    generate(path, mib << 20);
    const double size_mib = static_cast<double>(mib);

    // The order makes the two figures: the cold read itself brings the file into the cache for the
    // warm one.
    drop_from_cache(path);
    const double cold_read = plain_read(path);
    const double warm_read = plain_read(path);
    std::printf("plain read, 1 MiB blocks: cold %.0f MiB/s, warm %.0f MiB/s\n",
                size_mib / cold_read, size_mib / warm_read);

    {
        Viewer v(path);
        drop_from_cache(path);
        // The current size is noted before the peak is reset, so the difference from VmHWM shows
        // what opening the viewer needed. Without the reset, the peak would still include the
        // buffers used to generate and read the file.
        const long rss_before = status_kib("VmRSS:");
        reset_peak();
        const auto start = Clock::now();
        if (!v.open())
            return 1;
        const double s = seconds_since(start);
        report("first page (cold cache)", s, v);
        std::printf("  rows %d, peak RSS growth %.1f MiB (RSS before %.1f MiB)\n", v.viewer->rows(),
                    (status_kib("VmHWM:") - rss_before) / 1024.0, rss_before / 1024.0);

        // Opening has brought part of the file back into the cache, so it is dropped again before
        // the cold run.
        drop_from_cache(path);
        auto t = Clock::now();
        v.viewer->bottom();
        double b = seconds_since(t);
        report("Ctrl+End (cold cache)", b, v);
        // The share compares times over the same bytes: a plain read of 2 s against 2.5 s for
        // Ctrl+End gives 80%.
        std::printf("  %.0f MiB/s, %.0f%% of a plain cold read; top line %lld\n", size_mib / b,
                    100.0 * cold_read / b, static_cast<long long>(v.viewer->top_line()));
        std::printf("  peak RSS growth since opening %.1f MiB\n",
                    (status_kib("VmHWM:") - rss_before) / 1024.0);
        t = Clock::now();
        v.viewer->top();
        report("Ctrl+Home after Ctrl+End", seconds_since(t), v);
    }
    {
        // A new viewer, because the one above already has the whole file indexed; a second
        // Ctrl+End there would not measure the indexing. Opening stays outside the time.
        Viewer v(path);
        v.open();
        const auto t = Clock::now();
        v.viewer->bottom();
        const double b = seconds_since(t);
        report("Ctrl+End (warm cache)", b, v);
        std::printf("  %.0f MiB/s, %.0f%% of a plain warm read\n", size_mib / b,
                    100.0 * warm_read / b);
    }
    {
        Viewer v(path);
        v.open();
        const auto t = Clock::now();
        // Placing the thumb comes first, as the drag event carries no position of its own. The
        // event is handed to the viewer directly, since no event loop is running here to deliver
        // it.
        v.list->set_thumb(50);
        v.viewer->take_event({ListEvent::ScrollDrag});
        report("thumb drag to 50% (warm)", seconds_since(t), v);
        std::printf(
            "  selected line %lld at byte %llu of %llu\n",
            static_cast<long long>(v.viewer->selected_line()),
            static_cast<unsigned long long>(v.viewer->index()->offset(v.viewer->selected_line())),
            static_cast<unsigned long long>(v.viewer->file_size()));
    }
    {
        Viewer v(path);
        v.open();
        const auto t = Clock::now();
        v.viewer->go_to(99999);
        report("Goto 99999 (warm)", seconds_since(t), v);
        // Lines are numbered from 1, so count() is also the number of the last one indexed, and
        // its offset plus its length gives the byte where indexing stopped. That shows how much of
        // the file the jump needed.
        std::printf(
            "  top line %lld, last line indexed ends at byte %llu\n",
            static_cast<long long>(v.viewer->top_line()),
            static_cast<unsigned long long>(v.viewer->index()->offset(v.viewer->index()->count()) +
                                            v.viewer->index()->length(v.viewer->index()->count())));
    }

    // Ctrl+End from a warm cache, on as many threads as the viewer takes and on 1, 2 and 4.
    const auto ctrl_end = [&] {
        // Each call builds its own viewer, so every run indexes from the start. The rate is worked
        // out before the viewer is destroyed: 1024 MiB in 0.25 s is 4096 MiB/s.
        Viewer v(path);
        v.open();
        const auto t = Clock::now();
        v.viewer->bottom();
        return size_mib / seconds_since(t);
    };
    std::printf("Ctrl+End from a warm cache (threads: default %u, processors %u)\n",
                LineIndex::default_plan().threads, std::thread::hardware_concurrency());
    // These runs come before the loop below changes the variable, so they use the setting the
    // bench was started with. Their median decides the target at the end.
    Spread chosen;
    for (int i = 0; i < runs; ++i)
        chosen.rates.push_back(ctrl_end());
    chosen.print("  default threads");
    for (const char* threads : {"1", "2", "4"}) {
        // Has to precede the runs, whose viewers are created inside ctrl_end.
        set_threads(threads);
        Spread spread;
        for (int i = 0; i < runs; ++i)
            spread.rates.push_back(ctrl_end());
        spread.print(
            (std::string("  ") + threads + (threads[0] == '1' ? " thread" : " threads")).c_str());
    }
    set_threads(threads_set);

    // The index alone: each thread's buffer size.
    std::printf("the index alone, by buffer and threads\n");
    for (const unsigned threads : {1u, 4u}) {
        for (const std::size_t kib : {32u, 64u, 128u, 256u, 512u, 1024u}) {
            // Here the threads and the buffer are passed in the plan, not through the environment;
            // the shift turns KiB into bytes, 64 into 65,536.
            LineIndex::Plan plan;
            plan.threads = threads;
            plan.buffer = kib << 10;
            Spread spread;
            for (int i = 0; i < runs; ++i) {
                // File and index are new for each run, because an index that is already complete
                // would leave extend_all nothing to do. Opening the file is not timed.
                AsciiFile file;
                file.open(path, platform::open_mode::DenyNone | platform::open_mode::ReadOnly);
                LineIndex index(file, LineIndex::kWidth, &file, plan);
                const auto t = Clock::now();
                index.extend_all();
                spread.rates.push_back(size_mib / seconds_since(t));
            }
            const std::string what = "  " + std::to_string(threads) + " thread(s), " +
                                     std::to_string(kib) + " KiB buffer";
            spread.print(what.c_str());
        }
    }

    const double target = 4096;
    // The verdict is printed but leaves the exit status at 0, so a script has to read the text to
    // learn of a missed target.
    std::printf("target: Ctrl+End from a warm cache at %.0f MiB/s or more (median of %d runs on "
                "the default threads): %.0f MiB/s, %s\n",
                target, runs, chosen.median(), chosen.median() >= target ? "met" : "NOT MET");

    std::remove(path.c_str());
    std::printf("removed %s\n", path.c_str());
    return 0;
}
