// Builds the phone-call content of the gameplay scene.
#include "content/missions/CallScreen.h"
#include "content/common/HudKit.h"

#include <memory>
#include <string>
#include <vector>

#include "content/FrontScenes.h"
#include "content/city/CityServicePoints.h"
#include "content/robot/RobotFigure.h"
#include "core/GameManager.h"
#include "core/HudShortcut.h"
#include "missions/QuestData.h"
#include "missions/QuestManager.h"
#include "missions/QuestStarter.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllerLayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

constexpr Vec4 kCallPanel{0.05f, 0.07f, 0.12f, 0.94f};
constexpr Vec4 kCallWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kCallGreen{0.15f, 0.7f, 0.3f, 1.0f};
constexpr Vec4 kCallRed{0.85f, 0.2f, 0.2f, 1.0f};
constexpr Vec4 kCallAmber{1.0f, 0.75f, 0.2f, 1.0f};
constexpr Vec4 kCallSky{0.53f, 0.72f, 0.92f, 1.0f};
// The picture size sets both the render texture and the frame around it on the conversation page;
// change it here so that the two stay in step.
constexpr int kCallPictureWidth = 480;
constexpr int kCallPictureHeight = 360;
constexpr float kFilmingDepth = -5.0f;  // under the player's camera until the call screen covers the view

GameObject& CallUi(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  return HudBox(scene, parent, name, anchor, position, size);
}

GameObject& CallLayer(Scene& scene, const char* name, GameObject& parent) { return HudFill(scene, parent, name); }

// With takes_touches false the image is decoration and lets a touch through to whatever lies
// behind it.
Image& CallPaint(GameObject& o, Vec4 colour, bool takes_touches = true) { return HudPaint(o, colour, takes_touches); }

Text& CallText(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
               const std::string& text, float font_size, Vec4 colour = kCallWhite) {
  return HudText(CallUi(scene, name, parent, anchor, position, size), text, font_size, {.colour = colour});
}

// A button with its caption and desktop key; a null target leaves the click for other wiring.
template <class C>
Button& CallButton(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& caption, const char* virtual_button, Vec4 colour, C* target,
                   void (C::*method)()) {
  GameObject& o = CallUi(scene, name, parent, anchor, position, size);
  CallPaint(o, colour);
  Button& button = o.AddComponent<Button>();
  // Without a target no listener is added, and the button does nothing on a click until other code
  // connects one.
  if (target) button.AddListener(target, method);
  // The shortcut names a virtual button, so the key shown in the caption is bound elsewhere;
  // changing the caption does not change the key.
  o.AddComponent<HudShortcut>().buttonName = virtual_button;
  // The caption is a child filling the button, named after it: AnswerButton gets
  // AnswerButtonLabel.
  std::string label_name(name);
  label_name.append("Label");
  GameObject& label = CallLayer(scene, label_name.c_str(), o);
  Text& t = label.AddComponent<Text>();
  t.SetText(caption);
  t.SetFontSize(24.0f);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor(kCallWhite);
  // The label covers the whole button, so it must not take touches, or it would catch the clicks
  // meant for the button.
  t.SetRaycastTarget(false);
  return button;
}

// A new material comes from each call, so recolouring one agent's suit leaves the other figures as
// they are.
std::shared_ptr<Material> CallMaterial(const std::string& name, Vec4 colour, bool transparent = false) {
  auto material = std::make_shared<Material>(name, colour);
  if (transparent) material->SetBlend(BlendMode::Transparent);
  return material;
}

// Position and scale are relative to the parent. The shape is given a mesh and no collider, so the
// player can walk through it.
GameObject& CallShape(Scene& scene, GameObject& parent, const char* name, PrimitiveType type, Vec3 at, Vec3 scale,
                      const std::shared_ptr<Material>& material) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalScale(scale);
  o.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(scene.GetEngine(), type), material);
  return o;
}

