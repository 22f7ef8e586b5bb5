// Builds the quest HUD and its two small effects: a flash that hides itself and the winning burst.
#include "content/missions/QuestHud.h"
#include "content/common/HudKit.h"

#include <string>

#include "core/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

// Builds the quest boxes, texts and particles, then leaves them to the manager: each piece the
// game has to show or fill is stored there as a Ref, and nothing is kept on this side. Every
// top-level piece built here except the agent's pop-up starts inactive, so showing one later takes
// a single SetActive through its field. Pieces that must not linger carry a small component that
// switches its own object off, either after a timed wait begun in OnEnable or by checking the
// manager's OnQuest flag. AddQuestHud runs the five builders in turn, and no builder reads a field
// that another one sets.
constexpr Vec4 kQuestHudPanel{0.05f, 0.07f, 0.12f, 0.8f};
constexpr Vec4 kQuestHudGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Vec4 kQuestHudWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kQuestHudGreen{0.45f, 1.0f, 0.55f, 1.0f};

// Shown by the quest, it holds for a while and then hides itself.
class QuestHudFlash : public Component {
 public:
  float seconds = 3.0f;
  // The wait starts on enabling rather than once at creation, so a second showing of the same
  // object gets its full time too.
  void OnEnable() override { StartSequence(Play()); }

 private:
  Sequence Play() {
    co_await Wait(seconds);
    // Switches off the whole object, so the label below it vanishes as well, and the component
    // stays in place for the next showing.
    Owner().SetActive(false);
  }
};

// The collected-item box stays while its quest runs and goes with it.
class QuestHudWhileOnQuest : public Component {
 public:
  void OnUpdate() override {
    GameManager* gm = GameManager::Instance.Get();
    // Checked on each update, so whatever ends the quest need not know about the box. Shown while
    // OnQuest is false, the box vanishes at its next update; with no manager it is left as it is.
    if (gm && !gm->OnQuest) Owner().SetActive(false);
  }
};

// The winning particles burst where the player stands when they are shown, then stop.
class QuestWinningBurst : public Component {
 public:
  float seconds = 4.0f;
  void OnEnable() override {
    // The place is taken once, so the burst does not follow the player. With no manager or no
    // active player it plays wherever the object last was.
    if (GameManager* gm = GameManager::Instance.Get())
      if (GameObject* player = gm->ActivePlayer.Get()) GetTransform().SetPosition(player->GetTransform().Position());
    StartSequence(Play());
  }

 private:
  Sequence Play() {
    co_await Wait(seconds);
    Owner().SetActive(false);
  }
};

GameObject& QuestHudObject(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                           bool shown = true) {
  GameObject& o = HudBox(scene, parent, name, anchor, position, size);
  // Callers add paint, text and a flash only after this, so those go onto an object that is
  // already inactive.
  if (!shown) o.SetActive(false);
  return o;
}

Image& QuestHudPanel(GameObject& o, Vec4 colour) { return HudPaint(o, colour, false); }

Text& QuestHudText(Scene& scene, const char* name, GameObject& parent, const std::string& text, float size,
                   Vec4 colour = kQuestHudWhite, TextAnchor alignment = TextAnchor::MiddleCenter) {
  // The text gets its own child that fills the parent box. Place and size are therefore set on the
  // box, and the name passed in belongs to the child.
  return HudText(HudFill(scene, parent, name), text, size, {.colour = colour, .alignment = alignment});
}

void QuestHudInstruction(Scene& scene, GameManager& gm, GameObject& ui) {
  // Both fields must be set to keep the existing box. If just one is, a new pair is built and both
  // are overwritten, so box and text belong together.
  if (gm.QuestInstructionBox && gm.QuestInstructionText) return;
  GameObject& box = QuestHudObject(scene, "QuestInstructionBox", ui, {0.5f, 1.0f}, {0.0f, -150.0f}, {640.0f, 52.0f},
                                   false);
  QuestHudPanel(box, kQuestHudPanel);
  gm.QuestInstructionBox = box.GetRef();
  gm.QuestInstructionText = RefOf(QuestHudText(scene, "QuestInstructionText", box, "", 26.0f, kQuestHudGold));
}

