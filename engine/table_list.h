#pragma once

#include "engine/fixed_text.h"

#include <cstdint>
#include <vector>

namespace cotejo {

using TableLabel = FixedText<20>;

struct TableEntry { // one entry of TABLAS1; counts are wider than 16 bits so they never overflow
    TableLabel NOMBRE;
    std::int64_t CAMPOS1 = 0;
    std::int64_t GRUPOS1 = 0;
    std::int64_t KEYS1 = 0;
    std::int64_t CAMPOS2 = 0;
    std::int64_t GRUPOS2 = 0;
    std::int64_t KEYS2 = 0;
    FixedText<1> DIFERENTES;
};

// TABLAS1: an ordered list numbered from 1, used through one current-entry buffer.
class TableList {
public:
    TableEntry& buffer() { return m_buffer; }
    const TableEntry& buffer() const { return m_buffer; }
    bool fetch(std::int64_t n); // false when there is no entry n; buffer unchanged
    void rewrite();             // over the entry last fetched
    void append();
    void remove(); // the entry last fetched
    std::int64_t count() const { return static_cast<std::int64_t>(m_entries.size()); }
    const TableEntry& at(std::int64_t n) const {
        return m_entries[static_cast<std::size_t>(n - 1)];
    }
    void clear();

    // Fetches every entry from the last to the first and deletes those for which `drop` holds,
    // leaving the buffer and the entry last fetched as that walk does, in one pass.
    template <class Drop> void remove_from_last(Drop drop) {
        if (m_entries.empty())
            return;
        m_buffer = m_entries.front();
        const bool first_dropped = drop(m_entries.front());
        std::erase_if(m_entries, [&](const TableEntry& entry) { return drop(entry); });
        m_fetched = first_dropped ? 0 : 1;
    }

private:
    TableEntry m_buffer;
    std::vector<TableEntry> m_entries;
    std::int64_t m_fetched = 0;
};

} // namespace cotejo
