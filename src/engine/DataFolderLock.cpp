#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::DataFolderLock(const std::string& dataDir) {
    std::string path = dataDir + "/" + FILE_NAME;
    // Opened without truncating and never written: taking the lock changes no file of the game.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        _error = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        _taken = errno == EWOULDBLOCK;
        _error = _taken ? "another game is already running on the data folder " + dataDir
                        : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    _fd = fd;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
}
