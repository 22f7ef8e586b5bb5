// A headless world with a render system on the null device, for the rendering tests.
#pragma once

#include <memory>

#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

struct RenderWorld : HeadlessWorld {
  explicit RenderWorld(float fixed_dt = 1.0f / 60.0f) : HeadlessWorld(fixed_dt) {}
  std::shared_ptr<NullRenderDevice> device = std::make_shared<NullRenderDevice>(Vec2(1280.0f, 720.0f));
  RenderSystem& render = engine.AddSystem<RenderSystem>(engine, device);
};

}  // namespace mc::test
