// Phone calls on the real gameplay scene, driven through the frame loop and the call screen's buttons:
// the two countdowns, answering and declining, the live picture of each form, the quest sound switching,
// the agent, and the quest records the scene is given.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/HudShortcut.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/SoundManager.h"
#include "missions/QuestData.h"
#include "missions/QuestManager.h"
#include "missions/QuestStarter.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/input/InputBindings.h"
#include "platform/packages/VehicleController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Plays phone calls on the built gameplay scene: a countdown rings, buttons answer or decline, and
// the agent then talks the player into the quest. CallsGame swaps the scene's quest chain for
// small records before the start, then steps frames and clicks buttons by name. Checks read
// GameManager's fields, which objects are shown, the published "call" state and the analytics
// counts. Most tests ring the first call early through RingNow, which needs a countdown that is
// free to run. The last test takes the scene with its own quests and checks the names and links
// that the others rely on.
AudioClipPtr CallsTestClip(const char* name) {
  return std::make_shared<const AudioClip>(AudioSynth().Tone(name, Waveform::Sine, 440.0f, 1.0f, 0.5f));
}

// Small quest records: two lines each with a clip, the agent's stand and a continue delay of 2 s.
void AddCallsFixtureRecords(Scene& scene, int count, bool with_lines = true) {
  GameManager* gm = scene.GetEngine().FindFirst<GameManager>(true);
  // A failed ASSERT leaves only this helper, not the test that caused the scene to be built; the
  // test then goes on with fewer records and fails at its own checks.
  ASSERT_NE(gm, nullptr);
  QuestContainer* holder = gm->QuestDataHolder.Get();
  ASSERT_NE(holder, nullptr);
  // Looked up once, hidden objects included, since the button is not on screen while the scene is
  // built. If it is absent, the records below get an empty reference.
  GameObject* continue_button = scene.GetEngine().FindObject("ContinueButton", true);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    GameObject& o = scene.CreateObject("QuestRecord" + n);
    QuestData& quest = o.AddComponent<QuestData>();
    if (with_lines) {
      quest.Dialogs = {"Quest " + n + " line zero", "Quest " + n + " line one"};
      quest.NumberOfDialogs = 2;
      quest.DialogsClips = {CallsTestClip("Line0"), CallsTestClip("Line1")};
    }
    // The source is added even without lines, so the test for missing lines can tell "no clip"
    // from "no source".
    quest.QuestDialogsAudioSource = RefOf(o.AddComponent<AudioSource>());
    quest.ContinueButton = continue_button ? continue_button->GetRef() : Ref<GameObject>();
    quest.Delay_ContinueButton = 2.0f;
    quest.QuestVideoText = "Video " + n;
    // Records 0, 1 and 2 use characters 0, 1 and 2; a fourth would start again at 0.
    quest.CharacterNumber = i % 3;
    GameObject& stand = scene.CreateObject("AgentStand" + n);
    // Each record has a stand of its own, one unit further along x, so the agent's position shows
    // which record placed it: (10, 0, 20) belongs to record 0.
    stand.GetTransform().SetPosition({10.0f + static_cast<float>(i), 0.0f, 20.0f});
    quest.QuestStarterPosition = Ref<Transform>(&stand.GetTransform(), stand.Life());
    holder->QuestDataContainer.push_back(RefOf(quest));
  }
}

// Shared set-up of the call tests: owns the world, replaces the quest records and offers the steps
// a player would take. A test can change stored prefs between building this object and calling
// Start, so that the start reads them.
class CallsGame {
 public:
  explicit CallsGame(int records = 2, bool with_lines = true) {
    // The scene is only registered here and built later, so the lambda holds copies of both
    // arguments rather than references to them. The old chain is cleared before the new records go
    // in, which leaves it empty for a count of 0.
    game.engine().RegisterScene(test::GameplayWorld::kGameplay, "Gameplay", [records, with_lines](Scene& scene) {
      BuildGameplaySceneWith(scene, test::FlatGround());
      // Small records of the tests' own stand in for the scene's quest chain.
      if (GameManager* gm = scene.GetEngine().FindFirst<GameManager>(true))
        if (QuestContainer* chain = gm->QuestDataHolder.Get()) chain->QuestDataContainer.clear();
      if (records > 0) AddCallsFixtureRecords(scene, records, with_lines);
    });
  }