// The agents talk with their arms: "TalkA" raises the right one, "TalkB" both; "Idle" lets them hang.
std::shared_ptr<AnimatorController> AgentController() {
  // One controller is built on the first call and shared by the agent's figures; the clips are
  // made once as well.
  static const std::shared_ptr<AnimatorController> controller = [] {
    // Stands for the two axes that do not move: the arms turn about X alone.
    const AnimationCurve none;
    auto idle = AnimationClip::Create("AgentIdle", 2.0f, true);
    // The first and last keys of a looping clip are equal here and in the talk clips, so the arm
    // does not jump when the clip starts again.
    idle->SetBoneRotation("RightArm", AnimationCurve({{0.0f, 0.0f}, {1.0f, 3.0f}, {2.0f, 0.0f}}), none, none);
    auto talk_a = AnimationClip::Create("AgentTalkA", 1.6f, true);
    // The arm hangs from its pivot, so a negative angle swings it forward and up: to 70 degrees at
    // 0.4 s, eased to 50 at 0.8 s, then down again by 1.6 s.
    talk_a->SetBoneRotation("RightArm", AnimationCurve({{0.0f, 0.0f}, {0.4f, -70.0f}, {0.8f, -50.0f}, {1.6f, 0.0f}}),
                            none, none);
    auto talk_b = AnimationClip::Create("AgentTalkB", 1.6f, true);
    // Both arms get the same keys and so rise and fall together.
    talk_b->SetBoneRotation("RightArm", AnimationCurve({{0.0f, 0.0f}, {0.5f, -40.0f}, {1.6f, 0.0f}}), none, none);
    talk_b->SetBoneRotation("LeftArm", AnimationCurve({{0.0f, 0.0f}, {0.5f, -40.0f}, {1.6f, 0.0f}}), none, none);
    auto c = AnimatorController::Create("Agent");
    // The triggers carry the same names as the states, and the transition loop below depends on
    // that.
    for (const char* trigger : {"TalkA", "TalkB", "Idle"}) c->AddTrigger(trigger);
    AnimatorControllerLayer& base = c->AddLayer("Base");
    base.AddState("Idle", idle);
    base.AddState("TalkA", talk_a);
    base.AddState("TalkB", talk_b);
    // Each state can be entered from whatever is playing, so a new line of dialog can change the
    // gesture in mid-swing; the 0.2 s blend hides the cut.
    for (const char* state : {"TalkA", "TalkB", "Idle"})
      base.AddAnyStateTransition(state).If(state).WithFixedDuration(0.2f);
    return c;
  }();
  return controller;
}

// The name becomes the figure's object name and the prefix of its material names, so it should
// differ between looks.
struct AgentLook {
  const char* name;
  Vec4 suit, head;
};

// A figure of shapes: body, head, two arms that pivot at the shoulder.
GameObject& BuildAgentFigure(Scene& scene, GameObject& agent, const AgentLook& look) {
  GameObject& figure = scene.CreateObject(look.name, &agent.GetTransform());
  const auto suit = CallMaterial(std::string(look.name) + "Suit", look.suit);
  const auto skin = CallMaterial(std::string(look.name) + "Head", look.head);
  CallShape(scene, figure, "AgentBody", PrimitiveType::Capsule, {0.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0.45f}, suit);
  CallShape(scene, figure, "AgentHead", PrimitiveType::Sphere, {0.0f, 1.9f, 0.0f}, {0.38f, 0.38f, 0.38f}, skin);
  // These object names are the bone names in the clips; renaming one would leave that arm still
  // while the agent talks.
  for (const auto& [arm, x] : {std::pair{"RightArm", 0.38f}, std::pair{"LeftArm", -0.38f}}) {
    GameObject& shoulder = scene.CreateObject(arm, &figure.GetTransform());
    shoulder.GetTransform().SetLocalPosition({x, 1.55f, 0.0f});
    // The box is 0.65 long and its centre lies 0.32 below the shoulder, so its top end is at the
    // pivot and it swings like an arm instead of spinning about its middle.
    CallShape(scene, shoulder, "AgentArm", PrimitiveType::Box, {0.0f, -0.32f, 0.0f}, {0.13f, 0.65f, 0.13f}, suit);
  }
  figure.AddComponent<Animator>(AgentController());
  // Figures start hidden, so that the agent can be given a single appearance from its list.
  figure.SetActive(false);
  return figure;
}

