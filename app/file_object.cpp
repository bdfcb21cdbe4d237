#include "app/file_object.h"

#include "app/error_service.h"

#include <cstddef>
#include <cstring>

namespace cotejo {

namespace {

constexpr std::uint16_t kAccessDenied = 2;
constexpr std::uint16_t kFileCreationError = 12;
constexpr std::uint16_t kInvalidFile = 26;
constexpr std::uint16_t kFileAccessError = 29;
constexpr std::uint16_t kFileWriteError = 30;
constexpr std::uint16_t kFileReadError = 31;
constexpr int kTries = 2;
constexpr std::size_t kModuleLineWidth = 200;

} // namespace

FileObject::FileObject(ErrorService& errors, std::uint8_t OPENMODE,
                       std::function<std::string()> name)
    : m_errors(errors), m_openmode(OPENMODE), m_name(std::move(name)) {}

int FileObject::open() {
    ++m_open_count;
    if (m_used)
        return 0;
    const std::string display_name = name();
    auto raise = [&](std::uint16_t number) {
        m_errors.set_file(display_name);
        return static_cast<int>(m_errors.raise(number));
    };
    for (int attempt = 0; attempt < kTries; ++attempt) {
        platform::OpenStatus status = physical_open(display_name, m_openmode);
        if (status == platform::OpenStatus::AccessDenied) {
            // Stale-lock recovery with LOCKRECOVER: our locks die with their owner, so there
            // is nothing to recover; the repeat still gets its chance.
            status = physical_open(display_name, m_openmode);
        }
        switch (status) {
        case platform::OpenStatus::Ok:
            m_used = true;
            return 0;
        case platform::OpenStatus::AccessDenied:
            if (!platform::open_mode::wants_write(m_openmode))
                return raise(kFileAccessError);
            m_openmode = platform::open_mode::read_only(m_openmode);
            raise(kAccessDenied);
            continue;
        case platform::OpenStatus::NotFound:
            if (!CREATE)
                return raise(kFileAccessError);
            if (physical_create(display_name) != platform::OpenStatus::Ok)
                return raise(kFileCreationError);
            continue;
        case platform::OpenStatus::InvalidLayout:
            return raise(kInvalidFile);
        case platform::OpenStatus::Other:
            return raise(kFileAccessError);
        }
    }
    return raise(kFileAccessError);
}

int FileObject::report(std::uint16_t number) {
    m_errors.set_file(name());
    return static_cast<int>(m_errors.raise(number));
}

void FileObject::close() {
    if (m_open_count == 0)
        return;
    if (--m_open_count == 0 && m_used) {
        physical_close();
        m_used = false;
    }
}

TextFileObject::TextFileObject(ErrorService& errors, std::uint8_t OPENMODE,
                               std::function<std::string()> name)
    : FileObject(errors, OPENMODE, std::move(name)), m_reader(*this, kModuleLineWidth) {}

void TextFileObject::start() {
    m_reader.start();
}

bool TextFileObject::at_end() {
    return m_reader.at_end();
}

const ModuleLine& TextFileObject::read_next() {
    m_reader.read_next(m_record.data());
    return m_record;
}

std::int64_t TextFileObject::read(char* buffer, std::size_t n) {
    return m_file.read(buffer, n);
}

bool TextFileObject::seek(std::uint64_t offset) {
    return m_file.seek(offset);
}

platform::OpenStatus TextFileObject::physical_open(const std::string& path, std::uint8_t mode) {
    const platform::OpenStatus status = m_file.open(path, mode);
    if (status == platform::OpenStatus::Ok)
        m_reader.start();
    return status;
}

platform::OpenStatus TextFileObject::physical_create(const std::string& path) {
    return platform::SharedFile::create_empty(path);
}

void TextFileObject::physical_close() {
    m_file.close();
}

SummaryFileObject::SummaryFileObject(ErrorService& errors, std::uint8_t OPENMODE,
                                     std::function<std::string()> name)
    : FileObject(errors, OPENMODE, std::move(name)), m_store(kLayoutName, kRowSize) {}

std::string SummaryFileObject::storage_path(const std::string& name) {
    return name + kExtension;
}

// The record's two columns lie one after the other, as a stored row holds them.
static_assert(sizeof(SummaryRecord) == SummaryFileObject::kRowSize &&
              offsetof(SummaryRecord, TABLA2) == SummaryColumn::size());

const char* SummaryFileObject::stored_form(const SummaryRecord& record) {
    return reinterpret_cast<const char*>(&record);
}

void SummaryFileObject::load_row(const char* row) {
    std::memcpy(m_record.TABLA1.data(), row, SummaryColumn::size());
    std::memcpy(m_record.TABLA2.data(), row + SummaryColumn::size(), SummaryColumn::size());
}

void SummaryFileObject::store_row(char* row) const {
    std::memcpy(row, m_record.TABLA1.data(), SummaryColumn::size());
    std::memcpy(row + SummaryColumn::size(), m_record.TABLA2.data(), SummaryColumn::size());
}

// A failed write is shown once, with the storage error's own text; the file is then emptied
// (no partial summary stays behind for a complete one) and the rows go on in memory.
void SummaryFileObject::write_failed() {
    report(kFileWriteError);
    use_memory(true);
    m_store.discard_unwritten();
    m_store.empty();
}

void SummaryFileObject::use_memory(bool keep_rows) {
    if (m_in_memory)
        return;
    m_in_memory = true;
    m_memory.empty();
    if (!keep_rows)
        return;
    const bool read = m_store.each_row([this](const char* row) {
        std::memcpy(m_memory.record().TABLA1.data(), row, SummaryColumn::size());
        std::memcpy(m_memory.record().TABLA2.data(), row + SummaryColumn::size(),
                    SummaryColumn::size());
        m_memory.append();
    }); // through the memory table's own buffer: the record still holds the row at hand
    if (!read)
        report(kFileReadError); // fatal: the rows could not be carried over
}

void SummaryFileObject::empty() {
    if (!m_in_memory && !m_store.writable()) {
        use_memory(false); // read-only: the file keeps its rows
    } else if (!m_in_memory && !m_store.empty_keeping_space()) {
        write_failed();
    }
    if (m_in_memory)
        m_memory.empty();
}

void SummaryFileObject::append() {
    if (!m_in_memory) {
        const char* row = stored_form(m_record);
        if (!m_store.writable()) {
            use_memory(true);
        } else {
            const std::int64_t before = m_store.count();
            if (m_store.append(row))
                return;
            const bool kept = m_store.count() > before; // the row waits among the unwritten ones
            write_failed();
            if (kept)
                return;
        }
    }
    m_memory.record() = m_record;
    m_memory.append();
}

std::int64_t SummaryFileObject::count() {
    return m_in_memory ? m_memory.count() : m_store.count();
}

bool SummaryFileObject::fetch_stored(std::int64_t n) {
    char row[kRowSize];
    if (m_store.fetch(n, row)) {
        load_row(row);
        return true;
    }
    if (n < 1 || n > m_store.count())
        return false;
    if (!m_store.write_failed()) {
        report(kFileReadError); // a stored row that cannot be read back: fatal
        return false;
    }
    write_failed(); // the rows waiting to be written go on in memory with the rest
    if (!m_memory.fetch(n))
        return false;
    m_record = m_memory.record();
    return true;
}

bool SummaryFileObject::fetch(std::int64_t n) {
    if (!m_in_memory) {
        if (!fetch_stored(n))
            return false;
    } else {
        if (!m_memory.fetch(n))
            return false;
        m_record = m_memory.record();
    }
    m_fetched = n;
    return true;
}

void SummaryFileObject::rewrite() {
    if (!m_in_memory) {
        char row[kRowSize];
        store_row(row);
        if (!m_store.writable())
            use_memory(true);
        else if (m_store.rewrite(row))
            return;
        else
            write_failed();
    }
    const SummaryRecord changed = m_record;
    if (m_memory.fetch(m_fetched)) {
        m_memory.record() = changed;
        m_memory.rewrite();
    }
}

// Row order over fetch, so that a scan goes on where it stood if the table turns to memory.
void SummaryFileObject::start() {
    m_next = 1;
}

bool SummaryFileObject::at_end() {
    return m_next > count();
}

bool SummaryFileObject::read_next() {
    if (!fetch(m_next))
        return false;
    ++m_next;
    return true;
}

platform::OpenStatus SummaryFileObject::physical_open(const std::string& path, std::uint8_t mode) {
    m_in_memory = false;
    m_memory.empty();
    m_fetched = 0;
    m_next = 1;
    return m_store.open(storage_path(path), mode);
}

platform::OpenStatus SummaryFileObject::physical_create(const std::string& path) {
    return m_store.create_empty(storage_path(path));
}

// The last rows reach the file here at the latest; a failure is shown like any other write.
void SummaryFileObject::physical_close() {
    if (!m_in_memory && !m_store.flush())
        write_failed();
    m_store.close();
    m_in_memory = false;
    m_memory.empty();
}

} // namespace cotejo
