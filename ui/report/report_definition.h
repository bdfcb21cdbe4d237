#pragma once

#include <Qt>

#include <vector>

namespace cotejo::report {

// Report geometry is in thousandths of an inch. A band is placed from the page's top-left
// corner; a control from its band's top-left corner.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int bottom() const { return y + height; }
};

struct FontSpec {
    const char* family;
    double points;
    bool operator==(const FontSpec&) const = default;
};

enum class ControlKind {
    Text,       // a fixed text, one line, cut at the box's edge
    Variable,   // a value, one line, cut at the box's edge
    WrapBox,    // a value broken onto further lines; the box grows downwards to fit
    Rule,       // a thin horizontal line across the box's width
    Frame,      // an empty picture frame: prints nothing
    PageNumber, // "Page " and the number in a 3-character field
};

struct Control {
    int number;
    const char* label;
    ControlKind kind;
    Box box;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    const char* text = ""; // the fixed text, or the placeholder of a value
};

struct Band {
    Box area;
    std::vector<Control> controls;
};

struct ReportDefinition {
    const char* title;
    FontSpec font;
    Band form;
    Band header;
    Box detail_area;
    Band detail;
    Band footer;
};

// The summary report "resumen Report".
const ReportDefinition& resumen_report();

// Control numbers the report fills in at run time.
namespace control {
constexpr int kArchivoResumen = 10;
constexpr int kNombreArchivo1 = 6;
constexpr int kNombreArchivo2 = 9;
constexpr int kDiferentes = 13;
constexpr int kTabla1 = 14;
constexpr int kTabla2 = 12;
constexpr int kDateStamp = 18;
constexpr int kTimeStamp = 20;
constexpr int kPageCount = 21;
} // namespace control

} // namespace cotejo::report
