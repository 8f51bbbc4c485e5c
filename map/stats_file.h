#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// The stats file: created on first use under a name that nothing holds yet, then written through
// one large buffer, with the first failure kept. While it is held, the text is kept instead and
// no file is made, so that a run which stops before its listing is whole leaves none. An
// in-process run may send its text to a caller's stream instead.
class StatsFile {
public:
    // Creates the file at `path` without ever replacing or following anything already there.
    // While a name is taken, `nextName` is asked for the following candidate and `path` is
    // updated to the name really created.
    template <typename NextName> void Open(std::string& path, NextName nextName)
    {
        if (state != State::NotOpen || holding) {
            return;
        }
        if (redirect != nullptr) {
            state = State::Open;
            WriteHeld();
            return;
        }
        for (;;) {
            const CreateResult result = CreateExclusive(path);
            if (result == CreateResult::Created) {
                state = State::Open;
                WriteHeld();
                return;
            }
            if (result == CreateResult::Failed) {
                state = State::Failed;
                return;
            }
            path = nextName();
        }
    }

    // Not open until the first text; Failed when it could not be created, which lasts for the
    // rest of the run; Closed at the end of the run, after which nothing is written.
    enum class State { NotOpen, Open, Failed, Closed };
    State GetState() const { return state; }
    // From now on Open makes no file and the text is kept, until Release.
    void Hold() { holding = true; }
    // Lets Open make the file, which then starts with the text kept so far.
    void Release() { holding = false; }
    // Drops the text kept and removes a file already made: the run made no listing. Nothing is
    // written after it.
    void Abandon();
    void Write(std::string_view text);
    // Flushes and closes the file; a file whose text could not all be written is removed, so
    // that no incomplete listing is left behind.
    void Close();
    // True once the file is closed with every write, the flush and the close done.
    bool Saved() const { return state == State::Closed && error == 0; }
    // The errno of the first failure (creating, writing, flushing or closing); 0 while none.
    int Error() const { return error; }
    void RedirectTo(std::ostream* stream) { redirect = stream; }

private:
    // How one attempt to create the file under a name went.
    enum class CreateResult { Created, NameTaken, Failed };
    CreateResult CreateExclusive(const std::string& path);

    // Closes the stdio stream that owns the file.
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file;
    void Fail(int errorNumber);
    void WriteHeld();

    std::ostream* redirect = nullptr;
    State state = State::NotOpen;
    int error = 0;
    std::string createdPath;
    bool holding = false;
    std::string held;
};
