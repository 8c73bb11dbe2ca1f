// The asynchronous file loader behind the streaming-assets folder: a request is read on a worker
// thread; its completion becomes visible on the main thread at the start of a later frame
// (Engine::Tick publishes finished requests), never in the frame that asked for it.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// One load. Read it only on the main thread; `done` turns true in a later frame.
struct FileRequest {
    std::string path;      // as asked for (a "file://" prefix is allowed)
    bool done = false;
    std::string error;     // empty on success; else the reason, naming the path
    std::string text;      // the file's bytes (UTF-8 text for the game's data files)
    bool HasError() const { return done && !error.empty(); }
};

class FileLoader {
public:
    FileLoader();
    ~FileLoader();
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    std::shared_ptr<FileRequest> Load(const std::string& path);
    /// Marks requests the worker has finished as done; called by the engine at frame start.
    void Publish();
    /// A request is being read or waits to be published: frames keep coming until it is done.
    bool Busy();
    /// When set, Publish first waits for every request asked for so far, so a load asked for in
    /// one frame is always done in the next: the headless backend steps frames far faster than a
    /// disk answers, and its tests and tools must not depend on the machine's speed.
    void SetWaitForRequests(bool wait) { _waitForRequests = wait; }
    /// Strips the loader's address forms ("file:///x", "file:/x", "file:x") down to a path.
    static std::string ToFilePath(const std::string& address);

private:
    struct Job {
        std::shared_ptr<FileRequest> request;
        std::string error, text;
    };
    static Job Read(std::shared_ptr<FileRequest> request);
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<FileRequest>> _pending;
    std::vector<Job> _finished;
    std::condition_variable _idle;
    bool _stopping = false;
    bool _busy = false;  // the worker holds a request
    bool _waitForRequests = false;
#if !PAGODA_SINGLE_THREAD
    std::thread _worker;
#endif
};
