#pragma once

#include <string>

#include "wwd_writer/wwd_writer.h"

namespace testing_support {

// A map named Bomb with one bomb in sight, stored with these flags, and what a run on it shows
// and writes.
wwdwriter::Document BombMap(unsigned char flags = 0);
// The console text of a run on it, up to the wait for a key; a compressed map is announced.
std::string BombConsole(const std::string& logPath, bool compressed = false);
extern const std::string BombStats;
extern const std::string UsageText;
extern const std::string NotADocument;

// The text as a Windows program writes it in text mode: every line break a CR LF.
std::string WithCrLf(const std::string& text);

} // namespace testing_support
