/*
 * Tests RowStore, a file of fixed-size rows behind a header made from the layout text and the row
 * size. Rows are numbered from 1, and a store keeps a current row, set by the last successful
 * read, which rewrite goes over. Appended rows may wait in memory until flush or close, so the
 * tests do one of these before they look at the file's bytes. Further tests cover emptying with
 * and without keeping the space, damaged or foreign files, injected write faults, and sharing
 * between several opens and a second process.
 */
#include "platform/row_store.h"
#include "platform/write_fault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace cotejo::platform {
namespace {

// Goes into the header together with the row size; a file made with another value of either does
// not open.
constexpr const char* kLayout = "RESUMEN TABLA1 150 TABLA2 150";
// The two columns of 150 in the layout.
constexpr std::size_t kRowSize = 300;

// Builds a full row from one repeated character, with head written over its start: row_of('1',
// "first") is "first" and 295 times '1'. The head must fit in kRowSize, or the row comes out too
// long.
std::string row_of(char fill, const std::string& head = {}) {
    std::string row(kRowSize, fill);
    row.replace(0, head.size(), head);
    return row;
}

// Runs in a child process started with this role's name, and its return value is the exit code the
// parent waits for. Being a global object, it registers the role before main runs. The first
// argument is the path of the table, which the parent must hold open at that time.
const cotejo::test::RegisterChildRole
    kSecondCopy("second-copy", [](const std::vector<std::string>& args) {
        RowStore copy(kLayout, kRowSize);
        const bool refused = copy.open(args.at(0), 0x22) == OpenStatus::AccessDenied &&
                             copy.open(args.at(0), 0x20) == OpenStatus::AccessDenied;
        return refused ? 0 : 1;
    });

class RowStoreTest : public ::testing::Test {
protected:
    void SetUp() override { m_path = m_dir.file("RESUMEN.DAT"); }