  GameManager& Start() { return game.Start(); }
  // Starts the game with the first call ringing.
  GameManager& StartRinging() {
    GameManager& gm = Start();
    RingNow(gm);
    return gm;
  }
  // Clicks a button that is on screen, as a player would.
  void Click(const char* name) {
    // A button that is not on screen is a failure and is not clicked, so each click also checks
    // that the player could have made it. The ASSERT ends only this method; the test itself runs
    // on.
    ASSERT_TRUE(game.Shown(name)) << name;
    game.Find(name)->GetComponent<Button>()->Click();
  }
  std::string TextOf(const Ref<Text>& text) { return text ? text->GetText() : std::string("<none>"); }
  // The "call" entry exists only while a countdown is on offer; ask this before Call(), which
  // needs the entry to hold a number.
  bool HasCall() { return game.engine().State().Read().count("call") != 0; }
  double Call() { return std::get<double>(game.State("call")); }
  // The countdown reads `left` seconds: the phone is still quiet `early` seconds before then and rings 0.1 s
  // after.
  void ExpectTheCallIn(double left, double early) {
    // Call() is a whole number of seconds, so an exact comparison is right. With left 20 and early
    // 0.1 the phone must be quiet at 19.9 s and ringing by 20.1 s; early leaves room for the
    // fraction that the rounding hides.
    EXPECT_EQ(Call(), left);
    game.world.StepSeconds(left - early);
    EXPECT_FALSE(game.Shown("CallScreen"));
    game.world.StepSeconds(early + 0.1);
    EXPECT_TRUE(game.Shown("IncomingCallPage"));
  }
  // Makes the first call ring on the next frame.
  void RingNow(GameManager& gm) {
    // 0.01 s is used up at once, and two frames are enough to count down and open the screen. This
    // drives the first-call countdown, so it has no effect while time is stopped, the player is
    // dead or the intro is not done.
    gm.CallScreenTimeFirstTime = 0.01f;
    game.world.Step(2);
    ASSERT_TRUE(game.Shown("IncomingCallPage"));
  }

  test::GameplayWorld game;
};

TEST(CallsTest, TheFirstCallRingsFirstCallTimeSecondsAfterTheStartWithTheCountdownOnTheHud) {
  CallsGame calls;
  GameManager& gm = calls.Start();
  // The built-in remote record's 30 s, counting from the first frame.
  EXPECT_NEAR(gm.CallScreenTimeFirstTime, 30.0f - calls.game.world.dt, 1e-4f);
  // A fresh store counts the gameplay intro as done, for now.
  EXPECT_EQ(calls.game.Prefs().GetInt(keys::kGamePlayFirstRun), 1);

  // 10 of the 30 s are gone, so the HUD reads 20. The one frame already counted does not show,
  // because the display rounds to whole seconds.
  calls.game.world.StepSeconds(10.0);
  EXPECT_EQ(calls.TextOf(gm.QuestIncomingText), "New Quest Coming In");
  EXPECT_EQ(calls.TextOf(gm.QuestIncomingTimeText), "20");
  EXPECT_TRUE(calls.game.Shown("QuestIncomingTimeText"));

  calls.ExpectTheCallIn(20.0, 0.1);
  EXPECT_TRUE(calls.game.Shown("CallScreen"));
  EXPECT_FALSE(calls.game.Shown("ConversationPage"));
  EXPECT_TRUE(calls.game.Shown("AnswerButton") && calls.game.Shown("DeclineButton"));
  // The call takes over the screen: HUD and controls go, and the robot's filming camera comes on
  // for the live picture.
  EXPECT_FALSE(calls.game.Shown("UserInterface"));
  EXPECT_FALSE(calls.game.Shown("RobotControls"));
  EXPECT_TRUE(calls.game.Shown("RobotCam"));
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CS"), 1);
  EXPECT_FALSE(calls.HasCall());
  // It rings once.
  calls.game.world.StepSeconds(120.0);
  // Two more minutes cover several countdown lengths, so a ring that started itself again would
  // raise the count to 2.
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CS"), 1);
}

TEST(CallsTest, TheCountdownFreezesWithTimeStopAndTimeScaleZeroAndNeverRingsWhileDead) {
  CallsGame calls;
  GameManager& gm = calls.Start();
  calls.game.world.StepSeconds(5.0);
  // 5 s have run, which leaves 25. Each freeze below lasts 40 s, longer than what is left, so a
  // countdown that still ran would ring.
  gm.IsTimeStop = true;
  calls.game.world.StepSeconds(40.0);
  EXPECT_EQ(calls.TextOf(gm.QuestIncomingTimeText), "25");
  EXPECT_EQ(calls.TextOf(gm.QuestIncomingText), "New Quest Coming In");
  EXPECT_FALSE(calls.game.Shown("CallScreen"));
  gm.IsTimeStop = false;
  calls.game.engine().SetTimeScale(0.0f);
  calls.game.world.StepSeconds(40.0);
  EXPECT_EQ(calls.TextOf(gm.QuestIncomingTimeText), "25");
  EXPECT_FALSE(calls.game.Shown("CallScreen"));
  calls.game.engine().SetTimeScale(1.0f);

  // More damage than there is health, so the hit is sure to kill.
  gm.PlayerDamage(gm.Health + 10);
  ASSERT_TRUE(gm.Dead);
  calls.game.world.StepSeconds(4.0);  // before the failed screen stops time
  EXPECT_EQ(calls.TextOf(gm.QuestIncomingTimeText), "25");
  EXPECT_FALSE(calls.HasCall());
  // The countdown is now below zero, as if it had run out. The phone must still be silent, so
  // death blocks the ringing itself and not just the ticking.
  gm.CallScreenTimeFirstTime = -1.0f;
  calls.game.world.StepSeconds(0.5);
  EXPECT_FALSE(calls.game.Shown("CallScreen"));
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CS"), 0);
}

