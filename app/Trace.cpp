// Trace lines and the run's own state values.
#include "app/Trace.h"

#include <cmath>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/runtime/Engine.h"

namespace mc {

namespace {

using Json = nlohmann::ordered_json;

// Four decimals keep float jitter from reading as a state change and keep lines short.
double Round(double value, double scale = 1e4) {
  if (!std::isfinite(value)) return value;
  double rounded = std::round(value * scale) / scale;
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0"
}

// Whole numbers (indexes, counts) print without a fraction.
Json Number(double value) {
  double rounded = Round(value);
  if (std::isfinite(rounded) && std::fabs(rounded) < 1e15 && rounded == std::floor(rounded))
    return static_cast<std::int64_t>(rounded);
  return rounded;
}

Json ToJson(const StateValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>)
          return Number(v);
        else if constexpr (std::is_same_v<T, Vec3>)
          return Json::array({Number(v.x), Number(v.y), Number(v.z)});
        else
          return Json(v);
      },
      value);
}

Json Header(const char* type, double time, std::int64_t frame) {
  Json line;
  line["type"] = type;
  line["t"] = Round(time, 1e6);
  line["frame"] = frame;
  return line;
}

// Text from game code may hold any bytes; invalid UTF-8 is replaced rather than thrown on.
std::string Dump(const Json& line) { return line.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool IsHeaderKey(const std::string& key) { return key == "type" || key == "t" || key == "frame"; }

}  // namespace

void RegisterRunState(Engine& engine) {
  engine.State().Register("timescale", [&engine] { return StateValue(double(engine.GetTime().TimeScale())); });
  engine.State().Register("scene", [&engine] {
    const Scene* scene = engine.ActiveScene();
    return StateValue(double(scene ? scene->Index() : -1));
  });
  // Empty while progress is saved; else why not ("the disk is full", ...).
  engine.State().Register("saveProblem", [&engine] { return StateValue(engine.Prefs().SaveProblem()); });
}

Trace::Trace(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
  log_sink_ = engine_.GetLog().AddSink([this](const LogRecord& record) {
    Json line = Header("log", record.time, record.frame);
    line["level"] = LogLevelName(record.level);
    line["text"] = record.text;
    WriteLine(Dump(line));
  });
  analytics_handle_ = engine_.AnalyticsLogged.Add([this](const std::string& name) {
    const Time& time = engine_.GetTime();
    Json line = Header("analytics", time.UnscaledTime(), time.FrameCount());
    line["name"] = name;
    WriteLine(Dump(line));
  });
  scene_handle_ = engine_.SceneLoaded.Add([this](Scene& scene) {
    const Time& time = engine_.GetTime();
    Json line = Header("scene", time.UnscaledTime(), time.FrameCount());
    line["index"] = scene.Index();
    line["name"] = scene.Name();
    WriteLine(Dump(line));
  });
}

Trace::~Trace() {
  engine_.GetLog().RemoveSink(log_sink_);
  engine_.AnalyticsLogged.Remove(analytics_handle_);
  engine_.SceneLoaded.Remove(scene_handle_);
  std::lock_guard lock(mutex_);
  out_.flush();
}

void Trace::AfterFrame() {
  const Time& time = engine_.GetTime();
  const double now = time.UnscaledTime();

  Json values = Json::object();
  std::vector<std::string> clashes;
  for (const auto& [name, value] : engine_.State().Read()) {
    if (IsHeaderKey(name)) {
      if (reported_clashes_.insert(name).second) clashes.push_back(name);
      continue;
    }
    values[name] = ToJson(value);
  }
  // Logged outside the trace's lock: the log line comes back through this trace.
  for (const std::string& name : clashes)
    engine_.GetLog().Warning("Trace: state value '" + name + "' clashes with a line field and is left out");

  std::string dumped = Dump(values);
  const bool due = !wrote_state_ || dumped != last_state_ || now >= last_state_time_ + kStateInterval - 1e-6;
  if (!due) return;
  wrote_state_ = true;
  last_state_ = std::move(dumped);
  last_state_time_ = now;

  Json line = Header("state", now, time.FrameCount());
  for (auto& [name, value] : values.items()) line[name] = value;
  WriteLine(Dump(line));
}

void Trace::WriteLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  out_ << line << '\n';
  // Flushed per line so a crash or a reader on a pipe sees everything up to the last frame.
  out_.flush();
}

}  // namespace mc