    // Declared before the store and so destroyed after it: the folder is still there when m_store
    // goes away.
    test::TempDir m_dir;
    RowStore m_store{kLayout, kRowSize};
    std::string m_path;
};

// Reads from the first row to the end through start, at_end and read_next. It moves the store's
// read position and current row, so a rewrite after it would no longer go over the row fetched
// earlier. A failed read ends the loop early, and the caller sees the rows missing.
std::vector<std::string> read_all_rows(RowStore& store) {
    std::vector<std::string> rows;
    std::string row(kRowSize, '\0');
    store.start();
    while (!store.at_end()) {
        if (!store.read_next(row.data()))
            break;
        rows.push_back(row);
    }
    return rows;
}

TEST_F(RowStoreTest, OperationsOnTheRows) {
    ASSERT_EQ(m_store.create_empty(m_path), OpenStatus::Ok);
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    EXPECT_EQ(m_store.count(), 0);
    // An empty table is at its end straight after start, before any read.
    m_store.start();
    EXPECT_TRUE(m_store.at_end());

    for (char fill : {'a', 'b', 'c'})
        m_store.append(row_of(fill).data());
    // The count includes appended rows at once, with no flush needed.
    EXPECT_EQ(m_store.count(), 3);

    std::string row(kRowSize, '?');
    ASSERT_TRUE(m_store.fetch(2, row.data()));
    EXPECT_EQ(row, row_of('b'));
    // With three rows the valid numbers are 1 to 3, so these lie just below, further below and
    // just above the range.
    for (std::int64_t n : {0, -1, 4}) {
        row.assign(kRowSize, '?');
        EXPECT_FALSE(m_store.fetch(n, row.data())) << n;
        EXPECT_EQ(row, std::string(kRowSize, '?')) << "a missing row leaves the record alone";
    }
    // Rewrite goes over the row last fetched, even after a failed fetch.
    m_store.rewrite(row_of('B', "rewritten").data());
    EXPECT_EQ(m_store.count(), 3);
    EXPECT_EQ(read_all_rows(m_store),
              (std::vector<std::string>{row_of('a'), row_of('B', "rewritten"), row_of('c')}));

    // Read next: rows in order, then at end; a row read so can be rewritten.
    m_store.start();
    ASSERT_TRUE(m_store.read_next(row.data()));
    EXPECT_FALSE(m_store.at_end());
    m_store.rewrite(row_of('A').data());
    ASSERT_TRUE(m_store.read_next(row.data()));
    ASSERT_TRUE(m_store.read_next(row.data()));
    // The end shows as soon as the last row has been read, not only after a read fails; loops that
    // test at_end first rely on this.
    EXPECT_TRUE(m_store.at_end());
    EXPECT_FALSE(m_store.read_next(row.data()));
    ASSERT_TRUE(m_store.fetch(1, row.data()));
    EXPECT_EQ(row, row_of('A'));

    m_store.empty();
    EXPECT_EQ(m_store.count(), 0);
    // Emptying also forgets the current row. If it did not, this rewrite could bring a row back
    // into an empty table.
    m_store.rewrite(row_of('x').data()); // no row to go over
    EXPECT_EQ(m_store.count(), 0);
    m_store.append(row_of('n').data());
    ASSERT_TRUE(m_store.fetch(1, row.data()));
    EXPECT_EQ(row, row_of('n'));
    // The size on disk is right only after the flush, as the appended row may still be in memory.
    ASSERT_TRUE(m_store.flush());
    EXPECT_EQ(std::filesystem::file_size(m_path), m_store.header().size() + kRowSize);
}

TEST_F(RowStoreTest, EmptyKeepsTheSameFileForEveryOpen) {
    ASSERT_EQ(m_store.create_empty(m_path), OpenStatus::Ok);
    // This mode lets the reader below open the file while the store has it open for writing.
    ASSERT_EQ(m_store.open(m_path, 0x42), OpenStatus::Ok);
    m_store.append(row_of('a').data());
    ASSERT_TRUE(m_store.flush());
    RowStore reader(kLayout, kRowSize);
    ASSERT_EQ(reader.open(m_path, 0x40), OpenStatus::Ok);
    m_store.empty();
    m_store.append(row_of('z').data());
    ASSERT_TRUE(m_store.flush());
    std::string row(kRowSize, '\0');
    // The reader opened the file before it was emptied. It sees the new row only because emptying
    // works within the same file; a new file put in its place would leave this reader on the old
    // one.
    ASSERT_TRUE(reader.fetch(1, row.data()));
    EXPECT_EQ(row, row_of('z'));
}

TEST_F(RowStoreTest, SurvivesClosingAndReopening) {
    ASSERT_EQ(m_store.create_empty(m_path), OpenStatus::Ok);
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    m_store.append(row_of('1', "first").data());
    m_store.append(row_of('2', "second").data());
    // No flush comes before this, so close itself has to write the waiting rows.
    m_store.close();
    EXPECT_FALSE(m_store.is_open());

    RowStore later(kLayout, kRowSize);
    ASSERT_EQ(later.open(m_path, 0x22), OpenStatus::Ok);
    EXPECT_EQ(read_all_rows(later),
              (std::vector<std::string>{row_of('1', "first"), row_of('2', "second")}));
}

TEST_F(RowStoreTest, AZeroByteFileIsAnEmptyTable) {
    test::write_bytes(m_path, "");
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    EXPECT_EQ(m_store.count(), 0);
    m_store.empty();
    // Emptying a file of zero bytes does not give it a header; that comes with the first row
    // written, as the bytes after close show.
    EXPECT_EQ(std::filesystem::file_size(m_path), 0u);
    m_store.append(row_of('q').data());
    m_store.close();
    EXPECT_EQ(test::read_bytes(m_path), m_store.header() + row_of('q'));
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    EXPECT_EQ(m_store.count(), 1);
}

TEST_F(RowStoreTest, AFirstHeaderCutShortByAFullDiskIsEmptiedAway) {
    test::write_bytes(m_path, "");
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    // The append succeeds because the row only waits in memory; the fault is met at the flush.
    ASSERT_TRUE(m_store.append(row_of('a').data()));
    {
        WriteFaultScope full_disk(10, ENOSPC);
        EXPECT_FALSE(m_store.flush());
    }
    // Must come before close, which writes waiting rows and would otherwise try this one again.
    m_store.discard_unwritten();
    EXPECT_TRUE(m_store.empty());
    m_store.close();
    // A cut-off header would read as another layout and end the next run.
    EXPECT_EQ(std::filesystem::file_size(m_path), 0u);
    EXPECT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
}

TEST_F(RowStoreTest, ARowCutShortIsNotCountedAndIsOverwritten) {
    // After the header come 420 bytes, which is one whole row of 300 and 120 bytes left over. The
    // remainder is not counted, and the next append starts where it starts, covering all of it.
    test::write_bytes(m_path, m_store.header() + row_of('a') + std::string(120, 'x'));
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    EXPECT_EQ(m_store.count(), 1);
    m_store.append(row_of('b').data());
    m_store.close();
    EXPECT_EQ(test::read_bytes(m_path), m_store.header() + row_of('a') + row_of('b'));
}

// The number makes each row unlike its neighbours, so a row read from the wrong place is noticed.
// The tests use 'o' for old rows and 'n' for new ones.
std::string numbered_row(char fill, int n) {
    return row_of(fill, std::to_string(n));
}

// Emptied keeping its space, the table writes its new rows over the old ones: it reads back
// what was appended, across the windows, and never an old row; flush and close cut the old
// rows that were not written over, and the file ends as emptying it outright would leave it.
TEST_F(RowStoreTest, EmptiedKeepingSpaceReadsBackOnlyTheNewRows) {
    ASSERT_EQ(m_store.create_empty(m_path), OpenStatus::Ok);
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    for (int n = 1; n <= 1000; ++n)
        ASSERT_TRUE(m_store.append(numbered_row('o', n).data()));
    ASSERT_TRUE(m_store.flush());

    std::string expected = m_store.header();
    // Each round starts from the file the last one left. 300 rows over 1000 leave 700 old ones to
    // cut; 500 over 300 run past the old end; 0 must cut everything down to the header; 700 then
    // grow from the header alone.
    for (const int rows : {300, 500, 0, 700}) {
        ASSERT_TRUE(m_store.empty_keeping_space());
        EXPECT_EQ(m_store.count(), 0);
        std::string row(kRowSize, '?');
        EXPECT_FALSE(m_store.fetch(1, row.data())) << "no old row shows through";
        expected = m_store.header();
        for (int n = 1; n <= rows; ++n) {
            ASSERT_TRUE(m_store.append(numbered_row('n', n).data()));
            expected += numbered_row('n', n);
        }
        EXPECT_EQ(m_store.count(), rows);
        // Jumps through the table in steps of 37, before any flush, so fetch must find rows
        // whether they are already on disk or still in memory.
        for (int n = 1; n <= rows; n += 37) {
            ASSERT_TRUE(m_store.fetch(n, row.data())) << n;
            ASSERT_EQ(row, numbered_row('n', n)) << n;
        }
        std::vector<std::string> all = read_all_rows(m_store);
        ASSERT_EQ(all.size(), static_cast<std::size_t>(rows));
        // back() on an empty vector is undefined, and the round of 0 rows gets here.
        if (rows > 0) {
            EXPECT_EQ(all.back(), numbered_row('n', rows));
        }
        if (rows == 500) {
            m_store.close(); // cut here rather than at a flush
            EXPECT_EQ(test::read_bytes(m_path), expected);
            ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
            EXPECT_EQ(m_store.count(), rows);
            continue;
        }
        ASSERT_TRUE(m_store.flush());
        EXPECT_EQ(test::read_bytes(m_path), expected) << rows << " rows";
    }
    m_store.close();
    EXPECT_EQ(test::read_bytes(m_path), expected);
}

// A write over the old rows that fails is reported as any other, and emptying then leaves the
// header alone: no mix of new and old rows stays behind.
TEST_F(RowStoreTest, AFailedWriteOverTheOldRowsLeavesThemToBeEmptied) {
    ASSERT_EQ(m_store.create_empty(m_path), OpenStatus::Ok);
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    for (int n = 1; n <= 600; ++n)
        ASSERT_TRUE(m_store.append(numbered_row('o', n).data()));
    ASSERT_TRUE(m_store.flush());
    ASSERT_TRUE(m_store.empty_keeping_space());
    {
        WriteFaultScope io_error(1000, EIO);
        bool failed = false;
        // Rows can wait in memory, so the fault may show only some appends later; the loop goes on
        // until one returns false.
        for (int n = 1; n <= 300 && !failed; ++n)
            failed = !m_store.append(numbered_row('n', n).data());
        EXPECT_TRUE(failed);
        EXPECT_EQ(last_error().number, error_no::GeneralFailure);
    }
    m_store.discard_unwritten();
    // Works only once the waiting rows are discarded and the fault scope has ended. Here the
    // header had been written in full, so it stays, unlike in the test of the cut-off first
    // header.
    ASSERT_TRUE(m_store.empty());
    m_store.close();
    EXPECT_EQ(test::read_bytes(m_path), m_store.header());
}

TEST_F(RowStoreTest, AFileOfAnotherLayoutIsInvalid) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first two have well-formed headers and fail only by comparison with this store's layout
    // or row size; the other two are no complete header at all.
    const Case cases[] = {
        {"another layout", RowStore("RESUMEN TABLA1 100", kRowSize).header() + row_of('a')},
        {"another row size", RowStore(kLayout, 200).header() + std::string(200, 'a')},
        {"a text file", "TABLA1 TABLA2\r\nnot a table\r\n"},
        {"a header cut short", m_store.header().substr(0, 10)},
    };
    for (const Case& c : cases) {
        test::write_bytes(m_path, c.bytes);
        // Clears what the previous case left, so the numbers checked below come from this open.
        clear_last_error();
        EXPECT_EQ(m_store.open(m_path, 0x22), OpenStatus::InvalidLayout) << c.what;
        EXPECT_FALSE(m_store.is_open()) << c.what;
        EXPECT_EQ(last_error().number, error_no::InvalidRecordDeclaration) << c.what;
        EXPECT_EQ(last_error().description, "Invalid Record Declaration");
        EXPECT_EQ(last_error().file_number, error_no::InvalidRecordDeclaration);
        EXPECT_EQ(last_error().file_description, "Invalid Record Declaration");
        // A refused file must keep its bytes; it may belong to another program.
        EXPECT_EQ(test::read_bytes(m_path), c.bytes) << c.what;
        // The file is not held: a fresh open of another kind gets it at once.
        SharedFile other;
        EXPECT_EQ(other.open(m_path, 0x22), OpenStatus::Ok) << c.what;
    }
}