TEST(CallsTest, NoCountdownRunsUntilTheGameplayIntroIsDone) {
  CallsGame calls;
  GameManager& gm = calls.Start();
  // The start has set this key to 1 in a fresh store, so the test has to put it back to 0 after
  // Start.
  calls.game.Prefs().SetInt(keys::kGamePlayFirstRun, 0);
  const float left = gm.CallScreenTimeFirstTime;
  calls.game.world.StepSeconds(60.0);
  EXPECT_FALSE(calls.game.Shown("CallScreen"));
  // Compared exactly: not even one frame may be taken off while the intro is open.
  EXPECT_EQ(gm.CallScreenTimeFirstTime, left);
  EXPECT_FALSE(calls.HasCall());
  calls.game.Prefs().SetInt(keys::kGamePlayFirstRun, 1);
  // Nearly the full 30 s were left, so the extra 0.1 s is enough to carry the countdown past its
  // end.
  calls.game.world.StepSeconds(30.1);
  EXPECT_TRUE(calls.game.Shown("CallScreen"));
}

TEST(CallsTest, AnsweringShowsTheConversationTheAgentAndTheContinueButtonAfterTheQuestsDelay) {
  CallsGame calls;
  GameManager& gm = calls.StartRinging();
  calls.Click("AnswerButton");

  // No frame is stepped after the click, so the page, the text, the agent and the analytics entry
  // must all change within the click itself.
  EXPECT_TRUE(calls.game.Shown("ConversationPage"));
  EXPECT_FALSE(calls.game.Shown("IncomingCallPage"));
  EXPECT_EQ(calls.TextOf(gm.CallManagerText), "Quest 0 line zero");
  EXPECT_TRUE(gm.OnQuest);
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CE"), 1);
  EXPECT_TRUE(calls.game.Shown("PlayerViewInQuest"));

  // The agent stands where the quest wants it, with the quest's lines and character.
  GameObject* agent = gm.QuestStarterObject.Get();
  ASSERT_TRUE(agent && agent->ActiveInHierarchy());
  EXPECT_NEAR(Length(agent->GetTransform().Position() - Vec3(10.0f, 0.0f, 20.0f)), 0.0f, 1e-4f);
  EXPECT_EQ(gm.TurningTransform.Get(), &agent->GetTransform());
  QuestStarter* starter = agent->GetComponent<QuestStarter>();
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->NumberOfDialogs, 2);
  // The agent is loaded from the quest record: its lines must equal the record's, and its figure
  // follows CharacterNumber, which is 0 for record 0.
  EXPECT_EQ(starter->Dialogs, gm.CurrentQuestData->Dialogs);
  EXPECT_TRUE(calls.game.Shown("AgentCharacter0"));
  EXPECT_FALSE(calls.game.Shown("AgentCharacter1"));
  // Its talk animation alternates once: "TalkA" first.
  ASSERT_TRUE(starter->HumanAnimator);
  EXPECT_TRUE(starter->OddDialog);

  EXPECT_FALSE(calls.game.Shown("ContinueButton"));
  // The record asks for 2 s. At 1.9 s the button must still be hidden and at 2.1 s it must be
  // there.
  calls.game.world.StepSeconds(1.9);
  EXPECT_FALSE(calls.game.Shown("ContinueButton"));
  calls.game.world.StepSeconds(0.2);
  EXPECT_TRUE(calls.game.Shown("ContinueButton"));
  // No countdown runs while the quest is on.
  EXPECT_FALSE(calls.HasCall());
}

