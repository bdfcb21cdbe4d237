#pragma once

#include "engine/line_reader.h"
#include "engine/summary_table.h"
#include "engine/text_source.h"
#include "platform/row_store.h"
#include "platform/shared_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cotejo {

class ErrorService;

// One file of the data dictionary: open count, OPENMODE, CREATE, LOCKRECOVER, display name,
// and the open algorithm with its messages.
class FileObject {
public:
    FileObject(ErrorService& errors, std::uint8_t OPENMODE, std::function<std::string()> name);
    virtual ~FileObject() = default;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int open();   // 0 on success; failures are shown, fatal ones end the program
    void close(); // never below 0; the last close closes the file

    int open_count() const { return m_open_count; }
    bool used() const { return m_used; }
    std::uint8_t OPENMODE() const { return m_openmode; }
    std::string name() const { return m_name(); } // also the display name

    bool CREATE = true;
    int LOCKRECOVER = 10;

protected:
    int report(std::uint16_t number); // the message with this file's name as "%File"
    virtual platform::OpenStatus physical_open(const std::string& path, std::uint8_t mode) = 0;
    virtual platform::OpenStatus physical_create(const std::string& path) = 0;
    virtual void physical_close() = 0;

private:
    ErrorService& m_errors;
    std::uint8_t m_openmode;
    std::function<std::string()> m_name;
    int m_open_count = 0;
    bool m_used = false;
};

// ARCHIVO1, ARCHIVO2 and AYUDA: text files read through the line reader (200 columns).
class TextFileObject : public FileObject, public TextSource, public ByteSource {
public:
    TextFileObject(ErrorService& errors, std::uint8_t OPENMODE, std::function<std::string()> name);

    void start() override;
    bool at_end() override;
    const ModuleLine& read_next() override;
    std::size_t filled() const override { return m_reader.filled(); }
    const ModuleLine& record() const { return m_record; }

    std::int64_t read(char* buffer, std::size_t n) override;
    bool seek(std::uint64_t offset) override;

protected:
    platform::OpenStatus physical_open(const std::string& path, std::uint8_t mode) override;
    platform::OpenStatus physical_create(const std::string& path) override;
    void physical_close() override;

private:
    platform::SharedFile m_file;
    LineReader m_reader;
    ModuleLine m_record;
};

// RESUMEN: the working table of 300-character rows. The rows live in the file while it can be
// written; a read-only open, or a write that fails, turns the table over to memory until the
// file is closed, so that whatever reads it back gets this run's rows.
class SummaryFileObject : public FileObject, public SummaryTable {
public:
    static constexpr const char* kLayoutName = "RESUMEN TABLA1 150 TABLA2 150";
    static constexpr std::size_t kRowSize = 2 * SummaryColumn::size(); // RES:RECORD
    static constexpr const char* kExtension = ".dat"; // "RESUMEN" is stored as "RESUMEN.dat"
    static std::string storage_path(const std::string& name);
    SummaryFileObject(ErrorService& errors, std::uint8_t OPENMODE,
                      std::function<std::string()> name);

    SummaryRecord& record() override { return m_record; }
    void empty() override;
    void append() override;
    std::int64_t count() override;
    bool fetch(std::int64_t n) override;
    void rewrite() override;
    void start() override;
    bool at_end() override;
    bool read_next() override;

    bool in_memory() const { return m_in_memory; }

protected:
    platform::OpenStatus physical_open(const std::string& path, std::uint8_t mode) override;
    platform::OpenStatus physical_create(const std::string& path) override;
    void physical_close() override;

private:
    static const char* stored_form(const SummaryRecord& record); // the row as stored
    void load_row(const char* row);
    void store_row(char* row) const;
    // After a read-only open or a failed write: the rows go on in memory. keep_rows carries
    // the rows the table holds now over.
    void use_memory(bool keep_rows);
    void write_failed();
    bool fetch_stored(std::int64_t n);

    platform::RowStore m_store;
    MemorySummaryTable m_memory;
    bool m_in_memory = false;
    std::int64_t m_fetched = 0;
    std::int64_t m_next = 1;
    SummaryRecord m_record;
};

// RELATE:file: no file is related to another, so opens and closes pass straight through.
class RelationHandle {
public:
    explicit RelationHandle(FileObject& file) : m_file(file) {}
    int open() { return m_file.open(); }
    void close() { m_file.close(); }
    FileObject& file() { return m_file; }

private:
    FileObject& m_file;
};

} // namespace cotejo
