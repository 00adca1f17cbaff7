#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/interfaces/MapFileReader.hpp"

namespace facility {

struct ZqMap;

// Builds a level from a facility map file in "<data folder>/maps/": one placeholder per record below this
// object, the room template of the record's name below it, turned as the record says. Every room of the file
// stands in the frame of the call; then the loading screen goes on as after generation. A file that cannot be
// read whole keeps the rooms placed before the fault and leaves its error on the loading screen's status line.
class LoadZQMap2 final : public Behaviour, public MapFileReader {
    FACILITY_COMPONENT(LoadZQMap2)

    // The map-file placeholder: an empty object with a Rooms, copied once per record.
    TemplateRef roomTemplate;

    void VisitFields(FieldVisitor& fields) override;

    void Load(const std::string& path) override;
    // Places the placeholder at (x, 0, z) and below it the room template whose roomName matches `name` with
    // blanks and letter case ignored; none when no template matches.
    GameObject* CreateRoom(float x, float z, int angle, const std::string& name);

private:
    bool PlaceRooms(const ZqMap& map);
    void Fail(const std::string& path, const std::string& reason);
};

} // namespace facility
