#pragma once

#include <functional>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

// The few thread tools that a pack's jobs need: the C++ library's, and on Windows the system's,
// as the C++ library of the win32 thread model has none.

// A lock that one thread holds at a time.
class JobLock {
public:
#ifdef _WIN32
    void Lock()
    {
        AcquireSRWLockExclusive(&lock);
    }
    void Unlock()
    {
        ReleaseSRWLockExclusive(&lock);
    }
#else
    void Lock()
    {
        lock.lock();
    }
    void Unlock()
    {
        lock.unlock();
    }
#endif

private:
    friend class JobSignal;
#ifdef _WIN32
    SRWLOCK lock = SRWLOCK_INIT;
#else
    std::mutex lock;
#endif
};

// Holds a JobLock for as long as it lives.
class HeldLock {
public:
    explicit HeldLock(JobLock& lock) : lock(lock) { lock.Lock(); }
    ~HeldLock() { lock.Unlock(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    JobLock& lock;
};

// What threads wait on, under a JobLock, until what they wait for holds.
class JobSignal {
public:
    // Waits, with `lock` held, until `holds` answers true.
    template <typename Condition> void Wait(JobLock& lock, Condition holds)
    {
#ifdef _WIN32
        while (!holds()) {
            SleepConditionVariableSRW(&signal, &lock.lock, INFINITE, 0);
        }
#else
        std::unique_lock<std::mutex> held(lock.lock, std::adopt_lock);
        signal.wait(held, holds);
        held.release();
#endif
    }
    void WakeAll()
    {
#ifdef _WIN32
        WakeAllConditionVariable(&signal);
#else
        signal.notify_all();
#endif
    }
    void WakeOne()
    {
#ifdef _WIN32
        WakeConditionVariable(&signal);
#else
        signal.notify_one();
#endif
    }

private:
#ifdef _WIN32
    CONDITION_VARIABLE signal = CONDITION_VARIABLE_INIT;
#else
    std::condition_variable signal;
#endif
};

// A thread that runs one task and is joined when it is destroyed.
class JobThread {
public:
    JobThread() = default;
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;
    ~JobThread() { Join(); }

    // Starts `task`; false when the system gives no more threads. Memory that runs out throws
    // std::bad_alloc.
    bool Start(std::function<void()> task);
    void Join();

private:
#ifdef _WIN32
    HANDLE handle = nullptr;
#else
    std::thread thread;
#endif
};

// The number of processors of the machine, at least 1.
unsigned Processors();
