#pragma once

// What poppler's tools read in a written PDF: the page count and the text as laid out.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString pdf_tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// -1 when pdfinfo cannot read the file.
inline int pdf_pages(const QString& file) {
    const QString info = pdf_tool(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// One page (from 1), or every page when page is 0.
inline QString pdf_text(const QString& file, int page = 0) {
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << QStringLiteral("-layout") << file << QStringLiteral("-");
    return pdf_tool(QStringLiteral("pdftotext"), arguments);
}
