#include "app/file_object.h"

#include "app/error_service.h"

#include <cstring>

namespace cotejo {

namespace {

constexpr std::uint16_t kAccessDenied = 2;
constexpr std::uint16_t kFileCreationError = 12;
constexpr std::uint16_t kInvalidFile = 26;
constexpr std::uint16_t kFileAccessError = 29;
constexpr int kTries = 2;
constexpr std::size_t kModuleLineWidth = 200;

} // namespace

FileObject::FileObject(ErrorService& errors, std::uint8_t OPENMODE,
                       std::function<std::string()> name)
    : m_errors(errors), m_openmode(OPENMODE), m_name(std::move(name))
{
}

int FileObject::open()
{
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

void FileObject::close()
{
    if (m_open_count == 0)
        return;
    if (--m_open_count == 0 && m_used) {
        physical_close();
        m_used = false;
    }
}

TextFileObject::TextFileObject(ErrorService& errors, std::uint8_t OPENMODE,
                               std::function<std::string()> name)
    : FileObject(errors, OPENMODE, std::move(name)), m_reader(*this, kModuleLineWidth)
{
}

void TextFileObject::start() { m_reader.start(); }

bool TextFileObject::at_end() { return m_reader.at_end(); }

const ModuleLine& TextFileObject::read_next()
{
    m_reader.read_next(m_record.data());
    return m_record;
}

std::int64_t TextFileObject::read(char* buffer, std::size_t n) { return m_file.read(buffer, n); }

bool TextFileObject::seek(std::uint64_t offset) { return m_file.seek(offset); }

platform::OpenStatus TextFileObject::physical_open(const std::string& path, std::uint8_t mode)
{
    const platform::OpenStatus status = m_file.open(path, mode);
    if (status == platform::OpenStatus::Ok)
        m_reader.start();
    return status;
}

platform::OpenStatus TextFileObject::physical_create(const std::string& path)
{
    return platform::SharedFile::create_empty(path);
}

void TextFileObject::physical_close() { m_file.close(); }

SummaryFileObject::SummaryFileObject(ErrorService& errors, std::uint8_t OPENMODE,
                                     std::function<std::string()> name)
    : FileObject(errors, OPENMODE, std::move(name)), m_store(kLayoutName, kRowSize)
{
}

std::string SummaryFileObject::storage_path(const std::string& name)
{
    return name + kExtension;
}

void SummaryFileObject::load_row(const char* row)
{
    std::memcpy(m_record.TABLA1.data(), row, SummaryColumn::size());
    std::memcpy(m_record.TABLA2.data(), row + SummaryColumn::size(), SummaryColumn::size());
}

void SummaryFileObject::store_row(char* row) const
{
    std::memcpy(row, m_record.TABLA1.data(), SummaryColumn::size());
    std::memcpy(row + SummaryColumn::size(), m_record.TABLA2.data(), SummaryColumn::size());
}

void SummaryFileObject::empty() { m_store.empty(); }

void SummaryFileObject::append()
{
    char row[kRowSize];
    store_row(row);
    m_store.append(row);
}

std::int64_t SummaryFileObject::count() { return m_store.count(); }

bool SummaryFileObject::fetch(std::int64_t n)
{
    char row[kRowSize];
    if (!m_store.fetch(n, row))
        return false;
    load_row(row);
    return true;
}

void SummaryFileObject::rewrite()
{
    char row[kRowSize];
    store_row(row);
    m_store.rewrite(row);
}

void SummaryFileObject::start() { m_store.start(); }

bool SummaryFileObject::at_end() { return m_store.at_end(); }

bool SummaryFileObject::read_next()
{
    char row[kRowSize];
    if (!m_store.read_next(row))
        return false;
    load_row(row);
    return true;
}

platform::OpenStatus SummaryFileObject::physical_open(const std::string& path, std::uint8_t mode)
{
    return m_store.open(storage_path(path), mode);
}

platform::OpenStatus SummaryFileObject::physical_create(const std::string& path)
{
    return m_store.create_empty(storage_path(path));
}

void SummaryFileObject::physical_close() { m_store.close(); }

} // namespace cotejo