// The agent: its figures, its marker beam, its trigger and its conversation camera with the dialog line.
void BuildAgent(Scene& scene, GameManager& gm) {
  // The agent is assembled in full and then switched off at the end; the game manager keeps a
  // reference through which it can be shown.
  GameObject& agent = scene.CreateObject("QuestStarterObject");
  agent.SetTag("QuestAgent");
  SphereCollider& volume = agent.AddComponent<SphereCollider>(3.0f);
  volume.SetCenter({0.0f, 1.0f, 0.0f});
  // A trigger reports the player's approach within 3 m without blocking the way.
  volume.SetTrigger(true);
  QuestStarter& starter = agent.AddComponent<QuestStarter>();
  starter.TriggerVolume = RefOf(volume);
  // The first colour is the suit, the second the head. The order here is the order of
  // starter.Characters, so an index into that list picks the look.
  const AgentLook looks[] = {{"AgentCharacter0", {0.12f, 0.12f, 0.14f, 1.0f}, {0.85f, 0.68f, 0.55f, 1.0f}},
                             {"AgentCharacter1", {0.55f, 0.15f, 0.2f, 1.0f}, {0.55f, 0.4f, 0.3f, 1.0f}},
                             {"AgentCharacter2", {0.2f, 0.35f, 0.25f, 1.0f}, {0.95f, 0.8f, 0.7f, 1.0f}}};
  for (const AgentLook& look : looks) starter.Characters.push_back(BuildAgentFigure(scene, agent, look).GetRef());

  // Despite its name this holds a translucent cylinder and no particle system; showing or hiding
  // the object switches the beam.
  GameObject& beam = scene.CreateObject("Particles", &agent.GetTransform());
  CallShape(scene, beam, "AgentBeam", PrimitiveType::Cylinder, {0.0f, 6.0f, 0.0f}, {1.0f, 4.0f, 1.0f},
            CallMaterial("AgentBeam", {1.0f, 0.75f, 0.2f, 0.3f}, true));
  starter.Particles = beam.GetRef();

  // The conversation: a camera over the player's shoulder on the agent, with the line under it.
  GameObject& cam = scene.CreateObject("AgentCam", &agent.GetTransform());
  // The camera stands 4 m in front of the agent, a little to one side and above head height.
  // LookAt takes a world point, hence TransformPoint; as a child, the camera keeps this view when
  // the agent is moved.
  cam.GetTransform().SetLocalPosition({1.2f, 2.2f, 4.0f});
  cam.GetTransform().LookAt(agent.GetTransform().TransformPoint({0.0f, 1.6f, 0.0f}));
  Camera& camera = cam.AddComponent<Camera>();
  camera.SetDepth(5.0f);
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(kCallSky);
  GameObject& canvas = BuildCanvas(scene, "AgentDialogCanvas");
  // Under the camera object the dialog appears and disappears with the conversation view. Passing
  // false keeps the canvas's local placement instead of preserving its world placement.
  canvas.GetTransform().SetParent(&cam.GetTransform(), false);
  canvas.GetComponent<Canvas>()->SetSortOrder(20);
  GameObject& box = CallUi(scene, "AgentDialogBox", canvas, {0.5f, 0.0f}, {0.0f, 30.0f}, {900.0f, 170.0f});
  CallPaint(box, kCallPanel);
  // Starts empty; the quest starter writes the current line into it through this reference.
  starter.DialogText = RefOf(CallText(scene, "AgentDialogText", box, {0.5f, 1.0f}, {0.0f, -10.0f},
                                      {860.0f, 90.0f}, "", 24.0f));
  // Shares the CallContinue virtual button with the phone page, so one key moves on in both
  // conversations.
  Button& next = CallButton(scene, "AgentContinueButton", box, {0.5f, 0.0f}, {0.0f, 12.0f}, {240.0f, 52.0f},
                            "CONTINUE [9]", "CallContinue", kCallGreen, &starter, &QuestStarter::NextDialog);
  starter.ContinueButton = next.Owner().GetRef();
  starter.Cam = cam.GetRef();
  // Switched off once its canvas and button are attached, which hides them too. The references
  // handed to the starter still lead to them.
  cam.SetActive(false);

  agent.SetActive(false);
  gm.QuestStarterObject = agent.GetRef();
}

