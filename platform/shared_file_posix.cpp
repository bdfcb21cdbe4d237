/*
 * Carries out SharedFile's operations with POSIX calls and keeps Windows-like sharing among
 * programs that use the same locks. system_open decodes the mode byte into an Intent, try_open
 * opens the descriptor, and take_share places the announcing locks before it looks for clashing
 * ones. The locks belong to the open file description and go when it is closed, so no code here
 * releases them singly. They are advisory: a program that does not ask for them is not held back.
 */
#include "platform/shared_file.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cotejo::platform {

namespace {

// Sharing is emulated with open-file-description locks on one-byte ranges far beyond any
// data: every open announces what it does and what it denies with read locks (which never
// conflict with each other), then looks for another open's announcement that clashes.
constexpr off_t kLockBase = 0x7FFFFFFFFFFFFF00LL;
// The four offsets must stay distinct and be the same in every program that shares the files, or
// clashes go unseen.
constexpr off_t kAnnounceRead = kLockBase + 0;
constexpr off_t kAnnounceWrite = kLockBase + 1;
constexpr off_t kDenyRead = kLockBase + 2;
constexpr off_t kDenyWrite = kLockBase + 3;

// What one open does itself and what it forbids to others; each flag that is set becomes one lock.
struct Intent {
    bool reads = false;
    bool writes = false;
    bool denies_read = false;
    bool denies_write = false;
};

// Mode 0x22 has access 2, which sets reads and writes, and sharing 0x20, which sets denies_write.
// Values not listed, such as 0x03 or 0x50, answer false, and system_open then fails without
// touching the file.
bool decode(std::uint8_t mode, Intent& intent) {
    switch (open_mode::access(mode)) {
    case open_mode::ReadOnly:
        intent.reads = true;
        break;
    case open_mode::WriteOnly:
        intent.writes = true;
        break;
    case open_mode::ReadWrite:
        intent.reads = intent.writes = true;
        break;
    default:
        return false;
    }
    switch (open_mode::sharing(mode)) {
    case 0x00: // compatibility mode shares as deny none
    case open_mode::DenyNone:
        break;
    case open_mode::DenyAll:
        intent.denies_read = intent.denies_write = true;
        break;
    case open_mode::DenyWrite:
        intent.denies_write = true;
        break;
    case open_mode::DenyRead:
        intent.denies_read = true;
        break;
    default:
        return false;
    }
    return true;
}

// Unsupported lets the open go on without enforcement, while Conflict and Failed end it. Failed
// leaves its cause in errno for try_open to report.
enum class LockAnswer { Clear, Conflict, Unsupported, Failed };

// A kernel that does not know these lock commands answers EINVAL; the other two come from file
// systems without usable locks.
bool unsupported(int err) {
    return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP;
}

struct flock one_byte(short type, off_t offset) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    lock.l_pid = 0; // open-file-description locks require 0
    return lock;
}

// A read lock is refused only where another holder has a write lock on the byte, and this code
// places none.
LockAnswer announce(int fd, off_t offset) {
    struct flock lock = one_byte(F_RDLCK, offset);
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return LockAnswer::Clear;
    if (errno == EAGAIN || errno == EACCES)
        return LockAnswer::Conflict;
    return unsupported(errno) ? LockAnswer::Unsupported : LockAnswer::Failed;
}

// Locks of this descriptor's own open file description never show up here.
LockAnswer held_by_another(int fd, off_t offset) {
    // A write lock would clash with any read lock on the byte, so asking about one finds every
    // announcement. F_OFD_GETLK only tests and places nothing.
    struct flock lock = one_byte(F_WRLCK, offset);
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return unsupported(errno) ? LockAnswer::Unsupported : LockAnswer::Failed;
    return lock.l_type == F_UNLCK ? LockAnswer::Clear : LockAnswer::Conflict;
}

// Runs probe on each wanted offset until one answers other than Clear.
LockAnswer probe_wanted(int fd, LockAnswer (*probe)(int, off_t),
                        std::initializer_list<std::pair<bool, off_t>> offsets) {
    // Stopping midway keeps the locks already taken; after a conflict or failure, closing the
    // descriptor drops them.
    for (const auto& [wanted, offset] : offsets) {
        if (!wanted)
            continue;
        const LockAnswer answer = probe(fd, offset);
        if (answer != LockAnswer::Clear)
            return answer;
    }
    return LockAnswer::Clear;
}

