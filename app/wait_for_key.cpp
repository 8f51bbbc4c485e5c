#include "app/wait_for_key.h"

#include <cstdlib>

#ifdef _WIN32

void WaitForKey(std::ostream& console)
{
    console.flush();
    [[maybe_unused]] const int ignored = std::system("PAUSE");
}

#else

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* Prompt = "Press any key to continue . . . ";

termios savedTerminal;

// A signal that ends the process while it waits must not leave the terminal without echo.
void RestoreAndRaise(int signalNumber)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

void WaitForKey(std::ostream& console)
{
    console << Prompt;
    console.flush();
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
        console << "\n";
        console.flush();
        return;
    }
    termios raw = savedTerminal;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    std::signal(SIGHUP, RestoreAndRaise);
    std::signal(SIGTERM, RestoreAndRaise);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
        char key = 0;
        [[maybe_unused]] const ssize_t got = read(STDIN_FILENO, &key, 1);
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    }
    std::signal(SIGHUP, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    console << "\n";
    console.flush();
}

#endif
