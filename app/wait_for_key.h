#pragma once

#include <ostream>

// Keeps the console window open until the user presses a key; where no key press can come (input
// or output not a terminal, or a job in the background) it only shows the prompt.
void WaitForKey(std::ostream& console);
