// HealthUIUpdater: the bar's fill is current over maximum health, after every frame's damage.
#include "core/HealthUIUpdater.h"

#include "combat/Health.h"
#include "platform/ui/Image.h"

namespace mc::KVL {

void HealthUIUpdater::OnStart() {
  if (Health* own = GetComponent<Health>()) health = RefOf(*own);
}

void HealthUIUpdater::OnLateUpdate() {
  const Health* h = health.Get();
  Image* bar = healthUI.Get();
  // A maximum of zero has no fraction to show.
  if (!h || !bar || h->maxHealth <= 0.0f) return;
  bar->SetFillAmount(h->currentHealth / h->maxHealth);
}

}  // namespace mc::KVL
