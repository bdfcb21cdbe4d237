/*
 * Builds reports from summary rows, writes them as real PDF files in a temporary folder and reads
 * them back with poppler's command-line tools. The data runs from SummaryRows through build_report
 * into a ReportDocument, and from there through write_pdf to disk. The checks therefore concern
 * what a reader of the file would find, namely page count and text, and also what remains on disk
 * when writing fails.
 */
#include "ui/report/report_output.h"

#include "pdf_tools.h"
#include "summary_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace cotejo::report;

// Gives n rows in all: the table line, then CODIGO1 to CODIGO(n-1). The type differs only in
// CODIGO7, so a sample of seven rows or fewer has no differing field; the first row differs just
// by its comment.
SummaryRows sample(int n) {
    SummaryRows rows;
    rows.add("CLIENTES     FILE,DRIVER('TOPSPEED'),PRE(CLI) ! maestro",
             "CLIENTES     FILE,DRIVER('TOPSPEED'),PRE(CLI)");
    for (int i = 1; i < n; ++i)
        rows.add("CODIGO" + std::to_string(i) + "   LONG",
                 "CODIGO" + std::to_string(i) + (i == 7 ? "   SHORT" : "   LONG"));
    return rows;
}

TEST(ReportPdf, PagesAndTextOfTheReport) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("resumen.pdf"));
    SummaryRows rows = sample(40);
    ReportDocument doc;
    build_report(doc, rows, "CLIENTES", "C:\\viejo\\datos.clw", "C:\\nuevo\\datos.clw",
                 {QStringLiteral("12/20/26"), QStringLiteral("3:05 PM")});
    QString error;
    ASSERT_TRUE(write_pdf(doc, file, &error)) << error.toStdString();
    // The table line and CODIGO1 to CODIGO38 fill the 39 places of page one, which leaves CODIGO39
    // alone on page two. A result of -1 means that pdfinfo gave no page count.
    EXPECT_EQ(pdf_pages(file), 2);

    const QString page1 = pdf_text(file, 1);
    const QString page2 = pdf_text(file, 2);
    for (const QString& page : {page1, page2}) {
        EXPECT_TRUE(page.contains(QStringLiteral("Estructura Tabla :")));
        EXPECT_TRUE(page.contains(QStringLiteral("CLIENTES")));
        EXPECT_TRUE(page.contains(QStringLiteral("C:\\viejo\\datos.clw")));
        EXPECT_TRUE(page.contains(QStringLiteral("C:\\nuevo\\datos.clw")));
        EXPECT_TRUE(page.contains(QStringLiteral("Date:")));
        EXPECT_TRUE(page.contains(QStringLiteral("12/20/26")));
        EXPECT_TRUE(page.contains(QStringLiteral("3:05 PM")));
    }
    EXPECT_TRUE(page1.contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(page2.contains(QStringLiteral("Page 2")));
    EXPECT_FALSE(page1.contains(QStringLiteral("maestro"))); // comments are not printed
    EXPECT_TRUE(page1.contains(QStringLiteral("*")));        // CODIGO7 differs
    EXPECT_TRUE(page2.contains(QStringLiteral("CODIGO39")));
    EXPECT_FALSE(page2.contains(QStringLiteral("CODIGO38 ")));
}

TEST(ReportPdf, WindowsCharactersReachThePage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("acentos.pdf"));
    SummaryRows rows;
    // The strings hold single Windows-1252 bytes, such as D1 for Ñ, and must be converted on their
    // way to the page; taken as UTF-8 they would be invalid.
    rows.add("A\xd1O   LONG ! a\xf1o", "A\xd1O   LONG");
    ReportDocument doc;
    // The path literal is split after \xf3 because the d that follows is a hexadecimal digit and
    // would be read as part of the escape.
    build_report(doc, rows, "CAMI\xd3N",
                 "C:\\m\xf3"
                 "dulo.clw",
                 "C:\\dos.clw", {});
    // The error argument may be null when the caller does not want the reason.
    ASSERT_TRUE(write_pdf(doc, file, nullptr));
    const QString text = pdf_text(file, 1);
    EXPECT_TRUE(text.contains(QString::fromUtf8("AÑO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("CAMIÓN")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("C:\\módulo.clw")));
}

TEST(ReportPdf, UnwritableFileIsRefusedWithAReason) {
    QTemporaryDir dir;
    // The folders in this path do not exist, and write_pdf is expected to fail rather than create
    // them.
    const QString file = dir.filePath(QStringLiteral("missing/folder/out.pdf"));
    SummaryRows rows = sample(3);
    ReportDocument doc;
    build_report(doc, rows, "T", "a", "b", {});
    QString error;
    EXPECT_FALSE(write_pdf(doc, file, &error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    // The folder must still be empty, so neither a temporary file nor a newly made "missing"
    // folder may be left behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
