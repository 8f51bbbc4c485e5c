// The wait for a key on a pseudo-terminal: the real binary, started without a map, on a terminal
// of its own.
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "bomb_map.h"
#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Where the program's standard output goes: the terminal or a file.
enum class Output { Terminal, File };
// Whether the program runs in the terminal's foreground process group or in one of its own.
enum class Group { Foreground, Background };

// The exit code of the go-between process when the program was stopped instead of ending.
constexpr int StoppedCode = 99;

[[noreturn]] void ExecTovrik(const fs::path& folder)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (chdir(folder.c_str()) != 0) {
        _exit(127);
    }
    execl(TOVRIK_EXE, TOVRIK_EXE, static_cast<char*>(nullptr));
    _exit(127);
}

// Runs the program in a process group of its own, so that it is not the terminal's foreground,
// and answers how it ended; a program stopped by the terminal is killed.
[[noreturn]] void RunInBackground(const fs::path& folder)
{
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        ExecTovrik(folder);
    }
    setpgid(program, program);
    int status = 0;
    waitpid(program, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(program, SIGKILL);
        _exit(StoppedCode);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

// The program started on a fresh pseudo-terminal that stays open on this side as well, so that
// its modes and its pending input can be read at any time.
class TerminalRun {
public:
    // `ignoredSignal`, when not 0, is ignored by the program from its start, as `nohup` does.
    TerminalRun(Output output, Group group, int ignoredSignal = 0) : screen(folder.Path() / "screen.txt")
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return;
        }
        tcgetattr(slave, &before);
        child = fork();
        if (child == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            const int out =
                output == Output::Terminal ? slave : open(screen.c_str(), O_WRONLY | O_CREAT, 0644);
            dup2(slave, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(slave, STDERR_FILENO);
            close(master);
            if (ignoredSignal != 0) {
                signal(ignoredSignal, SIG_IGN);
            }
            if (group == Group::Background) {
                RunInBackground(folder.Path());
            }
            ExecTovrik(folder.Path());
        }
    }

    ~TerminalRun()
    {
        if (child > 0 && !ended) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        close(master);
        close(slave);
    }

    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    termios Modes() const
    {
        termios now{};
        tcgetattr(slave, &now);
        return now;
    }

    // Returns once the program has taken the terminal for its wait (echo off).
    void UntilWaiting() const
    {
        while ((Modes().c_lflag & ECHO) != 0) {
            usleep(1000);
        }
    }

    // Returns once the signal is neither waiting to be delivered to the program nor being handled
    // by it (its handler blocks SIGINT while it runs), with the program back in its wait.
    void UntilHandled(int signalNumber) const
    {
        const std::uint64_t bit = std::uint64_t{1} << (signalNumber - 1);
        const std::uint64_t handling = bit | std::uint64_t{1} << (SIGINT - 1);
        while (((SignalSet("SigPnd:") | SignalSet("ShdPnd:")) & bit) != 0 ||
               (SignalSet("SigBlk:") & handling) != 0) {
            usleep(1000);
        }
        UntilWaiting();
    }

    void Type(const std::string& keys) const
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    void Signal(int signalNumber) const { kill(child, signalNumber); }

    // Stops the program with a stop it cannot catch; returns once it is stopped.
    void Stop() const
    {
        kill(child, SIGSTOP);
        int status = 0;
        waitpid(child, &status, WUNTRACED);
        EXPECT_TRUE(WIFSTOPPED(status)) << status;
    }

    // Returns once the terminal holds this many bytes of input that nobody has read yet.
    void UntilPendingInput(int bytes) const
    {
        while (PendingInput() < bytes) {
            usleep(1000);
        }
    }

    int End()
    {
        int status = 0;
        waitpid(child, &status, 0);
        ended = true;
        return status;
    }

    // Everything the program has shown on the terminal so far.
    std::string Screen() const
    {
        std::string shown;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(master, buffer, sizeof buffer)) > 0) {
            shown.append(buffer, static_cast<std::size_t>(got));
        }
        return shown;
    }

    // One of the program's signal sets as the system shows it, one bit a signal.
    std::uint64_t SignalSet(const std::string& field) const
    {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with(field)) {
                return std::stoull(line.substr(field.size()), nullptr, 16);
            }
        }
        ADD_FAILURE() << "no " << field << " in the status of process " << child;
        return 0;
    }

    int PendingInput() const
    {
        int bytes = -1;
        ioctl(slave, FIONREAD, &bytes);
        return bytes;
    }

    TempDir folder;
    fs::path screen;
    termios before{};

