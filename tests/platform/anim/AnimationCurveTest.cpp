// Keyframe curves: interpolation per segment, wrap modes and key editing.
#include <gtest/gtest.h>

#include "platform/anim/AnimationCurve.h"

namespace mc {
namespace {

struct CurveCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

TEST(AnimationCurve, EvaluatesSegmentsAndWrapModes) {
  AnimationCurve steps{{0.0f, 1.0f, KeyInterpolation::Constant}, {1.0f, 5.0f, KeyInterpolation::Constant}};
  AnimationCurve saw = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
  AnimationCurve looping = saw;
  looping.SetWrapMode(WrapMode::Loop);
  AnimationCurve bouncing = saw;
  bouncing.SetWrapMode(WrapMode::PingPong);
  AnimationCurve three{{0.0f, 0.0f, KeyInterpolation::Linear},
                       {1.0f, 10.0f, KeyInterpolation::Linear},
                       {3.0f, 0.0f, KeyInterpolation::Linear}};
  const CurveCase cases[] = {
      {"empty reads zero", AnimationCurve{}, 0.3f, 0.0f},
      {"single key everywhere", AnimationCurve::Constant(4.0f), 9.0f, 4.0f},
      {"linear middle", saw, 0.25f, 2.5f},
      {"clamp before", saw, -3.0f, 0.0f},
      {"clamp after", saw, 7.0f, 10.0f},
      {"loop after", looping, 2.25f, 2.5f},
      {"loop before", looping, -0.25f, 7.5f},
      {"ping-pong back", bouncing, 1.25f, 7.5f},
      {"ping-pong forward again", bouncing, 2.25f, 2.5f},
      {"constant holds the key", steps, 0.99f, 1.0f},
      {"constant at the next key", steps, 1.0f, 5.0f},
      {"second segment of three", three, 2.0f, 5.0f},
      {"smooth eases at the middle", AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f), 1.0f, 0.5f},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, SmoothSegmentsStartAndEndFlat) {
  AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // Flat tangents at both ends: the curve lags a straight line early and leads it late.
  EXPECT_LT(ease.Evaluate(0.1f), 0.05f);
  EXPECT_GT(ease.Evaluate(0.9f), 0.95f);
  float previous = -1.0f;
  for (int i = 0; i <= 20; ++i) {
    const float v = ease.Evaluate(static_cast<float>(i) / 20.0f);
    EXPECT_GE(v, previous);
    previous = v;
  }
}

TEST(AnimationCurve, SmoothInnerKeysUseTheirNeighboursSlope) {
  AnimationCurve c{{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}};
  // The inner key's tangent is the slope between its neighbours (1); the end keys are flat, so the
  // segments bend towards the flat ends: Hermite with m0 = 0, m1 = 1 and with m0 = 1, m1 = 0.
  EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(0.5f), 0.375f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(1.5f), 1.625f, 1e-6f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndReplacesEqualTimes) {
  AnimationCurve c;
  c.AddKey(1.0f, 10.0f, KeyInterpolation::Linear).AddKey(0.0f, 0.0f, KeyInterpolation::Linear);
  c.AddKey(1.0f, 20.0f, KeyInterpolation::Linear);
  ASSERT_EQ(c.Keys().size(), 2u);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_NEAR(c.Evaluate(0.5f), 10.0f, 1e-5f);
  EXPECT_EQ(c.StartTime(), 0.0f);
  EXPECT_EQ(c.EndTime(), 1.0f);
}

}  // namespace
}  // namespace mc
