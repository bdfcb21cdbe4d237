// Times the comparison run and one "Ver Diferencias" summary on a pair with one table of N
// field lines (module 2 differs in its last field), once through RESUMEN on disk and once
// through the in-memory table the comparer uses.
#include "app/dictionary.h"
#include "app/error_service.h"
#include "app/message_presenter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace cotejo;

namespace {

// Builds a module with the single table GRANDE. With changed set, the last field becomes SHORT
// instead of LONG, so both modules have the same number of lines and a comparison has to reach the
// end of the table to find the difference.
std::string module(long fields, bool changed) {
    std::string text =
        "!region File Declaration\r\nGRANDE               FILE,DRIVER('TOPSPEED'),PRE(GRA)\r\n"
        "Record                   RECORD,PRE()\r\n";
    for (long i = 1; i <= fields; ++i)
        text += "Campo" + std::to_string(i) +
                ((changed && i == fields) ? "   SHORT\r\n" : "   LONG\r\n");
    return text + "                         END\r\n                     END\r\n!endregion\r\n";
}

template <typename F> double seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const long fields = argc > 1 ? std::stol(argv[1]) : 100000;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "cotejo-summary-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The module names below are relative, so the directory has to change before the files are
    // written and opened.
    std::filesystem::current_path(dir);
    // Each temporary stream closes at the end of its statement, so both modules are complete on
    // disk before the dictionary opens them.
    std::ofstream("uno.clw", std::ios::binary) << module(fields, false);
    std::ofstream("dos.clw", std::ios::binary) << module(fields, true);

    RecordingPresenter presenter;
    ErrorService errors(presenter, nullptr);
    Globals globals;
    globals.NOMBREARCHIVO1 = "uno.clw";
    globals.NOMBREARCHIVO2 = "dos.clw";
    Dictionary dictionary(errors, globals);
    dictionary.RELATE_ARCHIVO1().open();
    dictionary.RELATE_ARCHIVO2().open();
    dictionary.RELATE_RESUMEN().open();
    NullProgressSink sink;

    double times[2][2] = {};
    for (int pass = 0; pass < 2; ++pass) {
        MemorySummaryTable memory;
        // Pass 0 uses RESUMEN on disk and pass 1 the in-memory table. The cast gives both arms of
        // the conditional a common type to refer to.
        SummaryTable& table =
            pass == 0 ? static_cast<SummaryTable&>(dictionary.ACCESS_RESUMEN()) : memory;
        Analysis analysis(dictionary.ACCESS_ARCHIVO1(), dictionary.ACCESS_ARCHIVO2(), table,
                          globals.ARCHIVO_RESUMEN, sink);
        times[pass][0] = seconds([&] { analysis.run_comparison(); });
        // Names the table RESUMIR is to summarize, the one module() declares. It is set between
        // the two measurements and belongs to neither.
        globals.ARCHIVO_RESUMEN = "GRANDE";
        times[pass][1] = seconds([&] { analysis.RESUMIR(); });
        // Times of a wrong result are worthless, so the bench stops with 1 unless the run found
        // one table, marked it as different and produced the expected rows: 100,003 for the
        // default 100,000 fields.
        if (analysis.TABLAS1.count() != 1 || analysis.TABLAS1.at(1).DIFERENTES.str() != "*" ||
            table.count() != fields + 3)
            return 1;
    }
    dictionary.RELATE_RESUMEN().close();
    // Steps out of the directory before removing it, so the process is not left in one that no
    // longer exists.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
    std::printf("one table of %ld fields: run + summary through RESUMEN.dat %.3f + %.3f s, "
                "in memory %.3f + %.3f s\n",
                fields, times[0][0], times[0][1], times[1][0], times[1][1]);
    // A message recorded by the presenter fails the bench, although the times have been printed by
    // then.
    return presenter.shown.empty() ? 0 : 1;
}
