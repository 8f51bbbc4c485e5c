// Every input in the fuzzer's corpus (its seeds and any case a finding left there) runs as an
// ordinary test, so that the sanitizer run of the suite sees them all.
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "app/program_flow.h"
#include "fuzz_input.h"
#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryInputRunsToTheEnd)
{
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TOVRIK_SOURCE_DIR) / "fuzz" / "corpus")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string input = ReadFile(entry.path());
        const std::string document =
            DocumentFromFuzzInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        std::ostringstream console;
        std::ostringstream stats;
        RunDocument(
            document, "Fuzz.WWD", console, stats,
            ReaderSizesFromFuzzInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
        EXPECT_TRUE(console.str().ends_with("\n\n"));
        ++inputs;
    }
    EXPECT_GE(inputs, 20);
    theMap = CMap();
}