TEST_F(RowStoreTest, OpenFailuresPassThrough) {
    EXPECT_EQ(m_store.open(m_dir.file("missing"), 0x22), OpenStatus::NotFound);
    EXPECT_EQ(last_error().number, error_no::FileNotFound);
    // The status is only Other for a missing folder, so the error number is what tells it from a
    // missing file.
    EXPECT_EQ(m_store.create_empty(m_dir.file("no-folder/RESUMEN.DAT")), OpenStatus::Other);
    EXPECT_EQ(last_error().number, error_no::PathNotFound);
}

TEST_F(RowStoreTest, ReadOnlyOpenChangesNothing) {
    ASSERT_EQ(m_store.create_empty(m_path), OpenStatus::Ok);
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);
    m_store.append(row_of('a').data());
    m_store.append(row_of('b').data());
    m_store.close();
    const std::string before = test::read_bytes(m_path);

    ASSERT_EQ(m_store.open(m_path, 0x20), OpenStatus::Ok);
    EXPECT_FALSE(m_store.writable());
    std::string row(kRowSize, '\0');
    // Gives the store a current row first, so that the rewrite below is stopped by the read-only
    // open and not by having no row to go over.
    ASSERT_TRUE(m_store.fetch(1, row.data()));
    m_store.rewrite(row_of('X').data());
    m_store.append(row_of('Y').data());
    m_store.empty();
    // None of the three calls may change even the count in memory, or later reads would disagree
    // with the file.
    EXPECT_EQ(m_store.count(), 2);
    EXPECT_EQ(read_all_rows(m_store), (std::vector<std::string>{row_of('a'), row_of('b')}));
    m_store.close();
    EXPECT_EQ(test::read_bytes(m_path), before);
}

