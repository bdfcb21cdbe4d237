/*
 * Identifies, reads and replaces whole files, with a Windows and a POSIX branch for the system
 * calls. Both stamp_of forms and read_regular_file sort what they find into a FileKind, and fill
 * the stamp from an open handle or a stat result. Writing goes through write_whole_file, which
 * streams to an existing FIFO or device on POSIX and leaves the rest to replace_file. That one
 * writes a temporary file beside the target and renames it into place, so the order of write,
 * sync, close and rename matters.
 */
#include "platform/whole_file.h"

#include "platform/native_path.h"
#include "platform/shared_file.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cotejo::platform {

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// How long a FIFO may go unread before the writer is told that it waits.
constexpr std::chrono::seconds kFifoPatience{3};
#endif

// Appends a dot and 16 hexadecimal digits to the target's own path: a random value of 255 turns
// informe.txt into informe.txt.00000000000000ff. Staying in the target's folder keeps the later
// rename within one file system. The generator is per thread, so no lock is needed, and a name
// already taken makes create_new fail instead of overwriting it.
std::string temp_name_beside(const fs::path& target) {
    thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
    fs::path temp = target;
    temp += suffix;
    return path_bytes(temp);
}

#ifdef _WIN32

// Closes the handle on every way out of the functions below, so their early returns need no
// cleanup.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

// Fills the stamp only for a regular file. Size and id arrive as two 32-bit halves: a high half of
// 1 and a low half of 5 give 4294967301. The time stays in the system's 100-nanosecond units,
// which is enough for comparing stamps.
FileKind describe_handle(HANDLE h, FileStamp& stamp) {
    if (GetFileType(h) != FILE_TYPE_DISK)
        return FileKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return FileKind::Failed;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileKind::Other;
    stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime);
    stamp.device = info.dwVolumeSerialNumber;
    stamp.id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return FileKind::Regular;
}

// Regular here means only that the handle opened. FILE_FLAG_BACKUP_SEMANTICS lets folders open
// too, so callers must still pass the handle to describe_handle, which answers Other for them.
FileKind open_for(const std::string& path, DWORD access, Handle& file) {
    file.h = CreateFileW(widen(path).c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file.h != INVALID_HANDLE_VALUE)
        return FileKind::Regular;
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? FileKind::Missing
                                                                        : FileKind::Failed;
}

#else

// Seconds and nanoseconds join into one number, so 2 s and 5 ns become 2000000005 and two changes
// within one second can still differ.
FileKind kind_of(const struct stat& info, FileStamp& stamp) {
    if (!S_ISREG(info.st_mode))
        return FileKind::Other;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.id = static_cast<std::uint64_t>(info.st_ino);
    return FileKind::Regular;
}

// ENOTDIR counts as missing because a part of the path is a file, so nothing can exist below it.
FileKind missing_or_failed(int err) {
    return err == ENOENT || err == ENOTDIR ? FileKind::Missing : FileKind::Failed;
}

// Asks for the renamed entry itself to reach the disk, which syncing the file's content does not
// cover. A target without a folder part has an empty parent, which stands for the current folder.
void sync_folder(const fs::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // a folder that cannot be synced (some file systems) is no failure of the write
    ::close(fd);
}

#endif

} // namespace

FileKind stamp_of(const std::string& path, FileStamp& stamp) {
    stamp = FileStamp{};
#ifdef _WIN32
    Handle file;
    // Access 0 is enough to query attributes and does not ask for the right to read the content.
    const FileKind opened = open_for(path, 0, file);
    return opened == FileKind::Regular ? describe_handle(file.h, stamp) : opened;
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return missing_or_failed(errno);
    return kind_of(info, stamp);
#endif
}

FileKind stamp_of(StandardStream stream, FileStamp& stamp) {
    stamp = FileStamp{};
#ifdef _WIN32
    const HANDLE h =
        GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
    // A process without a standard stream gets a null handle, reported as Missing; on POSIX a
    // closed descriptor gives EBADF and so Failed.
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return FileKind::Missing;
    return describe_handle(h, stamp);
#else
    struct stat info {};
    if (::fstat(stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO, &info) != 0)
        return missing_or_failed(errno);
    return kind_of(info, stamp);
#endif
}

FileKind read_regular_file(const std::string& path, std::string& text, FileStamp& stamp) {
    text.clear();
    stamp = FileStamp{};
#ifdef _WIN32
    Handle file;
    const FileKind opened = open_for(path, GENERIC_READ, file);
    if (opened != FileKind::Regular)
        return opened;
    const FileKind kind = describe_handle(file.h, stamp);
    if (kind != FileKind::Regular)
        return kind;
    text.resize(static_cast<std::size_t>(stamp.size));
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD got = 0;
        // ReadFile counts in 32 bits, so a read asks for at most 1 GiB; a 5 GiB file takes at
        // least five rounds.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
        if (!ReadFile(file.h, text.data() + done, chunk, &got, nullptr)) {
            text.clear();
            return FileKind::Failed;
        }
        if (got == 0)
            break;
        done += got;
    }
    text.resize(done);
    return FileKind::Regular;