TEST(CallsTest, ADeclinedCallRingsAgainSixtySecondsLaterOrAtOnceFromTheResumeButton) {
  CallsGame calls;
  GameManager& gm = calls.StartRinging();
  calls.Click("DeclineButton");

  EXPECT_FALSE(calls.game.Shown("CallScreen"));
  EXPECT_TRUE(calls.game.Shown("UserInterface"));
  EXPECT_TRUE(calls.game.Shown("RobotControls"));
  EXPECT_FALSE(calls.game.Shown("RobotCam"));
  EXPECT_TRUE(calls.game.Shown("CallResumeButton"));
  EXPECT_TRUE(calls.game.Shown("QuestInstructionBox"));
  EXPECT_EQ(calls.TextOf(gm.QuestInstructionText), " Play Available Mission!");
  EXPECT_EQ(calls.TextOf(gm.QuestIncomingText), "");
  EXPECT_EQ(calls.TextOf(gm.InteractableTutorialText), "Use the Cell phone buttons to Play mission!");
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CancelCall"), 1);
  EXPECT_TRUE(gm.isCallDecline);
  EXPECT_FALSE(gm.OnQuest);
  // The countdown text is refreshed by the frame and not by the click, so it can only be checked
  // after a step.
  calls.game.world.Step();
  EXPECT_FALSE(calls.game.Shown("QuestIncomingTimeText"));

  calls.ExpectTheCallIn(60.0, 0.2);
  EXPECT_FALSE(calls.game.Shown("CallResumeButton"));
  // The count covers every ring of this quest, so the repeated call makes it 2, and the resumed
  // one further down makes it 3.
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CS"), 2);

  // Declined a second time: another full minute, and the resume button rings at once.
  calls.Click("DeclineButton");
  calls.game.world.Step();
  // One frame has already been taken off, but just under 60 still rounds to 60.
  EXPECT_EQ(calls.Call(), 60.0);
  calls.game.world.StepSeconds(30.0);
  EXPECT_FALSE(calls.game.Shown("CallScreen"));
  // Pressed with about 30 s left, so the ring at once comes from the button and not from the
  // countdown.
  calls.Click("CallResumeButton");
  EXPECT_TRUE(calls.game.Shown("IncomingCallPage"));
  EXPECT_FALSE(gm.isCallDecline);
  EXPECT_FALSE(gm.CallScreenTimeActive);
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CS"), 3);
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CancelCall"), 2);
  // The resumed call does not ring again by itself.
  calls.game.world.StepSeconds(61.0);
  // 61 s is longer than both the rest of the old minute and a whole new one, so a countdown that
  // was left running would have rung a fourth time.
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1CS"), 3);
  calls.Click("AnswerButton");
  EXPECT_TRUE(calls.game.Shown("ConversationPage"));
}

enum class CallsForm { Robot, Car, Flying, Horse };

// One form's expectations for the parameterised test. A null change means the form the game starts
// in, so no switch is made.
struct CallsFormCase {
  const char* name;
  CallsForm form;
  void (GameManager::*change)();
  // Name of the scene object that films this form; the other three filming objects must be off.
  const char* filming;
  Ref<GameObject> GameManager::*main_camera;  // whose camera is switched off while the call is up; null: none
};

const CallsFormCase kCallsFormCases[] = {
    {"Robot", CallsForm::Robot, nullptr, "RobotCam", nullptr},
    {"Car", CallsForm::Car, &GameManager::TransformRobotToCar, "CarCam", &GameManager::CarCamera},
    {"Flying", CallsForm::Flying, &GameManager::TransformRobotToFlyingCar, "FlyCam", &GameManager::FlyingCamera},
    {"Horse", CallsForm::Horse, &GameManager::TransformRobotToHorse, "animalCam", &GameManager::HorseCam},
};

class CallsFormTest : public testing::TestWithParam<CallsFormCase> {};

// Hidden children are searched too, because the cameras are looked up whether or not they are
// shown. A null object gives null, which lets callers pass the result of a failed lookup straight
// in.
Camera* CallsCameraOf(GameObject* o) { return o ? o->GetComponentInChildren<Camera>(true) : nullptr; }

TEST_P(CallsFormTest, TheCurrentFormIsFilmedForTheCallScreenAndItsOwnCameraRests) {
  const CallsFormCase c = GetParam();
  CallsGame calls;
  GameManager& gm = calls.Start();
  gm.IsTimeStop = true;  // the form change takes a few seconds
  if (c.change) {
    (gm.*c.change)();
    calls.game.world.StepSeconds(6.0);
  }
  gm.IsTimeStop = false;
  calls.RingNow(gm);
  // All four filming cameras are checked for every form, so one left on beside the right one is
  // also caught.
  for (const char* filming : {"RobotCam", "CarCam", "FlyCam", "animalCam"})
    EXPECT_EQ(calls.game.Shown(filming), std::string(filming) == c.filming) << filming;
  Camera* main = c.main_camera ? CallsCameraOf((gm.*c.main_camera).Get()) : nullptr;
  if (c.main_camera) {
    ASSERT_NE(main, nullptr);
    // The object's Camera component is switched off, so its enabled flag is read here rather than
    // whether the object is shown.
    EXPECT_FALSE(main->Enabled());
  }

  calls.Click("DeclineButton");
  EXPECT_FALSE(calls.game.Shown(c.filming));
  if (main) {
    EXPECT_TRUE(main->Enabled());
  }

  // Declining switched the filming camera off; ringing again and answering must bring the same one
  // back, now drawing into the texture that the conversation page shows.
  calls.Click("CallResumeButton");
  calls.Click("AnswerButton");
  Camera* filming = CallsCameraOf(calls.game.Find(c.filming));
  ASSERT_NE(filming, nullptr);
  EXPECT_TRUE(calls.game.Shown(c.filming));
  ASSERT_TRUE(gm.playerViewInQuest);
  EXPECT_EQ(filming->TargetTexture(), gm.playerViewInQuest);
  // The filming camera sits on the form it films.
  EXPECT_TRUE(filming->GetTransform().IsChildOf(gm.ActivePlayer->GetTransform()));
}

