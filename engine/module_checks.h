#pragma once

#include "engine/line_reader.h"
#include "engine/text_source.h"

namespace cotejo {

// Whether some line of the module contains "!region File Declaration". Without one the
// scanner finds nothing, which must not pass for "no tables in common".
bool declares_region(TextSource& module);

// A module whose lines end in LF alone: it holds no CR LF at all, while its first line, as the
// line reader cuts it, holds an LF byte. Read with CR LF line ends it is one line.
bool lines_end_in_lf_alone(ByteSource& bytes);

// Where the region line stands when lines end at CR LF alone. A module whose first lines end in
// LF and the rest in CR LF hides the line in one long line: an LF follows its text there, or it
// is found only when a lone LF ends a line too.
enum class RegionLine { Found, Missing, AmongLfEnds };
RegionLine find_region_line(ByteSource& bytes);

} // namespace cotejo