#else
    // Looked at before it is opened, so that no device is opened at all; checked again on the
    // descriptor, in case the name changed hands in between.
    FileKind kind = stamp_of(path, stamp);
    if (kind != FileKind::Regular)
        return kind;
    int fd;
    do {
        // O_NONBLOCK keeps the open from hanging should the name have become a FIFO since the
        // check, and O_NOCTTY keeps a terminal from becoming the controlling one.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return missing_or_failed(errno);
    struct stat info {};
    // The stamp is taken again from the descriptor, so it describes the very file whose bytes are
    // read.
    kind = ::fstat(fd, &info) == 0 ? kind_of(info, stamp) : FileKind::Failed;
    if (kind == FileKind::Regular) {
        text.resize(static_cast<std::size_t>(stamp.size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                kind = FileKind::Failed;
                break;
            }
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        // A file that shrank meanwhile yields just the bytes received; a failed read yields empty
        // text, so a partial copy is never taken for the content.
        text.resize(kind == FileKind::Regular ? done : 0);
    }
    ::close(fd);
    return kind;
#endif
}

ReplaceResult replace_file(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    // Through its links to the file they lead to, also when the last one leads to no file
    // yet: the report is to land there, never in the place of a link. A loop of links is
    // left as it stands (the name is then replaced, as any name that leads to no file).
    fs::path target = native_path(path);
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            break;
        // A relative link counts from the folder that holds it: a/enlace leading to b/x gives
        // a/b/x.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    if (fs::is_symlink(target, ec))
        target = native_path(path);
    const fs::file_status status = fs::status(target, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        set_last_error(error_no::AccessDenied);
        return ReplaceResult::Failed;
    }
#ifndef _WIN32
    // The rename below would replace a read-only file too; Windows refuses to write it.
    if (existed && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        set_last_error(error_no::AccessDenied);
        return ReplaceResult::Failed;
    }
#endif
    const std::string temp = temp_name_beside(target);
    SharedFile file;
    if (file.create_new(temp) != OpenStatus::Ok) // a full disk is no reason to write in place
        return last_error().number == error_no::AccessDenied ? ReplaceResult::NoTemporary
                                                             : ReplaceResult::Failed;
    const fs::path temp_path = native_path(temp);
    // Undoes the temporary file while keeping the error number found on entry, since the cleanup
    // may change it. The file is closed first, and write permission is added because Windows does
    // not delete a read-only file.
    const auto fail = [&](ReplaceResult result) {
        const int number = last_error().number;
        file.close();
        std::error_code ignored;
        fs::permissions(temp_path, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove(temp_path, ignored);
        set_last_error(number);
        return result;
    };
    // Synced before the rename; otherwise a crash could leave the target's name on a file whose
    // content never reached the disk.
    if (!file.write_at(0, bytes.data(), bytes.size()) || !file.sync())
        return fail(ReplaceResult::Failed);
    file.close();
    // The temporary file takes on the replaced file's permissions before it gets the name, so a
    // 0640 report stays 0640.
    if (existed) {
        const fs::perms permissions = status.permissions();
        fs::permissions(temp_path, permissions, ec);
    }
    fs::rename(temp_path, target, ec);
    // The error is set before fail runs, because fail restores the number it finds.
    if (ec) {
        set_last_error(error_no::AccessDenied);
        return fail(ReplaceResult::NotRenamed);
    }
#ifndef _WIN32
    sync_folder(target.parent_path());
#endif
    return ReplaceResult::Replaced;
}

bool write_whole_file(const std::string& path, std::string_view bytes,
                      const std::function<void()>& waiting) {
#ifdef _WIN32
    (void)waiting; // a named pipe there is written as a file is
#else
    struct stat info {};
    const std::string native = native_path(path).string();
    // A folder is left out here and falls through to replace_file, which refuses it with access
    // denied.
    if (::stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        // Opened without blocking, so that a FIFO with no reader yet (ENXIO) can be told of.
        const auto open_once = [&] {
            return ::open(native.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        };
        int fd = open_once();
        const auto since = std::chrono::steady_clock::now();
        // Tries again about every 20 ms while the FIFO has no reader. kFifoPatience limits only
        // the silence before the single call of waiting, not the wait itself. ENXIO from a device
        // that is no FIFO ends the loop at once.
        for (bool told = false; fd < 0 && errno == ENXIO && S_ISFIFO(info.st_mode);) {
            if (!told && waiting && std::chrono::steady_clock::now() - since > kFifoPatience) {
                waiting();
                told = true;
            }
            ::usleep(20000);
            fd = open_once();
        }
        if (fd < 0) {
            fail_from_errno(errno, path);
            return false;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK); // the writes wait for the reader
        std::size_t done = 0;
        // A write may take only part: with 10 bytes and 4 accepted, the next round offers the
        // remaining 6. A result of 0 sets no errno, so it is reported as EIO instead of being
        // retried forever.
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                fail_from_errno(wrote < 0 ? errno : EIO, path);
                ::close(fd);
                return false;
            }
            done += static_cast<std::size_t>(wrote);
        }
        // Closing can still report a failed write, so its result counts; an interrupted close does
        // not.
        if (::close(fd) != 0 && errno != EINTR) {
            fail_from_errno(errno, path);
            return false;
        }
        return true;
    }
#endif
    return replace_file(path, bytes) == ReplaceResult::Replaced;
}

// Compares the files' identity, not the spelling of the names. When neither file exists the
// comparison is an error, so even two equal names give false.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(native_path(a), native_path(b), ec) && !ec;
}

} // namespace cotejo::platform