// The row's name becomes the last part of the test's name, so names in the table have to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, CallsFormTest, testing::ValuesIn(kCallsFormCases),
                         [](const testing::TestParamInfo<CallsFormCase>& info) { return info.param.name; });

TEST(CallsTest, AnsweringInCarFormParksTheCarAndDecliningFreesIt) {
  CallsGame calls;
  GameManager& gm = calls.Start();
  gm.IsTimeStop = true;
  gm.TransformRobotToCar();
  calls.game.world.StepSeconds(6.0);
  gm.IsTimeStop = false;
  ASSERT_TRUE(gm.PlayerCarMode);
  RigidBody* body = gm.CarPlayer->GetComponent<RigidBody>();
  VehicleController* car = gm.CarPlayer->GetComponent<VehicleController>();
  ASSERT_TRUE(body && car);
  calls.RingNow(gm);
  // A kinematic body is not moved by forces, so the car stays where it was when the phone rang,
  // and its engine is muted for the call.
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(car->maxEngineSoundVolume, 0.0f);
  calls.Click("AnswerButton");
  // A second of frames after answering shows that nothing in the frame loop lets the car go or
  // turns the engine up again during the conversation.
  calls.game.world.StepSeconds(1.0);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(car->maxEngineSoundVolume, 0.0f);

  calls.game.engine().SetTimeScale(1.0f);
}

TEST(CallsTest, DecliningInCarFormFreesTheCar) {
  CallsGame calls;
  GameManager& gm = calls.Start();
  gm.IsTimeStop = true;
  gm.TransformRobotToCar();
  calls.game.world.StepSeconds(6.0);
  gm.IsTimeStop = false;
  calls.RingNow(gm);
  // Asserted first, since the check after the decline would mean nothing if the car had not been
  // parked at all.
  ASSERT_TRUE(gm.CarPlayer->GetComponent<RigidBody>()->IsKinematic());
  calls.Click("DeclineButton");
  EXPECT_FALSE(gm.CarPlayer->GetComponent<RigidBody>()->IsKinematic());
  // Declining has to undo both halves of the parking: the body moves again and the engine's volume
  // limit returns to 0.4.
  EXPECT_EQ(gm.CarPlayer->GetComponent<VehicleController>()->maxEngineSoundVolume, 0.4f);
}

TEST(CallsTest, TheQuestVoiceSilencesEverySourceOfTheSceneAndStartsHalfASecondAfterThePopUpSound) {
  CallsGame calls;
  GameManager& gm = calls.StartRinging();
  // A source that is hidden now is switched with the rest.
  GameObject& hidden = calls.game.engine().CreateObject("HiddenSpeaker");
  // Made after the call rang but before the answer, so the muting has to look up the sources when
  // it happens and include inactive objects.
  AudioSource& hidden_source = hidden.AddComponent<AudioSource>();
  hidden.SetActive(false);
  calls.Click("AnswerButton");

  QuestData& quest = *gm.CurrentQuestData.Get();
  AudioSource& voice = *quest.QuestDialogsAudioSource.Get();
  AudioSource& popup = *gm.PopUpSound.Get();
  // The clip is already set when the click returns; only the playing is held back for half a
  // second.
  EXPECT_EQ(voice.Clip(), quest.DialogsClips[0]);
  std::vector<AudioSource*> sources = calls.game.engine().FindAll<AudioSource>(true);
  // Guards the loop below, which skips two sources and would prove little if the scene had hardly
  // any others.
  ASSERT_GT(sources.size(), 3u);
  // The effects player is turned up again as the agent is placed, for the pick-up sound.
  AudioSource* effects = SoundManager::Instance->AudioPlayer.Get();
  for (AudioSource* source : sources) {
    if (source != &popup && source != effects) {
      EXPECT_EQ(source->Volume(), 0.0f) << source->Owner().Name();
    }
  }
  EXPECT_EQ(hidden_source.Volume(), 0.0f);
  EXPECT_EQ(popup.Volume(), 1.0f);
  EXPECT_TRUE(popup.IsPlaying());
  EXPECT_FALSE(voice.IsPlaying());
  // 0.45 s and then 0.1 s more put the two checks on either side of the half second. The voice
  // stays at volume 0 until it starts, so it is muted along with the rest at first.
  calls.game.world.StepSeconds(0.45);
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_EQ(voice.Volume(), 0.0f);
  calls.game.world.StepSeconds(0.1);
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_EQ(voice.Volume(), 1.0f);

  quest.EnableAllSounds();
  AudioSource* music = SoundManager::Instance->BGM->GetComponentInChildren<AudioSource>(true);
  ASSERT_NE(music, nullptr);
  // The background track alone comes back at 0.07, and every other source goes to full volume,
  // including the one that is still hidden.
  for (AudioSource* source : calls.game.engine().FindAll<AudioSource>(true))
    EXPECT_EQ(source->Volume(), source == music ? 0.07f : 1.0f) << source->Owner().Name();

  quest.EnableAllSoundsDuringTransformation();
  // Here the quiet level goes to all sources alike, with no exception for the music.
  for (AudioSource* source : calls.game.engine().FindAll<AudioSource>(true)) EXPECT_EQ(source->Volume(), 0.07f);

  // During a quest's form change only the change's own prompts are heard.
  GameObject& prompt = calls.game.engine().CreateObject("QuestPrompt");
  AudioSource& prompt_source = prompt.AddComponent<AudioSource>();
  // Sources under this object count as the form change's prompts; the reference has to be set
  // before the muting below, which spares them.
  gm.QuestTransformationCTR = prompt.GetRef();
  quest.DisableAllSoundsDuringTransformation();
  for (AudioSource* source : calls.game.engine().FindAll<AudioSource>(true))
    EXPECT_EQ(source->Volume(), source == &prompt_source ? 1.0f : 0.0f) << source->Owner().Name();
}

