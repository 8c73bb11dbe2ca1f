#include "engine/FileLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

FileLoader::FileLoader() : _worker([this] { Work(); }) {}

FileLoader::~FileLoader() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}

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
    _wake.notify_one();
    return request;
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
        Job job{request, {}, {}};
        std::string file = ToFilePath(request->path);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            job.error = "cannot open " + request->path + ": " + std::strerror(errno);
        } else {
            std::ostringstream buffer;
            buffer << in.rdbuf();
            if (in.bad()) job.error = "cannot read " + request->path;
            else job.text = buffer.str();
        }
        {
            std::lock_guard lock(_mutex);
            _finished.push_back(std::move(job));
            _busy = false;
        }
        _idle.notify_all();
    }
}

void FileLoader::Publish() {
    std::vector<Job> finished;
    {
        std::unique_lock lock(_mutex);
        if (_waitForRequests) _idle.wait(lock, [this] { return _pending.empty() && !_busy; });
        finished.swap(_finished);
    }
    for (auto& job : finished) {
        job.request->error = std::move(job.error);
        job.request->text = std::move(job.text);
        job.request->done = true;
    }
}
