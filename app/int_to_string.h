/*
 * Turns a signed 32-bit number into its decimal text.
 */
#pragma once

#include <cstdint>
#include <string>

std::string IntToString(std::int32_t value);