private:
    int master = -1;
    int slave = -1;
    pid_t child = -1;
    bool ended = false;
};

bool SameModes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

const std::string UsageRun = OpeningBanner + UsageText + "\n\n" + PausePrompt;

} // namespace

TEST(WaitOnTerminal, WaitsForOneKeyAndLeavesTheTerminalAsItWas)
{
    // What is typed, all at once: one key, or an arrow key's three bytes.
    for (const std::string keys : {"x", "\x1b[A"}) {
        SCOPED_TRACE(keys.size());
        TerminalRun run(Output::Terminal, Group::Foreground);
        run.UntilWaiting();
        run.Type(keys);
        const int status = run.End();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(run.Screen(), WithCrLf(UsageRun));
        EXPECT_TRUE(SameModes(run.Modes(), run.before));
        // The arrow key's other bytes are not left behind for the shell.
        EXPECT_EQ(run.PendingInput(), 0);
    }
}

TEST(WaitOnTerminal, SignalsThatEndTheWaitGiveTheTerminalBack)
{
    for (const int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        TerminalRun run(Output::Terminal, Group::Foreground);
        run.UntilWaiting();
        run.Signal(signalNumber);
        const int status = run.End();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_TRUE(SameModes(run.Modes(), run.before));
    }
}

TEST(WaitOnTerminal, AStopThatIsNotCarriedOutLeavesTheWaitGoingOn)
{
    // The program leads its own session, so the system drops the stop; the wait must take the
    // terminal again and still end on a key.
    TerminalRun run(Output::Terminal, Group::Foreground);
    run.UntilWaiting();
    run.Signal(SIGTSTP);
    run.UntilHandled(SIGTSTP);
    run.Type("x");
    const int status = run.End();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(SameModes(run.Modes(), run.before));
}

TEST(WaitOnTerminal, AKeyTypedBeforeASignalThatIsLivedThroughEndsTheWait)
{
    // While the program is stopped, a key is typed and an ignored hang-up is sent; on going on, the
    // program handles the hang-up before it reads again, so the key is already waiting then.
    TerminalRun run(Output::Terminal, Group::Foreground, SIGHUP);
    run.UntilWaiting();
    run.Stop();
    run.Type("x");
    run.UntilPendingInput(1);
    run.Signal(SIGHUP);
    run.Signal(SIGCONT);
    const int status = run.End();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(run.Screen(), WithCrLf(UsageRun));
    EXPECT_TRUE(SameModes(run.Modes(), run.before));
    EXPECT_EQ(run.PendingInput(), 0);
}

TEST(WaitOnTerminal, NoWaitWithoutTheTerminalsOutputOrForeground)
{
    // How the program is started, and where its console text is found.
    struct Case {
        const char* what;
        Output output;
        Group group;
    };
    const Case cases[] = {
        {"output redirected to a file", Output::File, Group::Foreground},
        {"a job in the background", Output::Terminal, Group::Background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalRun run(c.output, c.group);
        const int status = run.End();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        if (c.output == Output::File) {
            EXPECT_EQ(ReadFile(run.screen), UsageRun);
        } else {
            EXPECT_EQ(run.Screen(), WithCrLf(UsageRun));
        }
        EXPECT_TRUE(SameModes(run.Modes(), run.before));
    }
}