void QuestHudKills(Scene& scene, GameManager& gm, GameObject& ui) {
  GameObject& box = QuestHudObject(scene, "QuestKillBox", ui, {0.5f, 1.0f}, {0.0f, -210.0f}, {230.0f, 56.0f}, false);
  QuestHudPanel(box, kQuestHudPanel);
  GameObject& label = QuestHudObject(scene, "QuestKillLabel", box, {0.0f, 0.5f}, {12.0f, 0.0f}, {90.0f, 40.0f});
  QuestHudText(scene, "QuestKillLabelText", label, "KILLS", 22.0f, kQuestHudGold, TextAnchor::MiddleLeft);
  // The three pieces share the right-middle anchor and read from left to right by their offsets:
  // count at -96, slash at -70, maximum at -14. The count is right-aligned and the maximum
  // left-aligned, so the digits stay close to the slash when 9 becomes 10.
  GameObject& now = QuestHudObject(scene, "CurrentQuestKills", box, {1.0f, 0.5f}, {-96.0f, 0.0f}, {50.0f, 40.0f});
  gm.CurrentQuestKillsText = RefOf(QuestHudText(scene, "CurrentQuestKillsText", now, "0", 28.0f, kQuestHudWhite,
                                                TextAnchor::MiddleRight));
  GameObject& slash = QuestHudObject(scene, "QuestKillSlash", box, {1.0f, 0.5f}, {-70.0f, 0.0f}, {24.0f, 40.0f});
  QuestHudText(scene, "QuestKillSlashText", slash, "/", 28.0f);
  GameObject& most = QuestHudObject(scene, "MaximumQuestKills", box, {1.0f, 0.5f}, {-14.0f, 0.0f}, {50.0f, 40.0f});
  gm.MaximumQuestKillsText = RefOf(QuestHudText(scene, "MaximumQuestKillsText", most, "0", 28.0f, kQuestHudWhite,
                                                TextAnchor::MiddleLeft));
  gm.QuestKillBox = box.GetRef();

  // A child of the canvas, not of the kill box, so it can still show once the counter is hidden.
  GameObject& won = QuestHudObject(scene, "QuestCompletedFightText", ui, {0.5f, 0.5f}, {0.0f, 150.0f},
                                   {600.0f, 60.0f}, false);
  QuestHudText(scene, "QuestCompletedFightLabel", won, "ENEMIES DEFEATED!", 40.0f, kQuestHudGreen);
  won.AddComponent<QuestHudFlash>().seconds = 3.0f;
  gm.QuestCompletedFightText = won.GetRef();
}

void QuestHudItem(Scene& scene, GameManager& gm, GameObject& ui) {
  GameObject& box = QuestHudObject(scene, "QuestCollectibleItemBox", ui, {0.5f, 1.0f}, {0.0f, -272.0f},
                                   {300.0f, 56.0f}, false);
  QuestHudPanel(box, kQuestHudPanel);
  GameObject& icon = QuestHudObject(scene, "QuestCollectibleItemIcon", box, {0.0f, 0.5f}, {10.0f, 0.0f},
                                    {44.0f, 44.0f});
  QuestHudPanel(icon, kQuestHudGold);
  GameObject& name = QuestHudObject(scene, "QuestCollectibleItemName", box, {1.0f, 0.5f}, {-10.0f, 0.0f},
                                    {230.0f, 48.0f});
  gm.QuestCollectibleItemBoxText =
      RefOf(QuestHudText(scene, "QuestCollectibleItemBoxText", name, "", 22.0f, kQuestHudWhite, TextAnchor::MiddleLeft));
  // Only hides the box. Showing it and writing the item's name are left to the user of the two
  // manager fields.
  box.AddComponent<QuestHudWhileOnQuest>();
  gm.QuestCollectibleItemBox = box.GetRef();
}

