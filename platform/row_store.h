#pragma once

#include "platform/shared_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace cotejo::platform {

// A table of fixed-length rows in one file whose small header names the row layout, so that a
// file of another layout opens as InvalidLayout. Rows are numbered from 1. The operations
// report nothing; through a read-only open the writing ones change nothing.
class RowStore {
public:
    RowStore(std::string layout_name, std::size_t row_size);

    OpenStatus open(const std::string& path, std::uint8_t mode);
    OpenStatus create_empty(const std::string& path) const; // a valid, empty table
    void close();
    bool is_open() const { return m_file.is_open(); }
    bool writable() const { return m_file.writable(); }
    std::size_t row_size() const { return m_row_size; }

    void empty();
    void append(const char* row);
    std::int64_t count() const;
    bool fetch(std::int64_t n, char* row); // false when there is no row n
    void rewrite(const char* row);         // over the row last fetched
    void start();                          // before row 1
    bool at_end() const;
    bool read_next(char* row);             // false when no row follows

    const std::string& header() const { return m_header; }

private:
    std::uint64_t row_offset(std::int64_t n) const;

    std::string m_layout_name;
    std::size_t m_row_size;
    std::string m_header; // names the layout; rows follow it
    SharedFile m_file;
    std::int64_t m_fetched = 0;
    std::int64_t m_next = 1;
};

} // namespace cotejo::platform
