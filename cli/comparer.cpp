#include "cli/comparer.h"

#include "cli/module_file.h"
#include "engine/analysis.h"
#include "engine/line_text_source.h"

#include <memory>

namespace cotejo::cli {

namespace {

std::string one_line(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string failure(const std::string& path, const std::string& why)
{
    return "cannot read module '" + one_line(path) + "': " + why;
}

bool open_module(ModuleFile& file, const std::string& path, std::string* error)
{
    std::string why;
    if (file.open(path, &why))
        return true;
    if (error)
        *error = failure(path, why);
    return false;
}

// Both modules opened read-only, as the engine's text sources.
struct Modules {
    ModuleFile file1;
    ModuleFile file2;
    std::unique_ptr<LineTextSource> ARCHIVO1;
    std::unique_ptr<LineTextSource> ARCHIVO2;
    std::string path1;
    std::string path2;

    bool open(const std::string& module1, const std::string& module2, std::string* error)
    {
        path1 = module1;
        path2 = module2;
        if (!open_module(file1, module1, error) || !open_module(file2, module2, error))
            return false;
        ARCHIVO1 = std::make_unique<LineTextSource>(file1);
        ARCHIVO2 = std::make_unique<LineTextSource>(file2);
        return true;
    }

    // A read error reads as the end of the module, so the result would be silently short.
    bool read_whole(std::string* error) const
    {
        if (file1.failed() || file2.failed()) {
            if (error)
                *error = file1.failed() ? failure(path1, file1.error()) : failure(path2, file2.error());
            return false;
        }
        return true;
    }
};

} // namespace

bool ComparisonResult::any_different() const
{
    for (const auto& row : rows)
        if (row.diferentes)
            return true;
    return false;
}

bool SummaryResult::any_highlighted() const
{
    for (const auto& row : rows)
        if (row.resaltada)
            return true;
    return false;
}

std::string normalise_label(const std::string& label)
{
    TableLabel stored(upper(label));
    return stored.str();
}

std::string_view report_text(std::string_view column)
{
    const auto bang = column.find('!');
    if (bang != std::string_view::npos)
        column = column.substr(0, bang);
    return clip(column);
}

bool rows_highlighted(const SummaryRecord& row)
{
    return !(row.TABLA1 == row.TABLA2);
}

bool rows_marked_in_report(const SummaryRecord& row)
{
    return !same_text(report_text(row.TABLA1.view()), report_text(row.TABLA2.view()));
}

bool run_comparison(const std::string& module1, const std::string& module2,
                    ComparisonResult& result, std::string* error)
{
    Modules modules;
    if (!modules.open(module1, module2, error))
        return false;
    MemorySummaryTable RESUMEN;
    SummaryName ARCHIVO_RESUMEN;
    NullProgressSink progress;
    Analysis analysis(*modules.ARCHIVO1, *modules.ARCHIVO2, RESUMEN, ARCHIVO_RESUMEN, progress);
    analysis.run_comparison();
    if (!modules.read_whole(error))
        return false;

    result.rows.clear();
    for (std::int64_t n = 1; n <= analysis.TABLAS1.count(); ++n) {
        const TableEntry& e = analysis.TABLAS1.at(n);
        result.rows.push_back({e.NOMBRE.str(), e.CAMPOS1, e.GRUPOS1, e.KEYS1, e.CAMPOS2, e.GRUPOS2,
                               e.KEYS2, e.DIFERENTES.equals("*")});
    }
    return true;
}

bool run_summary(const std::string& module1, const std::string& module2, const std::string& label,
                 SummaryResult& result, std::string* error)
{
    Modules modules;
    if (!modules.open(module1, module2, error))
        return false;
    SummaryName ARCHIVO_RESUMEN(normalise_label(label));
    NullProgressSink progress;
    result.RESUMEN.empty();
    Analysis analysis(*modules.ARCHIVO1, *modules.ARCHIVO2, result.RESUMEN, ARCHIVO_RESUMEN,
                      progress);
    analysis.RESUMIR();
    if (!modules.read_whole(error))
        return false;

    result.label = std::string(ARCHIVO_RESUMEN.clipped());
    result.listed1 = analysis.REGISTROS;
    result.listed2 = analysis.PUNTERO - 1;
    result.rows.clear();
    std::int64_t fila = 0;
    for (const SummaryRecord& row : result.RESUMEN.rows()) {
        result.rows.push_back({++fila, rows_highlighted(row), rows_marked_in_report(row),
                               row.TABLA1.str(), row.TABLA2.str()});
    }
    return true;
}

} // namespace cotejo::cli
