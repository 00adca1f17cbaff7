/*
 * Sends two lines through the global Log to a real file and checks their format, the loss of older
 * content and the failure to open inside a nonexistent folder.
 */
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

TEST(Core_Log, FileSinkWritesEachLineAndStartsFreshEachRun)
{
    const test::TempFolder folder;
    const auto path = folder / "facility.log";
    std::ofstream(path) << "an earlier run\n";

    auto sink = FileLogSink::Open(path);
    ASSERT_TRUE(sink) << sink.error();
    Log::AddSink(*sink);
    Log::Info("Level ready");
    Log::Warning("Cant Find: sfx/door.ogg");
    Log::RemoveSink(*sink);

    // The sink is still open here, so its lines must reach the file without waiting for it to
    // close.
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "[info] Level ready\n[warning] Cant Find: sfx/door.ogg\n");
    EXPECT_FALSE(FileLogSink::Open(folder / "missing" / "facility.log"));
}

} // namespace
} // namespace facility
