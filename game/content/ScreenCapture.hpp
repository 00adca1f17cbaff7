#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The screenshot key of debug builds: L saves the next frame as `pathToYourFile` + `fileName` + a running
// number + "_" + the screen's width in pixels + `fileType`. The number is the stored preference "ScreenShot".
// When it starts it points `pathToYourFile` at the "Screenshots" folder of the persistent data folder.
class ScreenCapture final : public Behaviour {
    FACILITY_COMPONENT(ScreenCapture)

    std::string pathToYourFile = "C:\\Screenshots\\";
    std::string fileName = "ScreenShot_";
    std::string fileType = ".png";

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    void TakeScreenshot();
};

} // namespace facility
