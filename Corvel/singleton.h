#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// One process-wide instance of T, created on first use without a data race and
// deleted at process exit. Default visibility keeps one instance across libraries and plug-ins.
template <class T>
class __attribute__((visibility("default"))) Singleton
{
public:
    static T& getInstance()
    {
        T* object = pointer.load(std::memory_order_acquire);
        if (!object) {
            std::lock_guard<std::mutex> lock(mutex);
            object = pointer.load(std::memory_order_relaxed);
            if (!object) {
                instance.reset(new T);
                object = instance.get();
                pointer.store(object, std::memory_order_release);
            }
        }
        return *object;
    }

    Singleton() = delete;

private:
    static inline std::mutex mutex;
    static inline std::unique_ptr<T> instance;
    static inline std::atomic<T*> pointer { nullptr };
};
