#include "app/pack_jobs.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "app/job_threads.h"

namespace {

// One map after the other, on this thread, each text made where the output holds it and written
// once it is whole.
bool RunInTurn(const std::vector<std::string_view>& maps, const MapTextMaker& make, OutputBuffer& output)
{
    bool allListed = true;
    for (const std::string_view map : maps) {
        std::string& text = output.Text();
        const std::size_t before = text.size();
        try {
            allListed = make(map, text) && allListed;
        } catch (const std::bad_alloc&) {
            text.resize(before);
            throw;
        }
        output.WriteFullBlock();
        if (!output.Written()) {
            break;
        }
    }
    return allListed;
}

// The texts of a pack being made on several threads, and how far they are written. No thread
// waits to write: the job that makes the text the output waits for writes it, and every later
// one made meanwhile, in order; one job at a time writes. Nothing here takes memory once it is
// made, so that no job runs out of it but in making a map.
class PackTexts {
public:
    PackTexts(std::size_t count, std::size_t jobs, std::size_t ahead, OutputBuffer& output)
        : output(output), texts(count), made(count, false), listed(count, true), ahead(ahead), end(count)
    {
        // Each string that a text was made in is the text of a map being made or waiting to be
        // written, or the writer's, or here: never more than this.
        spare.reserve(jobs + ahead + 1);
    }

    // The next map for a job to make, or false when there is none or the run has ended. A job
    // waits while the maps made and not yet written fill the window ahead of the output. `text`
    // is given an empty string to make the map's text in, one that an earlier map's text was
    // written from where there is one, so that its room is not grown again.
    bool Take(std::size_t& index, std::string& text)
    {
        const HeldLock held(lock);
        room.Wait(lock, [this] { return abandoned || next >= end || next < written + ahead; });
        if (abandoned || next >= end) {
            return false;
        }
        index = next++;
        if (next == end) {
            // The last map is handed out: the jobs that wait for room have none left to begin.
            room.WakeAll();
        }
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
            if (index >= end) {
                return;
            }
            texts[index].swap(text);
            listed[index] = wasListed;
            made[index] = true;
            if (writing || abandoned || index != written) {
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
            if (spare.size() < spare.capacity()) {
                spare.push_back(std::move(turn));
            }
            turn = std::string();
            if (!wrote) {
                abandoned = true;
                room.WakeAll();
            }
            if (abandoned || written >= end || !made[written]) {
                writing = false;
                return;
            }
            TakeTurn(turn);
        }
    }

    // No map is begun from now on, and no text is written: the output failed, or the run is left.
    void Abandon()
    {
        const HeldLock held(lock);
        abandoned = true;
        room.WakeAll();
    }

    // Map `index` has no text, for its maker ran out of memory: no map from it on is begun or
    // written, and the texts before it are written as they come.
    void EndBefore(std::size_t index)
    {
        const HeldLock held(lock);
        end = std::min(end, index);
        room.WakeAll();
    }

    // Whether a map was left without its text; asked once the jobs have ended.
    bool EndedEarly() const { return end < texts.size(); }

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
        // held; a shorter one is held with the texts before it until they fill a block, and what
        // is held is written first when the text would not fit in its room, so that it never
        // grows: what is held is under a block, in room of a block or more.
        std::string& held = output.Text();
        if (turn.size() >= OutputBlock) {
            output.WriteHeld();
            held.swap(turn);
        } else {
            if (turn.size() > held.capacity() - held.size()) {
                output.WriteHeld();
            }
            held += turn;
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
    // The maps from here on are neither begun nor written.
    std::size_t end;
    std::size_t next = 0;
    std::size_t written = 0;
    bool writing = false;
    bool abandoned = false;
    bool allListed = true;
};

// Makes maps of the pack, one after the other, until none is left to begin.
void MakeMaps(PackTexts& texts, const std::vector<std::string_view>& maps, const MapTextMaker& make)
{
    std::size_t index = 0;
    std::string text;
    while (texts.Take(index, text)) {
        bool listed = false;
        try {
            listed = make(maps[index], text);
        } catch (const std::bad_alloc&) {
            texts.EndBefore(index);
            return;
        }
        texts.Give(index, text, listed);
    }
}

// The jobs besides the one on the calling thread; the run is abandoned and they are joined
// however it ends.
class Jobs {
public:
    explicit Jobs(PackTexts& texts) : texts(texts) {}
    ~Jobs()
    {
        texts.Abandon();
        Join();
    }
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Starts a job; false when the system will not give another thread, or there is no memory
    // for one.
    bool Start(const std::vector<std::string_view>& maps, const MapTextMaker& make)
    {
        try {
            if (threads.size() == threads.capacity()) {
                threads.reserve(2 * threads.size() + 1);
            }
            auto thread = std::make_unique<JobThread>();
            if (!thread->Start([this, &maps, &make] { MakeMaps(texts, maps, make); })) {
                return false;
            }
            threads.push_back(std::move(thread));
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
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
    const std::size_t count = std::min<std::size_t>(jobs, maps.size());
    std::optional<PackTexts> texts;
    if (count > 1) {
        try {
            // Each job may be a map or two ahead of the output, so that one slow map holds up no
            // job for long, and no more, so that the texts held, each in memory that had to be
            // taken, stay few.
            texts.emplace(maps.size(), count, 2 * count, output);
        } catch (const std::bad_alloc&) {
            // Without room to keep the texts apart, the maps are made one after the other.
        }
    }
    if (!texts) {
        return RunInTurn(maps, make, output);
    }
    {
        Jobs others(*texts);
        while (others.Count() + 1 < count && others.Start(maps, make)) {
        }
        // This thread is one of the jobs.
        MakeMaps(*texts, maps, make);
        others.Join();
    }
    if (texts->EndedEarly()) {
        throw std::bad_alloc();
    }
    return texts->AllListed();
}
