/*
 * Reads whole files under a size limit and replaces them through a temporary one, with POSIX calls
 * whose errno becomes part of the error text. Read opens the path first, examines the open
 * descriptor, then collects bytes until the end of the file. Replace refuses a target that is not
 * a regular file, then writes, flushes and closes the temporary file before the rename and the
 * folder sync; that order is what keeps a half-written file from appearing under the real name.
 */
#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
std::string ErrnoText() { return std::strerror(errno); }

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return S_ISREG(mode) ? "" : "not a regular file";
}

// Whole mebibytes are shortened and the rest stay exact: 4194304 gives "4 MiB", 1500000 gives
// "1500000 bytes".
std::string Size(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of nothing sets no errno, so one is supplied for the caller's message; going
        // round again could loop forever.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
}  // namespace

RegularFile::ReadResult RegularFile::Read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // Non-blocking, so opening a named pipe with no writer returns at once instead of waiting.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A link whose target is gone also ends in ENOENT, which is why PreferenceStore::Load
        // checks for a link before it takes a missing file for a first run.
        result.missing = errno == ENOENT;
        result.error = "cannot open " + path + ": " + ErrnoText();
        return result;
    }
    struct stat info {};
    // Asking the descriptor, not the path, ties the kind and size to the very file that is read,
    // even if the path is renamed meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.error = "cannot examine " + path + ": " + ErrnoText();
    } else if (!S_ISREG(info.st_mode)) {
        result.error = path + " is " + KindOf(info.st_mode) + ", not a file";
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.error = path + " holds " + std::to_string(info.st_size) + " bytes, more than the " + Size(maxBytes) + " a file may have";
    } else {
        std::string text;
        text.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        // Read to the end rather than to the size seen: the file may change while it is read.
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = "cannot read " + path + ": " + ErrnoText();
                break;
            }
            if (n == 0) {
                result.ok = true;
                break;
            }
            if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
                result.error = path + " grew past the " + Size(maxBytes) + " a file may have while it was read";
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
        // Handed over only once the end was reached, so a failed read leaves text empty, not
        // partial.
        if (result.ok) result.text = std::move(text);
    }
    ::close(fd);
    return result;
}

std::string RegularFile::NotAFileKind(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "";
    return KindOf(info.st_mode);
}

std::string RegularFile::Replace(const std::string& path, const std::string& temp, const std::string& bytes) {
    // Links are not followed here, because rename would replace the link itself and not its
    // target.
    if (std::string kind = NotAFileKind(path); !kind.empty()) return path + " is " + kind + ", not a file; it is left as it is";
    auto fail = [&](const std::string& what) {
        // Built before the unlink, which may change errno.
        std::string reason = what + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return reason;
    };
    // The whole new file beside the old one, durable before the rename swaps it in: a reader (or
    // the next start after a crash) sees the old file or the new one, nothing between.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp);
    if (!WriteAll(fd, bytes)) {
        // Runs before the close for the same reason: close could overwrite the errno of the failed
        // write.
        std::string reason = fail("cannot write " + temp);
        ::close(fd);
        return reason;
    }
    if (::fsync(fd) != 0) {
        std::string reason = fail("cannot flush " + temp);
        ::close(fd);
        return reason;
    }
    if (::close(fd) != 0) return fail("cannot close " + temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename " + temp + " to " + path);
    std::string dir = std::filesystem::path(path).parent_path().string();
    // The rename is a change to the folder, so the folder is synced too. A bare file name has an
    // empty parent, which means the current folder.
    SyncFolder(dir.empty() ? "." : dir);
    return "";
}
