#pragma once

#include "engine/fixed_text.h"

namespace cotejo {

using ModuleLine = FixedText<200>; // AR1:DATO, AR2:DATO

// A source module as the engine reads it: the text-file operations start, at end, read next.
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual void start() = 0;
    virtual bool at_end() = 0;
    // Fills the file's record with the next line and returns it.
    virtual const ModuleLine& read_next() = 0;
    // Past this many characters the line last read is blank; a source that does not know
    // answers the whole width.
    virtual std::size_t filled() const { return ModuleLine::size(); }
};

} // namespace cotejo
