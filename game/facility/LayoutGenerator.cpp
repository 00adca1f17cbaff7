/*
 * Builds a facility layout from a seed on one shared integer grid, `layout.MapTemp`, where 0 is an
 * empty cell. `Generate` runs the steps in a fixed order: the walk marks corridors and halls,
 * `Count` turns the marks into neighbour counts, and the later steps add dead ends, four-ways and
 * corners. From `Count` on, grid and `layout.counts` must change together, since each later step
 * decides by the counts. Both the order of the steps and the order of the draws belong to the
 * result: one extra draw shifts those after it and gives another facility for the same seed.
 */
#include "game/facility/LayoutGenerator.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/facility/ForcedRoomTable.hpp"

namespace facility {

namespace {

// Rows scanned per zone index by the four-way forcing; the corner forcing scans the rows strictly inside.
constexpr std::array<int, ZONEAMOUNT> firstForcingRow = {13, 7, 2};
// Both ends are included: zone 0 scans rows 13 to 16, zone 1 rows 7 to 11 and zone 2 rows 2 to 6.
constexpr std::array<int, ZONEAMOUNT> lastForcingRow = {16, 11, 6};
constexpr int wantedDeadEnds = 5;

struct Offset {
    int dx;
    int dy;
};

// One way to build a corner beside a cell C: three cells that must be empty, the new corner and the new
// dead end, all relative to C.
struct CornerMember {
    std::array<Offset, 3> empty;
    Offset corner;
    Offset deadEnd;
};

// The cells that must be empty for the family to apply at all, then its two members, the first winning.
struct CornerFamily {
    std::array<Offset, 3> empty;
    // Only this many entries of `empty` are rules. The rest are zero offsets, which mean C itself;
    // C is occupied, so testing them would reject the family every time.
    int emptyCount;
    std::array<CornerMember, 2> members;
};

constexpr CornerMember Member(Offset a, Offset b, Offset c, Offset corner, Offset deadEnd)
{
    return CornerMember{{a, b, c}, corner, deadEnd};
}

// A: C's left neighbour occupied. B: left empty, right occupied. C: left and right empty, the cell below
// occupied. D: left, right and below empty, the cell above occupied.
constexpr std::array<CornerFamily, 4> cornerFamilies = {
    CornerFamily{{Offset{0, -1}, Offset{0, 1}, Offset{2, 0}},
                 3,
                 {Member({1, -1}, {1, -2}, {2, -1}, {1, 0}, {1, -1}), Member({1, 1}, {1, 2}, {2, 1}, {1, 0}, {1, 1})}},
    CornerFamily{
        {Offset{-2, 0}, Offset{0, -1}, Offset{0, 1}},
        3,
        {Member({-1, -1}, {-1, -2}, {-2, -1}, {-1, 0}, {-1, -1}), Member({-1, 1}, {-1, 2}, {-2, 1}, {-1, 0}, {-1, 1})}},
    CornerFamily{{Offset{0, 2}},
                 1,
                 {Member({-1, 1}, {-1, 2}, {-2, 1}, {0, 1}, {-1, 1}), Member({1, 1}, {1, 2}, {2, 1}, {0, 1}, {1, 1})}},
    CornerFamily{
        {Offset{0, -2}},
        1,
        {Member({-1, -1}, {-1, -2}, {-2, -1}, {0, -1}, {-1, -1}), Member({1, -1}, {1, -2}, {2, -1}, {0, -1}, {1, -1})}},
};

} // namespace

FacilityLayout LayoutGenerator::Generate(int seed, DrawSource& draws)
{
    FacilityLayout layout;
    layout.randomSeed = seed;
    layout.Record(LogLevel::Info, "Generating a map using the seed " + std::to_string(seed));
    draws.InitState(seed);
    LayoutGenerator generator(layout, draws);
    generator.DrawCodes();
    generator.Walk();
    generator.Count();
    generator.AddDeadEnds();
    for (int zone = 0; zone < ZONEAMOUNT; ++zone) {
        generator.ForceRoom4(zone);
        generator.ForceRoom2C(zone);
    }
    // Must follow the last change to the counts and precede the forced names: it sizes the name
    // slots from the counts and blanks them.
    generator.ComputeMaxRooms();
    ForcedRoomTable(layout, draws).Write();
    return layout;
}

void LayoutGenerator::DrawCodes()
{
    layout.AccessCode = std::to_string(draws.Range(1000, 10000));
    layout.MTCode = std::to_string(draws.Range(1000, 10000));
}

// Rows are laid from high y to low y. The loop stops at row 1 without laying a corridor there, so
// only halls reach that row.
void LayoutGenerator::Walk()
{
    Set({9, 16}, 1);
    Set({9, 17}, 1);
    nextCorridorColumn = 9;
    WalkStep step{9, 16};
    do {
        step = WalkRow(step);
    } while (step.y > 1);
}

LayoutGenerator::WalkStep LayoutGenerator::WalkRow(WalkStep at)
{
    int x = at.x;
    const int y = at.y;
    int w = draws.Range(10, 16);
    // From a column above 10 the corridor runs left, from 8 to 10 it is shifted left by half its
    // width, and otherwise it runs right. Column 9 with width 12 starts at 3 and ends at 15.
    if (x > 10) {
        w = -w;
    } else if (x > 7) {
        x -= w / 2;
    }
    // Only the far end is clamped, to columns 2 to 15. Column 12 with width -12 would end at 0, so
    // the width becomes -10 and the row spans 2 to 12.
    if (x + w > 15) {
        w = 15 - x;
    } else if (x + w < 2) {
        w = 2 - x;
    }
    const int start = std::min(x, x + w);
    const int end = start + std::abs(w);
    for (int c = start; c <= end; ++c) {
        Set({c, y}, 1);
    }
    int h = draws.Range(3, 5);
    // Keeps the next row at 1 or above, so the halls stay inside the grid.
    if (y - h <= 0) {
        h = y - 1;
    }
    const int attempts = draws.Range(4, 6);
    // The next corridor row never lies on a zone border row (12 or 6), so the halls cross the border.
    if (GetZone(y - h) != GetZone(y - h + 1)) {
        // From row 16 a height of 4 would end on row 12; it drops to 3 and the next corridor lies
        // in row 13.
        h -= 1;
    }
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        MakeHall(start, end, y, h, attempt);
    }
    return {nextCorridorColumn, y - h};
}

