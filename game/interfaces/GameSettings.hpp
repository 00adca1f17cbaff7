#pragma once

namespace facility {

// The settings service (`Settings`), one in the game scene, found by type.
class GameSettings {
public:
    virtual ~GameSettings() = default;

    // Applies every setting again, so that the objects a level created get them too; due once the level stands.
    virtual void AfterLoadUpdate() = 0;
};

} // namespace facility
