/*
 * Runs a task on a thread of its own and counts the processors, with the system's calls on Windows
 * and std::thread elsewhere. Start answers false when no thread can be had. Join waits for the
 * task and leaves no thread behind, so a second Join does nothing.
 */
#include "app/job_threads.h"

#include <system_error>
#include <utility>

#ifdef _WIN32

namespace {

DWORD WINAPI RunTask(void* task)
{
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(task));
    (*owned)();
    return 0;
}

} // namespace

bool JobThread::Start(std::function<void()> task)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    handle = CreateThread(nullptr, 0, RunTask, owned.get(), 0, nullptr);
    if (handle == nullptr) {
        return false;
    }
    // From here RunTask owns the task and deletes it; had CreateThread failed, `owned` would have.
    owned.release();
    return true;
}

void JobThread::Join()
{
    if (handle != nullptr) {
        WaitForSingleObject(handle, INFINITE);
        CloseHandle(handle);
        handle = nullptr;
    }
}

unsigned Processors()
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwNumberOfProcessors > 0 ? static_cast<unsigned>(system.dwNumberOfProcessors) : 1;
}

#else

bool JobThread::Start(std::function<void()> task)
{
    try {
        thread = std::thread(std::move(task));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void JobThread::Join()
{
    if (thread.joinable()) {
        thread.join();
    }
}

unsigned Processors()
{
    // The library may answer 0 when it cannot tell.
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

#endif