TEST_F(RowStoreTest, ASecondOpenIsRefusedWhileTheFirstDeniesWriting) {
    ASSERT_EQ(m_store.create_empty(m_path), OpenStatus::Ok);
    ASSERT_EQ(m_store.open(m_path, 0x22), OpenStatus::Ok);

    RowStore second(kLayout, kRowSize);
    EXPECT_EQ(second.open(m_path, 0x22), OpenStatus::AccessDenied);
    EXPECT_EQ(last_error().number, error_no::AccessDenied);
    // Asking only to read does not help: this mode does not share writing, and the first store has
    // the file open for writing.
    EXPECT_EQ(second.open(m_path, 0x20), OpenStatus::AccessDenied); // lowered to read only
    EXPECT_EQ(second.open(m_path, 0x40), OpenStatus::Ok);           // a reader that shares writing
    second.close();

    // Another running copy is refused the same way.
    cotejo::test::ChildProcess copy(
        {cotejo::test::self_executable(), "--child", "second-copy", m_path});
    // The wait must end before the first store closes, since the child expects to be refused while
    // that store holds the file. Exit code 0 means both of its opens were denied.
    EXPECT_EQ(copy.wait(), 0);

    m_store.close();
    // The same object that was refused before can open the file now, so a failed open leaves the
    // store usable.
    EXPECT_EQ(second.open(m_path, 0x22), OpenStatus::Ok);
}

} // namespace
} // namespace cotejo::platform
