#pragma once

#include "engine/declarations/text_arena.h"
#include "engine/fixed_text.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace cotejo {

using SummaryColumn = FixedText<150>;

struct SummaryRecord { // RES:RECORD
    SummaryColumn TABLA1;
    SummaryColumn TABLA2;
};

// The working table RESUMEN as the engine and the windows use it. Rows are numbered from 1.
// No operation reports an error; through a read-only open the writing ones change nothing.
class SummaryTable {
public:
    virtual ~SummaryTable() = default;
    virtual SummaryRecord& record() = 0;
    virtual void empty() = 0;
    virtual void append() = 0;
    virtual std::int64_t count() = 0;
    virtual bool fetch(std::int64_t n) = 0; // false when there is no row n; record unchanged
    virtual void rewrite() = 0;             // over the row last fetched
    virtual void start() = 0;               // before row 1
    virtual bool at_end() = 0;
    virtual bool read_next() = 0; // false when no row follows
};

class MemorySummaryTable : public SummaryTable {
public:
    SummaryRecord& record() override { return m_record; }
    void empty() override;
    void append() override;
    std::int64_t count() override { return static_cast<std::int64_t>(m_rows.size()); }
    bool fetch(std::int64_t n) override;
    void rewrite() override;
    void start() override { m_next = 1; }
    bool at_end() override { return m_next > count(); }
    bool read_next() override;

    const std::vector<SummaryRecord>& rows() const { return m_rows; }

private:
    SummaryRecord m_record;
    std::vector<SummaryRecord> m_rows;
    std::int64_t m_fetched = 0;
    std::int64_t m_next = 1;
};

// The same table holding of each row only its two columns' texts without their trailing
// blanks, back to back in large blocks: a listing of a million short lines takes tens of MB,
// not the 300 bytes a row of the fixed-length record would.
class CompactSummaryTable : public SummaryTable {
public:
    SummaryRecord& record() override { return m_record; }
    void empty() override;
    void append() override;
    std::int64_t count() override { return static_cast<std::int64_t>(m_rows.size()); }
    bool fetch(std::int64_t n) override;
    void rewrite() override;
    void start() override { m_next = 1; }
    bool at_end() override { return m_next > count(); }
    bool read_next() override;

    std::size_t size() const { return m_rows.size(); }
    std::string_view tabla1(std::size_t i) const { return {m_rows[i].text, m_rows[i].length1}; }
    std::string_view tabla2(std::size_t i) const {
        return {m_rows[i].text + m_rows[i].length1, m_rows[i].length2};
    }

private:
    struct Row {
        const char* text; // TABLA1's clipped text, then TABLA2's
        std::uint16_t length1;
        std::uint16_t length2;
    };
    static_assert(SummaryColumn::size() <= 0xffff);
    Row stored(const SummaryRecord& record);

    SummaryRecord m_record;
    std::deque<Row> m_rows;
    decl::TextArena m_texts;
    std::int64_t m_fetched = 0;
    std::int64_t m_next = 1;
};

} // namespace cotejo
