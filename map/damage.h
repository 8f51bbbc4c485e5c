#pragma once

#include <string>

#include "map/outcome.h"

// Stops the run on a damaged document, saying what is wrong with it.
inline Outcome Damaged(const std::string& what)
{
    return Outcome::Stop("The map document is damaged: " + what);
}
