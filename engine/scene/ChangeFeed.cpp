/*
 * Keeps a numbered queue of changed objects for several readers, each with a cursor holding the
 * next number it has to read. Note appends entries, Trim drops those behind every cursor, and
 * firstSequence moves with each drop, so numbers stay unique while the deque shrinks.
 */
#include "engine/scene/ChangeFeed.hpp"

#include <algorithm>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

ChangeFeed::Reader ChangeFeed::AddReader()
{
    const std::uint64_t end = firstSequence + entries.size();
    // A freed slot is reused rather than erased, because a Reader is an index into cursors.
    const auto unused = std::find(cursors.begin(), cursors.end(), NoReader);
    if (unused != cursors.end()) {
        *unused = end;
        return static_cast<Reader>(unused - cursors.begin());
    }
    cursors.push_back(end);
    return cursors.size() - 1;
}

void ChangeFeed::RemoveReader(Reader reader)
{
    cursors[reader] = NoReader;
    if (std::all_of(cursors.begin(), cursors.end(), [](std::uint64_t at) { return at == NoReader; })) {
        cursors.clear();
        // Old changeSequence values stay below any later cursor this way, so none passes for an
        // unseen entry.
        firstSequence += entries.size();
        entries.clear();
        return;
    }
    Trim();
}

void ChangeFeed::Note(GameObject& object)
{
    if (cursors.empty()) {
        return;
    }
    // Still unseen by every reader: its entry already covers this change.
    const std::uint64_t latest = object.changeSequence;
    const auto unseen = [latest](std::uint64_t at) { return at == NoReader || latest >= at; };
    if (latest != 0 && std::all_of(cursors.begin(), cursors.end(), unseen)) {
        return;
    }
    object.changeSequence = firstSequence + entries.size();
    entries.emplace_back(object);
}

bool ChangeFeed::UnderEarlierEntry(const GameObject& object, std::uint64_t from, std::uint64_t before)
{
    for (const Transform* parent = object.transform().parent(); parent != nullptr; parent = parent->parent()) {
        const std::uint64_t sequence = parent->gameObject().changeSequence;
        // With from 5 and before 8, a parent at 6 covers the object; one at 9 does not.
        if (sequence >= from && sequence < before) {
            return true;
        }
    }
    return false;
}

void ChangeFeed::Trim()
{
    const std::uint64_t seenByAll = *std::min_element(cursors.begin(), cursors.end());
    while (!entries.empty() && firstSequence < seenByAll) {
        entries.pop_front();
        ++firstSequence;
    }
}

} // namespace facility