// Announcing must come before checking: if two opens checked first, both could find nothing and
// both go ahead. Example: one open with mode 0x20 holds kAnnounceRead and kDenyWrite; a second
// with 0x42 announces reading and writing, finds kDenyRead free but kDenyWrite held, and gets
// Conflict.
LockAnswer take_share(int fd, const Intent& intent) {
    const LockAnswer announced = probe_wanted(fd, announce,
                                              {
                                                  {intent.reads, kAnnounceRead},
                                                  {intent.writes, kAnnounceWrite},
                                                  {intent.denies_read, kDenyRead},
                                                  {intent.denies_write, kDenyWrite},
                                              });
    if (announced != LockAnswer::Clear)
        return announced;
    // Mirrors the list above: what this open does is checked against what others deny, and what it
    // denies against what others do.
    return probe_wanted(fd, held_by_another,
                        {
                            {intent.reads, kDenyRead},
                            {intent.writes, kDenyWrite},
                            {intent.denies_read, kAnnounceRead},
                            {intent.denies_write, kAnnounceWrite},
                        });
}

// Reads until n bytes are in, the file ends or a read fails; transfer(done) reads the bytes
// from done on.
template <typename Transfer> std::int64_t read_fully(std::size_t n, Transfer transfer) {
    // A result below n means the file ended there, and 0 that nothing was left. A failure after
    // some bytes still answers -1, and the count so far is lost.
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = transfer(done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            set_last_error(error_from_errno(errno, {}));
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

void close_fd(int fd) {
    // Linux closes the descriptor even when close reports EINTR: never retry.
    ::close(fd);
}

// The name a chain of links leads to, so that a missing folder behind a link is told apart.
std::string followed(const std::string& path) {
    std::error_code ec;
    std::filesystem::path name = path;
    // The limit of 40 ends a chain of links that leads back to itself.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(name, ec); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(name, ec);
        if (ec)
            break;
        // A relative target counts from the link's own folder: /a/link pointing to b/c leads to
        // /a/b/c.
        name = target.is_absolute() ? target : name.parent_path() / target;
    }
    return name.string();
}

int open_fd(const std::string& path, int flags, mode_t permissions = 0) {
    int fd;
    do {
        // O_CLOEXEC matters for sharing too: a program started by exec would otherwise inherit the
        // open file description and keep its locks alive after this process closed the file.
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, permissions);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// One physical open with the sharing check; on success fd holds the descriptor.
OpenStatus try_open(const std::string& path, const Intent& intent, int& fd, bool& conflict) {
    conflict = false;
    // Locks need a readable descriptor, so write-only opens read too where permitted.
    int flags = intent.reads ? (intent.writes ? O_RDWR : O_RDONLY) : O_RDWR;
    fd = open_fd(path, flags | O_NONBLOCK);
    bool enforce = true;
    // The file may permit writing but not reading. It is then opened write-only, and the share
    // check is left out because a read lock needs a readable descriptor.
    if (fd < 0 && !intent.reads && (errno == EACCES || errno == EPERM)) {
        fd = open_fd(path, O_WRONLY | O_NONBLOCK);
        enforce = false;
    }
    if (fd < 0) {
        // errno is saved at once, since the calls that follow may change it.
        const int err = errno;
        return fail_from_errno(err, err == ENOENT ? followed(path) : path);
    }

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        close_fd(fd);
        return fail_from_errno(err, path);
    }
    // A read-only open of a folder succeeds on POSIX, so folders have to be turned away here.
    if (S_ISDIR(info.st_mode)) {
        close_fd(fd);
        return fail_from_errno(EISDIR, path);
    }
    // O_NONBLOCK only kept a FIFO from blocking the open.
    const int status_flags = ::fcntl(fd, F_GETFL);
    // With the flag left on, later reads from an empty FIFO would fail with EAGAIN instead of
    // waiting.
    if (status_flags >= 0)
        ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);

    if (!enforce)
        return OpenStatus::Ok;
    switch (take_share(fd, intent)) {
    case LockAnswer::Clear:
    case LockAnswer::Unsupported: // no lock support here: open without enforcement
        return OpenStatus::Ok;
    case LockAnswer::Conflict:
        // Closing also withdraws this open's own announcements, so they do not block the other one
        // or the retry.
        close_fd(fd);
        fd = -1;
        conflict = true;
        return fail_with(error_no::AccessDenied);
    case LockAnswer::Failed:
        break;
    }
    // Still the errno of the failed lock call; it must be read before close_fd can replace it.
    const int err = errno;
    close_fd(fd);
    fd = -1;
    return fail_from_errno(err, path);
}

} // namespace

