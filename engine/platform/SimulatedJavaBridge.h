#pragma once
// The Java side as a simulator inside the process (`--platform android-sim`): it records every
// call, answers int calls with a settable value, and calls a request's callback from a thread of
// its own when told to (automation's sdk.result), as the phone's SDK would.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace eng {

struct JavaRequest {
  int64_t n = 0;  // numbered from 0 for the engine's run
  std::string className;
  std::string method;
  std::string callbackInterface;  // empty without a callback
  JavaCallback callback;
  bool hasCallback() const { return static_cast<bool>(callback); }
};

class SimulatedJavaBridge final : public JavaBridge {
 public:
  bool HasJavaSide() const override { return true; }
  void CallStatic(const std::string& className, const std::string& method, const std::vector<JavaArg>& args) override;
  int CallStaticInt(const std::string& className, const std::string& method, const std::vector<JavaArg>& args) override;
  void CallStaticWithCallback(const std::string& className, const std::string& method,
                              const std::string& callbackInterface, JavaCallback callback) override;

  /// Every call made so far, oldest first.
  const std::vector<JavaRequest>& requests() const { return requests_; }
  /// Calls request n's callback with `state` on a new thread and waits for it to return.
  /// False with `error` when there is no such request or it has no callback.
  bool Deliver(int64_t n, int state, std::string& error);
  /// What int calls answer from now on (the channel query).
  void SetIntResult(int value) { intResult_ = value; }
  int intResult() const { return intResult_; }

 private:
  JavaRequest& Record(const std::string& className, const std::string& method);
  std::vector<JavaRequest> requests_;
  int intResult_ = 0;
};

}  // namespace eng
