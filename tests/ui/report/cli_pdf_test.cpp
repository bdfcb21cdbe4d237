// cotejotabs-cli --table LABEL --pdf FILE: the real program, in an empty current folder.
#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Runs the command-line program as a child process and checks its exit status, its output streams,
// the files it leaves and the PDF it writes. Most tests go through cli, which starts the program
// in a given folder with an adjusted environment and returns an Outcome; those that redirect a
// stream to a file or act while the program runs drive a QProcess themselves. A finished
// comparison of these modules is expected to exit with 1, a refused or failed report with 2.
// Folders are temporary and listed afterwards, so a stray file fails the test.
const QString kData = QStringLiteral(COTEJO_TEST_DATA);

// Both streams are kept as text decoded from the local 8-bit encoding, so they compare directly
// with messages built from QString paths.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Starts program in cwd, feeds it input, waits up to 60 seconds and collects what it printed. By
// default it gets an empty stdin and keeps the usual temporary folder; a non-empty tmp replaces
// that folder.
Outcome cli(const QStringList& args, const QString& cwd, const QString& tmp = QString(),
            const QString& program = QStringLiteral(COTEJO_CLI_PATH),
            const QByteArray& input = QByteArray()) {
    QProcess process;
    process.setWorkingDirectory(cwd);
    // Starting from the test's own environment keeps all that is not removed below, such as PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program needs no screen of its own
    env.remove(QStringLiteral("DISPLAY"));
    if (!tmp.isEmpty()) { // a session without a runtime folder
        // Without this variable Qt falls back to a runtime folder under the temporary folder, so
        // one made by the program would show up in tmp.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), tmp);
    }
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.write(input);
    // Gives the program end of file on stdin once the queued input is written; a run that reads a
    // module from "-" would otherwise keep waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The order matters: index 0 is module 1 and index 1 is module 2, and tests pick them out by
// index.
QStringList modules() {
    return {kData + QStringLiteral("/summary_rows/a.clw"),
            kData + QStringLiteral("/summary_rows/b.clw")};
}

TEST(CliPdf, WritesTheReportAndOnlyThatFile) {
    QTemporaryDir cwd;
    // The run without --pdf is the yardstick: the status and listing of the second run are held
    // against it rather than against fixed text.
    const Outcome plain = cli(
        QStringList{QStringLiteral("--table"), QStringLiteral("facturas")} + modules(), cwd.path());
    const Outcome run = cli(QStringList{QStringLiteral("--table"), QStringLiteral("facturas"),
                                        QStringLiteral("--pdf"), QStringLiteral("resumen.pdf")} +
                                modules(),
                            cwd.path());
    EXPECT_EQ(run.status, plain.status);
    EXPECT_EQ(run.out, plain.out); // the listing is printed as without --pdf
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("resumen.pdf")});

    const QString file = cwd.filePath(QStringLiteral("resumen.pdf"));
    EXPECT_EQ(pdf_pages(file), 1);
    const QString text = pdf_text(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Estructura Tabla :")));
    // The search is case-sensitive, so the report must show the name in capitals although the
    // option was given as "facturas".
    EXPECT_TRUE(text.contains(QStringLiteral("FACTURAS")));
    EXPECT_TRUE(text.contains(modules()[0]));
    EXPECT_TRUE(text.contains(modules()[1]));
    EXPECT_TRUE(text.contains(QStringLiteral("KEY(FAC:NUMERO),PRIMARY")));
    EXPECT_FALSE(text.contains(QStringLiteral("COMPROBANTES"))); // comments are cut
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
}

