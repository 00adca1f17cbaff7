/*
 * Tests switching, reloading and shutting down scenes. Scenes are registered as functions that
 * build their objects; LoadScene and ReloadScene only ask for a switch, and engine.Step carries it
 * out at the end of the frame. Probes write the engine calls into the shared journal, from which
 * the tests read the order of teardown and building.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

using Journal = std::vector<std::string>;

class Scene_Load : public ProbeTest {
protected:
    Scene_Load()
    {
        // Runs when the scene is loaded, not here, so each load builds new objects.
        scenes.RegisterScene("MainMenu", [](SceneManager& s) {
            s.CreateObject("Menu").AddComponent<Probe>();
            s.CreateObject("Camera").AddComponent<Probe>();
        });
        scenes.RegisterScene("OriginalGame", [](SceneManager& s) { s.CreateObject("Level").AddComponent<Probe>(); });
    }
};

TEST_F(Scene_Load, ReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects)
{
    scenes.LoadScene("MainMenu");
    engine.Step();
    GameObject& record = scenes.CreateObject("HandOver");
    record.AddComponent<Probe>();
    scenes.DontDestroyOnLoad(record);
    engine.Step();
    EXPECT_EQ(scenes.activeScene().name(), "MainMenu");

    bool sawMenuInLateUpdate = false;
    // Asks for the switch in the middle of the frame, in Menu's Update, and looks for Menu again
    // in the LateUpdate of the same frame.
    Probe::Hook() = [&](Probe& probe, std::string_view call) {
        if (probe.name() == "Menu" && call == "Update") {
            scenes.LoadScene("OriginalGame");
        }
        if (probe.name() == "HandOver" && call == "LateUpdate") {
            sawMenuInLateUpdate = scenes.Find("Menu") != nullptr;
        }
    };
    engine.time().SetTimeScale(0.0F);
    engine.Step(); // time scale 0 from here: no fixed steps
    // The hook refers to a local of this test and would ask for the switch again if a Menu were
    // updated.
    Probe::Hook() = nullptr;
    EXPECT_TRUE(sawMenuInLateUpdate) << "the switch waits for the end of the frame";
    const Journal journal = TakeJournal();
    // The switch is the last thing in the frame: two old objects with two calls each and the new
    // one with two make six entries. HandOver is not among them, as it stays.
    const Journal tail(journal.end() - 6, journal.end());
    EXPECT_EQ(tail, (Journal{"Menu.OnDisable", "Menu.OnDestroy", "Camera.OnDisable", "Camera.OnDestroy", "Level.Awake",
                             "Level.OnEnable"}));
    EXPECT_EQ(scenes.activeScene().name(), "OriginalGame");
    EXPECT_EQ(engine.time().timeScale(), 1.0F) << "a load resets the time scale";
    EXPECT_EQ(scenes.Find("HandOver"), &record);
    EXPECT_EQ(scenes.Find("Menu"), nullptr);

    engine.Step();
    // TakeJournal emptied the journal above, so this holds the calls of one frame.
    const Journal next = TakeJournal();
    EXPECT_EQ(next.front(), "Level.Start") << "Start waits for the next frame";
    EXPECT_EQ(std::count(next.begin(), next.end(), "HandOver.Awake"), 0);
}

TEST_F(Scene_Load, EachLoadRebuildsFromTheDescriptionAndUnknownNamesChangeNothing)
{
    scenes.LoadScene("OriginalGame");
    engine.Step();
    // A change to the live object must not reach the next build, which starts again from Probe's
    // default of 0.
    scenes.Find("Level")->GetComponent<Probe>()->value = 99;
    scenes.ReloadScene();
    engine.Step();
    EXPECT_EQ(scenes.Find("Level")->GetComponent<Probe>()->value, 0);

    ScopedLogCapture log;
    scenes.LoadScene("GameStart");
    engine.Step();
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "LoadScene: there is no scene named 'GameStart'"));
    EXPECT_EQ(scenes.activeScene().name(), "OriginalGame");
    EXPECT_NE(scenes.Find("Level"), nullptr);
}

} // namespace
} // namespace facility::test

namespace facility::test {
namespace {

TEST_F(Scene_Load, ShutdownDestroysEveryObjectWithItsCallbacks)
{
    scenes.LoadScene("MainMenu");
    engine.Step();
    GameObject& record = scenes.CreateObject("HandOver");
    record.AddComponent<Probe>();
    scenes.DontDestroyOnLoad(record);
    // Unlike the reference, a handle can still be asked once its object is gone.
    const Handle<GameObject> kept(record);
    // No Step follows before the shutdown, so this switch is still waiting when the objects are
    // destroyed.
    scenes.LoadScene("OriginalGame");
    // Drops the entries so far, so that those found below come from the shutdown.
    TakeJournal();

    scenes.DestroyAllObjects();
    const Journal journal = TakeJournal();
    for (const char* call : {"Menu.OnDestroy", "Camera.OnDestroy", "HandOver.OnDisable", "HandOver.OnDestroy"}) {
        EXPECT_NE(std::find(journal.begin(), journal.end(), call), journal.end()) << call;
    }
    EXPECT_FALSE(kept) << "persistent objects go too";
    EXPECT_TRUE(scenes.activeScene().GetRootGameObjects().empty());
    engine.Step();
    EXPECT_EQ(scenes.activeScene().name(), "MainMenu") << "a scene switch asked for before shutdown is dropped";
}

} // namespace
} // namespace facility::test
