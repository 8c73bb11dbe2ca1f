// One game per data folder: an advisory lock on `pagoda.lock` in the folder, held for the whole
// run and released by the kernel when the process ends, however it ends. A second game on the
// same folder would rewrite the preference file from its own memory and drop the first one's
// progress, so it is told that the folder is taken and touches nothing.
#pragma once

#include <string>

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "pagoda.lock";

    /// Tries to take the folder; Held() tells whether it worked, Error() why not.
    explicit DataFolderLock(const std::string& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return _fd >= 0; }
    /// True when another process holds the folder (rather than the lock file failing).
    bool TakenByAnother() const { return _taken; }
    const std::string& Error() const { return _error; }

private:
    int _fd = -1;
    bool _taken = false;
    std::string _error;
};