// A second camera on the form, in front of it and looking back, for the live picture on the call screen.
void BuildFilmingCamera(Scene& scene, GameObject* form, const char* name, Vec3 eye, float look_height,
                        Ref<GameObject>& field) {
  // A scene may lack a form. The error is logged, `field` keeps its old value, and the remaining
  // cameras are still built.
  if (!form) {
    scene.GetEngine().GetLog().Error(std::string("CallScreen: no form for ") + name);
    return;
  }
  // As a child of the form the camera follows it about, so the picture stays framed while the form
  // moves or turns.
  GameObject& o = scene.CreateObject(name, &form->GetTransform());
  o.GetTransform().SetLocalPosition(eye);
  // The eye is given in the form's space but LookAt needs a world point, so the look height is
  // converted as well.
  o.GetTransform().LookAt(form->GetTransform().TransformPoint({0.0f, look_height, 0.0f}));
  Camera& camera = o.AddComponent<Camera>();
  camera.SetDepth(kFilmingDepth);
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(kCallSky);
  camera.SetFarClipPlane(300.0f);
  // The map icons' layer is masked out, so that the markers meant for the map do not float over
  // the form in the picture.
  camera.SetCullingMask(kAllLayers & ~(1u << kMapIconLayer));
  o.SetLayer(form->Layer());
  // Off until a call needs the picture, so that four extra views are not rendered during play.
  o.SetActive(false);
  field = o.GetRef();
}

// Synthesised once and then shared, so building the scene again does not repeat the work.
AudioClipPtr CallRingClip() {
  static const AudioClipPtr clip = [] {
    const AudioSynth synth;
    const Envelope ring{0.01f, 0.05f, 0.7f, 0.05f};
    // Two tones alternate twice and a 0 Hz note gives the pause: 4 * 0.12 + 0.2 = 0.68 s for one
    // ring.
    return std::make_shared<const AudioClip>(synth.Sequence(
        "CallRing", Waveform::Sine, {{1320.0f, 0.12f}, {1760.0f, 0.12f}, {1320.0f, 0.12f}, {1760.0f, 0.12f}, {0.0f, 0.2f}},
        ring));
  }();
  return clip;
}

// The HUD root must be set on the manager beforehand. Without it nothing is built, and the
// countdown, instruction and resume references stay as they were.
void BuildHudParts(Scene& scene, GameManager& gm) {
  GameObject* ui = gm.UserInterface.Get();
  if (!ui) return;
  // The top middle, from the secret-mode countdown down to the hint box: the countdown to the next call or,
  // after a declined call, the resume button in its place; then the instruction line.
  GameObject& incoming = CallUi(scene, "QuestIncomingBox", *ui, {0.5f, 1.0f}, {0.0f, -62.0f}, {360.0f, 64.0f});
  gm.QuestIncomingText = RefOf(CallText(scene, "QuestIncomingText", incoming, {0.5f, 1.0f}, {0.0f, 0.0f},
                                        {360.0f, 30.0f}, "", 22.0f, kCallAmber));
  gm.QuestIncomingTimeText = RefOf(CallText(scene, "QuestIncomingTimeText", incoming, {0.5f, 0.0f}, {0.0f, 0.0f},
                                            {160.0f, 34.0f}, "", 30.0f));
  GameObject& box = CallUi(scene, "QuestInstructionBox", *ui, {0.5f, 1.0f}, {0.0f, -122.0f}, {440.0f, 36.0f});
  // The strip is not for pressing, so touches pass through it to the game.
  CallPaint(box, {0.0f, 0.0f, 0.0f, 0.55f}, false);
  gm.QuestInstructionText =
      RefOf(CallText(scene, "QuestInstructionText", box, {0.5f, 0.5f}, {0.0f, 0.0f}, {430.0f, 34.0f}, "", 22.0f));
  // The text is a child of this box, so writing an instruction shows nothing until the box itself
  // is switched on.
  box.SetActive(false);
  gm.QuestInstructionBox = box.GetRef();
  Button& resume = CallButton(scene, "CallResumeButton", *ui, {0.5f, 1.0f}, {0.0f, -66.0f}, {260.0f, 52.0f},
                              "MISSION CALL [8]", "CallResume", kCallGreen, &gm, &GameManager::callResumeMathod);
  // Hidden at first, because it shares its place with the countdown and the two should not be seen
  // together.
  resume.Owner().SetActive(false);
  gm.CallResumeButton = resume.Owner().GetRef();
}

