#include "platform/row_store.h"

#include <utility>

namespace cotejo::platform {

// The header names the layout and the row size, so a file of another layout is told apart.
// An empty (0-byte) file is a valid empty table too: the header comes with the first row.
RowStore::RowStore(std::string layout_name, std::size_t row_size)
    : m_layout_name(std::move(layout_name)), m_row_size(row_size)
{
    m_header = "COTEJOTABS ROW STORE 1\r\nlayout=" + m_layout_name + "\r\nrow=" + std::to_string(m_row_size) +
               "\r\n\r\n";
}

OpenStatus RowStore::open(const std::string& path, std::uint8_t mode)
{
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
    bool valid = size == 0;
    if (!valid && m_row_size > 0 && static_cast<std::uint64_t>(size) >= m_header.size()) {
        std::string found(m_header.size(), '\0');
        valid = m_file.read_at(0, found.data(), found.size()) == static_cast<std::int64_t>(found.size()) &&
                found == m_header;
    }
    if (!valid) {
        m_file.close();
        set_last_error(error_no::InvalidRecordDeclaration, error_no::InvalidRecordDeclaration,
                       std::string(describe(error_no::InvalidRecordDeclaration)));
        return OpenStatus::InvalidLayout;
    }
    m_fetched = 0;
    m_next = 1;
    return OpenStatus::Ok;
}

OpenStatus RowStore::create_empty(const std::string& path) const
{
    return SharedFile::create(path, m_header);
}

void RowStore::close()
{
    m_file.close();
    m_fetched = 0;
    m_next = 1;
}

std::uint64_t RowStore::row_offset(std::int64_t n) const
{
    return m_header.size() + static_cast<std::uint64_t>(n - 1) * m_row_size;
}

void RowStore::empty()
{
    if (!writable())
        return;
    const std::int64_t size = m_file.size();
    // Emptied in place: another open of this file must keep seeing the same file.
    if (size > 0)
        m_file.truncate(m_header.size());
    m_fetched = 0;
    m_next = 1;
}

void RowStore::append(const char* row)
{
    if (!writable())
        return;
    const std::int64_t rows = count();
    if (rows == 0 && m_file.size() == 0 && !m_file.write_at(0, m_header.data(), m_header.size()))
        return;
    // A row cut short by an earlier failure is overwritten.
    m_file.write_at(row_offset(rows + 1), row, m_row_size);
}

std::int64_t RowStore::count() const
{
    if (!is_open() || m_row_size == 0)
        return 0;
    const std::int64_t size = m_file.size();
    if (size <= static_cast<std::int64_t>(m_header.size()))
        return 0;
    return (size - static_cast<std::int64_t>(m_header.size())) / static_cast<std::int64_t>(m_row_size);
}

bool RowStore::fetch(std::int64_t n, char* row)
{
    if (n < 1 || n > count())
        return false;
    if (m_file.read_at(row_offset(n), row, m_row_size) != static_cast<std::int64_t>(m_row_size))
        return false;
    m_fetched = n;
    return true;
}

void RowStore::rewrite(const char* row)
{
    if (!writable() || m_fetched < 1 || m_fetched > count())
        return;
    m_file.write_at(row_offset(m_fetched), row, m_row_size);
}

void RowStore::start()
{
    m_next = 1;
}

bool RowStore::at_end() const
{
    return m_next > count();
}

bool RowStore::read_next(char* row)
{
    if (!fetch(m_next, row))
        return false;
    ++m_next;
    return true;
}

} // namespace cotejo::platform
