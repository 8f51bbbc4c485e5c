// The page's way into one run: a document in memory goes in; the console text, the stats text,
// the entries as numbers and a short description of the plan come out.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program_flow.h"
#include "map/global.h"
#include "stats/entry_observer.h"

namespace {

// Text written by the run, kept in one string that can be read while it grows.
class TextSink : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

// How many numbers describe one entry: section, number, column, row, console line, name, note.
constexpr std::size_t EntryFields = 7;

// The texts that entries share, each kept once and named by its place.
class TextTable {
public:
    std::uint32_t IndexOf(std::string_view text)
    {
        const auto found = std::find(texts.begin(), texts.end(), text);
        if (found != texts.end()) {
            return static_cast<std::uint32_t>(found - texts.begin());
        }
        texts.emplace_back(text);
        return static_cast<std::uint32_t>(texts.size() - 1);
    }
    const std::vector<std::string>& Texts() const { return texts; }

private:
    std::vector<std::string> texts;
};

// What the last run handed back, kept until the next run.
struct PageRun {
    TextSink console;
    TextSink stats;
    std::vector<std::uint32_t> entries;
    std::string plan;
};

std::unique_ptr<PageRun>& LastRun()
{
    static std::unique_ptr<PageRun> run;
    return run;
}

void AppendJsonText(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendJsonList(std::string& out, const std::vector<std::string>& texts)
{
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendJsonText(out, texts[i]);
    }
    out += ']';
}

// Stops the observing of entries when the run ends, however it ends.
struct ObservingScope {
    explicit ObservingScope(EntryObserver observer) { ObserveEntries(std::move(observer)); }
    ~ObservingScope() { ObserveEntries({}); }
    ObservingScope(const ObservingScope&) = delete;
    ObservingScope& operator=(const ObservingScope&) = delete;
};

std::uint32_t SectionIndex(std::string_view section)
{
    const auto found = std::find(SectionNames.begin(), SectionNames.end(), section);
    return static_cast<std::uint32_t>(found - SectionNames.begin());
}

} // namespace

extern "C" {

// Runs the document of `size` bytes at `document` as the file named `fileName` (UTF-8).
EMSCRIPTEN_KEEPALIVE void TovrikRun(const char* document, std::size_t size, const char* fileName)
{
    LastRun().reset();
    auto run = std::make_unique<PageRun>();
    std::ostream console(&run->console);
    std::ostream stats(&run->stats);
    TextTable names;
    TextTable notes;
    std::size_t countedTo = 0;
    std::uint32_t consoleLine = 0;
    ObservingScope observing([&](const ListedEntry& entry) {
        const std::string& text = run->console.text;
        consoleLine += static_cast<std::uint32_t>(
            std::count(text.begin() + static_cast<std::ptrdiff_t>(countedTo), text.end(), '\n'));
        countedTo = text.size();
        run->entries.insert(run->entries.end(),
                            {SectionIndex(entry.section), static_cast<std::uint32_t>(entry.number),
                             entry.column, entry.row, consoleLine, names.IndexOf(entry.name),
                             notes.IndexOf(entry.note)});
    });
    RunDocument(std::string_view(document, size), fileName, console, stats);

    std::string& plan = run->plan;
    plan =
        "{\"width\":" + std::to_string(theMap.mainWidth) + ",\"height\":" + std::to_string(theMap.mainHeight);
    plan += ",\"statsName\":";
    AppendJsonText(plan, theMap.logPath);
    plan += ",\"sections\":";
    AppendJsonList(plan, std::vector<std::string>(SectionNames.begin(), SectionNames.end()));
    plan += ",\"names\":";
    AppendJsonList(plan, names.Texts());
    plan += ",\"notes\":";
    AppendJsonList(plan, notes.Texts());
    plan += '}';
    // The document and its objects are not needed any more; the next map may need the room.
    theMap = CMap();
    LastRun() = std::move(run);
}

EMSCRIPTEN_KEEPALIVE const char* TovrikConsole()
{
    return LastRun()->console.text.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t TovrikConsoleSize()
{
    return LastRun()->console.text.size();
}
EMSCRIPTEN_KEEPALIVE const char* TovrikStats()
{
    return LastRun()->stats.text.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t TovrikStatsSize()
{
    return LastRun()->stats.text.size();
}
// The entries, `EntryFields` numbers each, in the order in which they were listed.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* TovrikEntries()
{
    return LastRun()->entries.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t TovrikEntryCount()
{
    return LastRun()->entries.size() / EntryFields;
}
EMSCRIPTEN_KEEPALIVE const char* TovrikPlan()
{
    return LastRun()->plan.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t TovrikPlanSize()
{
    return LastRun()->plan.size();
}
}
