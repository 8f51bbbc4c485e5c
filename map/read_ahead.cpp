#include "map/read_ahead.h"

#include "map/cmap.h"
#include "map/damage.h"

#if TOVRIK_FILLED_BY_ANOTHER_THREAD
#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#endif

ReadAhead ReadBodyAhead(CMap& map, const std::function<Outcome()>& behind)
{
    ReadAhead run;
#if TOVRIK_FILLED_BY_ANOTHER_THREAD
    try {
        run.body = map.PrepareBody(true);
    } catch (const std::bad_alloc&) {
        return run;
    }
    run.ran = true;
    if (run.body.Stops() || map.bodyAdopted) {
        map.mapFile.Close();
        if (!run.body.Stops()) {
            run.behind = behind();
        }
        return run;
    }

    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    const auto fill = [&map, &run, &stop, &failure] {
        try {
            run.body = map.FillBody(&stop);
        } catch (...) {
            failure = std::current_exception();
        }
        map.input.EndFilling();
    };
    std::thread filler;
    // However the reading behind ends, the filler is stopped and waited for, and the document is
    // what it filled.
    struct Joined {
        CMap& map;
        std::thread& filler;
        std::atomic<bool>& stop;
        ~Joined()
        {
            if (filler.joinable()) {
                stop.store(true, std::memory_order_relaxed);
                filler.join();
            }
            map.input.TakeFilling();
            map.mapFile.Close();
        }
    } joined{map, filler, stop};
    try {
        filler = std::thread(fill);
    } catch (const std::system_error&) {
        // No thread to be had: the body is read first, and the reading behind finds it whole.
        fill();
    }
    run.behind = behind();
    if (filler.joinable()) {
        filler.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (!run.body.Stops() && !map.input.CheckHolds()) {
        run.body = DamagedBody();
    }
#else
    (void)map;
    (void)behind;
#endif
    return run;
}
