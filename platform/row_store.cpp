/*
 * Keeps fixed-length rows in a file behind a header and passes changes through one window of
 * consecutive rows in memory. append and rewrite change the window and mark it dirty; load_window
 * writes a dirty window out before it reads another stretch, and flush and close write what is
 * left. The row count runs ahead of the file while rows wait in the window, so a reader must look
 * there first. fetch picks the row that rewrite replaces, while start and read_next keep a
 * position of their own.
 */
#include "platform/row_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace cotejo::platform {

// The header names the layout and the row size, so a file of another layout is told apart.
// An empty (0-byte) file is a valid empty table too: the header comes with the first row.
RowStore::RowStore(std::string layout_name, std::size_t row_size)
    : m_layout_name(std::move(layout_name)), m_row_size(row_size),
      m_window_capacity(std::max<std::int64_t>(
          1, static_cast<std::int64_t>(kWindowBytes / std::max<std::size_t>(row_size, 1)))) {
    // open compares this text byte for byte, so changing any of it turns existing files with rows
    // into InvalidLayout.
    m_header = "COTEJOTABS ROW STORE 1\r\nlayout=" + m_layout_name +
               "\r\nrow=" + std::to_string(m_row_size) + "\r\n\r\n";
}

// A failed write cannot be reported from here; a caller that needs to know calls close itself.
RowStore::~RowStore() {
    close();
}

void RowStore::reset() {
    m_has_header = false;
    m_rows = 0;
    m_window.clear();
    m_window_first = 0;
    m_window_rows = 0;
    m_dirty = false;
    m_stale_end = 0;
    m_fetched = 0;
    m_next = 1;
}

OpenStatus RowStore::open(const std::string& path, std::uint8_t mode) {
    close();
    const OpenStatus status = m_file.open(path, mode);
    if (status != OpenStatus::Ok)
        return status;
    const std::int64_t size = m_file.size();
    if (size < 0) {
        const int number = last_error().number;
        m_file.close();
        set_last_error(number);
        return OpenStatus::Other;
    }
    // With a row size of 0 only an empty file passes, which also keeps the division below from
    // dividing by zero.
    bool valid = size == 0;
    if (!valid && m_row_size > 0 && static_cast<std::uint64_t>(size) >= m_header.size()) {
        std::string found(m_header.size(), '\0');
        valid = m_file.read_at(0, found.data(), found.size()) ==
                    static_cast<std::int64_t>(found.size()) &&
                found == m_header;
    }
    if (!valid) {
        m_file.close();
        set_last_error(error_no::InvalidRecordDeclaration, error_no::InvalidRecordDeclaration,
                       std::string(describe(error_no::InvalidRecordDeclaration)));
        return OpenStatus::InvalidLayout;
    }
    reset();
    m_has_header = size > 0;
    // With a 60-byte header and 100-byte rows, a file of 310 bytes gives 250 / 100 = 2 rows; the
    // next append writes over the 50 bytes left.
    if (m_has_header) // a row cut short by an earlier failure is not a row
        m_rows = (size - static_cast<std::int64_t>(m_header.size())) /
                 static_cast<std::int64_t>(m_row_size);
    return OpenStatus::Ok;
}

OpenStatus RowStore::create_empty(const std::string& path) const {
    return SharedFile::create(path, m_header);
}

// The flush needs the open file and so comes first. When it fails the file is closed all the same
// and the unwritten rows are gone.
bool RowStore::close() {
    const bool written = flush();
    m_file.close();
    reset();
    return written;
}

std::uint64_t RowStore::row_offset(std::int64_t index) const {
    return m_header.size() + static_cast<std::uint64_t>(index) * m_row_size;
}

bool RowStore::in_window(std::int64_t index) const {
    return index >= m_window_first && index < m_window_first + m_window_rows;
}

// Loads from index onwards, so a forward walk reads the file once per window. The index must be
// below m_rows. The old window is written first because its buffer is reused.
bool RowStore::load_window(std::int64_t index) {
    if (!write_window()) {
        m_write_failed = true;
        return false;
    }
    // Rows of 100 bytes give a capacity of 655; with 1000 rows, index 700 loads the last 300.
    const std::int64_t rows = std::min(m_window_capacity, m_rows - index);
    m_window.resize(static_cast<std::size_t>(rows) * m_row_size);
    const std::int64_t got = m_file.read_at(row_offset(index), m_window.data(), m_window.size());
    if (got != static_cast<std::int64_t>(m_window.size())) {
        if (got >= 0) // the file holds fewer rows than were stored in it
            set_last_error(error_no::GeneralFailure);
        m_window.clear();
        m_window_rows = 0;
        return false;
    }
    m_window_first = index;
    m_window_rows = rows;
    return true;
}

