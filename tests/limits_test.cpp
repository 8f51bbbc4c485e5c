// The run stays within bounds on any input: a document past the size limit is refused, and
// memory that runs out ends the run with one line and its normal end, never an abort.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

#include "bomb_map.h"
#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string Compressed = " This document uses compression.\n\n";

// A header that is recognised, with these flags.
std::string Header(unsigned char flags)
{
    wwdwriter::Document map = BombMap(flags);
    std::string header = wwdwriter::WriteLogical(map).substr(0, wwdwriter::HeaderSize);
    header[8] = static_cast<char>(flags);
    return header;
}

// A compressed map whose body inflates to `mebibytes` MiB of zeros. Every MiB after the first is
// the same deflated block, since a full flush lets no block refer back past it.
std::string ZeroBomb(int mebibytes)
{
    z_stream zs{};
    deflateInit(&zs, 9);
    std::string zeros(1 << 20, '\0');
    std::string out(1 << 16, '\0');
    const auto piece = [&] {
        zs.next_in = reinterpret_cast<Bytef*>(zeros.data());
        zs.avail_in = static_cast<uInt>(zeros.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_FULL_FLUSH);
        return out.substr(0, out.size() - zs.avail_out);
    };
    std::string bomb = Header(2) + piece();
    const std::string repeated = piece();
    deflateEnd(&zs);
    for (int i = 1; i < mebibytes; ++i) {
        bomb += repeated;
    }
    return bomb;
}

// Runs the binary on Map.WWD in `folder` with the address space limited to `kibibytes` KiB.
RunResult RunLimited(const fs::path& folder, long kibibytes)
{
    RunResult result;
    result.console =
        CaptureOutput("cd " + ShellQuote(folder.string()) + " && ulimit -v " + std::to_string(kibibytes) +
                          " && exec " + ShellQuote(TOVRIK_EXE) + " Map.WWD </dev/null",
                      &result.exitCode);
    return result;
}

// A run that ended at once with this line after the opening banner, and left only the map behind.
void ExpectRefused(const RunResult& run, const fs::path& folder, const std::string& line)
{
    EXPECT_EQ(run.console, OpeningBanner + line + "\n\n" + PausePrompt);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Map.WWD"});
}

// Runs under an address-space limit, which cannot be used where the sanitizers reserve their
// shadow memory.
class AddressSpaceLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(TOVRIK_SANITIZED) || defined(TOVRIK_THREAD_SANITIZED)
        GTEST_SKIP() << "address-space limits do not work with the sanitizers";
#endif
    }
};

} // namespace

TEST_F(AddressSpaceLimit, CompressedMapPastTheLimitIsRefusedWithinTwoGibibytes)
{
    TempDir dir;
    dir.Write("Map.WWD", ZeroBomb(1025));
    ExpectRefused(RunLimited(dir.Path(), 2 * 1024 * 1024), dir.Path(),
                  Compressed + " The map is too large to read: it holds more than 1024 MiB once inflated.");
}

TEST(Limits, PlainMapPastTheLimitIsRefusedBeforeItIsRead)
{
    TempDir dir;
    const fs::path map = dir.Write("Map.WWD", Header(0));
    fs::resize_file(map, (std::uintmax_t{1} << 30) + 1);
    ExpectRefused(RunBinary(dir.Path(), {"Map.WWD"}), dir.Path(),
                  " The map is too large to read: it holds more than 1024 MiB.");
}

TEST_F(AddressSpaceLimit, MemoryThatRunsOutEndsTheRunNormally)
{
    // A plain map of 512 MiB, mostly a hole, read under a limit of 256 MiB.
    TempDir dir;
    const fs::path map = dir.Write("Map.WWD", Header(0));
    fs::resize_file(map, std::uintmax_t{512} << 20);
    ExpectRefused(RunLimited(dir.Path(), 256 * 1024), dir.Path(),
                  " The map is too large to read: there is not enough memory for it.");
}

// The limit is the reader's own setting; a small one shows it on a small map.
TEST(Limits, TheLimitHoldsForDocumentsInMemory)
{
    ReaderSizes sizes;
    sizes.documentLimit = std::uint64_t{1} << 20;
    const InProcessResult bomb = RunInProcess(ZeroBomb(2), "Map.WWD", sizes);
    EXPECT_EQ(bomb.console, OpeningBanner + Compressed +
                                " The map is too large to read: it holds more than 1 MiB once inflated.\n\n");
    EXPECT_EQ(bomb.stats, "");
    const InProcessResult fits = RunInProcess(wwdwriter::Write(BombMap(2)), "Bomb.WWD", sizes);
    EXPECT_EQ(fits.stats, BombStats);
}

// A plain document in memory and its compressed form meet the same limit.
TEST(Limits, PlainAndCompressedDocumentsInMemoryMeetOneLimit)
{
    ReaderSizes sizes;
    sizes.documentLimit = std::uint64_t{1} << 20;
    std::string plain = Header(0);
    plain.resize(std::size_t{5} << 19, '\0');
    const InProcessResult run = RunInProcess(plain, "Map.WWD", sizes);
    EXPECT_EQ(run.console, OpeningBanner + " The map is too large to read: it holds more than 1 MiB.\n\n");
    EXPECT_EQ(run.stats, "");
    std::string exactly = Header(0);
    exactly.resize(std::size_t{1} << 20, '\0');
    EXPECT_EQ(RunInProcess(exactly, "Map.WWD", sizes).console.find("too large"), std::string::npos);
}