// Lays one hall from the corridor in row `y` toward lower rows. The column moves right until
// neither it nor its two neighbours hold a hall in row y - 1, so halls never run side by side.
void LayoutGenerator::MakeHall(int start, int end, int y, int h, int attempt)
{
    int q = std::clamp(draws.Range(start, end), 2, 16);
    while (Occupied(q, y - 1) || Occupied(q - 1, y - 1) || Occupied(q + 1, y - 1)) {
        ++q;
    }
    // Gives up before the length is drawn, so an abandoned hall uses up one draw only.
    if (q >= end) {
        return;
    }
    int length = h;
    // The first hall ignores the column found above and stands at one end of the corridor with
    // full length, which links this row to the next. Later halls draw their length.
    if (attempt == 1) {
        q = draws.Range(0, 3) == 1 ? start : end;
    } else {
        length = draws.Range(1, h + 1);
    }
    // A cell whose zone differs from that of the row after it is the border cell of its hall and
    // becomes a checkpoint, as in row 12 or 6.
    for (int r = y - length; r <= y; ++r) {
        Set({q, r}, GetZone(r) == GetZone(r + 1) ? 1 : CheckpointCell);
    }
    // A full-length hall reaches the row of the next corridor, so that corridor has to start from
    // its column for the two to join. A later full-length hall replaces an earlier one.
    if (length == h) {
        nextCorridorColumn = q;
    }
}

// Replaces each walk mark with its number of occupied neighbours and tallies the shapes per zone.
// Checkpoint cells keep their marker, since later steps must not take them for ordinary rooms.
void LayoutGenerator::Count()
{
    for (int y = 1; y <= 17; ++y) {
        const int zone = GetZone(y);
        for (int x = 1; x <= 17; ++x) {
            if (!Occupied(x, y)) {
                continue;
            }
            // Cells are rewritten in scan order with their neighbour counts, so a rewritten cell still reads as
            // occupied for the next ones (unless it had no neighbour at all).
            if (At(x, y) != CheckpointCell) {
                Set({x, y}, OccupiedNeighbours(x, y));
            }
            switch (At(x, y)) {
            case 1:
                ++CountOf(ROOM1, zone);
                break;
            case 2:
                // A count of 2 does not tell a corridor from a corner, so the position of the
                // neighbours decides.
                ++CountOf(IsStraight(x, y) ? ROOM2 : ROOM2C, zone);
                break;
            case 3:
                ++CountOf(ROOM3, zone);
                break;
            case 4:
                ++CountOf(ROOM4, zone);
                break;
            default:
                break;
            }
        }
    }
}

