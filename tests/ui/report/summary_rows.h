/*
 * Holds the rows in a vector and hands them out as the summary table does: start rewinds, then
 * read_next goes through fetch, which copies a row into the shared record and moves the cursor
 * past it.
 */
#pragma once

#include "engine/summary_table.h"

#include <string>
#include <vector>

// A summary table in memory, row order only, for feeding the report.
class SummaryRows : public cotejo::SummaryTable {
public:
    void add(const std::string& tabla1, const std::string& tabla2) {
        cotejo::SummaryRecord row;
        row.TABLA1 = tabla1;
        row.TABLA2 = tabla2;
        m_rows.push_back(row);
    }
    cotejo::SummaryRecord& record() override { return m_record; }
    void empty() override { m_rows.clear(); }
    void append() override { m_rows.push_back(m_record); }
    std::int64_t count() override { return static_cast<std::int64_t>(m_rows.size()); }
    bool fetch(std::int64_t n) override {
        // Rows count from 1. A number out of range leaves record and cursor as they were.
        if (n < 1 || n > count())
            return false;
        m_record = m_rows[static_cast<std::size_t>(n - 1)];
        m_next = n + 1;
        return true;
    }
    void rewrite() override {}
    void start() override { m_next = 1; }
    bool at_end() override { return m_next > count(); }
    bool read_next() override { return fetch(m_next); }

private:
    cotejo::SummaryRecord m_record;
    std::vector<cotejo::SummaryRecord> m_rows;
    std::int64_t m_next = 1;
};
