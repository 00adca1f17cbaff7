/*
 * Checks two links between interfaces and the player's real components. A DiseasePatient call must
 * reach the stamina meter, the blur or Health, and a PlayerBodyUser call must make the meter
 * follow another body's controller.
 */
#include "game/player/PlayerPatient.hpp"

#include <gtest/gtest.h>

#include "game/interfaces/DiseasePatient.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility {
namespace {

TEST(Vitals_PlayerPatient, TheDiseaseTimersReachTheMeterTheBlurAndTheVitalsOfTheBody)
{
    test::PlayerRig rig;
    rig.body->AddComponent<PlayerPatient>();
    rig.Frame();
    auto* patient = rig.headless.scenes().FindObjectOfType<DiseasePatient>();
    ASSERT_NE(patient, nullptr) << "found by type, as the hub looks for it";

    patient->ChangeMaxStamina(10);
    EXPECT_EQ(rig.stamina->maxStamina, 10);
    EXPECT_EQ(patient->maxStamina(), 10);
    // Compared with the meter's own m instead of a fixed number, as lowering the maximum may also
    // have changed m.
    EXPECT_EQ(patient->staminaPips(), rig.stamina->m);

    patient->HoldBlur(0.5F);
    EXPECT_TRUE(rig.health->noBlurChange) << "the vitals tick leaves the held blur alone";
    EXPECT_FLOAT_EQ(rig.blur->blurAmount, 0.5F);

    rig.health->Bloodloss = 40.0F;
    EXPECT_FLOAT_EQ(patient->Bloodloss(), 40.0F);
    patient->ChangeHealthWithoutBlood(80.0F, "heart failure");
    EXPECT_TRUE(rig.health->dying());
    EXPECT_EQ(rig.health->deathMSG, "heart failure");
}

TEST(Vitals_PlayerPatient, TheSprintMeterTakesTheNewBodysController)
{
    test::PlayerRig rig;
    rig.Frame();
    PlayerBodyUser& meter = *rig.stamina;
    // Called through the interface with the body alone, so the meter has to find the controller on
    // it. A null body clears the handle.
    meter.TakePlayerBody(rig.body);
    EXPECT_EQ(rig.stamina->Player.Get(), rig.controller);
    meter.TakePlayerBody(nullptr);
    EXPECT_EQ(rig.stamina->Player.Get(), nullptr);
}

} // namespace
} // namespace facility
