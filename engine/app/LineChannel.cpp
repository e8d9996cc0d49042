/*
 * Turns a byte stream into whole lines and writes lines back. ReadLine first lets TakeLine cut a
 * finished line from buffer_; when there is none it polls, appends one read and tries again. Bytes
 * after the line break stay in buffer_, so one read can serve several calls.
 */
#include "engine/app/LineChannel.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace eng {

bool LineChannel::TakeLine(std::string& line) {
  // The search resumes at scanned_, so a long line arriving in many chunks is not searched again
  // from its start.
  const size_t nl = buffer_.find('\n', scanned_);
  if (nl == std::string::npos) {
    scanned_ = buffer_.size();
    return false;
  }
  line.assign(buffer_, 0, nl);
  buffer_.erase(0, nl + 1);
  scanned_ = 0;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

LineChannel::Status LineChannel::ReadLine(std::string& line, int timeoutMs) {
  for (;;) {
    if (TakeLine(line)) {
      // The earlier part of this line was already cleared, so what was taken is its tail.
      if (skipping_) {
        skipping_ = false;
        return Status::TooLong;
      }
      return Status::Line;
    }
    if (buffer_.size() > kMaxLine) {
      buffer_.clear();
      scanned_ = 0;
      skipping_ = true;
    }
    if (end_) {
      if (buffer_.empty() && !skipping_) return Status::End;
      line.swap(buffer_);
      buffer_.clear();
      scanned_ = 0;
      if (skipping_) {
        skipping_ = false;
        return Status::TooLong;
      }
      return Status::Line;
    }
    pollfd p{in_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) return Status::Timeout;  // a signal: let the caller look at its stop flag
      end_ = true;
      continue;
    }
    if (ready == 0) return Status::Timeout;
    char chunk[65536];
    const ssize_t n = ::read(in_, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) return Status::Timeout;
      end_ = true;
    } else if (n == 0) {
      end_ = true;
    } else {
      buffer_.append(chunk, size_t(n));
    }
  }
}

bool LineChannel::WriteLine(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 1);
  out.append(line);
  out.push_back('\n');
  size_t done = 0;
  // write may accept a part of the bytes; the loop goes on with the rest.
  while (done < out.size()) {
    const ssize_t n = ::write(out_, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace eng
