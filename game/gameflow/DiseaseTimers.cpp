/*
 * Advances one patient's diseases by one tick. The index in the list selects the disease and a
 * value above 0 keeps it active; only indexes 3 and 5 also use the value as a counter that grows,
 * while the others act on random draws or stamina. Growth is added per call and not per second, so
 * the pace depends on how often the tick runs. The shield only stops the two counters from
 * growing: their other effects, and the other diseases, go on.
 */
#include "game/gameflow/DiseaseTimers.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/RandomStream.hpp"
#include "game/interfaces/DiseasePatient.hpp"

namespace facility::DiseaseTimers {

namespace {

constexpr float ShieldTimer427 = 360.0F;
constexpr float PainGrowth = 0.015F;
constexpr float FirstWarning = 10.0F;
constexpr float SecondWarning = 20.0F;
constexpr float WarningWindow = 0.1F;
constexpr float HeartGrowth = 15.0F;
constexpr float HeartFailure = 110.0F;
constexpr float HeartDeath = 140.0F;
constexpr float HeldBlur = 0.5F;
constexpr float Dead = 100.0F;
constexpr float DeathDamage = 999999.0F;
constexpr int OutOfBreathPips = 6;

bool Shielded(const DiseasePatient& patient) { return patient.using427() || patient.timer427() >= ShieldTimer427; }

bool OneIn(RandomStream& random, int odds) { return random.Range(0, odds) == 1; }

void LowerMaxStamina(DiseasePatient& patient, int most)
{
    // Takes the largest step the meter still holds, so the maximum is not pushed below 0. With
    // most = 2, a maximum of 5 is set to 3, 1 is set to 0, and 0 is left alone.
    for (int step = most; step >= 1; --step) {
        if (patient.maxStamina() >= step) {
            patient.ChangeMaxStamina(patient.maxStamina() - step);
            return;
        }
    }
}

void Pain(float& s, const DiseasePatient& patient, const Hub& hub)
{
    if (!Shielded(patient)) {
        // The growth must stay smaller than the warning window, or a value could jump over it.
        // From 9.99 the value goes to 10.005, which is inside 10 to 10.1, so the warning shows and
        // the value moves to 10.1.
        s += PainGrowth;
    }
    // Each warning pushes the value past its window, so it shows once.
    if (s >= SecondWarning && s < SecondWarning + WarningWindow) {
        hub.showText(hub.text("game.vyr1162.a2"));
        s = SecondWarning + WarningWindow;
    } else if (s >= FirstWarning && s < FirstWarning + WarningWindow) {
        hub.showText(hub.text("game.vyr1162.a3"));
        s = FirstWarning + WarningWindow;
    }
}

void OutOfBreath(DiseasePatient& patient, RandomStream& random)
{
    const int pips = patient.staminaPips();
    if (pips > OutOfBreathPips) {
        return;
    }
    // Fewer pips narrow the range and make a cough likelier: 6 pips draw from 0 to 13, 0 pips from
    // 0 to 4, and only a draw that rounds to 1 coughs.
    const float draw = random.Range(0.0F, static_cast<float>(pips) * 1.5F + 4.0F);
    if (RoundHalfEven(draw) == 1.0F) {
        patient.Cough();
    }
}

void HeartFailureTick(float& s, DiseasePatient& patient, const Hub& hub)
{
    if (!Shielded(patient)) {
        s += HeartGrowth;
    }
    if (s <= HeartFailure) {
        // The heartbeat value climbs with the timer: 15 gives 0.525 and 110 gives 1.0. Past 110 it
        // drops to 0 and the blur is held on each tick.
        patient.SetHeartbeatInfection(s / 200.0F + 0.45F);
        return;
    }
    patient.SetHeartbeatInfection(0.0F);
    patient.HoldBlur(HeldBlur);
    // The blood loss test keeps the fatal damage from being dealt again to a patient already at
    // 100.
    if (s > HeartDeath && patient.Bloodloss() < Dead) {
        patient.ChangeHealthWithoutBlood(DeathDamage, hub.text("game.vyr1162.death"));
    }
}

} // namespace

void VYR1025Update(std::vector<float>& VYR1025state, DiseasePatient& patient, RandomStream& random, const Hub& hub)
{
    // Entries past the sixth must be skipped here, because the default case would treat them as
    // heart failure.
    for (std::size_t i = 0; i < VYR1025state.size() && i < Count; ++i) {
        float& s = VYR1025state[i];
        if (s <= 0.0F) {
            continue;
        }
        switch (i) {
        case 0:
            if (OneIn(random, 32)) {
                patient.Cough();
            }
            LowerMaxStamina(patient, 1);
            break;
        case 1:
            if (OneIn(random, 300)) {
                hub.showText(hub.text("game.vyr1162.a1"));
            }
            break;
        case 2:
            if (OneIn(random, 26)) {
                patient.Cough();
            }
            LowerMaxStamina(patient, 2);
            break;
        case 3:
            Pain(s, patient, hub);
            break;
        case 4:
            OutOfBreath(patient, random);
            break;
        default:
            HeartFailureTick(s, patient, hub);
            break;
        }
    }
}

} // namespace facility::DiseaseTimers
