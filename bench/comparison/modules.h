#pragma once

// The generated module pairs of the benchmarks: ordinary declarations of many tables, and the
// crafted shapes that make the listings of many tables overlap.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace bench {

namespace fs = std::filesystem;

struct Shape {
    int tables = 3000;
    int changed = 300;
    int keys = 5;
    int fields = 40; // fields of the record, the group's members included
    int members = 6;
    // Crafted shapes: "FILE," lines (labels of the pair's own tables) among the keys of the
    // middle table; long "FILE," lines just before the region's end; or, instead of tables,
    // one table of this many field lines.
    int file_lines_in_keys = 0;
    int long_file_lines_at_end = 0;
    long long single_table_fields = 0;
};

inline std::string label_of(int t) {
    char label[32];
    std::snprintf(label, sizeof label, "TABLA%04d", t);
    return label;
}

inline const char* const kTypes[] = {"LONG",       "SHORT",      "BYTE",          "STRING(20)",
                                     "STRING(40)", "STRING(60)", "DECIMAL(12,2)", "DECIMAL(14,2)",
                                     "DATE",       "TIME",       "REAL",          "CSTRING(80)"};
inline const char* const kWords[] = {
    "Codigo", "Nombre",  "Fecha", "Importe", "Cliente",  "Numero", "Estado", "Tipo",   "Cantidad",
    "Precio", "Detalle", "Saldo", "Usuario", "Sucursal", "Rubro",  "Moneda", "Cuenta", "Orden"};

inline std::string pad(const std::string& text, std::size_t column) {
    return text.size() + 1 >= column ? text + ' '
                                     : text + std::string(column - 1 - text.size(), ' ');
}

// One table as module 1 or 2 declares it. Changes in module 2 follow the table number, so
// both modules come from the same seed and differ only where a change is made.
inline void write_table(std::string& out, int t, int version, const Shape& s, int change) {
    std::mt19937 rng(static_cast<unsigned>(t) * 7919u + 17u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    char label[32];
    std::snprintf(label, sizeof label, "TABLA%04d", t);
    char pre[16];
    std::snprintf(pre, sizeof pre, "T%04d", t);
    const bool tabs = t % 7 == 0;
    const std::string eol = "\r\n";

    out += pad(label, 22) + "FILE,DRIVER('TOPSPEED'),PRE(" + pre + "),CREATE,BINDABLE,THREAD" +
           "  !Tabla de datos numero " + std::to_string(t) + eol;
    const int keys = s.keys + (version == 2 && change == 1 ? 1 : 0);
    for (int k = 0; k < keys; ++k) {
        out += pad(std::string(pre) + ":Clave" + std::to_string(k + 1), 26) + "KEY(" + pre + ":" +
               kWords[(k + t) % 18] + "),DUP,NOCASE" + eol;
    }
    if (t == s.tables / 2) {
        for (int k = 0; k < s.file_lines_in_keys; ++k)
            out += pad(label_of(1 + k % s.tables), 22) + "FILE,DRIVER('TOPSPEED'),PRE(X" +
                   std::to_string(k) + ")" + eol;
    }
    out += (tabs ? std::string("Record\t\t\t ") : pad("Record", 26)) + "RECORD,PRE()" + eol;
    const int plain = s.fields - s.members;
    const int group_at = plain / 2;
    for (int f = 0; f < plain; ++f) {
        if (f == group_at) {
            out += pad("Grupo" + std::to_string(t % 100), 29) + "GROUP,PRE()" + eol;
            for (int m = 0; m < s.members; ++m)
                out += pad(std::string("  ") + kWords[pick(18)] + std::to_string(m), 31) +
                       kTypes[pick(12)] + eol;
            if (version == 2 && change == 2)
                out += pad("  Agregado", 31) + "LONG" + eol;
            out += std::string(28, ' ') + "END" + eol;
        }
        std::string type = kTypes[pick(12)];
        if (version == 2 && change == 3 && f == 1)
            type = "CSTRING(255)";
        std::string comment;
        if (f % 3 != 2)
            comment = std::string("   !") + kWords[pick(18)] + " del registro";
        if (version == 2 && change == 4 && f == 0)
            comment = "   !Comentario revisado";
        const std::string name = std::string(kWords[pick(18)]) + std::to_string(f);
        out += (tabs ? name + "\t\t\t    " : pad(name, 29)) + type + comment + eol;
    }
    if (version == 2 && change == 5)
        out += pad("Agregado", 29) + "LONG" + eol;
    out += std::string(25, ' ') + "END" + eol;
    out += std::string(21, ' ') + "END" + eol + eol;
}

inline std::string module_text(int version, const Shape& s) {
    std::string out;
    if (s.single_table_fields > 0) {
        out +=
            "!region File Declaration\r\nUNICA                FILE,DRIVER('TOPSPEED'),PRE(U)\r\n"
            "U:Clave1                  KEY(U:F),DUP\r\nRecord                    RECORD,PRE()\r\n";
        out.reserve(static_cast<std::size_t>(s.single_table_fields) * 3 + 200);
        for (long long f = 0; f < s.single_table_fields; ++f)
            out += (version == 2 && f == s.single_table_fields / 2) ? "G\r\n" : "F\r\n";
        out += "                         END\r\n                     END\r\n!endregion\r\n";
        return out;
    }
    out.reserve(9u << 20);
    out += "   PROGRAM\r\n\r\n   INCLUDE('ABFILE.INC'),ONCE\r\n\r\n   MAP\r\n   END\r\n\r\n";
    out += "!region File Declaration\r\n";
    // Changes spread evenly; every 50th table is missing in one module or the other.
    const int every = s.changed > 0 ? s.tables / s.changed : s.tables + 1;
    for (int t = 1; t <= s.tables; ++t) {
        if (t % 50 == 25 && version == 2)
            continue; // only in module 1
        if (t % 50 == 26 && version == 1)
            continue; // only in module 2
        const int change = (t % every == 0) ? 1 + (t / every) % 5 : 0;
        write_table(out, t, version, s, change);
    }
    for (int k = 0; k < s.long_file_lines_at_end; ++k)
        out += pad(label_of(1 + k % s.tables), 22) + "FILE,DRIVER('TOPSPEED')," +
               std::string(220, 'x') + "\r\n";
    out += "!endregion\r\n\r\n   CODE\r\n   Main\r\n";
    return out;
}

inline void write_file(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace bench
