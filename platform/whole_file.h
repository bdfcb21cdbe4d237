#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cotejo::platform {

// What tells one state of a file from another without reading it: a copy read under one stamp
// is still the file's content while the stamp stays the same.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds, or the system's own unit
    std::uint64_t device = 0;
    std::uint64_t id = 0;
    bool operator==(const FileStamp&) const = default;
};

enum class FileKind { Missing, Regular, Other, Failed }; // Other: a FIFO, device, folder ...

// The kind and stamp of the file a name leads to (links followed).
FileKind stamp_of(const std::string& path, FileStamp& stamp);

enum class StandardStream { Input, Output };

// The kind and stamp of the file a standard stream of this process was opened on.
FileKind stamp_of(StandardStream stream, FileStamp& stamp);

// Reads a regular file whole. Anything else is not read at all: a FIFO or a device never blocks
// and never feeds an endless read, since only regular files are read, and only up to the size
// they had when opened.
FileKind read_regular_file(const std::string& path, std::string& text, FileStamp& stamp);

// NoTemporary: the folder refuses a new file; NotRenamed: the system refused the rename (as
// Windows does while another program holds the file open). In both nothing was changed.
enum class ReplaceResult { Replaced, NoTemporary, NotRenamed, Failed };

// Replaces the file's content by writing a temporary file beside it, syncing it, renaming it
// over the file and syncing the folder; a link is followed, so its target is replaced. On any
// failure the old file is as it was and no temporary file is left. A read-only file is
// refused, as on Windows. Failures set last_error().
ReplaceResult replace_file(const std::string& path, std::string_view bytes);

// Writes a whole file such as a report: a regular file or a new name through replace_file; a
// name that leads to an existing pipe, FIFO or device (/dev/stdout, a process substitution) is
// written in order as a stream, since it cannot be replaced. A folder is refused. A FIFO that
// no program reads yet is waited for; waiting, when given, is called once if that lasts more
// than a few seconds.
bool write_whole_file(const std::string& path, std::string_view bytes,
                      const std::function<void()>& waiting = {});

// Both names lead to one existing file.
bool same_file(const std::string& a, const std::string& b);

} // namespace cotejo::platform
