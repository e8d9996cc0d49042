#pragma once
// The desktop's bridge: there is no Java side. Calls do nothing, int calls read 0, and a call
// with a callback is answered at once, on the calling (main) thread, with the error state.
#include "engine/platform/JavaBridge.h"

namespace eng {

class DesktopJavaBridge final : public JavaBridge {
 public:
  bool HasJavaSide() const override { return false; }
  void CallStatic(const std::string&, const std::string&, const std::vector<JavaArg>&) override {}
  int CallStaticInt(const std::string&, const std::string&, const std::vector<JavaArg>&) override { return 0; }
  void CallStaticWithCallback(const std::string&, const std::string&, const std::string&, JavaCallback callback) override {
    if (callback) callback(ErrorState);
  }
};

}  // namespace eng
