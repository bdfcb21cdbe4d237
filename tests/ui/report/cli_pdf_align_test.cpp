// cotejotabs-cli --table LABEL --align --pdf FILE: the report prints the aligned rows.
#include "pdf_tools.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CliPdfAlign, TheReportHoldsTheAlignedRows) {
    QTemporaryDir cwd;
    const QString examples = QStringLiteral(COTEJO_TEST_DATA "/../../examples/");
    QProcess process;
    process.setWorkingDirectory(cwd.path());
    process.start(QStringLiteral(COTEJO_CLI_PATH),
                  {QStringLiteral("--table"), QStringLiteral("ARTICULOS"),
                   QStringLiteral("--align"), QStringLiteral("--pdf"), QStringLiteral("a.pdf"),
                   examples + QStringLiteral("modulo_v1.clw"),
                   examples + QStringLiteral("modulo_v2.clw")});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("a.pdf")});

    // Row by row, module 2's added field faces a blank, and the two END lines face each other,
    // where the positional listing had module 1's END against the added field.
    QStringList rows;
    for (const QString& line :
         pdf_text(cwd.filePath(QStringLiteral("a.pdf"))).split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("CODIGOBARRAS")) ||
            line.trimmed().startsWith(QStringLiteral("END")))
            rows << line.simplified();
    ASSERT_EQ(rows.size(), 2) << rows.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows[0],
              QStringLiteral("* CODIGOBARRAS STRING(20)")); // the Dif mark, a blank, the field
    EXPECT_EQ(rows[1], QStringLiteral("END END"));
}

} // namespace
