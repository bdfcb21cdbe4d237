/*
 * Holds the fixed layout of a report as a constant table: which controls each band has, where they
 * sit and in which font. The header band ends at 250 + 942 = 1192, where the detail area begins,
 * and that area ends at 1192 + 9308 = 10500, where the footer begins, so a changed height has to
 * be carried into its neighbours. Values are looked up by control number, so the numbers must stay
 * unique and agree with the constants in the control namespace.
 */
#include "ui/report/report_definition.h"

namespace cotejo::report {

namespace {
constexpr FontSpec kReportFont{"Microsoft Sans Serif", 8};
constexpr FontSpec kTitleFont{"Microsoft Sans Serif", 12};
constexpr FontSpec kDetailFont{"Lucida Console", 7};
constexpr FontSpec kFooterFont{"Arial", 8};
using K = ControlKind;
} // namespace

// Returns the same object on each call. ReportDocument keeps a reference to it and its placed
// controls point into these vectors, so it has to outlive the documents and stay unchanged.
const ReportDefinition& resumen_report()
{
    // Of the detail band's own area only the height, 233, is used: x comes from the detail area
    // and y from the running cursor. Headings and values share the left edges 392 and 4167 across
    // the two bands.
    static const ReportDefinition definition{
        "resumen Report",
        kReportFont,
        Band{{250, 250, 8000, 10500}, {{1, "?Image1", K::Frame, {0, 0, 8000, 10500}, kReportFont}}},
        Band{{250, 250, 8000, 942},
             {
                 {2, "?ReportTitle", K::Text, {83, -8, 1450, 175}, kTitleFont, Qt::AlignLeft,
                  "Estructura Tabla :"},
                 {10, "?ARCHIVO_RESUMEN", K::Variable, {1583, 8, 3717, 175}, kTitleFont,
                  Qt::AlignHCenter},
                 {7, "?ReportTitle:2", K::Text, {83, 275, 742, 175}, kReportFont, Qt::AlignLeft,
                  "Archivo 1:"},
                 {6, "?NOMBREARCHIVO1", K::WrapBox, {875, 275, 6742, 192}, kReportFont},
                 {8, "?ReportTitle:3", K::Text, {83, 517, 742, 175}, kReportFont, Qt::AlignLeft,
                  "Archivo 2:"},
                 {9, "?NOMBREARCHIVO2", K::WrapBox, {875, 517, 6742, 192}, kReportFont},
                 {5, "?HeaderTitle:2", K::Text, {83, 758, 283, 167}, kReportFont, Qt::AlignLeft,
                  "Dif"},
                 {3, "?HeaderTitle:1", K::Text, {392, 758, 892, 170}, kReportFont, Qt::AlignLeft,
                  "tabla 1"},
                 {4, "?HeaderTitle:3", K::Text, {4167, 758, 825, 167}, kReportFont, Qt::AlignLeft,
                  "tabla 2"},
             }},
        Box{250, 1192, 8000, 9308},
        Band{{0, 0, 8000, 233},
             {
                 {15, "?Line1", K::Rule, {117, 8, 7725, 0}, kReportFont},
                 {13, "?LOC:DIFERENTES", K::Variable, {117, 33, 108, 158}, kReportFont},
                 {14, "?LOC:TABLA1", K::WrapBox, {392, 42, 3725, 158}, kDetailFont},
                 {12, "?LOC:TABLA2", K::WrapBox, {4167, 42, 3725, 158}, kDetailFont},
             }},
        Band{{250, 10500, 8000, 250},
             {
                 {17, "?ReportDatePrompt:2", K::Text, {115, 52, 344, 135}, kFooterFont,
                  Qt::AlignLeft, "Date:"},
                 {18, "?ReportDateStamp:2", K::Text, {490, 52, 927, 135}, kFooterFont,
                  Qt::AlignLeft, "<-- Date Stamp -->"},
                 {19, "?ReportTimePrompt:2", K::Text, {1625, 52, 271, 135}, kFooterFont,
                  Qt::AlignLeft, "Time:"},
                 {20, "?ReportTimeStamp:2", K::Text, {1927, 52, 927, 135}, kFooterFont,
                  Qt::AlignLeft, "<-- Time Stamp -->"},
                 {21, "?PageCount:2", K::PageNumber, {6950, 52, 700, 135}, kFooterFont,
                  Qt::AlignLeft, "pPage <<#p"},
             }},
    };
    return definition;
}

} // namespace cotejo::report