// The pages are addressed by their child order under the screen: ringing first, conversation
// second. A new page must go after them, or the indices shift.
void BuildCallPages(Scene& scene, GameManager& gm) {
  GameObject& canvas = BuildCanvas(scene, "CallCanvas");
  canvas.GetComponent<Canvas>()->SetSortOrder(20);
  GameObject& screen = CallLayer(scene, "CallScreen", canvas);
  // The dark layer fills the canvas and takes touches, so the HUD behind it cannot be pressed
  // during a call.
  CallPaint(screen, {0.0f, 0.0f, 0.0f, 0.75f});
  gm.CallScreen = screen.GetRef();

  // Child 0: the phone ringing.
  GameObject& incoming = CallLayer(scene, "IncomingCallPage", screen);
  GameObject& phone = CallUi(scene, "IncomingCallBox", incoming, {0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 520.0f});
  // With the pivot in the middle, position (0, 0) centres the box on the screen.
  phone.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  CallPaint(phone, kCallPanel);
  CallText(scene, "IncomingCallTitle", phone, {0.5f, 1.0f}, {0.0f, -30.0f}, {400.0f, 50.0f}, "INCOMING CALL", 34.0f,
           kCallAmber);
  GameObject& avatar = CallUi(scene, "CallerAvatar", phone, {0.5f, 0.5f}, {0.0f, 40.0f}, {150.0f, 150.0f});
  avatar.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  CallPaint(avatar, {0.3f, 0.34f, 0.42f, 1.0f}, false);
  CallText(scene, "CallerName", phone, {0.5f, 0.5f}, {0.0f, -70.0f}, {400.0f, 40.0f}, "THE AGENT", 26.0f);
  // Answering goes through NextCallScreen, which is also why the order of the pages matters.
  CallButton(scene, "AnswerButton", phone, {0.0f, 0.0f}, {30.0f, 30.0f}, {180.0f, 64.0f}, "ANSWER [6]", "CallAnswer",
             kCallGreen, &gm, &GameManager::NextCallScreen);
  CallButton(scene, "DeclineButton", phone, {1.0f, 0.0f}, {-30.0f, 30.0f}, {180.0f, 64.0f}, "DECLINE [7]",
             "CallDecline", kCallRed, &gm, &GameManager::DeclineCall);

  // Child 1: the conversation, with the live picture of the player's form beside the agent's message.
  GameObject& talk = CallLayer(scene, "ConversationPage", screen);
  GameObject& box = CallUi(scene, "ConversationBox", talk, {0.5f, 0.5f}, {0.0f, 0.0f}, {1040.0f, 500.0f});
  box.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  CallPaint(box, kCallPanel);
  // The frame is 8 larger than the picture each way and the picture is inset by 4 on each side:
  // 488 - 4 - 4 = 480. The image thus matches its texture's size, and the black frame shows as a
  // thin border.
  GameObject& frame = CallUi(scene, "PlayerViewFrame", box, {0.0f, 1.0f}, {24.0f, -24.0f},
                             {kCallPictureWidth + 8.0f, kCallPictureHeight + 8.0f});
  CallPaint(frame, {0.0f, 0.0f, 0.0f, 1.0f}, false);
  GameObject& picture = CallLayer(scene, "PlayerViewInQuest", frame);
  RectTransform& inset = *picture.GetComponent<RectTransform>();
  inset.SetOffsetMin({4.0f, 4.0f});
  inset.SetOffsetMax({-4.0f, -4.0f});
  RawImage& raw = picture.AddComponent<RawImage>();
  raw.SetRaycastTarget(false);
  // Without a render system, or if the texture cannot be made, the picture is left without a
  // texture and the rest of the page still works.
  if (RenderSystem* system = scene.GetEngine().GetSystem<RenderSystem>()) {
    gm.playerViewInQuest = system->CreateRenderTexture(kCallPictureWidth, kCallPictureHeight);
    if (gm.playerViewInQuest) raw.SetTexture(gm.playerViewInQuest->Texture());
  }
  gm.CallManagerText = RefOf(CallText(scene, "CallManagerText", box, {1.0f, 1.0f}, {-24.0f, -40.0f},
                                      {500.0f, 300.0f}, "", 26.0f));
  // Leads into the quest; quest play connects its click.
  Button& next = CallButton<GameManager>(scene, "ContinueButton", box, {1.0f, 0.0f}, {-150.0f, 30.0f},
                                         {240.0f, 60.0f}, "CONTINUE [9]", "CallContinue", kCallGreen, nullptr, nullptr);
  // Its click is not connected yet, so it stays hidden; the sample quest looks it up by its object
  // name, which must therefore not change.
  next.Owner().SetActive(false);
  // The ringing page stays active while this page and the whole screen are switched off, so
  // showing the screen starts with the incoming call.
  talk.SetActive(false);
  screen.SetActive(false);
}

