// The data forms under an address-space limit: a map that needs more memory than there is gets
// its line with the memory error and its code, and the maps after it are listed as ever.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bomb_map.h"
#include "csv_reader.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Runs `tovrik FORM Big.WWD Demo.WWD` in `folder` with the address space limited to `kibibytes`
// KiB; answers its standard output.
std::string RunFormLimited(const fs::path& folder, const std::string& form, long kibibytes, int* exitCode)
{
    return CaptureOutput("cd " + ShellQuote(folder.string()) + " && ulimit -v " + std::to_string(kibibytes) +
                             " && exec " + ShellQuote(TOVRIK_EXE) + " " + form +
                             " Big.WWD Demo.WWD </dev/null",
                         exitCode);
}

} // namespace

TEST(DataForms, UnderAMemoryLimitAMapThatNeedsMoreIsOneLineWithItsCodeAndTheNextIsListed)
{
#if defined(TOVRIK_SANITIZED) || defined(TOVRIK_THREAD_SANITIZED)
    GTEST_SKIP() << "address-space limits do not work with the sanitizers";
#endif
    // A plain map of 512 MiB, mostly a hole, read under a limit of 256 MiB.
    TempDir dir;
    const std::uintmax_t size = std::uintmax_t{512} << 20;
    const fs::path big =
        dir.Write("Big.WWD", wwdwriter::WriteLogical(BombMap()).substr(0, wwdwriter::HeaderSize));
    fs::resize_file(big, size);
    dir.Write("Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    const std::string memoryLine = "The map is too large to read: there is not enough memory for it.";

    int exitCode = -1;
    const std::string json = RunFormLimited(dir.Path(), "--json", 256 * 1024, &exitCode);
    EXPECT_EQ(exitCode, 1);
    const std::size_t end = json.find('\n');
    ASSERT_NE(end, std::string::npos);
    const auto first = nlohmann::ordered_json::parse(json.substr(0, end));
    EXPECT_EQ(first["errorCode"], "out-of-memory");
    EXPECT_EQ(first["error"], memoryLine);
    EXPECT_EQ(first["size"], size);
    EXPECT_EQ(first["author"], "Tester");
    EXPECT_EQ(first["title"], "");
    EXPECT_EQ(first["sections"], nlohmann::ordered_json::array());
    EXPECT_EQ(first["findings"], nlohmann::ordered_json::array());
    const auto second = nlohmann::ordered_json::parse(json.substr(end + 1));
    EXPECT_TRUE(second["errorCode"].is_null());
    EXPECT_EQ(second["sections"].size(), 6u);

    const std::string csv = RunFormLimited(dir.Path(), "--csv", 256 * 1024, &exitCode);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(csv.substr(0, 3), "\xef\xbb\xbf");
    const auto records = ReadCsv(csv.substr(3));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], (std::vector<std::string>{"Big.WWD", "Tester", "", "", "", "", "", "", memoryLine,
                                                    "", "", "", "out-of-memory", "0", "0", "0"}));
    EXPECT_EQ(records[2][12], "");
    EXPECT_EQ(records[2][7], "4");
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"Big.WWD", "Demo.WWD"}));
}
