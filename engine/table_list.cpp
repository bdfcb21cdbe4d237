/*
 * Edits pass through one buffer: fetch() fills it, and rewrite() and remove() act on the entry
 * last fetched, if any.
 */
#include "engine/table_list.h"

namespace cotejo {

bool TableList::fetch(std::int64_t n) {
    if (n < 1 || n > count())
        return false;
    m_buffer = m_entries[static_cast<std::size_t>(n - 1)];
    m_fetched = n;
    return true;
}

void TableList::rewrite() {
    if (m_fetched >= 1 && m_fetched <= count())
        m_entries[static_cast<std::size_t>(m_fetched - 1)] = m_buffer;
}

void TableList::append() {
    m_entries.push_back(m_buffer);
}

void TableList::remove() {
    if (m_fetched >= 1 && m_fetched <= count())
        m_entries.erase(m_entries.begin() + (m_fetched - 1));
    // The following entry now has this number, and a rewrite() without a new fetch must not
    // overwrite it.
    m_fetched = 0;
}

void TableList::clear() {
    m_entries.clear();
    m_buffer = TableEntry{};
    m_fetched = 0;
}

} // namespace cotejo