// The agent's voice: a short run of synthesised blips per line.
AudioClipPtr CallVoiceBlips(int line) {
  // Makes a new clip on each call, so a caller should keep the result. The same line number gives
  // the same tune.
  const AudioSynth synth;
  std::vector<Note> notes;
  for (int i = 0; i < 14; ++i)
    notes.push_back({i % 4 == 3 ? 0.0f : 180.0f + 35.0f * static_cast<float>((i * 7 + line * 3) % 5), 0.11f, 0.6f});
  return std::make_shared<const AudioClip>(
      synth.Sequence("AgentVoice" + std::to_string(line), Waveform::Triangle, notes, Envelope{0.01f, 0.03f, 0.7f, 0.03f}));
}

// "sample-quest": a stand-in record for a scene without quest records, so that scripts can ring a call.
void RegisterSampleQuestCommand(Scene& scene, GameManager& gm) {
  // The command runs long after this function returns, so it holds a checked reference and not the
  // parameter itself.
  Ref<GameManager> manager = RefOf(gm);
  scene.GetEngine().Commands().Register(
      "sample-quest",
      [manager](const std::vector<std::string>& args, std::string& error) {
        GameManager* gm = manager.Get();
        QuestContainer* holder = gm ? gm->QuestDataHolder.Get() : nullptr;
        // One test covers both failures. If arguments were given, that is the error reported, even
        // when the quest list is missing too.
        if (!args.empty() || !holder) {
          error = args.empty() ? "the scene has no quest list" : "takes no arguments";
          return false;
        }
        Engine& engine = gm->GetEngine();
        // Success without a change, so a script can call this in whatever scene it runs. A second
        // call finds the first one's record and adds nothing.
        if (!holder->QuestDataContainer.empty()) {
          engine.GetLog().Info("sample-quest: the scene has its quest records; nothing added");
          return true;
        }
        GameObject& o = engine.CreateObject("SampleQuest", &gm->GetTransform());
        QuestData& quest = o.AddComponent<QuestData>();
        quest.Dialogs = {"Robot, this is your handler. A gang has taken over the square by the river.",
                         "Get down there and clear them out before they dig in."};
        // Taken from the list, so the count follows when a line is added. The clips below need the
        // same care: one for each line, in the same order.
        quest.NumberOfDialogs = static_cast<int>(quest.Dialogs.size());
        quest.DialogsClips = {CallVoiceBlips(0), CallVoiceBlips(1)};
        quest.QuestDialogsAudioSource = RefOf(o.AddComponent<AudioSource>());
        // The button and its page start inactive, so the search has to include hidden objects. If
        // the scene has no such button, the quest's reference stays unset.
        if (GameObject* next = engine.FindObject("ContinueButton", true)) quest.ContinueButton = next->GetRef();
        quest.Delay_ContinueButton = 2.0f;
        // The spot is fixed when the command runs: 12 m in front of the player at that moment. It
        // does not follow the player afterwards, and without a player the stand stays at its
        // parent's place.
        GameObject& stand = engine.CreateObject("SampleQuestAgentStand", &o.GetTransform());
        if (GameObject* player = gm->ActivePlayer.Get())
          stand.GetTransform().SetPosition(player->GetTransform().TransformPoint({0.0f, 0.0f, 12.0f}));
        quest.QuestStarterPosition = Ref<Transform>(&stand.GetTransform(), stand.Life());
        // Added to the list before the count is read from it, so TotalNumberOfQuests is 1 for the
        // sample. The record is also made current, so that the next call uses it.
        holder->QuestDataContainer.push_back(RefOf(quest));
        gm->TotalNumberOfQuests = static_cast<int>(holder->QuestDataContainer.size());
        gm->CurrentQuestData = RefOf(quest);
        gm->UseQuest = true;
        return true;
      },
      gm.Life());
}

}  // namespace

