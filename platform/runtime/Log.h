// Log lines with levels, stamped with run time and frame, fanned out to sinks (console, file, capture).
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mc {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string text;
  double time = 0.0;     // run time in seconds when the line was written
  std::int64_t frame = 0;
};

using LogSink = std::function<void(const LogRecord&)>;

// Safe to write from any thread; sinks are called under the log's own lock, so a sink must not log.
class Log {
 public:
  int AddSink(LogSink sink);
  void RemoveSink(int id);

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // The engine stamps every line with the clock of the frame being run.
  void SetStamp(double time, std::int64_t frame);

 private:
  std::mutex mutex_;
  std::vector<std::pair<int, LogSink>> sinks_;
  int next_id_ = 1;
  double time_ = 0.0;
  std::int64_t frame_ = 0;
};

// Writes "[level] text" lines to standard error.
LogSink ConsoleSink(LogLevel min_level = LogLevel::Info);

// Appends lines to a file; the file is flushed after every line so a crash keeps the tail.
class FileSink {
 public:
  explicit FileSink(const std::string& path);
  bool IsOpen() const { return out_.is_open(); }
  void operator()(const LogRecord& record);

 private:
  std::ofstream out_;
};

// Keeps every line for tests to read back.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  Log& log_;
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

}  // namespace mc
