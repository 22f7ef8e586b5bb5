// Log fan-out and the standard sinks.
#include "platform/runtime/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace mc {

// Stamps each message with the time and frame last set, then passes it to the sinks in the order
// they were added, on the writing thread. One mutex covers the sink list, the stamp and the
// delivery, so sinks get one record at a time. Console, file and in-memory sinks plug into this.
const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

int Log::AddSink(LogSink sink) {
  std::lock_guard lock(mutex_);
  int id = next_id_++;
  sinks_.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  // An unknown id removes nothing.
  std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStamp(double time, std::int64_t frame) {
  std::lock_guard lock(mutex_);
  time_ = time;
  frame_ = frame;
}

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  LogRecord record{level, std::string(text), time_, frame_};
  for (auto& [id, sink] : sinks_) sink(record);
}

LogSink ConsoleSink(LogLevel min_level) {
  return [min_level](const LogRecord& record) {
    // A record at min_level itself is printed.
    if (record.level < min_level) return;
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(record.level), record.text.c_str());
  };
}

FileSink::FileSink(const std::string& path) : out_(path, std::ios::app) {}

void FileSink::operator()(const LogRecord& record) {
  // If the file could not be opened or a write failed, records are dropped silently.
  if (!out_) return;
  out_ << record.time << " #" << record.frame << " [" << LogLevelName(record.level) << "] " << record.text
       << '\n';
  // Flushing each record keeps the latest lines if the process dies.
  out_.flush();
}

LogCapture::LogCapture(Log& log) : log_(log) {
  id_ = log_.AddSink([this](const LogRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
  });
}

// The sink holds this object's address, so it must leave the log before the records go.
LogCapture::~LogCapture() { log_.RemoveSink(id_); }

std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  // Counts records, not occurrences: "tick tick" adds one for "tick".
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.text.find(fragment) != std::string::npos;
  }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace mc
