/*
 * Requests a numbered screenshot when L is pressed while debug keys are on. Start has to come
 * first, since it creates the folder and stores its path in pathToYourFile, which TakeScreenshot
 * puts in front of the file name. The number is kept in the preferences, not in the component, so
 * a new instance carries on counting.
 */
#include "game/content/ScreenCapture.hpp"

#include <filesystem>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/render/RenderScene.hpp"
#include "engine/services/render/RenderService.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/DebugBuild.hpp"

namespace facility {

namespace {

constexpr std::string_view CounterPreference = "ScreenShot";

} // namespace

const ComponentType& ScreenCapture::StaticType()
{
    static const ComponentType type = ComponentType::Define<ScreenCapture>("ScreenCapture");
    return type;
}

void ScreenCapture::VisitFields(FieldVisitor& fields)
{
    fields.Field("pathToYourFile", pathToYourFile);
    fields.Field("fileName", fileName);
    fields.Field("fileType", fileType);
}

void ScreenCapture::Start()
{
    const ContentFolders* folders = scenes().services().Find<ContentFolders>();
    if (!DebugKeysOn || folders == nullptr) {
        return;
    }
    const std::filesystem::path folder = folders->persistent / ContentFolders::ScreenshotFolder;
    // A failure is only logged; the path is set all the same, so later requests still point to
    // this folder.
    if (Status created = CreateFolders(folder); !created) {
        Log::Error("Cannot create the screenshot folder " + folder.string() + ": " + created.message());
    }
    // The slash is needed because the file name is appended as plain text.
    pathToYourFile = folder.string() + "/";
}

void ScreenCapture::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (DebugKeysOn && input != nullptr && input->GetKeyDown(KeyCode::L)) {
        TakeScreenshot();
    }
}

void ScreenCapture::TakeScreenshot()
{
    auto& services = scenes().services();
    RenderService* renderer = services.Find<RenderService>();
    Preferences* stored = services.Find<Preferences>();
    // Leaves before the counter is touched, so no number is used up without a request.
    if (renderer == nullptr || stored == nullptr) {
        return;
    }
    const int counter = stored->GetInt(CounterPreference, 0);
    const int width = renderer->Scene().ScreenWidth();
    // With fileName "shot", counter 7, width 1920 and fileType ".png" the path ends in
    // "shot7_1920.png".
    renderer->RequestScreenshot(pathToYourFile + fileName + std::to_string(counter) + "_" + std::to_string(width) +
                                fileType);
    stored->SetInt(CounterPreference, counter + 1);
}

} // namespace facility
