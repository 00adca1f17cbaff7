#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/DrawSource.hpp"
#include "game/facility/RoomCandidate.hpp"

namespace facility {

// The room a cell gets: its template (none when nothing fits) and the name the cell asked for.
struct RoomChoice {
    std::optional<std::size_t> index;
    // The name after the stand-in rule; the placeholder carries it.
    std::string name;
    bool byName = false;
    // Only a cell asking for exactly "room2tunnel" builds the tunnel maze.
    bool buildsTunnels = false;
};

// Chooses the template of each room the instancing places: the one named, else a weighted pick among the
// templates of the cell's zone and shape.
class RoomPicker {
public:
    explicit RoomPicker(std::span<const RoomCandidate> registry) : templates(registry) {}

    // The whole choice for a cell of `zone` (1 to 3) and `shape` in grid row `row`; draws only when it picks
    // by weight.
    RoomChoice Choose(int zone, int shape, int row, std::string_view name, DrawSource& draws) const;

    // The four-way information room belongs to light containment; asked for elsewhere it becomes its zone's
    // stand-in, with a log line.
    static std::string StandInName(std::string_view name, int zone, int row);
    // The first template whose name matches once spaces are removed, ignoring case.
    [[nodiscard]] std::optional<std::size_t> FindByName(std::string_view name) const;
    // Draws in [0, total + 1) even when nothing can be picked, so the draws of later cells stay in place.
    std::optional<std::size_t> PickByWeight(int zone, int shape, DrawSource& draws) const;

private:
    std::span<const RoomCandidate> templates;
};

} // namespace facility
