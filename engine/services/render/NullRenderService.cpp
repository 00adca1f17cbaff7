/*
 * Stands in for real drawing with bookkeeping alone: a frame takes the camera order from the
 * scene, reports the phase complete and stamps the waiting screenshot requests.
 */
#include "engine/services/render/NullRenderService.hpp"

namespace facility {

void NullRenderService::Render()
{
    camerasDrawn = scene.CamerasInDrawOrder();
    byHand.clear();
    scene.CompleteRenderPhase(camerasDrawn);
    // Counted before the loop, so a request made before the first Render is recorded with frame 1.
    ++frames;
    for (std::string& path : pendingScreenshots) {
        screenshots.push_back({std::move(path), frames});
    }
    pendingScreenshots.clear();
}

void NullRenderService::RenderCamera(CameraId camera)
{
    if (scene.FindCamera(camera) == nullptr) {
        return;
    }
    byHand.push_back(camera);
    scene.NoteCameraRendered(camera);
}

void NullRenderService::RequestScreenshot(std::string path) { pendingScreenshots.push_back(std::move(path)); }

Result<Image> NullRenderService::ReadFrame() { return Result<Image>::Error("the null renderer draws no pictures"); }

} // namespace facility
