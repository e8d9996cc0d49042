#pragma once
// Whole lines over a pair of file descriptors: the automation wire (standard input and output).
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class LineChannel {
 public:
  /// Reads from `inFd` and writes to `outFd`; neither is closed by the channel.
  LineChannel(int inFd, int outFd) : in_(inFd), out_(outFd) {}

  enum class Status { Line, Timeout, TooLong, End };
  /// Waits up to `timeoutMs` (-1: no limit) for one line, returned without its line break. A last line
  /// without a line break still counts; a line longer than kMaxLine is dropped and reported as TooLong.
  Status ReadLine(std::string& line, int timeoutMs = -1);
  /// Writes `line` and a line break, all of it, before returning. False when the reader has gone.
  bool WriteLine(std::string_view line);

  static constexpr size_t kMaxLine = 64u << 20;

 private:
  bool TakeLine(std::string& line);
  int in_;
  int out_;
  std::string buffer_;
  size_t scanned_ = 0;  // bytes of buffer_ known to hold no line break
  bool skipping_ = false;  // dropping the rest of an over-long line
  bool end_ = false;
};

}  // namespace eng