// Portrait and bubble sit at opposite ends of the box and take 60 + 236 = 296 of its 300 units, so
// widening either one means resizing the box or the other.
void QuestHudPopUp(Scene& scene, GameManager& gm, GameObject& ui) {
  // The agent's portrait with its latest message; the whole bubble is the pop-up's button.
  // Bottom middle, between the minimap and the fighting buttons.
  GameObject& popup = QuestHudObject(scene, "QuestPopUp", ui, {0.5f, 0.0f}, {-10.0f, 24.0f}, {300.0f, 60.0f});
  GameObject& portrait = QuestHudObject(scene, "AgentImage", popup, {0.0f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
  QuestHudPanel(portrait, {0.25f, 0.45f, 0.8f, 0.9f});
  GameObject& face = QuestHudObject(scene, "AgentImageFace", portrait, {0.5f, 0.5f}, {0.0f, 4.0f}, {30.0f, 34.0f});
  QuestHudPanel(face, {0.92f, 0.75f, 0.6f, 1.0f});
  GameObject& bubble = QuestHudObject(scene, "PopUpScreenButton", popup, {1.0f, 0.5f}, {0.0f, 0.0f}, {236.0f, 56.0f});
  // Alpha 0: the bubble itself is invisible and just its message shows over the scene.
  QuestHudPanel(bubble, {0.0f, 0.0f, 0.0f, 0.0f});
  gm.PopUpScreenButton = RefOf(bubble.AddComponent<Button>());
  gm.PopUpScreenText =
      RefOf(QuestHudText(scene, "PopUpScreenText", bubble, "", 17.0f, kQuestHudWhite, TextAnchor::MiddleLeft));
  // The face is a child of the portrait, so hiding the portrait through this field hides both.
  gm.AgentImage = portrait.GetRef();
}

void QuestHudCompletion(Scene& scene, GameManager& gm, GameObject& ui) {
  GameObject& popup = QuestHudObject(scene, "QuestCompletePopup", ui, {0.5f, 0.5f}, {0.0f, 60.0f}, {620.0f, 150.0f},
                                     false);
  QuestHudPanel(popup, {0.08f, 0.12f, 0.2f, 0.88f});
  GameObject& title = QuestHudObject(scene, "QuestCompleteTitle", popup, {0.5f, 1.0f}, {0.0f, -14.0f},
                                     {600.0f, 70.0f});
  QuestHudText(scene, "QuestCompleteTitleText", title, "QUEST COMPLETED", 48.0f, kQuestHudGold);
  GameObject& note = QuestHudObject(scene, "QuestCompleteNote", popup, {0.5f, 0.0f}, {0.0f, 12.0f}, {600.0f, 50.0f});
  QuestHudText(scene, "QuestCompleteNoteText", note, "Stand by for the next call", 24.0f);
  // Title and note are fixed words, so the box alone is handed over. It carries no hiding
  // component, unlike the power-up window below, and stays up until something deactivates it.
  gm.QuestCompletePopup = popup.GetRef();

  GameObject& power = QuestHudObject(scene, "PowerUpWindow", ui, {0.5f, 0.5f}, {0.0f, -60.0f}, {520.0f, 60.0f},
                                     false);
  QuestHudPanel(power, {0.1f, 0.35f, 0.15f, 0.85f});
  gm.PowerUpText = RefOf(QuestHudText(scene, "PowerUpText", power, "", 30.0f, kQuestHudGreen));
  power.AddComponent<QuestHudFlash>().seconds = 5.0f;
  gm.PowerUpWindow = power.GetRef();

  // Created without a parent rather than under the canvas, because it is moved to the player's
  // place in the world.
  GameObject& burst = scene.CreateObject("WinningParticles");
  burst.GetTransform().SetRotation(Euler(-90.0f, 0.0f, 0.0f));  // cones open along forward: point up
  ParticleSettings& s = burst.AddComponent<ParticleSystem>().Settings();
  s.duration = 1.0f;
  // Looping keeps the one-second cycle going until QuestWinningBurst switches the object off: 4
  // seconds at 120 a second ask for about 480 particles.
  s.looping = true;
  s.start_lifetime = 2.2f;
  s.lifetime_variation = 0.3f;
  s.start_speed = 9.0f;
  s.speed_variation = 0.4f;
  s.start_size = 0.9f;
  s.end_size = 0.3f;
  s.start_color = kQuestHudGold;
  // The end alpha is 0, so each particle fades from gold through green to nothing instead of
  // popping out.
  s.end_color = Vec4(0.4f, 1.0f, 0.5f, 0.0f);
  s.gravity_modifier = 0.6f;
  s.rate_over_time = 120.0f;
  s.shape = ParticleShape::Cone;
  s.shape_radius = 2.5f;
  s.shape_angle = 35.0f;
  s.simulation_space = SimulationSpace::World;
  burst.AddComponent<QuestWinningBurst>();
  burst.SetActive(false);
  gm.WinningParticles = burst.GetRef();
}

}  // namespace

// Needs the canvas to exist already. A second call would build another set of everything but the
// instruction line and point the manager at the new pieces.
void AddQuestHud(Scene& scene, GameManager& gm, GameObject& ui) {
  QuestHudInstruction(scene, gm, ui);
  QuestHudKills(scene, gm, ui);
  QuestHudItem(scene, gm, ui);
  QuestHudPopUp(scene, gm, ui);
  QuestHudCompletion(scene, gm, ui);
}

}  // namespace mc
