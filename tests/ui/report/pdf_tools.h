#pragma once

// What poppler's tools read in a written PDF: the page count and the text as laid out.
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef _WIN32
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QThread>

// The file's Unix path when running under Wine, otherwise empty.
inline QString wine_unix_path(const QString& file) {
    using ToUnix = char* (*)(const wchar_t*);
    using Heap = void* (*)();
    using Free = int (*)(void*, unsigned long, void*);
    QLibrary kernel(QStringLiteral("kernel32"));
    const auto to_unix = reinterpret_cast<ToUnix>(kernel.resolve("wine_get_unix_file_name"));
    const auto heap = reinterpret_cast<Heap>(kernel.resolve("GetProcessHeap"));
    const auto free = reinterpret_cast<Free>(kernel.resolve("HeapFree"));
    if (!to_unix || !heap || !free)
        return {};
    const std::wstring native = QDir::toNativeSeparators(file).toStdWString();
    char* path = to_unix(native.c_str());
    if (!path)
        return {};
    const QString unix_path = QString::fromUtf8(path);
    free(heap(), 0, path);
    return unix_path;
}
#endif

#ifdef _WIN32
// Under Wine, poppler's Linux tools run as the Unix programs they are, on the files' Unix paths.
// Wine starts a Unix program but gives it no Windows pipes and no handle to wait on, so a shell
// writes the output to a file and renames it when done. On Windows itself, poppler's Windows
// build from the PATH runs as usual.
inline bool run_under_wine(const QString& program, QStringList arguments, QString* output) {
    const QString root = wine_unix_path(QStringLiteral("C:\\"));
    if (root.isEmpty())
        return false;
    QString file;
    for (QString& argument : arguments)
        if (argument.contains(QLatin1Char(':'))) {
            file = argument;
            argument = wine_unix_path(argument);
        }
    const QString done = file + QStringLiteral(".tool-output");
    QFile::remove(done);
    arguments.prepend(program);
    arguments.prepend(wine_unix_path(done));
    arguments.prepend(QStringLiteral("sh"));
    arguments.prepend(QStringLiteral(
        "out=$1; shift; \"$@\" > \"$out.part\" 2>/dev/null; mv \"$out.part\" \"$out\""));
    arguments.prepend(QStringLiteral("-c"));
    QProcess::startDetached(QStringLiteral("Z:\\bin\\sh"), arguments);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(done) && clock.elapsed() < 30000)
        QThread::msleep(20);
    QFile result(done);
    if (result.open(QIODevice::ReadOnly))
        *output = QString::fromUtf8(result.readAll());
    result.close();
    QFile::remove(done);
    return true;
}
#endif

inline QString pdf_tool(const QString& program, const QStringList& arguments) {
#ifdef _WIN32
    QString output;
    if (run_under_wine(program, arguments, &output))
        return output;
#endif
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
