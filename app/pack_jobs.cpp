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
    // waits while the maps made and not yet written fill the window ahead of the writer. `text`
    // is given an empty string to make the map's text in, one that an earlier map's text was
    // written from where there is one, so that its room is not grown again.
    bool Take(std::size_t& index, std::string& text)
    {
        const HeldLock held(lock);
        room.Wait(lock, [this] { return ended || next >= texts.size() || next < written + ahead; });
        if (ended || next >= texts.size()) {
            return false;
        }
        index = next++;
        if (!spare.empty()) {
            text = std::move(spare.back());
            spare.pop_back();
        }
        text.clear();
        return true;
    }

    // Takes the text of map `index`, leaving `text` empty.
    void Give(std::size_t index, std::string& text, bool wasListed)
    {
        bool wanted = false;
        {
            const HeldLock held(lock);
            texts[index].swap(text);
            listed[index] = wasListed;
            made[index] = true;
            wanted = index == written;
        }
        // Only the writer waits for a text, and only for the next one it writes; it is woken
        // once the lock is free, so that it does not wake only to wait for the lock.
        if (wanted) {
            ready.WakeOne();
        }
    }

    // Puts the text of map `index` into `text` once it is made, keeping what `text` held for a
    // job to make another map's text in; the maps before it have been taken.
    void TakeText(std::size_t index, bool& wasListed, std::string& text)
    {
        {
            const HeldLock held(lock);
            ready.Wait(lock, [this, index] { return made[index]; });
            written = index + 1;
            wasListed = listed[index];
            text.clear();
            spare.push_back(std::move(text));
            text = std::move(texts[index]);
            texts[index] = std::string();
        }
        // One place in the window is free: one job can begin a map.
        room.WakeOne();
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
    // Strings that texts were written from, for the jobs' next texts.
    std::vector<std::string> spare;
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
            std::string text;
            while (texts.Take(index, text)) {
                const bool listed = make(maps[index], text, keep);
                texts.Give(index, text, listed);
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
    // Each job may be a map or two ahead of the writer, so that one slow map holds up no job for
    // long, and no more, so that the texts held, each in memory that had to be taken, stay few.
    PackTexts texts(maps.size(), 2 * count);
    bool allListed = true;
    {
        Jobs running(texts);
        while (running.Count() < count && running.Start(maps, make)) {
        }
        if (running.Count() == 0) {
            texts.End();
        } else {
            std::string text;
            for (std::size_t index = 0; index < maps.size(); ++index) {
                bool listed = true;
                texts.TakeText(index, listed, text);
                // A text of a block or more is written from where it was made, not copied, after
                // what is held; a shorter one is held with the texts before it until they fill a
                // block, in room that seldom has to grow.
                if (text.size() >= OutputBlock) {
                    output.WriteHeld();
                    output.Text().swap(text);
                } else {
                    output.Text() += text;
                }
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
