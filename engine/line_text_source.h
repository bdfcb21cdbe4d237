#pragma once

#include "engine/line_reader.h"
#include "engine/text_source.h"

#include <string>

namespace cotejo {

// A module read from any byte source through a 200-column line reader.
class LineTextSource : public TextSource {
public:
    explicit LineTextSource(ByteSource& source, LineEnds ends = LineEnds::crlf)
        : m_reader(source, ModuleLine::size(), ends) {}

    void start() override { m_reader.start(); }
    bool at_end() override { return m_reader.at_end(); }
    const ModuleLine& read_next() override {
        m_reader.read_next(m_record.data());
        return m_record;
    }

    std::size_t filled() const override { return m_reader.filled(); }

    const ModuleLine& record() const { return m_record; }
    LineReader& reader() { return m_reader; }

private:
    LineReader m_reader;
    ModuleLine m_record;
};

// A module held in memory, for the comparer and the tests.
class MemoryTextSource : public TextSource {
public:
    explicit MemoryTextSource(std::string bytes) : m_bytes(std::move(bytes)), m_lines(m_bytes) {}

    void start() override { m_lines.start(); }
    bool at_end() override { return m_lines.at_end(); }
    const ModuleLine& read_next() override { return m_lines.read_next(); }
    std::size_t filled() const override { return m_lines.filled(); }

private:
    MemoryByteSource m_bytes;
    LineTextSource m_lines;
};

} // namespace cotejo
