#include "engine/FileLoader.h"

#include "engine/RegularFile.h"

#if PAGODA_SINGLE_THREAD
// No worker: requests are read in Publish at the start of the next frame, which keeps "done in a
// later frame, never in the one that asked".
FileLoader::FileLoader() = default;
FileLoader::~FileLoader() = default;
#else
FileLoader::FileLoader() : _worker([this] { Work(); }) {}

FileLoader::~FileLoader() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}
#endif

std::string FileLoader::ToFilePath(const std::string& address) {
    if (address.rfind("file://", 0) == 0) return address.substr(7);  // "file:///x" keeps its leading "/"
    if (address.rfind("file:", 0) == 0) return address.substr(5);
    return address;
}

std::shared_ptr<FileRequest> FileLoader::Load(const std::string& path) {
    auto request = std::make_shared<FileRequest>();
    request->path = path;
    {
        std::lock_guard lock(_mutex);
        _pending.push_back(request);
    }
#if !PAGODA_SINGLE_THREAD
    _wake.notify_one();
#endif
    return request;
}

FileLoader::Job FileLoader::Read(std::shared_ptr<FileRequest> request) {
    Job job{std::move(request), {}, {}};
    std::string file = ToFilePath(job.request->path);
    // Level files and the index may be swapped by a user: a pipe, a device or a huge file is
    // refused with its reason instead of blocking the worker or flooding the memory.
    RegularFile::ReadResult read = RegularFile::Read(file, RegularFile::DATA_CAP);
    if (read.ok) job.text = std::move(read.text);
    else job.error = read.error;
    return job;
}

void FileLoader::Work() {
    for (;;) {
        std::shared_ptr<FileRequest> request;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
            if (_stopping) return;
            request = std::move(_pending.front());
            _pending.pop_front();
            _busy = true;
        }
        // Only this thread touches the job until it is handed to Publish.
        Job job = Read(std::move(request));
        {
            std::lock_guard lock(_mutex);
            _finished.push_back(std::move(job));
            _busy = false;
        }
        _idle.notify_all();
    }
}

bool FileLoader::Busy() {
    std::lock_guard lock(_mutex);
    return !_pending.empty() || _busy || !_finished.empty();
}

void FileLoader::Publish() {
    std::vector<Job> finished;
#if PAGODA_SINGLE_THREAD
    std::deque<std::shared_ptr<FileRequest>> pending;
    pending.swap(_pending);
    for (auto& request : pending) finished.push_back(Read(std::move(request)));
#else
    {
        std::unique_lock lock(_mutex);
        if (_waitForRequests) _idle.wait(lock, [this] { return _pending.empty() && !_busy; });
        finished.swap(_finished);
    }
#endif
    for (auto& job : finished) {
        job.request->error = std::move(job.error);
        job.request->text = std::move(job.text);
        job.request->done = true;
    }
}