TEST(CallsTest, TheCountdownShowsTheNearestWholeSecondWithHalvesToTheEvenOne) {
  struct Tie {
    float left;
    const char* shown;
  };
  CallsGame calls;
  GameManager& gm = calls.Start();
  // Stopped time keeps the frame from taking its share off, so the value set in the loop is
  // exactly the one displayed.
  gm.IsTimeStop = true;
  // 2.5 gives 2 and 3.5 gives 4, where rounding halves up would give 3 and 4. 0.5 gives 0 by the
  // same rule, while 2.49 and 2.51 simply go to the nearest second.
  for (const Tie& tie : {Tie{2.5f, "2"}, Tie{3.5f, "4"}, Tie{0.5f, "0"}, Tie{1.5f, "2"}, Tie{2.49f, "2"},
                         Tie{2.51f, "3"}, Tie{29.5f, "30"}, Tie{0.2f, "0"}}) {
    gm.CallScreenTimeFirstTime = tie.left;
    calls.game.world.Step();
    EXPECT_EQ(calls.TextOf(gm.QuestIncomingTimeText), tie.shown) << tie.left;
    EXPECT_EQ(calls.Call(), std::stod(tie.shown)) << tie.left;
  }
  // The next-call countdown rounds the same way.
  EXPECT_EQ(GameManager::CallCountdownSeconds(-0.4f), 0);
  // A whole value passes unchanged, and the slightly negative one above gives 0, so a countdown
  // that just ran out does not show -1.
  EXPECT_EQ(GameManager::CallCountdownSeconds(60.0f), 60);
}

TEST(CallsTest, AStoredQuestOutsideTheListStartsTheChainAgainWithALogLine) {
  CallsGame calls(3);
  // Stored before Start, which is when the index is read. With three records 0 to 2 are valid, so
  // 5 is out of range.
  calls.game.Prefs().SetInt(keys::kCurrentQuest, 5);
  GameManager& gm = calls.Start();
  EXPECT_EQ(gm.CurrentQuest, 0);
  EXPECT_EQ(gm.TotalNumberOfQuests, 3);
  // The default of -1 tells a key that was written back as 0 from one that was merely removed.
  EXPECT_EQ(calls.game.Prefs().GetInt(keys::kCurrentQuest, -1), 0);
  EXPECT_TRUE(calls.game.world.log.Contains("CurrentQuest 5 is outside the 3 quests"));
  ASSERT_TRUE(gm.CurrentQuestData);
  EXPECT_EQ(gm.CurrentQuestData->QuestVideoText, "Video 0");

}

TEST(CallsTest, AStoredQuestInsideTheListIsTheOneOffered) {
  CallsGame calls(3);
  calls.game.Prefs().SetInt(keys::kCurrentQuest, 2);
  GameManager& gm = calls.Start();
  EXPECT_EQ(gm.CurrentQuestData->QuestVideoText, "Video 2");
  calls.RingNow(gm);
  // Analytics names count quests from one: index 2 is reported as Quest3.
  EXPECT_EQ(calls.game.AnalyticsCount("Quest3CS"), 1);
  calls.Click("AnswerButton");
  EXPECT_EQ(calls.TextOf(gm.CallManagerText), "Quest 2 line zero");
  EXPECT_EQ(calls.TextOf(gm.QuestVideoTextField), "<none>");  // the scene has no video caption yet
}

