// Lines over descriptors, and the server's serving loop on them.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "engine/app/LineChannel.h"
#include "tests/engine/app/AppTestSupport.h"

namespace {

// A pipe whose write end the test feeds, read by a channel.
struct Pipe {
  int fd[2];
  Pipe() { EXPECT_EQ(::pipe(fd), 0); }
  ~Pipe() {
    CloseWrite();
    ::close(fd[0]);
  }
  void Write(const std::string& s) { EXPECT_EQ(::write(fd[1], s.data(), s.size()), ssize_t(s.size())); }
  // Sets the descriptor to -1 once it is closed, so a test can close the write end itself and the
  // destructor's second call does nothing.
  void CloseWrite() {
    if (fd[1] >= 0) ::close(fd[1]);
    fd[1] = -1;
  }
  // Reads until end of file, so the write end must be closed first; otherwise read blocks once the
  // pipe is drained.
  std::string ReadAll() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    return out;
  }
};

TEST(LineChannel, SplitsPartialWritesIntoLinesAndKeepsALastLineWithoutBreak) {
  Pipe in;
  eng::LineChannel channel(in.fd[0], -1);
  std::string line;
  in.Write("{\"op\":");
  // No line break has arrived yet, so the zero wait ends in Timeout, and the half line has to stay
  // buffered for the next call.
  EXPECT_EQ(channel.ReadLine(line, 0), eng::LineChannel::Status::Timeout);
  // Ends the first line with CRLF, whose carriage return is dropped, then adds a full line, an
  // empty one and the start of a fourth.
  in.Write("\"scene\"}\r\nsecond\n\nthi");
  EXPECT_EQ(channel.ReadLine(line), eng::LineChannel::Status::Line);
  EXPECT_EQ(line, "{\"op\":\"scene\"}");
  EXPECT_EQ(channel.ReadLine(line), eng::LineChannel::Status::Line);
  EXPECT_EQ(line, "second");
  EXPECT_EQ(channel.ReadLine(line), eng::LineChannel::Status::Line);
  EXPECT_EQ(line, "");
  in.Write("rd");
  in.CloseWrite();
  EXPECT_EQ(channel.ReadLine(line), eng::LineChannel::Status::Line);
  EXPECT_EQ(line, "third");
  EXPECT_EQ(channel.ReadLine(line), eng::LineChannel::Status::End);
}

using ServeTest = apptest::ServerTest;

TEST_F(ServeTest, AnswersEachRequestLineInOrderAndStopsAtQuit) {
  Pipe in, out;
  eng::LineChannel channel(in.fd[0], out.fd[1]);
  // All input is in the pipe before Serve starts, so one thread can play both sides. Six lines go
  // in and three answers come out: the empty and the blank line get none, and nothing after quit
  // is answered.
  in.Write("{\"op\":\"step\",\"frames\":2}\n\n   \nnonsense\n{\"op\":\"quit\"}\n{\"op\":\"step\"}\n");
  server.Serve(channel);
  out.CloseWrite();
  const std::string written = out.ReadAll();
  EXPECT_EQ(written,
            "{\"frame\":2,\"frames\":2,\"ok\":true,\"scene\":\"Test\",\"time\":0.03333333507180214,"
            "\"unscaled_time\":0.03333333333333333}\n"
            "{\"error\":\"malformed JSON: [json.exception.parse_error.101] parse error at line 1, column 2: syntax "
            "error while parsing value - invalid literal; last read: 'no'\",\"ok\":false}\n"
            "{\"ok\":true}\n");
  EXPECT_TRUE(server.quitRequested());
  EXPECT_EQ(engine.time().frameCount, 2);  // the step after quit never ran
}

TEST_F(ServeTest, EndOfInputEndsServing) {
  Pipe in, out;
  eng::LineChannel channel(in.fd[0], out.fd[1]);
  // This request has no line break, so end of input is what completes it.
  in.Write("{\"op\":\"scene\"}");
  in.CloseWrite();
  server.Serve(channel);
  out.CloseWrite();
  EXPECT_EQ(out.ReadAll().substr(0, 10), "{\"frame\":0");
  EXPECT_FALSE(server.quitRequested());
}

TEST_F(ServeTest, AStopRequestEndsServingBetweenRequests) {
  Pipe in, out;
  eng::LineChannel channel(in.fd[0], out.fd[1]);
  int asked = 0;
  // The third call returns true and ends the loop although the write end is still open.
  server.Serve(channel, [&] { return ++asked == 3; });  // no input: the loop still looks at the flag
  EXPECT_EQ(asked, 3);
}

}  // namespace
