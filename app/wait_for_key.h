#pragma once

#include <ostream>

// Shows the prompt and keeps the console window open until the user presses a key; where no key
// press can come (input or output not an interactive terminal or console window, or a job in the
// background) it only shows the prompt. No other program is started for it.
void WaitForKey(std::ostream& console);
