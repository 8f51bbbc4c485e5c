// The wait for a key press that ends a console run, where a key press can come.

#include "app/wait_for_key.h"

namespace {

constexpr const char* Prompt = "Press any key to continue . . . ";

} // namespace

#ifdef _WIN32

#include <conio.h>
#include <cstdio>
#include <io.h>
#include <windows.h>

namespace {

// Only a console window that the user looks at can give the key: input and output both the
// console, not a file, a pipe or the NUL device (which _isatty takes for a character device).
bool CanWaitOnConsole()
{
    DWORD mode = 0;
    return _isatty(_fileno(stdin)) && _isatty(_fileno(stdout)) &&
           GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
           GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

} // namespace

void WaitForKey(std::ostream& console)
{
    console << Prompt;
    console.flush();
    if (CanWaitOnConsole()) {
        // A key that sends two codes (an arrow, a function key) is read whole.
        const int key = _getch();
        if (key == 0 || key == 0xE0) {
            _getch();
        }
    }
    console << "\n";
    console.flush();
}

#else

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

// The signals that stop or end the process while it waits; each must leave the terminal as it
// was found.
constexpr int RestoringSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};
constexpr std::size_t RestoringSignalCount = sizeof RestoringSignals / sizeof RestoringSignals[0];

termios savedTerminal;
termios rawTerminal;
struct sigaction previousActions[RestoringSignalCount];

// Only a terminal that the user looks at, with this process in its foreground, can give the key.
bool CanWaitOnTerminal()
{
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp() &&
           tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
}

sigset_t RestoringSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : RestoringSignals) {
        sigaddset(&set, signalNumber);
    }
    return set;
}

void PutPreviousActionsBack()
{
    for (std::size_t i = 0; i < RestoringSignalCount; ++i) {
        sigaction(RestoringSignals[i], &previousActions[i], nullptr);
    }
}

void RestoreAndRaise(int signalNumber);

void InstallRestoringActions()
{
    struct sigaction action {};
    action.sa_handler = RestoreAndRaise;
    action.sa_mask = RestoringSet();
    for (std::size_t i = 0; i < RestoringSignalCount; ++i) {
        sigaction(RestoringSignals[i], &action, &previousActions[i]);
    }
}

// Gives the terminal back and lets the signal do what it would have done. Should the process
// live on (a stop that is later continued, or a signal that was ignored), the wait goes on. A key
// typed meanwhile stays in the terminal's input, for the wait that goes on or for the shell.
void RestoreAndRaise(int signalNumber)
{
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTerminal);
    PutPreviousActionsBack();
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    InstallRestoringActions();
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal);
    errno = savedErrno;
}

} // namespace

void WaitForKey(std::ostream& console)
{
    console << Prompt;
    console.flush();
    if (!CanWaitOnTerminal()) {
        console << "\n";
        console.flush();
        return;
    }
    rawTerminal = savedTerminal;
    rawTerminal.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    rawTerminal.c_cc[VMIN] = 1;
    rawTerminal.c_cc[VTIME] = 0;
    InstallRestoringActions();
    if (tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal) == 0) {
        char key = 0;
        while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
        }
    }
    // A signal from here on finds the terminal given back already. The rest of a key that sends
    // several bytes (an arrow key) is dropped, not left for the shell.
    const sigset_t restoring = RestoringSet();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &restoring, &before);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    PutPreviousActionsBack();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    console << "\n";
    console.flush();
}

#endif
