/*
 * Keeps summary rows in memory behind a one-row buffer, m_record, through which rows are stored
 * and fetched. Rows count from 1; a failed fetch changes neither the buffer nor m_fetched, the row
 * rewrite() will overwrite. The compact table does the same but stores clipped texts in an arena.
 */
#include "engine/summary_table.h"

#include <algorithm>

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

// m_next is a cursor of its own: fetch() does not move it, though reading on does change the row
// rewrite() targets.
bool MemorySummaryTable::read_next() {
    if (!fetch(m_next))
        return false;
    ++m_next;
    return true;
}

void CompactSummaryTable::empty() {
    // The rows point into the arena, so they go together.
    m_rows.clear();
    m_texts = decl::TextArena();
    m_fetched = 0;
    m_next = 1;
}

CompactSummaryTable::Row CompactSummaryTable::stored(const SummaryRecord& record) {
    const std::string_view one = record.TABLA1.clipped(), two = record.TABLA2.clipped();
    // Both texts share one allocation: "AB" and "CDE" take 5 bytes, split by the lengths 2 and 3.
    char* text = m_texts.allocate(one.size() + two.size());
    std::copy(one.begin(), one.end(), text);
    std::copy(two.begin(), two.end(), text + one.size());
    return {text, static_cast<std::uint16_t>(one.size()), static_cast<std::uint16_t>(two.size())};
}

void CompactSummaryTable::append() {
    m_rows.push_back(stored(m_record));
}

bool CompactSummaryTable::fetch(std::int64_t n) {
    if (n < 1 || n > count())
        return false;
    const auto i = static_cast<std::size_t>(n - 1);
    m_record.TABLA1 = tabla1(i);
    m_record.TABLA2 = tabla2(i);
    m_fetched = n;
    return true;
}

// The new text gets fresh arena space; the old bytes are not reused here.
void CompactSummaryTable::rewrite() {
    if (m_fetched >= 1 && m_fetched <= count())
        m_rows[static_cast<std::size_t>(m_fetched - 1)] = stored(m_record);
}

bool CompactSummaryTable::read_next() {
    if (!fetch(m_next))
        return false;
    ++m_next;
    return true;
}

} // namespace cotejo
