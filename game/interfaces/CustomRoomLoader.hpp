#pragma once

namespace facility {

// The custom-room loader (`RoomLoader`) of the first start-up scene, kept for the whole run, found by type. It
// builds the player's rooms before the content registry exists, so the registry tells it when the textures of the
// active content are in place.
class CustomRoomLoader {
public:
    virtual ~CustomRoomLoader() = default;

    // Textures every room mesh from the registry's active content; called by the registry before its menu hop.
    virtual void AssignRoomTextures() = 0;
    // Destroys the loader's object and with it every room it built.
    virtual void DestroyWithRooms() = 0;
};

} // namespace facility
