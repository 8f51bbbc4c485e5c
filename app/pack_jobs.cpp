#include "app/pack_jobs.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/job_threads.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// One map after the other, on this thread, each text handed on as its blocks are made.
bool RunInTurn(const std::vector<std::string_view>& maps, const MapTextMaker& make, OutputBuffer& output)
{
    bool allListed = true;
    const std::function<void()> hand = [&output] { output.WriteFullBlock(); };
    for (const std::string_view map : maps) {
        allListed = make(map, output.Text(), hand) && allListed;
        output.WriteFullBlock();
        if (!output.Written()) {
            break;
        }
    }
    return allListed;
}

// The texts of a pack being made on several threads, and what the writer has taken of them.
class PackTexts {
public:
    PackTexts(std::size_t count, std::size_t ahead)
        : texts(count), made(count, false), listed(count, true), ahead(ahead)
    {
    }

    // The next map for a job to make, or false when there is none or the run has ended. A job
    // waits while the maps made and not yet written fill the window ahead of the writer.
    bool Take(std::size_t& index)
    {
        const HeldLock held(lock);
        room.Wait(lock, [this] { return ended || next >= texts.size() || next < written + ahead; });
        if (ended || next >= texts.size()) {
            return false;
        }
        index = next++;
        return true;
    }

    void Give(std::size_t index, std::string text, bool wasListed)
    {
        const HeldLock held(lock);
        texts[index] = std::move(text);
        listed[index] = wasListed;
        made[index] = true;
        ready.WakeAll();
    }

    // The text of map `index` once it is made; the maps before it have been taken.
    std::string TakeText(std::size_t index, bool& wasListed)
    {
        const HeldLock held(lock);
        ready.Wait(lock, [this, index] { return made[index]; });
        written = index + 1;
        wasListed = listed[index];
        std::string text = std::move(texts[index]);
        texts[index] = std::string();
        room.WakeAll();
        return text;
    }

    // No map is begun from now on.
    void End()
    {
        const HeldLock held(lock);
        ended = true;
        room.WakeAll();
    }

private:
    JobLock lock;
    JobSignal room;
    JobSignal ready;
    std::vector<std::string> texts;
    std::vector<bool> made;
    std::vector<bool> listed;
    const std::size_t ahead;
    std::size_t next = 0;
    std::size_t written = 0;
    bool ended = false;
};

// Joins the jobs however the writing ends.
class Jobs {
public:
    explicit Jobs(PackTexts& texts) : texts(texts) {}
    ~Jobs()
    {
        texts.End();
        threads.clear();
    }
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Starts a job; false when the system will not give another thread.
    bool Start(const std::vector<std::string_view>& maps, const MapTextMaker& make)
    {
        auto thread = std::make_unique<JobThread>();
        const bool started = thread->Start([this, &maps, &make] {
            const std::function<void()> keep = [] {};
            std::size_t index = 0;
            while (texts.Take(index)) {
                std::string text;
                const bool listed = make(maps[index], text, keep);
                texts.Give(index, std::move(text), listed);
            }
        });
        if (started) {
            threads.push_back(std::move(thread));
        }
        return started;
    }
    std::size_t Count() const { return threads.size(); }

private:
    PackTexts& texts;
    std::vector<std::unique_ptr<JobThread>> threads;
};

} // namespace

unsigned DefaultJobs()
{
    return Processors();
}

bool RunPack(const std::vector<std::string_view>& maps, unsigned jobs, const MapTextMaker& make,
             OutputBuffer& output)
{
#if defined(__GLIBC__)
    // Each job's memory is reused from map to map rather than given back to the system after each
    // one and faulted in again: the C library keeps what is freed, and takes large blocks from its
    // heaps too.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    const std::size_t count = std::min<std::size_t>(jobs, maps.size());
    if (count <= 1) {
        return RunInTurn(maps, make, output);
    }
    // Each job may be a few maps ahead of the writer, so that one slow map holds up no job for
    // long, and no more, so that the texts held stay few.
    PackTexts texts(maps.size(), 4 * count);
    bool allListed = true;
    {
        Jobs running(texts);
        while (running.Count() < count && running.Start(maps, make)) {
        }
        if (running.Count() == 0) {
            texts.End();
        } else {
            for (std::size_t index = 0; index < maps.size(); ++index) {
                bool listed = true;
                output.Text() += texts.TakeText(index, listed);
                allListed = listed && allListed;
                output.WriteFullBlock();
                if (!output.Written()) {
                    return allListed;
                }
            }
            return allListed;
        }
    }
    return RunInTurn(maps, make, output);
}
