#include "engine/summary_table.h"

namespace cotejo {

// Emptying leaves the row buffer as it was, as the file's own buffer would be.
void MemorySummaryTable::empty() {
    m_rows.clear();
    m_fetched = 0;
    m_next = 1;
}

void MemorySummaryTable::append() {
    m_rows.push_back(m_record);
}

bool MemorySummaryTable::fetch(std::int64_t n) {
    if (n < 1 || n > count())
        return false;
    m_record = m_rows[static_cast<std::size_t>(n - 1)];
    m_fetched = n;
    return true;
}

void MemorySummaryTable::rewrite() {
    if (m_fetched >= 1 && m_fetched <= count())
        m_rows[static_cast<std::size_t>(m_fetched - 1)] = m_record;
}

bool MemorySummaryTable::read_next() {
    if (!fetch(m_next))
        return false;
    ++m_next;
    return true;
}

} // namespace cotejo
