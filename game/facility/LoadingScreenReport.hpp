#pragma once

namespace facility {

// What the level builders tell the loading screen: progress to add to its bar, and that the rooms stand.
class LoadingScreenReport {
public:
    virtual void UpdateProgress(float pr) = 0;
    virtual void RoomSpawned() = 0;

protected:
    ~LoadingScreenReport() = default;
};

} // namespace facility