TEST(CallsTest, WithoutQuestRecordsNoCallComesAndOneLineSaysSo) {
  CallsGame calls(0);
  GameManager& gm = calls.Start();
  EXPECT_FALSE(gm.UseQuest);
  EXPECT_TRUE(calls.game.world.log.Contains("no quest records; no calls come"));
  // 40 s is longer than the 30 s first countdown, so a call that was still scheduled would have
  // come by now.
  calls.game.world.StepSeconds(40.0);
  EXPECT_FALSE(calls.game.Shown("CallScreen"));
  EXPECT_FALSE(calls.HasCall());
}

TEST(CallsTest, AMissingLineOrClipIsSkipped) {
  // One record without lines or clips; its audio source and its continue button are still set.
  CallsGame calls(1, false);
  GameManager& gm = calls.StartRinging();
  calls.Click("AnswerButton");
  EXPECT_EQ(calls.TextOf(gm.CallManagerText), "");
  EXPECT_EQ(gm.CurrentQuestData->QuestDialogsAudioSource->Clip(), nullptr);
  // Well past the half-second delay of the voice, so a delayed start with a null clip would have
  // happened by now.
  calls.game.world.StepSeconds(1.0);
  EXPECT_FALSE(gm.CurrentQuestData->QuestDialogsAudioSource->IsPlaying());

  // The agent asked for more lines than the record has shows an empty line and goes on.
  QuestStarter& starter = *gm.QuestStarterObject->GetComponent<QuestStarter>();
  // The record gives no lines, so the count is forced to 2 to make the agent step past the end of
  // an empty list.
  starter.NumberOfDialogs = 2;
  starter.NextDialog();
  EXPECT_EQ(starter.DialogText->GetText(), "");
  EXPECT_EQ(starter.Counter, 1);
}

TEST(CallsTest, TheAgentTalksLineByLineWithAlternatingAnimationsThenTheQuestBegins) {
  CallsGame calls;
  GameManager& gm = calls.StartRinging();
  calls.Click("AnswerButton");
  QuestStarter& starter = *gm.QuestStarterObject->GetComponent<QuestStarter>();
  int begun = 0;
  starter.QuestBegins.Add([&begun] { ++begun; });
  Animator& animator = *starter.HumanAnimator.Get();
  // The player walks up to the agent.
  gm.ActivePlayer->GetTransform().SetPosition(gm.QuestStarterObject->GetTransform().Position() + Vec3(0.0f, 0.0f, 1.0f));
  // A few frames let the agent notice the player who was just moved next to it; the talk has then
  // begun and once is set.
  calls.game.world.Step(3);
  ASSERT_TRUE(starter.once);
  EXPECT_TRUE(gm.PlayerInvincible);
  EXPECT_TRUE(calls.game.Shown("AgentCam"));
  EXPECT_FALSE(starter.Particles->ActiveSelf());
  EXPECT_EQ(starter.DialogText->GetText(), "Quest 0 line zero");
  // The answer's talk was "TalkA", so this line is "TalkB".
  calls.game.world.StepSeconds(0.5);
  EXPECT_EQ(std::string(animator.GetCurrentStateInfo(0).name), "TalkB");
  // Remembered so that the next line can be checked for the other animation, whichever of the two
  // is on now.
  const bool first_odd = starter.OddDialog;
  // Click insists that the button is on screen, so the wait must be long enough for it to appear;
  // 2.6 s have passed since the line began.
  calls.game.world.StepSeconds(2.1);
  calls.Click("AgentContinueButton");
  EXPECT_EQ(starter.DialogText->GetText(), "Quest 0 line one");
  EXPECT_NE(starter.OddDialog, first_odd);
  calls.Click("AgentContinueButton");
  // The record has two lines, so the first click shows line one and the second finds none left and
  // begins the quest. The agent then hides and resets Counter and once, ready for another talk.
  EXPECT_EQ(begun, 1);
  EXPECT_FALSE(gm.QuestStarterObject->ActiveSelf());
  EXPECT_FALSE(gm.PlayerInvincible);
  EXPECT_EQ(starter.Counter, 0);
  EXPECT_FALSE(starter.once);
}

