/*
 * Drives the report's batch loop by hand, with no window: rows held in memory go into a document.
 * start comes first, because it counts the rows that the percentage is measured against and tells
 * whether there is a first row; then open_report, then take_batch until it returns true.
 */
#include "ui/report/report_run.h"

#include "summary_rows.h"

#include <gtest/gtest.h>

namespace {

using namespace cotejo::report;

TEST(ReportRun, BatchesWalkTheRowsInOrderAndReportEachNewPercentage) {
    SummaryRows rows;
    for (int i = 1; i <= 8; ++i)
        rows.add("F" + std::to_string(i) + " LONG ! c",
                 "F" + std::to_string(i) + (i == 5 ? " SHORT" : " LONG"));
    ReportDocument document;
    ReportRun run(document, rows);
    std::vector<int> seen;
    run.on_progress = [&](int percent) { seen.push_back(percent); };
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.row_count(), 8);
    run.open_report("T", "a", "b");
    // A slice of 0 ms ends every batch after its first row.
    int batches = 0;
    while (!run.take_batch(0))
        ++batches;
    // The call that returns true ends the loop uncounted, hence the 1 added.
    EXPECT_EQ(batches + 1, 8);
    // Percentages are cut, not rounded: 1 row of 8 is 12.5 and gives 12.
    EXPECT_EQ(seen, (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 100}));
    ASSERT_EQ(document.page_count(), 1);
    const auto& details = document.pages()[0].details;
    ASSERT_EQ(details.size(), 8u);
    EXPECT_EQ(details[0].band.controls[2].lines, QStringList{QStringLiteral("F1 LONG")});
    // details[4] is row 5, the one with LONG against SHORT.
    EXPECT_EQ(details[4].band.controls[1].lines, QStringList{QStringLiteral("*")});
    EXPECT_EQ(details[3].band.controls[1].lines, QStringList{QStringLiteral(" ")});
}

TEST(ReportRun, EmptyTableHasNoFirstRow) {
    SummaryRows rows;
    ReportDocument document;
    ReportRun run(document, rows);
    EXPECT_FALSE(run.start());
    EXPECT_EQ(run.row_count(), 0);
}

TEST(ReportRun, PercentageIsCappedWhenMoreRowsFollowThanCounted) {
    SummaryRows rows;
    rows.add("A", "A");
    ReportDocument document;
    ReportRun run(document, rows);
    ASSERT_TRUE(run.start());
    rows.add("B", "B"); // appended after the count
    run.open_report("T", "a", "b");
    while (!run.take_batch(50)) {
    }
    EXPECT_EQ(run.rows_done(), 2);
    // Two rows done against one counted would come to 200.
    EXPECT_EQ(run.percent(), 100);
}

} // namespace