OpenStatus SharedFile::system_open(const std::string& path, std::uint8_t mode) {
    Intent intent;
    if (!decode(mode, intent))
        return fail_with(error_no::GeneralFailure);
    int fd = -1;
    bool conflict = false;
    OpenStatus status = try_open(path, intent, fd, conflict);
    if (conflict) {
        // Two opens racing through announce-then-check may both see the other: one short
        // retry lets the survivor through.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        status = try_open(path, intent, fd, conflict);
    }
    // The handle is stored only on success, so after a failure the object still counts as closed.
    if (status == OpenStatus::Ok)
        m_handle = fd;
    return status;
}

OpenStatus SharedFile::system_create_new(const std::string& path, bool& existed) {
    existed = false;
    // O_EXCL also refuses a name held by a symbolic link, even one whose target is missing. The
    // umask reduces the 0666 permissions.
    const int fd = open_fd(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        const int err = errno;
        if (err != EEXIST)
            return fail_from_errno(err, path);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) // a link that leads nowhere: nothing was made
            return fail_from_errno(errno, followed(path));
        // The status is a failure even so; existed is what lets create treat a taken name as
        // success.
        existed = true;
        return fail_with(error_no::AccessDenied);
    }
    m_handle = fd;
    return OpenStatus::Ok;
}

void SharedFile::system_remove(const std::string& path) {
    ::unlink(path.c_str());
}

void SharedFile::system_close() {
    close_fd(static_cast<int>(m_handle));
}

std::int64_t SharedFile::system_read(char* buffer, std::size_t n) {
    const int fd = static_cast<int>(m_handle);
    // read moves the file position itself, so only the buffer address and the remaining length
    // depend on done.
    return read_fully(n, [&](std::size_t done) { return ::read(fd, buffer + done, n - done); });
}

// Moving past the end is no error; a read from there gives 0 bytes.
bool SharedFile::system_seek(std::uint64_t offset) {
    if (::lseek(static_cast<int>(m_handle), static_cast<off_t>(offset), SEEK_SET) < 0) {
        set_last_error(error_from_errno(errno, {}));
        return false;
    }
    return true;
}

std::int64_t SharedFile::system_read_at(std::uint64_t offset, char* buffer, std::size_t n) {
    const int fd = static_cast<int>(m_handle);
    return read_fully(n, [&](std::size_t done) {
        // pread leaves the file position alone, so read_at does not disturb a run of read calls.
        // Here the offset has to advance with done.
        return ::pread(fd, buffer + done, n - done, static_cast<off_t>(offset + done));
    });
}

// Repeats after short writes: of 100 bytes at offset 500, a first write of 60 is followed by 40 at
// 560. On failure the bytes already put stay in the file.
bool SharedFile::system_write_at(std::uint64_t offset, const char* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(static_cast<int>(m_handle), buffer + done, n - done,
                                     static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno and would keep the loop turning for ever, so it is reported
        // as a full disk.
        if (put <= 0) {
            set_last_error(put < 0 ? error_from_errno(errno, {}) : error_no::DiskFull);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Asks the system each time, so growth or cutting through another open shows.
std::int64_t SharedFile::system_size() const {
    struct stat info {};
    if (::fstat(static_cast<int>(m_handle), &info) != 0) {
        set_last_error(error_from_errno(errno, {}));
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

// A size beyond the present end lengthens the file with zero bytes.
bool SharedFile::system_truncate(std::uint64_t size) {
    int rc;
    do {
        rc = ::ftruncate(static_cast<int>(m_handle), static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        set_last_error(error_from_errno(errno, {}));
        return false;
    }
    return true;
}

// Returns only once fsync has answered, so it can take far longer than the writes themselves.
bool SharedFile::system_sync() {
    int rc;
    do {
        rc = ::fsync(static_cast<int>(m_handle));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        set_last_error(error_from_errno(errno, {}));
        return false;
    }
    return true;
}

} // namespace cotejo::platform