TEST(CallsTest, QuestManagerLogsQuestEventsAndSwitchesTheFormsFilmingCamera) {
  CallsGame calls;
  GameManager& gm = calls.Start();
  ASSERT_TRUE(QuestManager::Instance);
  // Set directly, as only the number in the event name matters here: index 1 is logged as Quest2.
  gm.CurrentQuest = 1;
  QuestManager::Instance->LogQuestEvent("ALCS");
  EXPECT_EQ(calls.game.AnalyticsCount("Quest2ALCS"), 1);
  QuestManager::Instance->enableDisablePLayerMirrorCamera(true);
  EXPECT_TRUE(calls.game.Shown("RobotCam"));
  QuestManager::Instance->enableDisablePLayerMirrorCamera(false);
  EXPECT_FALSE(calls.game.Shown("RobotCam"));

  // The pick-up sequence: cutscene-free here, so the HUD comes back and the marker waits 11 s for the sound.
  gm.CurrentQuest = 0;
  // The index is back at 0, so these events carry Quest1 and cannot be mixed up with the Quest2
  // one logged above. The start event comes after one frame and the end event within two more.
  QuestManager::Instance->PickCall();
  calls.game.world.Step();
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1ALCS"), 1);
  calls.game.world.Step(2);
  EXPECT_EQ(calls.game.AnalyticsCount("Quest1ALCE"), 1);
  EXPECT_FALSE(gm.isCutScenePlaying);
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

// The names and strings the call code and its wiring look for in the built scene.
TEST(CallsContentTest, TheCallScreenTheAgentAndTheirButtonsAreBuiltUnderTheNamesTheCodeUses) {
  // Uses the world directly and not CallsGame, so the scene keeps its own quest records and
  // everything checked is what the builder made.
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  ASSERT_TRUE(gm.CallScreen);
  Transform& screen = gm.CallScreen->GetTransform();
  ASSERT_GE(screen.ChildCount(), 2);
  // The page is picked by position, so the order of the children is part of the contract: first
  // the incoming call, then the conversation.
  GameObject& incoming = screen.GetChild(0)->Owner();
  GameObject& talk = screen.GetChild(1)->Owner();
  // True only if the object exists and sits below the given page; a missing name gives false
  // instead of a null dereference.
  auto under = [&game](const char* name, GameObject& page) {
    GameObject* o = game.Find(name);
    return o && o->GetTransform().IsChildOf(page.GetTransform());
  };
  for (const char* name : {"AnswerButton", "DeclineButton"}) EXPECT_TRUE(under(name, incoming)) << name;
  EXPECT_TRUE(under("ContinueButton", talk));
  EXPECT_TRUE(gm.CallManagerText && gm.CallManagerText->GetTransform().IsChildOf(talk.GetTransform()));
  EXPECT_TRUE(under("PlayerViewInQuest", talk));
  EXPECT_TRUE(gm.playerViewInQuest);
  // The call screen stands apart from the HUD it hides.
  EXPECT_FALSE(screen.IsChildOf(gm.UserInterface->GetTransform()));
  // The list holds pointers to the GameManager's own references, so the real fields are tested
  // without copying them.
  for (const Ref<GameObject>* o : {&gm.CallResumeButton, &gm.QuestInstructionBox, &gm.RobotCam, &gm.CarCam,
                                   &gm.FlyCam, &gm.animalCam, &gm.QuestStarterObject})
    EXPECT_TRUE(*o);
  EXPECT_TRUE(gm.QuestIncomingText && gm.QuestIncomingTimeText && gm.QuestInstructionText && gm.PopUpSound);
  EXPECT_TRUE(gm.QuestDataHolder && gm.CallScreenFirstTimeActive);
  // Calls come once the scene holds quest records.
  EXPECT_EQ(gm.UseQuest, gm.TotalNumberOfQuests > 0);

  // Every call button answers to a desktop key the bindings know (the defaults kept alive while read).
  const InputBindings bindings = InputBindings::Defaults();
  for (const char* name : {"AnswerButton", "DeclineButton", "ContinueButton", "CallResumeButton", "AgentContinueButton"}) {
    GameObject* button = game.Find(name);
    ASSERT_NE(button, nullptr) << name;
    HudShortcut* key = button->GetComponent<HudShortcut>();
    ASSERT_NE(key, nullptr) << name;
    // The shortcut is linked to the bindings by name alone, so a misspelt buttonName shows up only
    // here, as a null result.
    const ButtonBinding* binding = bindings.FindButton(key->buttonName);
    ASSERT_NE(binding, nullptr) << name;
    EXPECT_FALSE(binding->inputs.empty()) << name;
  }

  // Each agent character is a figure with the talk triggers the agent sets.
  QuestStarter* starter = gm.QuestStarterObject->GetComponent<QuestStarter>();
  ASSERT_NE(starter, nullptr);
  // Two at least, since the call tests look for AgentCharacter0 and AgentCharacter1.
  ASSERT_GE(starter->Characters.size(), 2u);
  for (const Ref<GameObject>& character : starter->Characters) {
    Animator* animator = character->GetComponentInChildren<Animator>(true);
    ASSERT_NE(animator, nullptr);
    // The triggers are given as text, so a figure lacking one would not be caught by the compiler.
    for (const char* trigger : {"TalkA", "TalkB", "Idle"}) EXPECT_TRUE(animator->HasParameter(trigger)) << trigger;
  }
  EXPECT_TRUE(starter->Cam && starter->DialogText && starter->ContinueButton && starter->TriggerVolume);
}

}  // namespace
}  // namespace mc