void LayoutGenerator::AddDeadEnds()
{
    for (int zone = 0; zone < ZONEAMOUNT; ++zone) {
        // Gives rows 13 to 16, 7 to 10 and 1 to 4 for zones 0, 1 and 2, which leaves out border
        // rows 12 and 6. Both loops test the count again, so the scan stops as soon as the zone
        // has five dead ends.
        const int firstRow = 13 - 6 * zone;
        for (int y = firstRow; y <= firstRow + 3 && CountOf(ROOM1, zone) < wantedDeadEnds; ++y) {
            for (int x = 2; x <= 16 && CountOf(ROOM1, zone) < wantedDeadEnds; ++x) {
                TryAddDeadEnd(x, y, zone);
            }
        }
    }
}

// Puts a dead end on an empty cell with exactly one occupied neighbour and lets that neighbour
// grow by one door. Only a three-way or a straight room may grow; beside a corner, a dead end or a
// checkpoint the cell stays empty.
bool LayoutGenerator::TryAddDeadEnd(int x, int y, int zone)
{
    if (At(x, y) != 0 || OccupiedNeighbours(x, y) != 1) {
        return false;
    }
    const std::array<Cell, 4> order = {{{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}};
    // The search always finds a cell, because the check above has established exactly one occupied
    // neighbour.
    const Cell neighbour = *std::find_if(order.begin(), order.end(), [this](Cell c) { return At(c) >= 1; });
    const int value = At(neighbour);
    if (value == 3) {
        --CountOf(ROOM3, zone);
        ++CountOf(ROOM4, zone);
    } else if (value == 2 && IsStraight(neighbour.x, neighbour.y)) {
        --CountOf(ROOM2, zone);
        ++CountOf(ROOM3, zone);
    } else {
        return false;
    }
    Set(neighbour, value + 1);
    Set({x, y}, 1);
    ++CountOf(ROOM1, zone);
    return true;
}

// Does nothing when the zone already has a four-way. Otherwise the first three-way in row order
// with a free side is opened; if none fits, the zone goes without and only a warning is recorded.
void LayoutGenerator::ForceRoom4(int zone)
{
    if (CountOf(ROOM4, zone) >= 1) {
        return;
    }
    layout.Record(LogLevel::Info, "forcing a ROOM4 into zone " + std::to_string(zone));
    for (int m = firstForcingRow.at(zone); m <= lastForcingRow.at(zone); ++m) {
        for (int j = 2; j <= 16; ++j) {
            if (At(j, m) == 3 && TryForceRoom4At(j, m, zone)) {
                return;
            }
        }
    }
    layout.Record(LogLevel::Warning, "Couldn't place ROOM4 in zone " + std::to_string(zone));
}

bool LayoutGenerator::TryForceRoom4At(int j, int m, int zone)
{
    struct Side {
        std::array<Cell, 4> cells;
        // The vertical sides list two cells. Their other entries are zero and would name cell (0,
        // 0), so the check stops at this count.
        int cellCount;
        Cell mark;
    };
    const std::array<Side, 4> sides = {{
        {{{{j + 1, m}, {j + 1, m + 1}, {j + 1, m - 1}, {j + 2, m}}}, 4, {j + 1, m}},
        {{{{j - 1, m}, {j - 1, m + 1}, {j - 1, m - 1}, {j - 2, m}}}, 4, {j - 1, m}},
        {{{{j, m + 1}, {j, m + 2}}}, 2, {j, m + 1}},
        {{{{j, m - 1}, {j, m - 2}}}, 2, {j, m - 1}},
    }};
    // The marked cell can lie in column 17, which the instancing never places, or in a border row (12 or 6),
    // which the instancing zones differently from the layout; both are rare and kept.
    for (const Side& side : sides) {
        // A side is taken only when every one of its cells is empty, so no occupied cell is overwritten.
        const auto end = side.cells.begin() + side.cellCount;
        if (!std::all_of(side.cells.begin(), end, [this](Cell c) { return At(c) == 0; })) {
            continue;
        }
        Set(side.mark, 1);
        Set({j, m}, 4);
        layout.Record(LogLevel::Info, "ROOM4 forced into slot(" + std::to_string(j) + ", " + std::to_string(m) + ")");
        // The three-way has become a four-way with a new dead end beside it, so three counts move.
        ++CountOf(ROOM4, zone);
        --CountOf(ROOM3, zone);
        ++CountOf(ROOM1, zone);
        return true;
    }
    return false;
}

void LayoutGenerator::ForceRoom2C(int zone)
{
    if (CountOf(ROOM2C, zone) >= 1) {
        return;
    }
    layout.Record(LogLevel::Info, "forcing a ROOM2C into zone " + std::to_string(zone));
    // Rows 14 to 15, 8 to 10 and 3 to 5. The offsets reach two cells at most, so with columns 3 to
    // 15 the rules read only rows and columns 1 to 17.
    for (int m = firstForcingRow.at(zone) + 1; m <= lastForcingRow.at(zone) - 1; ++m) {
        for (int c = 3; c <= 15; ++c) {
            if (TryForceRoom2CAt(c, m, zone)) {
                return;
            }
        }
    }
    layout.Record(LogLevel::Warning, "Couldn't place ROOM2C in zone " + std::to_string(zone));
}

// Bends the layout beside cell C. With C at (5, 8) and only its right neighbour occupied, the
// second family applies: if its cells are empty, the first member puts the corner at (4, 8) and
// the dead end at (4, 7), and C becomes a straight room.
bool LayoutGenerator::TryForceRoom2CAt(int c, int m, int zone)
{
    if (!Occupied(c, m)) {
        return false;
    }
    std::optional<int> family;
    // The order of these tests matches the order of `cornerFamilies`, and the first occupied
    // neighbour decides; the two must be changed together.
    if (Occupied(c - 1, m)) {
        family = 0;
    } else if (Occupied(c + 1, m)) {
        family = 1;
    } else if (Occupied(c, m - 1)) {
        family = 2;
    } else if (Occupied(c, m + 1)) {
        family = 3;
    }
    if (!family) {
        return false;
    }
    const CornerFamily& rule = cornerFamilies.at(*family);
    const auto empty = [this, c, m](Offset o) { return At(c + o.dx, m + o.dy) == 0; };
    if (!std::all_of(rule.empty.begin(), rule.empty.begin() + rule.emptyCount, empty)) {
        return false;
    }
    const auto member = std::find_if(rule.members.begin(), rule.members.end(), [&empty](const CornerMember& p) {
        return std::all_of(p.empty.begin(), p.empty.end(), empty);
    });
    if (member == rule.members.end()) {
        return false;
    }
    const Cell corner = {c + member->corner.dx, m + member->corner.dy};
    Set({c, m}, 2);
    Set(corner, 2);
    Set({c + member->deadEnd.dx, m + member->deadEnd.dy}, 1);
    layout.Record(LogLevel::Info,
                  "ROOM2C forced into slot (" + std::to_string(corner.x) + ", " + std::to_string(corner.y) + ")");
    // In the example above C was a dead end and a new one appears, so ROOM1 stays as it is while
    // the corner and the straight room are added.
    ++CountOf(ROOM2C, zone);
    ++CountOf(ROOM2, zone);
    return true;
}

// Gives every shape the same number of name slots: 49, or one more than the largest total if that
// is higher. A largest total of 52 gives 53, one of 40 leaves 49.
void LayoutGenerator::ComputeMaxRooms()
{
    layout.MaxRooms = 49;
    for (int shape = ROOM1; shape <= ROOM4; ++shape) {
        layout.MaxRooms = std::max(layout.MaxRooms, 1 + layout.Total(shape));
    }
    for (auto& slots : layout.MapRoom) {
        slots.assign(static_cast<std::size_t>(layout.MaxRooms), std::string());
    }
}

int LayoutGenerator::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= GridSize || y >= GridSize) {
        return 0;
    }
    return layout.MapTemp.at(x).at(y);
}

int LayoutGenerator::OccupiedNeighbours(int x, int y) const
{
    return static_cast<int>(Occupied(x - 1, y)) + static_cast<int>(Occupied(x + 1, y)) +
           static_cast<int>(Occupied(x, y - 1)) + static_cast<int>(Occupied(x, y + 1));
}

// Tells a straight room from a corner only for cells with two neighbours; it also holds for a
// three-way or a four-way.
bool LayoutGenerator::IsStraight(int x, int y) const
{
    return (Occupied(x - 1, y) && Occupied(x + 1, y)) || (Occupied(x, y - 1) && Occupied(x, y + 1));
}

// Has no range guard of its own, unlike `At`, so callers must pass a cell inside the grid.
void LayoutGenerator::Set(Cell cell, int value) { layout.MapTemp.at(cell.x).at(cell.y) = value; }

} // namespace facility
