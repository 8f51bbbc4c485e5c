#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The records of an RFC 4180 text with CR LF line ends, each as its fields; a quoted field keeps
// its line breaks and loses its doubled quotes. Text that breaks the form fails the test.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text);

} // namespace testing_support
