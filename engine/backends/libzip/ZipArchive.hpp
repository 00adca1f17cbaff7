#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/archive/Archive.hpp"

namespace facility {

// A packed asset file (a zip file) read through libzip, read-only. Entry names with "..", a leading "/" or
// a backslash are refused with a log line; sizes are checked against the caller's cap before anything is
// inflated, and the inflated bytes against the size the index claims.
class ZipArchive : public Archive {
public:
    static Result<std::shared_ptr<Archive>> Open(const std::filesystem::path& file);
    // The same from bytes in memory: archives that came from outside, and the fuzz target.
    static Result<std::shared_ptr<Archive>> OpenFromMemory(std::vector<std::uint8_t> bytes, std::string name);

    ~ZipArchive() override;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    [[nodiscard]] const std::vector<std::string>& Entries() const override;
    [[nodiscard]] Result<std::vector<std::uint8_t>> Read(std::string_view path, std::size_t maxBytes) const override;

private:
    struct State;
    explicit ZipArchive(std::unique_ptr<State> state);
    static Result<std::shared_ptr<Archive>> Index(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};

} // namespace facility
