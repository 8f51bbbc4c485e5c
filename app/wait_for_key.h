#pragma once

#include <ostream>

// Keeps the console window open until the user presses a key; on a console that cannot take a
// key press (input not a terminal) it only shows the prompt.
void WaitForKey(std::ostream& console);
