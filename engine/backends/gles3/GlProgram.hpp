#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Result.hpp"

namespace facility {

// A linked GLSL ES 3.00 program and its uniform locations, looked up once by name.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    static Result<GlProgram> Build(std::string_view name, const std::string& vertexSource,
                                   const std::string& fragmentSource);

    [[nodiscard]] std::uint32_t Id() const { return program; }
    // -1 for a uniform the program does not use, which GL ignores.
    [[nodiscard]] int Uniform(const char* name);

private:
    std::uint32_t program = 0;
    std::unordered_map<std::string, int> locations;
};

} // namespace facility
