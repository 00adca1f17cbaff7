/*
 * Serves web requests from files: the address is reduced to a relative path, checked, and the file
 * read whole into memory. ServeBytes then feeds it to the sink block by block, and FakeHttpBackend
 * sends its bodies the same way.
 */
#include "engine/services/http/FolderHttpBackend.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/services/archive/Archive.hpp"

namespace facility {
namespace {

// "http://host/packs/a.zip?x=1" -> "packs/a.zip"
std::string PathOf(const std::string& url)
{
    std::string path = url;
    if (const std::size_t scheme = path.find("://"); scheme != std::string::npos) {
        const std::size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "" : path.substr(slash + 1);
    }
    return path.substr(0, path.find_first_of("?#"));
}

} // namespace

FolderHttpBackend::FolderHttpBackend(std::filesystem::path folder) : root(std::move(folder)) {}

HttpOutcome FolderHttpBackend::Fetch(const HttpRequest& request, HttpSink& sink)
{
    const std::string path = PathOf(request.url);
    std::error_code error;
    // The path is checked before the disk is touched; with `error` passed, a failed lookup gives
    // false instead of throwing.
    if (!IsSafeEntryPath(path) || !std::filesystem::is_regular_file(root / path, error)) {
        return {404, "HTTP 404"};
    }
    std::ifstream in(root / path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ServeBytes(bytes, bytes.size(), sink);
}

HttpOutcome ServeBytes(std::span<const std::uint8_t> bytes, std::uint64_t statedTotal, HttpSink& sink)
{
    constexpr std::size_t kBlock = 16 * 1024;
    std::size_t sent = 0;
    // 40000 bytes go out as 16384, 16384 and 7232. An empty body never calls the sink and still
    // succeeds.
    while (sent < bytes.size()) {
        const std::size_t count = std::min(kBlock, bytes.size() - sent);
        if (!sink.Write(bytes.subspan(sent, count))) {
            return {200, "the transfer was stopped"};
        }
        sent += count;
        if (!sink.Progress(sent, statedTotal)) {
            return {200, "the transfer was stopped"};
        }
    }
    return {200, ""};
}

} // namespace facility
