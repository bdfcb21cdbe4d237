/*
 * Checks the two row stores that work through a buffer: a fetch copies a row into it, and append
 * and rewrite store what it holds. Rows count from 1, and rewrite and remove act on the row last
 * fetched, so the order of calls decides what is changed.
 */
#include "engine/summary_table.h"
#include "engine/table_list.h"

#include <gtest/gtest.h>

#include <random>

namespace cotejo {
namespace {

TEST(TableList, CurrentEntryBufferOperations) {
    TableList list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.fetch(1));
    for (const char* name : {"A", "B", "C"}) {
        list.buffer().NOMBRE = name;
        list.append();
    }
    ASSERT_TRUE(list.fetch(2));
    EXPECT_EQ(list.buffer().NOMBRE.str(), "B");
    list.buffer().CAMPOS1 = 7;
    list.rewrite();
    EXPECT_EQ(list.at(2).CAMPOS1, 7);
    EXPECT_FALSE(list.fetch(4));
    EXPECT_EQ(list.buffer().NOMBRE.str(), "B"); // a failed fetch leaves the buffer
    // The fetch of row 4 failed but row 2 is still the current one, so B is removed and C moves up
    // to row 2.
    list.remove();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(2).NOMBRE.str(), "C");
    list.buffer().CAMPOS1 = 99;
    list.rewrite(); // nothing fetched since the delete: nothing is stored
    EXPECT_EQ(list.at(1).CAMPOS1, 0);
    EXPECT_EQ(list.at(2).CAMPOS1, 0);
}

// The quick removal must leave the same rows, buffer and current row as the slow walk. Lists of 0
// to 7 entries with CAMPOS2 at 0 or 1 include empty ones and ones that lose all or none.
TEST(TableList, RemoveFromLastMatchesFetchAndDeleteOneByOne) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        TableList walked;
        TableList fast;
        const int n = static_cast<int>(random() % 8);
        for (int i = 0; i < n; ++i) {
            walked.buffer().NOMBRE = std::to_string(i);
            walked.buffer().CAMPOS2 = static_cast<std::int64_t>(random() % 2);
            walked.append();
        }
        fast = walked;
        // Goes from the last to the first, because a removal moves later rows up and leaves the
        // numbers still to visit unchanged.
        for (std::int64_t i = walked.count(); i >= 1; --i) {
            walked.fetch(i);
            if (walked.buffer().CAMPOS2 == 0)
                walked.remove();
        }
        fast.remove_from_last([](const TableEntry& e) { return e.CAMPOS2 == 0; });
        ASSERT_EQ(fast.count(), walked.count());
        for (std::int64_t i = 1; i <= fast.count(); ++i)
            EXPECT_EQ(fast.at(i).NOMBRE.str(), walked.at(i).NOMBRE.str());
        EXPECT_EQ(fast.buffer().NOMBRE.str(), walked.buffer().NOMBRE.str());
        // Both rewrite the same entry, or none.
        fast.buffer().KEYS1 = 5;
        // The 5 shows where each rewrite lands: on row 1 if it was kept, nowhere if it was just
        // removed.
        walked.buffer().KEYS1 = 5;
        fast.rewrite();
        walked.rewrite();
        for (std::int64_t i = 1; i <= fast.count(); ++i)
            EXPECT_EQ(fast.at(i).KEYS1, walked.at(i).KEYS1);
    }
}

TEST(MemorySummaryTable, RowOperations) {
    MemorySummaryTable table;
    table.record().TABLA1 = "one";
    table.append();
    table.record().TABLA1 = "two";
    table.append();
    EXPECT_EQ(table.count(), 2);
    ASSERT_TRUE(table.fetch(1));
    EXPECT_EQ(table.record().TABLA1.str(), "one");
    table.record().TABLA2 = "uno";
    table.rewrite();
    table.start();
    ASSERT_TRUE(table.read_next());
    EXPECT_EQ(table.record().TABLA2.str(), "uno");
    ASSERT_TRUE(table.read_next());
    // True as soon as the last row has been read, before a further read fails.
    EXPECT_TRUE(table.at_end());
    EXPECT_FALSE(table.read_next());
    table.empty();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.record().TABLA1.str(), "two"); // emptying leaves the row buffer
    EXPECT_FALSE(table.fetch(1));
}

} // namespace
} // namespace cotejo