bool RowStore::flush() {
    if (!write_window())
        return false;
    if (m_stale_end == 0)
        return true;
    const std::uint64_t end = row_offset(m_rows);
    // Cuts only when the new rows end before the old ones did. If the cut fails, m_stale_end stays
    // set and the next flush tries again.
    if (end < m_stale_end && !m_file.truncate(end))
        return false;
    m_stale_end = 0;
    return true;
}

// Writes the header before the first rows. The flags change only after a successful write, so a
// failed one is repeated by the next call. The window stays loaded and goes on serving reads.
bool RowStore::write_window() {
    if (!m_dirty)
        return true;
    if (!m_has_header) {
        if (!m_file.write_at(0, m_header.data(), m_header.size()))
            return false;
        m_has_header = true;
    }
    if (!m_file.write_at(row_offset(m_window_first), m_window.data(), m_window.size()))
        return false;
    m_dirty = false;
    return true;
}

void RowStore::discard_unwritten() {
    m_window.clear();
    m_window_rows = 0;
    m_dirty = false;
}

bool RowStore::empty() {
    if (!writable()) {
        set_last_error(error_no::AccessDenied);
        return false;
    }
    discard_unwritten();
    m_rows = 0;
    m_window_first = 0;
    m_fetched = 0;
    m_next = 1;
    m_stale_end = 0;
    // Emptied in place: another open of this file must keep seeing the same file. Without a
    // header a cut-off first header may lie there, which would read as another layout.
    return m_file.truncate(m_has_header ? m_header.size() : 0);
}

bool RowStore::empty_keeping_space() {
    // A missing header, a read-only open or an unknown size all give -1 and leave the work, or the
    // refusal, to empty().
    const std::int64_t size = m_has_header && writable() ? m_file.size() : -1;
    if (size < 0)
        return empty();
    discard_unwritten();
    m_rows = 0;
    m_window_first = 0;
    m_fetched = 0;
    m_next = 1;
    // If the file was 1060 bytes and two 100-byte rows follow a 60-byte header, flush cuts it at
    // 260.
    m_stale_end = static_cast<std::uint64_t>(size);
    return true;
}

bool RowStore::append(const char* row) {
    if (!writable()) {
        set_last_error(error_no::AccessDenied);
        return false;
    }
    // Only a window that ends at the table's last row and has room can grow; otherwise the next
    // row would not be its neighbour in the file.
    const bool extends_window = m_window_rows > 0 && m_window_first + m_window_rows == m_rows &&
                                m_window_rows < m_window_capacity;
    if (!extends_window) {
        if (!write_window())
            return false;
        m_window.clear();
        m_window_first = m_rows;
        m_window_rows = 0;
    }
    m_window.append(row, m_row_size);
    ++m_window_rows;
    ++m_rows;
    m_dirty = true;
    // A full window is written at once. If that fails the answer is false, yet the row is counted
    // and kept, so appending it again would store it twice.
    return m_window_rows < m_window_capacity || write_window();
}

bool RowStore::fetch(std::int64_t n, char* row) {
    m_write_failed = false;
    if (n < 1 || n > m_rows)
        return false;
    if (!in_window(n - 1) && !load_window(n - 1))
        return false;
    std::memcpy(row,
                m_window.data() + static_cast<std::size_t>(n - 1 - m_window_first) * m_row_size,
                m_row_size);
    // Set only on success: after a failed fetch, rewrite still aims at the row fetched before.
    m_fetched = n;
    return true;
}

bool RowStore::rewrite(const char* row) {
    if (!writable()) {
        set_last_error(error_no::AccessDenied);
        return false;
    }
    if (m_fetched < 1 || m_fetched > m_rows)
        return true; // no row to rewrite: nothing changes
    // An append since the fetch may have moved the window away from this row.
    if (!in_window(m_fetched - 1) && !load_window(m_fetched - 1))
        return false;
    std::memcpy(m_window.data() +
                    static_cast<std::size_t>(m_fetched - 1 - m_window_first) * m_row_size,
                row, m_row_size);
    m_dirty = true;
    return true;
}

void RowStore::start() {
    m_next = 1;
}

bool RowStore::at_end() const {
    return m_next > m_rows;
}

bool RowStore::read_next(char* row) {
    if (!fetch(m_next, row))
        return false;
    // A failed read leaves the position alone, so the same row can be tried again.
    ++m_next;
    return true;
}

// Unwritten rows exist only in the window, so any row outside it can be read straight from the
// file. The pointer given to take is good only during that call.
bool RowStore::each_row(const std::function<void(const char*)>& take) {
    std::string row(m_row_size, '\0');
    for (std::int64_t index = 0; index < m_rows; ++index) {
        if (in_window(index)) {
            take(m_window.data() + static_cast<std::size_t>(index - m_window_first) * m_row_size);
            continue;
        }
        if (m_file.read_at(row_offset(index), row.data(), m_row_size) !=
            static_cast<std::int64_t>(m_row_size))
            return false;
        take(row.data());
    }
    return true;
}

} // namespace cotejo::platform