// The HUD root and the car, flying car and horse must be set on the manager before this call,
// since they are read at once; setting them later does not add their cameras or HUD parts.
void AddCallScreen(Scene& scene, GameManager& gm, GameObject& robot) {
  GameObject& manager = gm.Owner();
  QuestContainer& quests = manager.AddComponent<QuestContainer>();
  // The container starts empty and is filled by quest code or by the sample command, both through
  // this reference.
  gm.QuestDataHolder = RefOf(quests);
  manager.AddComponent<QuestManager>();
  gm.UseQuest = true;
  gm.CallScreenFirstTimeActive = true;

  BuildHudParts(scene, gm);
  BuildCallPages(scene, gm);
  BuildAgent(scene, gm);
  // The eye is at 0.85 of the robot's height and looks at 0.7 of it from 6.5 m in front, a slight
  // downward view that scales with the figure.
  BuildFilmingCamera(scene, &robot, "RobotCam", {0.0f, RobotProportions::kHeight * 0.85f, 6.5f},
                     RobotProportions::kHeight * 0.7f, gm.RobotCam);
  // The vehicles and the horse may be missing, as the reference can be null; that costs a log line
  // and leaves the matching camera field unset.
  BuildFilmingCamera(scene, gm.CarPlayer.Get(), "CarCam", {2.0f, 1.8f, 6.5f}, 0.8f, gm.CarCam);
  BuildFilmingCamera(scene, gm.FlyingCarPlayer.Get(), "FlyCam", {2.0f, 2.0f, 7.0f}, 0.8f, gm.FlyCam);
  BuildFilmingCamera(scene, gm.HorseModel.Get(), "animalCam", {1.5f, 2.6f, 6.0f}, 1.6f, gm.animalCam);

  // The source hangs under the manager and is given its clip but not played here; the ring starts
  // through gm.PopUpSound.
  GameObject& popup = scene.CreateObject("PopUpSound", &manager.GetTransform());
  AudioSource& ring = popup.AddComponent<AudioSource>();
  ring.SetClip(CallRingClip());
  gm.PopUpSound = RefOf(ring);
  RegisterSampleQuestCommand(scene, gm);
}

}  // namespace mc
