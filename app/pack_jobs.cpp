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

// The texts of a pack being made on several threads, and how far they are written. No thread
// waits to write: the job that makes the text the output waits for writes it, and every later
// one made meanwhile, in order; one job at a time writes.
class PackTexts {
public:
    PackTexts(std::size_t count, std::size_t ahead, OutputBuffer& output)
        : output(output), texts(count), made(count, false), listed(count, true), ahead(ahead)
    {
    }

    // The next map for a job to make, or false when there is none or the run has ended. A job
    // waits while the maps made and not yet written fill the window ahead of the output. `text`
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

    // Takes the text of map `index`, leaving `text` empty; writes it, and the texts after it that
    // are made meanwhile, when it is the output's turn and no other job is writing.
    void Give(std::size_t index, std::string& text, bool wasListed)
    {
        std::string turn;
        {
            const HeldLock held(lock);
            texts[index].swap(text);
            listed[index] = wasListed;
            made[index] = true;
            if (writing || ended || index != written) {
                return;
            }
            writing = true;
            TakeTurn(turn);
        }
        for (;;) {
            // One place in the window is free: one job can begin a map.
            room.WakeOne();
            const bool wrote = Write(turn);
            const HeldLock held(lock);
            turn.clear();
            spare.push_back(std::move(turn));
            turn = std::string();
            if (!wrote) {
                ended = true;
                room.WakeAll();
            }
            if (ended || written >= texts.size() || !made[written]) {
                writing = false;
                return;
            }
            TakeTurn(turn);
        }
    }

    // No map is begun from now on, and no text is written.
    void End()
    {
        const HeldLock held(lock);
        ended = true;
        room.WakeAll();
    }

    // Whether every map written was listed; asked once the jobs have ended.
    bool AllListed() const { return allListed; }

private:
    // Moves the text of the map whose turn it is into `turn`, which is empty, leaving its place
    // empty.
    void TakeTurn(std::string& turn)
    {
        allListed = listed[written] && allListed;
        turn.swap(texts[written]);
        ++written;
    }

    // Writes `turn`, leaving in it a string to make another text in; false once a write has failed.
    bool Write(std::string& turn)
    {
        // A text of a block or more is written from where it was made, not copied, after what is
        // held; a shorter one is held with the texts before it until they fill a block, in room
        // that seldom has to grow.
        if (turn.size() >= OutputBlock) {
            output.WriteHeld();
            output.Text().swap(turn);
        } else {
            output.Text() += turn;
        }
        output.WriteFullBlock();
        return output.Written();
    }

    OutputBuffer& output;
    JobLock lock;
    JobSignal room;
    std::vector<std::string> texts;
    // Strings that texts were written from, for the jobs' next texts.
    std::vector<std::string> spare;
    std::vector<bool> made;
    std::vector<bool> listed;
    const std::size_t ahead;
    std::size_t next = 0;
    std::size_t written = 0;
    bool writing = false;
    bool ended = false;
    bool allListed = true;
};

// Makes maps of the pack, one after the other, until none is left to begin.
void MakeMaps(PackTexts& texts, const std::vector<std::string_view>& maps, const MapTextMaker& make)
{
    const std::function<void()> keep = [] {};
    std::size_t index = 0;
    std::string text;
    while (texts.Take(index, text)) {
        const bool listed = make(maps[index], text, keep);
        texts.Give(index, text, listed);
    }
}

// The jobs besides the one on the calling thread; ended and joined however the run ends.
class Jobs {
public:
    explicit Jobs(PackTexts& texts) : texts(texts) {}
    ~Jobs()
    {
        texts.End();
        Join();
    }
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Starts a job; false when the system will not give another thread.
    bool Start(const std::vector<std::string_view>& maps, const MapTextMaker& make)
    {
        auto thread = std::make_unique<JobThread>();
        const bool started = thread->Start([this, &maps, &make] { MakeMaps(texts, maps, make); });
        if (started) {
            threads.push_back(std::move(thread));
        }
        return started;
    }
    std::size_t Count() const { return threads.size(); }
    // Waits for every job to end: each ends once no map is left to begin, after writing what its
    // turn holds.
    void Join() { threads.clear(); }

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
    // Each job may be a map or two ahead of the output, so that one slow map holds up no job for
    // long, and no more, so that the texts held, each in memory that had to be taken, stay few.
    PackTexts texts(maps.size(), 2 * count, output);
    {
        Jobs others(texts);
        while (others.Count() + 1 < count && others.Start(maps, make)) {
        }
        // This thread is one of the jobs.
        MakeMaps(texts, maps, make);
        others.Join();
    }
    return texts.AllListed();
}