// The modules of the older layout, read with --whole-module, print the report their twins
// with the tables inside a region print without it.
TEST(CliPdf, WholeModuleReportIsTheRegionTwinsReport) {
    QTemporaryDir cwd;
    // Both pairs are copied under the same names in turn: the paths the page heads print are
    // then the same, and so is the layout pdftotext reads back.
    const auto report = [&](const QString& folder, const QStringList& option) {
        QStringList pair;
        for (const QString& name : {QStringLiteral("a.clw"), QStringLiteral("b.clw")}) {
            const QString copy = cwd.filePath(name);
            // QFile::copy does not overwrite, so the copy left by the first call has to go before
            // the second call can put its own in place.
            QFile::remove(copy);
            EXPECT_TRUE(QFile::copy(kData + "/" + folder + "/" + name, copy));
            pair << copy;
        }
        // Named after the data folder, so the second call cannot read back the first call's report
        // by mistake.
        const QString file = folder + QStringLiteral(".pdf");
        const Outcome run =
            cli(option +
                    QStringList{QStringLiteral("--table"), QStringLiteral("articulos"),
                                QStringLiteral("--pdf"), file} +
                    pair,
                cwd.path());
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_EQ(pdf_pages(cwd.filePath(file)), 1);
        // The footer's clock may turn a minute between the two runs.
        return pdf_text(cwd.filePath(file))
            .replace(QRegularExpression(QStringLiteral("Time: \\d+:\\d+")), QString());
    };
    const QString older =
        report(QStringLiteral("whole_module_list"), {QStringLiteral("--whole-module")});
    const QString twin = report(QStringLiteral("whole_module_twin"), {});
    // Two reports that both lacked the table's fields would still be equal, so one known field is
    // looked for first.
    EXPECT_TRUE(older.contains(QStringLiteral("DECIMAL(14,4)")));
    EXPECT_EQ(older, twin);
}

// Passes its own temporary folder to cli, so whatever the program drops there can be told from
// other programs' files.
TEST(CliPdf, LeavesNothingInTheTemporaryFolder) {
    QTemporaryDir cwd;
    QTemporaryDir tmp;
    const Outcome run = cli(QStringList{QStringLiteral("--table"), QStringLiteral("facturas"),
                                        QStringLiteral("--pdf"), QStringLiteral("r.pdf")} +
                                modules(),
                            cwd.path(), tmp.path());
    EXPECT_EQ(run.status, 1);
    // Checked first, since an empty temporary folder proves nothing if no report was made.
    EXPECT_TRUE(QFile::exists(cwd.filePath(QStringLiteral("r.pdf"))));
    // Hidden is part of the filter so that a leftover whose name starts with a dot is counted as
    // well.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList());
}

