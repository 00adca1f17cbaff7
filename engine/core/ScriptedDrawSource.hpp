#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/core/DrawSource.hpp"

namespace facility {

// One scripted result: an int for Range(int, int), a float for Range(float, float), a uint32 for Next().
using ScriptedDraw = std::variant<int, float, std::uint32_t>;

// A script broke: it ran out, or its next result has the wrong kind or lies outside the requested range.
class ScriptedDrawError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Gives the queued results in order, for tests about which draw lands where. Every draw checks its result
// against the request and throws ScriptedDrawError when they disagree, so a script that no longer matches
// the code fails loudly. Seeding does nothing: the script decides every result.
class ScriptedDrawSource final : public DrawSource {
public:
    ScriptedDrawSource(std::initializer_list<ScriptedDraw> draws) : queue(draws) {}

    void Push(ScriptedDraw draw) { queue.push_back(draw); }
    [[nodiscard]] std::size_t Remaining() const { return queue.size(); }

    void InitState(int /*seed*/) override {}
    std::uint32_t Next() override;
    int Range(int a, int b) override;
    float Range(float a, float b) override;

private:
    template <typename T>
    T Take(const std::string& request);

    std::deque<ScriptedDraw> queue;
    std::size_t taken = 0;
};

} // namespace facility
