/*
 * Holds the table that ties a sound slot's name to its kind, to a short text naming its pack files
 * and to a start setting, and turns such a text into full paths. SoundSlots hands out the whole
 * table, and FindSoundSlot turns a name into a position in it. ExpandPackFiles works on the text
 * alone: it splits it into groups, takes the folder off the front of a group and lets ExpandName
 * write out the numbered names. The table is constant and the helpers keep no state, so calls may
 * come in any order.
 */
#include "game/content/SoundSlots.hpp"

#include <array>
#include <charconv>

namespace facility {

namespace {

// The third text reads as a folder, a colon and a space, then names parted by a comma and a space;
// a semicolon and a space start another folder, as in endings. The folder carries its own closing
// slash, since nothing adds one later. Names expand in the order written: VYR008 runs Voices0,
// KillScientist1, Voices1, KillScientist2, Voices2 to Voices6, nine paths. A file may serve two
// rows, as Camera does for CameraSFX and RoomAmbience. One row more than SoundSlotCount does not
// compile; one fewer leaves a value-initialised row at the end.
constexpr std::array<SoundSlot, SoundSlotCount> slots = {{
    {"OpenDoorSFX", SoundSlotKind::List, "SFX/Door/: DoorOpen{1-3}", PackStart::Cleared},
    {"CloseDoorSFX", SoundSlotKind::List, "SFX/Door/: DoorClose{1-3}", PackStart::Cleared},
    {"OpenDoor2SFX", SoundSlotKind::List, "SFX/Door/: Door2Open{1-3}", PackStart::Cleared},
    {"CloseDoor2SFX", SoundSlotKind::List, "SFX/Door/: Door2Close{1-3}", PackStart::Cleared},
    {"OpenBigDoorSFX", SoundSlotKind::List, "SFX/Door/: BigDoorOpen{1-2}", PackStart::Cleared},
    {"CloseBigDoorSFX", SoundSlotKind::List, "SFX/Door/: BigDoorClose{1-2}", PackStart::Cleared},
    {"OpenElevatorDoorSFX", SoundSlotKind::List, "SFX/Door/: ElevatorOpen{1-3}", PackStart::Cleared},
    {"CloseElevatorDoorSFX", SoundSlotKind::List, "SFX/Door/: ElevatorClose{1-3}", PackStart::Cleared},
    {"WoodenDoorSFX", SoundSlotKind::List, "SFX/Door/: WoodenDoorBudge, WoodenDoorOpen, WoodenDoorClose",
     PackStart::Cleared},
    {"DoorCheckpoint", SoundSlotKind::Clip, "SFX/Door/: DoorCheckpoint", PackStart::Kept},
    {"DoorOpen173", SoundSlotKind::Clip, "SFX/Door/: DoorOpen173", PackStart::Kept},
    {"KeyCardUse", SoundSlotKind::Clip, "SFX/Interact/: KeycardUse1", PackStart::Cleared},
    {"KeyCardFailed", SoundSlotKind::Clip, "SFX/Interact/: KeycardUse2", PackStart::Cleared},
    {"ButtonUse", SoundSlotKind::Clip, "SFX/Interact/: Button", PackStart::Cleared},
    {"ButtonFailed", SoundSlotKind::Clip, "SFX/Interact/: Button2", PackStart::Cleared},
    {"ScannerUse", SoundSlotKind::Clip, "SFX/Interact/: ScannerUse1", PackStart::Cleared},
    {"ScannerFailed", SoundSlotKind::Clip, "SFX/Interact/: ScannerUse2", PackStart::Cleared},
    {"OpenDoorFastSFX", SoundSlotKind::Clip, "SFX/Door/: DoorOpenFast", PackStart::Cleared},
    {"LockRoomSiren", SoundSlotKind::Clip, "SFX/Room/: LockroomSiren", PackStart::Cleared},
    {"CameraSFX", SoundSlotKind::Clip, "SFX/General/: Camera", PackStart::Cleared},
    {"StoneDragSFX", SoundSlotKind::Clip, "SFX/VYR/173/: StoneDrag", PackStart::Cleared},
    {"GunshotSFX", SoundSlotKind::Clip, "SFX/General/: Gunshot", PackStart::Cleared},
    {"Gunshot2SFX", SoundSlotKind::Clip, "SFX/General/: Gunshot2", PackStart::Cleared},
    {"BulletMissSFX", SoundSlotKind::Clip, "", PackStart::Cleared},
    {"BullethitSFX", SoundSlotKind::Clip, "SFX/General/: BulletHit", PackStart::Cleared},
    {"TeslaIdleSFX", SoundSlotKind::Clip, "SFX/Room/Tesla/: Idle", PackStart::Cleared},
    {"TeslaActivateSFX", SoundSlotKind::Clip, "SFX/Room/Tesla/: WindUp", PackStart::Cleared},
    {"TeslaPowerUpSFX", SoundSlotKind::Clip, "SFX/Room/Tesla/: PowerUp", PackStart::Cleared},
    {"TeslaShockSFX", SoundSlotKind::Clip, "SFX/Room/Tesla/: Shock", PackStart::Cleared},
    {"MagnetUpSFX", SoundSlotKind::Clip, "SFX/Room/106Chamber/: MagnetUp", PackStart::Cleared},
    {"MagnetDownSFX", SoundSlotKind::Clip, "SFX/Room/106Chamber/: MagnetDown", PackStart::Cleared},
    {"FemurBreakerSFX", SoundSlotKind::Clip, "SFX/Room/106Chamber/: FemurBreaker", PackStart::Cleared},
    {"DecaySFX", SoundSlotKind::List, "SFX/VYR/106/: Decay{0-3}", PackStart::Cleared},
    {"TunnelBurstSFX", SoundSlotKind::Clip, "SFX/Room/: TunnelBurst", PackStart::Cleared},
    {"RustleSFX", SoundSlotKind::List, "SFX/VYR/372/: Rustle{0-2}", PackStart::Cleared},
    {"Death914SFX", SoundSlotKind::Clip, "SFX/VYR/914/: PlayerDeath", PackStart::Cleared},
    {"Use914SFX", SoundSlotKind::Clip, "", PackStart::Cleared},
    {"Refining914SFX", SoundSlotKind::Clip, "SFX/VYR/914/: Refining", PackStart::Cleared},
    {"DripSFX", SoundSlotKind::List, "SFX/Character/D9341/: BloodDrip{0-3}", PackStart::Cleared},
    {"LeverSFX", SoundSlotKind::Clip, "SFX/Interact/: LeverFlip", PackStart::Cleared},
    {"LightSFX", SoundSlotKind::Clip, "SFX/General/: LightSwitch", PackStart::Cleared},
    {"ButtGhostSFX", SoundSlotKind::Clip, "SFX/VYR/Joke/: 789J", PackStart::Cleared},
    {"RadioSFX", SoundSlotKind::List, "SFX/Radio/: OhGod, RadioAlarm", PackStart::Cleared},
    {"RadioSFX2", SoundSlotKind::List, "SFX/Radio/: vyrradio{0-8}", PackStart::Cleared},
    {"RadioChatterSFX", SoundSlotKind::List, "SFX/Radio/: Chatter{1-4}", PackStart::Cleared},
    {"RadioFranklinSFX", SoundSlotKind::List, "SFX/Radio/: franklin{1-4}", PackStart::Cleared},
    {"RadioSquelch", SoundSlotKind::Clip, "SFX/Radio/: squelch", PackStart::Cleared},
    {"RadioStatic", SoundSlotKind::Clip, "SFX/Radio/: static", PackStart::Cleared},
    {"RadioBuzz", SoundSlotKind::Clip, "", PackStart::Cleared},
    {"ElevatorBeepSFX", SoundSlotKind::Clip, "SFX/General/Elevator/: Beep", PackStart::Cleared},
    {"ElevatorMoveSFX", SoundSlotKind::Clip, "SFX/General/Elevator/: Moving", PackStart::Cleared},
    {"PickSFX", SoundSlotKind::List, "SFX/Interact/: PickItem{0-3}", PackStart::Cleared},
    {"AmbientLCZSFX", SoundSlotKind::List, "SFX/Ambient/Zone1/: Ambient{1-11}", PackStart::Cleared},
    {"AmbientHCZSFX", SoundSlotKind::List, "SFX/Ambient/Zone2/: Ambient{1-11}", PackStart::Cleared},
    {"AmbientEZSFX", SoundSlotKind::List, "SFX/Ambient/Zone3/: Ambient{1-12}", PackStart::Cleared},
    {"AmbientGeneralSFX", SoundSlotKind::List, "SFX/Ambient/General/: Ambient{1-15}", PackStart::Cleared},
    {"AmbientPreBreachSFX", SoundSlotKind::List, "SFX/Ambient/Pre-breach/: Ambient{1-5}", PackStart::Cleared},
    {"OldManCorrosionSFX", SoundSlotKind::List, "", PackStart::Cleared},
    {"OldManLaughSFX", SoundSlotKind::Clip, "", PackStart::Cleared},
    {"OldManBreathingSFX", SoundSlotKind::Clip, "SFX/VYR/106/: Breathing", PackStart::Cleared},
    {"PocketDimensionEnterSFX", SoundSlotKind::Clip, "SFX/Room/PocketDimension/: Enter", PackStart::Cleared},
    {"OldManWallDecaySFX", SoundSlotKind::List, "", PackStart::Cleared},
    {"Vyr173SFX", SoundSlotKind::List, "SFX/VYR/173/: Rattle{1-3}", PackStart::Cleared},
    {"HorrorSFX", SoundSlotKind::List, "SFX/Horror/: Horror{0-16}", PackStart::Cleared},
    {"IntroBangSFX", SoundSlotKind::List, "SFX/Room/Intro/: Bang{1-3}", PackStart::Cleared},
    {"IntroScientistConversation", SoundSlotKind::Clip, "SFX/Room/Intro/Scientist/: Conversation", PackStart::Cleared},
    {"IntroLightSFX", SoundSlotKind::List, "SFX/Room/Intro/: Light{1-3}", PackStart::Cleared},
    {"Intro173VentSFX", SoundSlotKind::Clip, "SFX/Room/Intro/: 173Vent", PackStart::Cleared},
    {"UlgrinGuard", SoundSlotKind::List,
     "SFX/Room/Intro/Guard/Ulgrin/: BeforeDoorOpen, CellGas{1-2}, Escort{1-2}, EscortDone{1-5}, EscortKill{1-2}, "
     "EscortPissedOff{1-2}, EscortRefuse{1-2}, EscortRun, EscortTerminated, ExitCell, ExitCellRefuse{1-2}, "
     "OhAndByTheWay",
     PackStart::Cleared},
    {"BalconyGuard", SoundSlotKind::List, "SFX/Room/Intro/Guard/Balcony/: Alert{1-2}, OhSh, WTF{1-2}",
     PackStart::Cleared},
    {"GuardConversations", SoundSlotKind::List,
     "SFX/Room/Intro/Guard/: Conversation1a, Conversation1b, Conversation2a, Conversation2b, Conversation3a, "
     "Conversation3b, Conversation4a, Conversation4b, Conversation5a, Conversation5b",
     PackStart::Cleared},
    {"GuardMusic", SoundSlotKind::List, "SFX/Room/Intro/Guard/: Music{1-5}", PackStart::Cleared},
    {"GuardPlayerEscape", SoundSlotKind::Clip, "SFX/Room/Intro/Guard/: PlayerEscape", PackStart::Cleared},
    {"IntroFranklin", SoundSlotKind::List,
     "SFX/Room/Intro/Scientist/Franklin/: Approach173, EnterChamber, Problem, Refuse{1-3}", PackStart::Cleared},
    {"IntroClassD", SoundSlotKind::List, "SFX/Room/Intro/ClassD/: Breen, DontLikeThis, Gasp", PackStart::Cleared},
    {"PAOnOff", SoundSlotKind::List, "SFX/Room/Intro/PA/: on, off", PackStart::Cleared},
    {"See173", SoundSlotKind::Clip, "SFX/Room/Intro/: See173", PackStart::Cleared},
    {"Chamber173", SoundSlotKind::Clip, "SFX/Room/Intro/: 173Chamber", PackStart::Cleared},
    {"AlarmSFX", SoundSlotKind::List, "SFX/Alarm/: Alarm, Alarm{3-5}", PackStart::Cleared},
    {"Alarm2SFX", SoundSlotKind::List, "SFX/Alarm/: Alarm2_{1-11}", PackStart::Cleared},
    {"HeartBeatSFX", SoundSlotKind::Clip, "SFX/Character/D9341/: Heartbeat", PackStart::Cleared},
    {"BreathSFX", SoundSlotKind::List, "SFX/Character/D9341/: breath{0-3}", PackStart::Cleared},
    {"GasBreathSFX", SoundSlotKind::List, "SFX/Character/D9341/: breath{0-3}gas", PackStart::Cleared},
    {"NeckSnapSFX", SoundSlotKind::List, "SFX/VYR/173/: NeckSnap{1-3}", PackStart::Cleared},
    {"DamageSFX", SoundSlotKind::List, "SFX/Character/D9341/: Damage{1-9}", PackStart::Cleared},
    {"CoughSFX", SoundSlotKind::List, "SFX/Character/D9341/: Cough{1-3}", PackStart::Cleared},
    {"ApacheSFX", SoundSlotKind::Clip, "SFX/Character/Apache/: Propeller", PackStart::Cleared},
    {"blackOut", SoundSlotKind::Clip, "SFX/Room/: Blackout", PackStart::Kept},
    {"room049Spawn", SoundSlotKind::Clip, "SFX/Room/: Room2SL049Spawn", PackStart::Kept},
    {"NormalStepSFX", SoundSlotKind::List, "SFX/Step/: Step{1-8}", PackStart::Cleared},
    {"MetalStepSFX", SoundSlotKind::List, "SFX/Step/: StepMetal{1-8}", PackStart::Cleared},
    {"RunNormalStepSFX", SoundSlotKind::List, "SFX/Step/: Run{1-8}", PackStart::Cleared},
    {"RunMetalStepSFX", SoundSlotKind::List, "SFX/Step/: RunMetal{1-8}", PackStart::Cleared},
    {"PDStepSFX", SoundSlotKind::List, "SFX/Step/: StepPD{1-3}", PackStart::Cleared},
    {"ForestStepSFX", SoundSlotKind::List, "SFX/Step/: StepForest{1-3}", PackStart::Cleared},
    {"MTFStepSFX", SoundSlotKind::List, "SFX/Character/MTF/: Step{1-3}", PackStart::Cleared},
    {"VYR049Step", SoundSlotKind::List, "SFX/VYR/049/: Step{1-3}", PackStart::Cleared},
    {"VYRStepSFX", SoundSlotKind::List, "SFX/Step/VYR/: StepVYR{1-4}", PackStart::Cleared},
    {"Music", SoundSlotKind::List,
     "SFX/Music/: 012, 012Golgotha, 049Chase, 079, 096, 096Angered, 096Chase, 106, 178, 205, 420J, 914, 1123, 1499, "
     "8601, 8601Cancer, Ending, EntranceZone, GateA, GateB{1-2}, HaveMercyOnMe(Choir), HaveMercyOnMe(NoChoir), "
     "HeavyContainment, Intro, Menu, PD, Room3Storage, Room049, The Dread",
     PackStart::Cleared},
    {"Slash", SoundSlotKind::List, "SFX/General/: Slash{1-2}", PackStart::Cleared},
    {"VYR008", SoundSlotKind::List, "SFX/VYR/008/: Voices0, KillScientist1, Voices1, KillScientist2, Voices{2-6}",
     PackStart::Cleared},
    {"VYR012", SoundSlotKind::List, "SFX/VYR/012/: Speech{1-7}", PackStart::Cleared},
    {"VYR035Idle", SoundSlotKind::List, "SFX/VYR/035/: Idle{1-7}", PackStart::Cleared},
    {"VYR035Closet", SoundSlotKind::List, "SFX/VYR/035/: Closet{1-2}", PackStart::Cleared},
    {"VYR035GasedKilled", SoundSlotKind::List, "SFX/VYR/035/: GasedKilled{1-2}", PackStart::Cleared},
    {"VYR035Gased", SoundSlotKind::List, "SFX/VYR/035/: Gased{1-2}", PackStart::Cleared},
    {"VYR035GasedStop", SoundSlotKind::List, "SFX/VYR/035/: GasedStop{1-2}", PackStart::Cleared},
    {"VYR035Help", SoundSlotKind::List, "SFX/VYR/035/: Help{1-2}", PackStart::Cleared},
    {"VYR035RadioHelp", SoundSlotKind::List, "SFX/VYR/035/: RadioHelp{1-2}", PackStart::Cleared},
    {"TentacleIdle", SoundSlotKind::Clip, "SFX/Room/035Chamber/: TentacleIdle", PackStart::Kept},
    {"TentacleSpawn", SoundSlotKind::Clip, "SFX/Room/035Chamber/: TentacleSpawn", PackStart::Kept},
    {"TentacleAttack", SoundSlotKind::List, "SFX/Room/035Chamber/: TentacleAttack{1-2}", PackStart::Kept},
    {"VYR035Escape", SoundSlotKind::Clip, "SFX/VYR/035/: Escape", PackStart::Cleared},
    {"VYR035GasedCloset", SoundSlotKind::Clip, "SFX/VYR/035/: GasedCloset", PackStart::Cleared},
    {"VYR035GasedEscape", SoundSlotKind::Clip, "SFX/VYR/035/: GasedEscape", PackStart::Cleared},
    {"VYR035GetUp", SoundSlotKind::Clip, "SFX/VYR/035/: GetUp", PackStart::Cleared},
    {"VYR035KilledEscape", SoundSlotKind::Clip, "SFX/VYR/035/: KilledEscape", PackStart::Cleared},
    {"VYR035KilledGetUp", SoundSlotKind::Clip, "SFX/VYR/035/: KilledGetUp", PackStart::Cleared},
    {"VYR049Breath", SoundSlotKind::Clip, "SFX/VYR/049/: 0492Breath", PackStart::Cleared},
    {"VYR049Equipped714", SoundSlotKind::Clip, "SFX/VYR/049/: 714Equipped", PackStart::Cleared},
    {"VYR049DetectedInChamber", SoundSlotKind::Clip, "SFX/VYR/049/: DetectedInChamber", PackStart::Cleared},
    {"VYR049TakeOffHazmat", SoundSlotKind::Clip, "SFX/VYR/049/: TakeOffHazmat", PackStart::Cleared},
    {"VYR049kidnap", SoundSlotKind::List, "SFX/VYR/049/: Kidnap{1-2}", PackStart::Cleared},
    {"VYR049room2sl", SoundSlotKind::List, "SFX/VYR/049/: Room2SL{1-2}", PackStart::Cleared},
    {"VYR049searching", SoundSlotKind::List, "SFX/VYR/049/: Searching{1-7}", PackStart::Cleared},
    {"VYR049spotted", SoundSlotKind::List, "SFX/VYR/049/: Spotted{1-7}", PackStart::Cleared},
    {"VYR066Notes", SoundSlotKind::List, "SFX/VYR/066/: Notes{1-6}", PackStart::Cleared},
    {"VYR066Eric", SoundSlotKind::List, "SFX/VYR/066/: Eric{1-3}", PackStart::Cleared},
    {"VYR066Rolling", SoundSlotKind::Clip, "SFX/VYR/066/: Rolling", PackStart::Cleared},
    {"VYR066AttackMusic", SoundSlotKind::Clip, "SFX/VYR/066/: AttackMusic", PackStart::Cleared},
    {"VYR079", SoundSlotKind::List, "SFX/VYR/079/: GateB, Speech, TestroomWarning", PackStart::Cleared},
    {"VYR079Broadcast", SoundSlotKind::List, "SFX/VYR/079/: Broadcast{1-7}", PackStart::Cleared},
    {"VYR096", SoundSlotKind::List, "SFX/VYR/096/: ElevatorSlam, Scream, Triggered", PackStart::Cleared},
    {"VYR096Guard", SoundSlotKind::List, "SFX/Character/Guard/: 096ServerRoom{1-2}", PackStart::Cleared},
    {"SuicideGuard", SoundSlotKind::List, "SFX/Character/Guard/: SuicideGuard{1-2}", PackStart::Cleared},
    {"VYR205", SoundSlotKind::List, "SFX/VYR/205/: Enter, Horror", PackStart::Cleared},
    {"VYR294dispense", SoundSlotKind::List, "SFX/VYR/294/: dispense{0-3}", PackStart::Cleared},
    {"VYR294retch", SoundSlotKind::List, "SFX/VYR/294/: retch{1-2}", PackStart::Cleared},
    {"VYR294ew", SoundSlotKind::List, "SFX/VYR/294/: ew{1-2}", PackStart::Cleared},
    {"VYR294", SoundSlotKind::List, "SFX/VYR/294/: ahh, burn, coin_drop, cough, outofrange, slurp, spit",
     PackStart::Cleared},
    {"VYR427", SoundSlotKind::List, "SFX/VYR/427/: Effect, Transform", PackStart::Cleared},
    {"VYR513Bell", SoundSlotKind::List, "SFX/VYR/513/: Bell{1-3}", PackStart::Cleared},
    {"VYR513Refine", SoundSlotKind::Clip, "SFX/VYR/513/: 914Refine", PackStart::Cleared},
    {"VYR682Roar", SoundSlotKind::Clip, "SFX/VYR/682/: Roar", PackStart::Cleared},
    {"VYR860Cancer", SoundSlotKind::List, "SFX/VYR/860/: Cancer{0-5}", PackStart::Cleared},
    {"VYR860Chase", SoundSlotKind::List, "SFX/VYR/860/: Chase{1-2}", PackStart::Cleared},
    {"VYR939Alert0", SoundSlotKind::List, "SFX/VYR/939/: 0Alert{1-3}", PackStart::Cleared},
    {"VYR939Attack0", SoundSlotKind::List, "SFX/VYR/939/: 0Attack{1-3}", PackStart::Cleared},
    {"VYR939Lure0", SoundSlotKind::List, "SFX/VYR/939/: 0Lure{1-10}", PackStart::Cleared},
    {"VYR939Alert1", SoundSlotKind::List, "SFX/VYR/939/: 1Alert{1-3}", PackStart::Cleared},
    {"VYR939Attack1", SoundSlotKind::List, "SFX/VYR/939/: 1Attack{1-3}", PackStart::Cleared},
    {"VYR939Lure1", SoundSlotKind::List, "SFX/VYR/939/: 1Lure{1-10}", PackStart::Cleared},
    {"VYR939Alert2", SoundSlotKind::List, "SFX/VYR/939/: 2Alert{1-3}", PackStart::Cleared},
    {"VYR939Attack2", SoundSlotKind::List, "SFX/VYR/939/: 2Attack{1-3}", PackStart::Cleared},
    {"VYR939Lure2", SoundSlotKind::List, "SFX/VYR/939/: 2Lure{1-11}", PackStart::Cleared},
    {"VYR939Attack", SoundSlotKind::Clip, "SFX/VYR/939/: attack", PackStart::Cleared},
    {"VYR966Echo", SoundSlotKind::List, "SFX/VYR/966/: Echo{1-3}", PackStart::Cleared},
    {"VYR966Idle", SoundSlotKind::List, "SFX/VYR/966/: Idle{1-3}", PackStart::Cleared},
    {"VYR970", SoundSlotKind::List, "", PackStart::Cleared},
    {"VYR1048A", SoundSlotKind::List, "SFX/VYR/1048A/: Growth, Shriek", PackStart::Cleared},
    {"VYR1123", SoundSlotKind::List, "SFX/VYR/1123/: Gunshot, Horror, Touch, Officer{1-3}", PackStart::Cleared},
    {"VYR1162BodyHorrorExchange", SoundSlotKind::List, "SFX/VYR/1162/: BodyHorrorExchange{1-4}", PackStart::Cleared},
    {"VYR1162Exchange", SoundSlotKind::List, "SFX/VYR/1162/: Exchange{0-4}", PackStart::Cleared},
    {"VYR1162NostalgiaCancer", SoundSlotKind::List, "SFX/VYR/1162/: NostalgiaCancer{1-10}", PackStart::Cleared},
    {"VYR1499Idle", SoundSlotKind::List, "SFX/VYR/1499/: Idle{1-4}", PackStart::Cleared},
    {"VYR1499", SoundSlotKind::List, "SFX/VYR/1499/: Enter, Exit", PackStart::Cleared},
    {"room895GuardIdle", SoundSlotKind::List, "SFX/Room/895Chamber/: GuardIdle{1-3}", PackStart::Cleared},
    {"room895GuardScream", SoundSlotKind::List, "SFX/Room/895Chamber/: GuardScream{1-3}", PackStart::Cleared},
    {"room895GuardRadio", SoundSlotKind::Clip, "SFX/Room/895Chamber/: GuardRadio", PackStart::Cleared},
    {"VYRJoke", SoundSlotKind::List, "SFX/VYR/Joke/: 789J, Saxophone", PackStart::Cleared},
    {"endings", SoundSlotKind::List, "SFX/Ending/GateA/: EndingA{1-2}; SFX/Ending/GateB/: EndingB3, EndingB2, EndingB1",
     PackStart::Cleared},
    {"gateA", SoundSlotKind::List,
     "SFX/Ending/GateA/: 106Escape, 106Retreat, Bell{1-2}, CI, Franklin, HIDTurret, STOPRIGHTTHERE",
     PackStart::Cleared},
    {"gateB", SoundSlotKind::List,
     "SFX/Ending/GateB/: 682Battle, AlphaWarheadsFail, DetonatingAlphaWarheads, Gunshot, Nuke{1-2}, PlayerDetect, "
     "Siren",
     PackStart::Cleared},
    {"menuBreath", SoundSlotKind::Clip, "SFX/Ending/: MenuBreath", PackStart::Cleared},
    {"PocketDimensionSFX", SoundSlotKind::List, "SFX/Room/PocketDimension/: Exit, Impact, Rumble, TrenchPlane",
     PackStart::Cleared},
    {"GlassBreakSFX", SoundSlotKind::Clip, "SFX/General/: GlassBreak", PackStart::Cleared},
    {"LureSubjectIdle", SoundSlotKind::List, "SFX/Character/LureSubject/: Idle{1-6}", PackStart::Cleared},
    {"LureSubjectSniffling", SoundSlotKind::Clip, "SFX/Character/LureSubject/: Sniffling", PackStart::Cleared},
    {"LureSubject106Bait", SoundSlotKind::Clip, "SFX/Character/LureSubject/: 106Bait", PackStart::Cleared},
    {"PAAnnouncement", SoundSlotKind::List, "SFX/Room/Intro/PA/scripted/: announcement{1-7}", PackStart::Cleared},
    {"PAScripted", SoundSlotKind::List, "SFX/Room/Intro/PA/scripted/: scripted{1-6}", PackStart::Cleared},
    {"mtfSFX", SoundSlotKind::List, "SFX/Character/MTF/: Breath", PackStart::Cleared},
    {"mtfAnnouncmentSFX", SoundSlotKind::List, "SFX/Character/MTF/: Announc, Announc173Contain, AnnouncAfter{1-2}",
     PackStart::Cleared},
    {"mtfClassDSFX", SoundSlotKind::List, "", PackStart::Cleared},
    {"mtfRandomSFX", SoundSlotKind::List, "SFX/Character/MTF/: Random{1-7}", PackStart::Cleared},
    {"mtfSearchingSFX", SoundSlotKind::List, "", PackStart::Cleared},
    {"mtfTargetLostSFX", SoundSlotKind::List, "", PackStart::Cleared},
    {"mtfTargetTerminatedSFX", SoundSlotKind::List, "SFX/Character/MTF/: TargetTerminated{1-4}", PackStart::Cleared},
    {"mtfThereHeIsSFX", SoundSlotKind::List, "", PackStart::Cleared},
    {"mtfThreatAnnouncmentSFX", SoundSlotKind::List,
     "SFX/Character/MTF/: ThreatAnnounc{1-3}, ThreatAnnouncPossession, ThreatAnnouncFinal", PackStart::Cleared},
    {"mtfVYR173BoxSFX", SoundSlotKind::List, "SFX/Character/MTF/173/: Box{1-3}", PackStart::Cleared},
    {"mtfVYR173ContSFX", SoundSlotKind::List, "", PackStart::Cleared},
    {"mtfVYR173SpottedSFX", SoundSlotKind::List, "SFX/Character/MTF/173/: Spotted{1-3}", PackStart::Cleared},
    {"mtfVYR049Clips", SoundSlotKind::List, "", PackStart::Kept},
    {"mtfVYR049Detected", SoundSlotKind::List, "", PackStart::Kept},
    {"mtfVYR096Detected", SoundSlotKind::List, "", PackStart::Kept},
    {"mtfVYR106Detected", SoundSlotKind::List, "", PackStart::Kept},
    {"mtfTeslaSFX", SoundSlotKind::List, "SFX/Character/MTF/: Tesla{0-3}", PackStart::Cleared},
    {"emilyScream", SoundSlotKind::Clip, "", PackStart::Kept},
    {"toZone", SoundSlotKind::List, "", PackStart::Kept},
    {"firstEnterToHCZ", SoundSlotKind::Clip, "", PackStart::Kept},
    {"mtfBlinkingSFX", SoundSlotKind::Clip, "SFX/Character/MTF/173/: BLINKING", PackStart::Cleared},
    {"end_room_Janitor", SoundSlotKind::Clip, "SFX/Character/Janitor/: 106Abduct", PackStart::Cleared},
    {"StoreRoomSFX", SoundSlotKind::List, "SFX/Room/Storeroom/: Escape{1-2}", PackStart::Cleared},
    {"room2elevator", SoundSlotKind::Clip, "SFX/Room/: Room2ElevatorDeath", PackStart::Cleared},
    {"Airlock", SoundSlotKind::Clip, "SFX/Door/: Airlock", PackStart::Cleared},
    {"BodyFall", SoundSlotKind::Clip, "SFX/General/: BodyFall", PackStart::Cleared},
    {"SinkholeFall", SoundSlotKind::Clip, "SFX/Room/: SinkholeFall", PackStart::Cleared},
    {"WhatThe", SoundSlotKind::Clip, "SFX/Room/Intro/: WhatThe", PackStart::Cleared},
    {"vomit", SoundSlotKind::Clip, "SFX/VYR/294/: Vomit", PackStart::Kept},
    {"RoomAmbience", SoundSlotKind::List,
     "SFX/Ambient/Room ambience/: 895, Fan, FanOff, FanOn, drip, fuelpump, lowdrone, pulsing, rumble, servers1, "
     "ventilation; SFX/General/: Camera, Hiss",
     PackStart::Cleared},
}};

// Cuts a text at the separators, left to right, and leaves them out. There is always one piece
// more than there are cuts, so a text without a separator comes back whole, an empty text gives
// one empty piece, and a text ending in a separator gives an empty last piece. The separator must
// not be empty: it would be found at 0 without shortening the text, and the loop would never end.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator)
{
    // The pieces are views into the caller's characters, not copies, so they are good only as long
    // as those live. In ExpandPackFiles the text outlives them, and what leaves that function is
    // made of strings of its own.
    std::vector<std::string_view> pieces;
    while (true) {
        // The text shrinks from the front each round, so the search starts at 0 again and `at` is
        // also the length of the next piece.
        const std::size_t at = text.find(separator);
        // With no separator left, `at` is npos and substr stops at the end of the text, so the
        // same line also stores the last piece. It has to come before the test below, or that
        // piece would be lost.
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return pieces;
        }
        // Drops the piece and the whole separator. For "Enter, Exit" cut at ", " the separator is
        // at 5, so 7 characters go and "Exit" is left; with only 6 gone the next name would start
        // with a space.
        text.remove_prefix(at + separator.size());
    }
}

// Reads a whole number that must fill the text from end to end. A text that is empty, starts with
// a space or a plus sign, holds other characters or does not fit an int gives nothing, and
// ExpandName then treats the name as having no range. Leading zeros are accepted but not
// remembered: "07" reads as 7.
std::optional<int> ReadNumber(std::string_view text)
{
    int value = 0;
    // from_chars takes the end as a pointer and needs no terminating zero, which matters because
    // the text is a slice from the middle of a longer one. It throws nothing and reports trouble
    // through `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars is content with a number at the front, so "3x" gives 3
    // without an error, and only `end`, left standing on the x, shows that something follows.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "Name{a-b}rest" gives Name + a + rest ... Name + b + rest; a name without a well-formed range is itself.
void ExpandName(std::string_view folder, std::string_view name, std::vector<std::string>& paths)
{
    // For "breath{0-3}gas" the brace opens at 6, the dash is at 8 and the brace closes at 10; the
    // steps below are traced with these places.
    const std::size_t open = name.find('{');
    const std::size_t close = name.find('}');
    // Searching from the opening brace skips a dash earlier in the name: in "Pre-breach{1-5}" the
    // one at 3 is passed over and the one at 12 is found. Without an opening brace the search
    // starts past the end and finds nothing.
    const std::size_t dash = name.find('-', open);
    // npos is the largest size value, so `dash > close` also catches braces without a dash, such
    // as "Name{3}". A closing brace ahead of the opening one fails here too, as the dash then lies
    // behind it. Past this test the order is open, dash, close, which keeps the two lengths
    // computed below from wrapping round.
    if (open == std::string_view::npos || close == std::string_view::npos || dash > close) {
        // A plain name such as "DoorCheckpoint" ends here with one path. A malformed range goes
        // the same way, braces included, so the name still shows up in the result instead of
        // vanishing.
        paths.push_back(std::string(folder) + std::string(name));
        return;
    }
    // Takes the characters strictly between the brace and the dash, then those between the dash
    // and the closing brace. In the example that is one character from 7, "0", and one from 9,
    // "3"; a range of {1-11} gives "1" and "11".
    const auto first = ReadNumber(name.substr(open + 1, dash - open - 1));
    const auto last = ReadNumber(name.substr(dash + 1, close - dash - 1));
    // A range that runs backwards, such as {3-1}, is turned away together with unreadable numbers;
    // otherwise the loop below would not run once and the name would yield no path. A range of one
    // number, such as {2-2}, passes and gives a single path. The comparison stands last because
    // the values may be read only when both are there.
    if (!first || !last || *first > *last) {
        paths.push_back(std::string(folder) + std::string(name));
        return;
    }
    // Only the first pair of braces is expanded; a later pair would stay in `rest` as plain text.
    const std::string_view stem = name.substr(0, open);
    // What follows the closing brace is repeated for every number, "gas" in the example. When the
    // brace is the last character, `rest` is simply empty, since substr allows a start at the very
    // end.
    const std::string_view rest = name.substr(close + 1);
    // Both ends are included, so {0-3} gives four paths: breath0gas, breath1gas, breath2gas and
    // breath3gas, each behind the folder.
    for (int number = *first; number <= *last; ++number) {
        // The number is written without padding, so {1-11} gives Ambient1 to Ambient11, not
        // Ambient01. New paths go behind what `paths` already holds, which lets one vector collect
        // the names of several groups in their written order.
        paths.push_back(std::string(folder) + std::string(stem) + std::to_string(number) + std::string(rest));
    }
}

} // namespace

// The span looks at the constant table itself, so it copies nothing and stays valid for the whole
// run. Its indices are the ones FindSoundSlot gives.
std::span<const SoundSlot> SoundSlots() { return slots; }

// Goes through the rows from the first on and gives the index of the match, so "CloseDoorSFX"
// gives 1. An unknown name gives nothing rather than 0, because 0 is a real row, OpenDoorSFX. An
// index fits only the table as it stands: a row put in or taken out higher up shifts all those
// after it.
std::optional<std::size_t> FindSoundSlot(std::string_view name)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The whole name must match, letter case included. That keeps apart rows where one name
        // begins another, such as VYR939Attack and VYR939Attack0, whichever comes first. If a name
        // were entered twice, the upper row would win.
        if (slots[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

// Writes out a pack text as a list of paths in the order written. The text of endings gives
// EndingA1 and EndingA2 under SFX/Ending/GateA/, then EndingB3, EndingB2 and EndingB1 under
// SFX/Ending/GateB/. No file extension is added, nothing is sorted or checked for duplicates, and
// no file is looked for on disk.
std::vector<std::string> ExpandPackFiles(std::string_view packFiles)
{
    std::vector<std::string> paths;
    // An empty text gives no paths. Split would make one empty group of it, which the colon test
    // would drop, so the outcome would be the same without this early way out.
    if (packFiles.empty()) {
        return paths;
    }
    // Groups are parted before names because a folder holds only up to the next semicolon; cutting
    // at the commas first would leave the second folder stuck inside a name. RoomAmbience gives
    // two groups, one for its ambience folder and one for SFX/General/.
    for (const std::string_view group : Split(packFiles, "; ")) {
        // The first colon followed by a space ends the folder. All three separators include the
        // space, so a name with a space in it, such as "The Dread", stays whole, while a comma
        // typed without its space would join two names into one.
        const std::size_t colon = group.find(": ");
        // A group without a folder is dropped with all its names; the groups after it still count.
        if (colon == std::string_view::npos) {
            continue;
        }
        // In "SFX/Step/: Run{1-8}" the colon is at 9, so the folder is "SFX/Step/" with its slash,
        // and ExpandName puts it straight in front of the name to give SFX/Step/Run1 and so on.
        const std::string_view folder = group.substr(0, colon);
        // Adding 2 steps over the colon and the space, or the first name would begin with them. If
        // nothing follows them, Split still gives one empty piece, and the bare folder becomes a
        // path.
        for (const std::string_view name : Split(group.substr(colon + 2), ", ")) {
            ExpandName(folder, name, paths);
        }
    }
    return paths;
}

} // namespace facility
