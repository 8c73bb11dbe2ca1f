// Base of the plain (non-component) process-wide single instances: models and managers.
// `Instance()` creates the object on first use; `DoDestroy()` forgets and deletes it. Creation is
// guarded by a lock (double-checked), so a first request from another thread is safe; after that
// an access costs one atomic load.
#pragma once

#include <atomic>
#include <mutex>

#include "framework/SingletonRegistry.h"

namespace VantorFramework::Base {

/// Derive as `class DataModel : public Singleton<DataModel>`; T needs a public constructor
/// without arguments.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() {
        T* instance = _instance.load(std::memory_order_acquire);
        if (!instance) {
            std::lock_guard lock(_lock);
            instance = _instance.load(std::memory_order_relaxed);
            if (!instance) {
                instance = new T();
                _instance.store(instance, std::memory_order_release);
                RegisterOnce();
            }
        }
        return *instance;
    }

    static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

    /// Forgets the instance and deletes it. Nothing else ever frees a singleton (the process
    /// holds it until exit), so this is where its memory goes back: tests run under LeakSanitizer
    /// and reset every singleton between cases, and the game resets them before shutting down.
    static void DoDestroy() {
        T* instance = nullptr;
        {
            std::lock_guard lock(_lock);
            instance = _instance.exchange(nullptr, std::memory_order_acq_rel);
        }
        // Deleted outside the lock: a destructor may ask for this singleton again.
        delete instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static void RegisterOnce() {
        static std::once_flag registered;
        std::call_once(registered, [] {
            SingletonRegistry::Register([] {
                bool had = HasInstance();
                DoDestroy();
                return had;
            });
        });
    }

    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex _lock;
};

}  // namespace VantorFramework::Base