TEST(CliPdf, UnwritableFileIsExitTwoWithAClearMessage) {
    QTemporaryDir cwd;
    // The folders in this path do not exist under the fresh cwd, so the file cannot be created
    // there.
    const QString target = cwd.filePath(QStringLiteral("no/such/folder/r.pdf"));
    const Outcome run = cli(QStringList{QStringLiteral("--table"), QStringLiteral("facturas"),
                                        QStringLiteral("--pdf"), target} +
                                modules(),
                            cwd.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, QStringLiteral("cotejotabs-cli: cannot write report '") + target +
                           QStringLiteral("': No such file or directory\n"));
    // The listing is held back too: a run whose report fails prints nothing on stdout.
    EXPECT_EQ(run.out, QString());
    // Also shows that the missing parent folders were not created along the way.
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(CliPdf, TheReportProgramReadsAModuleFromStandardInput) {
    // The comparer hands a --pdf run over before it reads anything, so stdin is still whole.
    QTemporaryDir cwd;
    QFile first(modules()[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Read as raw bytes, so the program gets on stdin just what it would find in the file.
    const QByteArray module1 = first.readAll();
    // The "-" stands in module 1's place; module 2 is still named by its path.
    const QStringList args{QStringLiteral("--table"), QStringLiteral("facturas"),
                           QStringLiteral("-"), modules()[1]};
    const Outcome plain =
        cli(args, cwd.path(), QString(), QStringLiteral(COTEJO_CLI_PATH), module1);
    const Outcome run = cli(QStringList{QStringLiteral("--pdf"), QStringLiteral("r.pdf")} + args,
                            cwd.path(), QString(), QStringLiteral(COTEJO_CLI_PATH), module1);
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // Both runs got the same bytes on stdin, so any input lost on the way to the report program
    // would show up as a different listing.
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(pdf_pages(cwd.filePath(QStringLiteral("r.pdf"))), 1);
}

TEST(CliPdf, WithoutTheReportProgramIsExitTwoWithAClearMessage) {
    // The comparer alone, copied where its --pdf half is not: everything but --pdf still works.
    QTemporaryDir cwd;
    // The copy lives in a folder of its own, so the check that cwd stays empty sees only what the
    // run made.
    QTemporaryDir bin;
    const QString lonely = bin.filePath(QFileInfo(QStringLiteral(COTEJO_CLI_PATH)).fileName());
    ASSERT_TRUE(QFile::copy(QStringLiteral(COTEJO_CLI_PATH), lonely));
    const QStringList table{QStringLiteral("--table"), QStringLiteral("facturas")};
    // Shows that the copied program starts and compares by itself, so the status 2 below comes
    // from asking for --pdf.
    const Outcome plain = cli(table + modules(), cwd.path(), QString(), lonely);
    EXPECT_EQ(plain.status, 1) << plain.err.toStdString();
    const Outcome run =
        cli(table + QStringList{QStringLiteral("--pdf"), QStringLiteral("r.pdf")} + modules(),
            cwd.path(), QString(), lonely);
    EXPECT_EQ(run.status, 2);
    // Only the start of the message is fixed here; the rest of it is free to change.
    EXPECT_TRUE(
        run.err.startsWith(QStringLiteral("cotejotabs-cli: --pdf needs the report program")))
        << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The report never replaces a module, whatever names it: the target is another name of the file
// standard input reads, a module is "-" before or after it, or standard output is a module.
struct OverwriteCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    QStringList args;   // a.clw and b.clw are the modules' copies in the current folder
    const char* input;  // the file standard input is opened on
    const char* append; // the file standard output is appended to; nullptr: none
    const char* target; // what the message names
};

// GoogleTest finds this function through the argument's type and prints the case's name in
// failures instead of the struct's raw bytes.
void PrintTo(const OverwriteCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds nothing to the base; it ties the parameter type to the suite name that TEST_P and the
// instantiation below share.
class CliPdfOverwrite : public ::testing::TestWithParam<OverwriteCase> {};

// Sets up a.clw, b.clw and other.clw, runs one case, then checks the status, the exact message,
// the bytes of both modules and the folder's listing.
TEST_P(CliPdfOverwrite, IsRefusedAndTheModuleKept) {
    const OverwriteCase& c = GetParam();
    QTemporaryDir cwd;
    const auto copy = [&](const QString& from, const QString& to) {
        ASSERT_TRUE(QFile::copy(from, cwd.filePath(to)));
    };
    copy(modules()[0], QStringLiteral("a.clw"));
    copy(modules()[1], QStringLiteral("b.clw"));
    std::error_code linked;
    // A hard link is a second name for the same file, not a copy, so comparing paths alone would
    // not reveal that other.clw is b.clw.
    std::filesystem::create_hard_link(cwd.filePath(QStringLiteral("b.clw")).toStdU16String(),
                                      cwd.filePath(QStringLiteral("other.clw")).toStdU16String(),
                                      linked);
    ASSERT_FALSE(linked) << linked.message();
    const auto entries = [&] {
        return QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    };
    // Taken once the two copies and the link exist, so the final comparison expects these three
    // names and no others.
    const QStringList before = entries();
    QProcess process;
    process.setWorkingDirectory(cwd.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    // The program gets the file itself as its stdin. The cli helper would hand it a pipe, which
    // has no tie to any module, so there would be nothing to refuse.
    process.setStandardInputFile(cwd.filePath(QString::fromLatin1(c.input)));
    // Append mode leaves the module's bytes alone when the file is opened; truncating it would
    // empty a.clw before the program had a chance to refuse.
    if (c.append)
        process.setStandardOutputFile(cwd.filePath(QString::fromLatin1(c.append)),
                                      QIODevice::Append);
    process.start(QStringLiteral(COTEJO_CLI_PATH),
                  QStringList{QStringLiteral("--table"), QStringLiteral("facturas")} + c.args);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    // The message must repeat the target as the command line gave it, so the hard link case names
    // other.clw and not b.clw.
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
              QStringLiteral("cotejotabs-cli: cannot write report '") +
                  QString::fromLatin1(c.target) +
                  QStringLiteral("': it is one of the modules compared\n"));
    // Each copy is held against its original in the data folder, which the program was never
    // given.
    for (const auto& [copy_name, original] :
         {std::pair{"a.clw", modules()[0]}, std::pair{"b.clw", modules()[1]}}) {
        QFile kept(cwd.filePath(QString::fromLatin1(copy_name)));
        QFile source(original);
        // Without this, two files that failed to open would both read as empty and pass as equal.
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), source.readAll()) << copy_name;
    }
    EXPECT_EQ(entries(), before) << "no temporary file is left";
}

// The first four cases cross two choices: stdin is module 2, then module 1, with the target
// written before it, then after it. The fifth aims at b.clw through its hard link while stdin
// reads b.clw. In the last, both modules are named by path and "-" is the report's target, so the
// report would go to a stdout that is appended to a.clw; its input file is opened but no argument
// asks for it.
const OverwriteCase kOverwrites[] = {
    {"TargetBeforeStandardInput",
     {QStringLiteral("--pdf"), QStringLiteral("b.clw"), QStringLiteral("a.clw"),
      QStringLiteral("-")},
     "b.clw",
     nullptr,
     "b.clw"},
    {"TargetAfterStandardInput",
     {QStringLiteral("a.clw"), QStringLiteral("-"), QStringLiteral("--pdf"),
      QStringLiteral("b.clw")},
     "b.clw",
     nullptr,
     "b.clw"},
    {"StandardInputFirstTargetBefore",
     {QStringLiteral("--pdf"), QStringLiteral("a.clw"), QStringLiteral("-"),
      QStringLiteral("b.clw")},
     "a.clw",
     nullptr,
     "a.clw"},
    {"StandardInputFirstTargetAfter",
     {QStringLiteral("-"), QStringLiteral("b.clw"), QStringLiteral("--pdf"),
      QStringLiteral("a.clw")},
     "a.clw",
     nullptr,
     "a.clw"},
    {"TargetIsAnotherNameOfStandardInput",
     {QStringLiteral("--pdf"), QStringLiteral("other.clw"), QStringLiteral("a.clw"),
      QStringLiteral("-")},
     "b.clw",
     nullptr,
     "other.clw"},
    {"StandardOutputIsAModule",
     {QStringLiteral("-q"), QStringLiteral("--pdf"), QStringLiteral("-"), QStringLiteral("a.clw"),
      QStringLiteral("b.clw")},
     "a.clw",
     "a.clw",
     "-"},
};

// Without this function the cases would be numbered. With it, the first one runs as
// Names/CliPdfOverwrite.IsRefusedAndTheModuleKept/TargetBeforeStandardInput.
INSTANTIATE_TEST_SUITE_P(Names, CliPdfOverwrite, ::testing::ValuesIn(kOverwrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliPdf, DashWritesTheReportToStandardOutput) {
    QTemporaryDir cwd;
    // The -q keeps the listing off stdout, which here has to carry the report alone.
    const Outcome run =
        cli(QStringList{QStringLiteral("-q"), QStringLiteral("--table"), QStringLiteral("facturas"),
                        QStringLiteral("--pdf"), QStringLiteral("-")} +
                modules(),
            cwd.path());
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // Both ends are checked, so a line printed before or after the report would fail the test.
    // Decoding to text may change the PDF's binary parts, but these plain ASCII markers survive
    // it.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("%PDF-")));
    EXPECT_TRUE(run.out.trimmed().endsWith(QStringLiteral("%%EOF")));
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "no file named -";
}

#ifndef _WIN32
TEST(CliPdf, APipeTargetGetsTheReportAsAStream) {
    // A FIFO or /dev/stdout cannot be replaced by a renamed file: it is written in order.
    QTemporaryDir cwd;
    const QString fifo = cwd.filePath(QStringLiteral("report.pipe"));
    // The FIFO has to exist before the program starts; otherwise the target would be a new name
    // and an ordinary file could be made there.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess process;
    process.setWorkingDirectory(cwd.path());
    process.start(QStringLiteral(COTEJO_CLI_PATH),
                  QStringList{QStringLiteral("--table"), QStringLiteral("facturas"),
                              QStringLiteral("--pdf"), fifo} +
                      modules());
    // Read without blocking, so a program that never opens the pipe fails the test, not hangs it.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    QByteArray pdf;
    // An empty read does not mean the end: read gives 0 while no writer has the FIFO open and -1
    // while one has it open but has sent nothing. The loop therefore stops only on an empty read
    // made after the process was seen to finish, and that extra pass collects bytes written just
    // before the exit.
    for (bool finished = false;;) {
        char chunk[65536];
        const ssize_t got = ::read(reader, chunk, sizeof chunk);
        if (got > 0) {
            pdf.append(chunk, static_cast<qsizetype>(got));
            // Reads on without a pause while data keeps coming, so the program is not held up by a
            // full pipe.
            continue;
        }
        if (finished)
            break;
        // The state is asked first because waitForFinished returns false for a process that has
        // already ended. For a running one it doubles as a pause of up to 20 ms between reads.
        finished = process.state() == QProcess::NotRunning || process.waitForFinished(20);
    }
    ::close(reader);
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(16).toStdString();
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // System is needed for the listing to show a FIFO at all; the single name means no temporary
    // file was left beside it.
    EXPECT_EQ(QDir(cwd.path())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("report.pipe")});
}

TEST(CliPdf, AFifoThatNoProgramReadsIsToldOfAndThenWritten) {
    QTemporaryDir cwd;
    const QString fifo = cwd.filePath(QStringLiteral("nobody.pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess process;
    process.setWorkingDirectory(cwd.path());
    process.start(QStringLiteral(COTEJO_CLI_PATH),
                  QStringList{QStringLiteral("-q"), QStringLiteral("--table"),
                              QStringLiteral("facturas"), QStringLiteral("--pdf"), fifo} +
                      modules());
    // The run says what it waits for before anything reads the FIFO, and goes on waiting.
    QByteArray err;
    // Waits up to 300 times 100 ms, about 30 seconds, for one whole line. The message may come in
    // pieces, so stderr is gathered after each wait, whatever the wait returned.
    for (int i = 0; i < 300 && !err.contains('\n'); ++i) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    EXPECT_EQ(QString::fromLocal8Bit(err),
              QStringLiteral("cotejotabs-cli: waiting for a program to read the FIFO '") + fifo +
                  QStringLiteral("', where the report goes\n"));
    // The message must be a notice and not a failure: the program has to be alive still, or the
    // open below would find no writer.
    EXPECT_EQ(process.state(), QProcess::Running);
    QFile reader(fifo);
    // Gives the FIFO the reader the program was waiting for; from here on it can write the report.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // Returns once the program closes its end, because a FIFO reports end of file when its last
    // writer is gone. Waiting for the exit before reading could hang on a report larger than the
    // pipe holds.
    const QByteArray pdf = reader.readAll();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}
#endif

} // namespace
