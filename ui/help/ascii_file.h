/*
 * Presents one shared file both as a sequential source and as one read at given offsets, counting
 * the bytes and read calls since the last open. An opener passed at construction takes the place
 * of the file's own open.
 */
#pragma once

#include "engine/fixed_text.h"
#include "engine/line_reader.h"
#include "platform/shared_file.h"
#include "ui/help/line_index.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace cotejo::ui {

// A text file of a window's own, read line by line (ASCIIFILE2 of the help window).
class AsciiFile : public ByteSource, public PositionalSource {
public:
    using TextLine = FixedText<255>; // A2:TEXTLINE
    using Opener = std::function<platform::OpenStatus(platform::SharedFile&, const std::string&,
                                                      std::uint8_t)>;

    AsciiFile() = default;
    explicit AsciiFile(Opener opener) : m_opener(std::move(opener)) {}

    // Zeroes both counters before trying, so they start afresh even when the open fails.
    platform::OpenStatus open(const std::string& name, std::uint8_t mode);
    void close() { m_file.close(); }
    bool is_open() const { return m_file.is_open(); }
    std::int64_t size() const override { return m_file.size(); }

    std::int64_t read(char* buffer, std::size_t n) override;
    bool seek(std::uint64_t offset) override { return m_file.seek(offset); }
    std::int64_t read_at(std::uint64_t offset, char* buffer, std::size_t n) override;
    bool concurrent() const override;

    std::uint64_t bytes_read() const { return m_bytes_read; }
    std::uint64_t reads() const { return m_reads; }

    TextLine A2_TEXTLINE;

private:
    Opener m_opener;
    platform::SharedFile m_file;
    // Atomic because LineIndex may call read_at() from several threads at once when concurrent()
    // allows it. A failed read adds nothing here but still counts in m_reads.
    std::atomic<std::uint64_t> m_bytes_read = 0;
    std::atomic<std::uint64_t> m_reads = 0;
};

} // namespace cotejo::ui
