#pragma once

#include "platform/shared_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace cotejo::platform {

// A table of fixed-length rows in one file whose small header names the row layout, so that a
// file of another layout opens as InvalidLayout. Rows are numbered from 1.
//
// Rows go through one window of up to kWindowBytes: appends and rewrites land in it and reach
// the file when it is full, when a row outside it is wanted, at flush and at close. The row
// count is kept, not asked of the file. What the table reads back is what was stored, written
// or not. A write that fails answers false with last_error() saying why; the window keeps its
// rows, so nothing stored is lost from the table while it stays open. Through a read-only open
// the writing operations change nothing and answer false (access denied).
class RowStore {
public:
    static constexpr std::size_t kWindowBytes = 64 * 1024;

    RowStore(std::string layout_name, std::size_t row_size);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    OpenStatus open(const std::string& path, std::uint8_t mode);
    OpenStatus create_empty(const std::string& path) const; // a valid, empty table
    bool close(); // closed either way; false when the rows could not be written first
    bool is_open() const { return m_file.is_open(); }
    bool writable() const { return m_file.writable(); }
    std::size_t row_size() const { return m_row_size; }

    bool empty();
    // Empties the table as empty() does, but leaves the earlier rows' bytes in the file to be
    // written over, which costs far less than cutting the file and growing it again; whatever
    // of them is not written over is cut away at flush and close.
    bool empty_keeping_space();
    bool append(const char* row);
    std::int64_t count() const { return m_rows; }
    // False when there is no row n or it cannot be had: the unwritten rows could not be written
    // to make room (write_failed() then tells), or the row could not be read.
    bool fetch(std::int64_t n, char* row);
    bool write_failed() const { return m_write_failed; } // of the last fetch
    bool rewrite(const char* row);                       // over the row last fetched
    void start();                                        // before row 1
    bool at_end() const;
    bool read_next(char* row); // false when no row follows
    bool flush();              // the stored rows to the file, and the file cut to them
    // Drops the rows not yet written, so that close writes nothing more.
    void discard_unwritten();
    // Every row in order, as the table reads it back, without moving the window.
    bool each_row(const std::function<void(const char*)>& take);

    const std::string& header() const { return m_header; }

private:
    std::uint64_t row_offset(std::int64_t index) const; // index from 0
    bool in_window(std::int64_t index) const;
    bool load_window(std::int64_t index);
    bool write_window();
    void reset();

    std::string m_layout_name;
    std::size_t m_row_size;
    std::int64_t m_window_capacity; // rows
    std::string m_header;           // names the layout; rows follow it
    SharedFile m_file;
    bool m_has_header = false; // on the disk
    std::int64_t m_rows = 0;
    std::string m_window;
    std::int64_t m_window_first = 0; // index from 0 of the window's first row
    std::int64_t m_window_rows = 0;
    bool m_dirty = false;
    std::uint64_t m_stale_end = 0; // the end of earlier rows the file still holds, 0 for none
    bool m_write_failed = false;
    std::int64_t m_fetched = 0;
    std::int64_t m_next = 1;
};

} // namespace cotejo::platform
