// GunHud: the gameplay HUD around the guns: the crosshair, the weapon icon and the ammunition window, the
// reload and gun-screen buttons with their keys, the gun-selection screen with its spinning previews,
// and the lock-on markers.
#pragma once

namespace mc {

class GameManager;
class GameObject;
class Scene;

// Builds them on the gameplay canvas `ui` and wires them to the manager (InventoryInterface, Crosshair),
// to the robot's guns (one package gun beside each for the ammunition window) and to the camera (the
// previews sit in front of it, in the clear part of the gun screen).
void AddGunHud(Scene& scene, GameObject& ui, GameObject& robot_controls, GameObject& robot, GameObject& camera,
               GameManager& gm);

}  // namespace mc
