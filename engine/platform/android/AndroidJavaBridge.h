#pragma once
// The phone's bridge: static Java methods called through JNI on the thread SDL's Android
// activity gives the game, and callbacks from Java through a java.lang.reflect.Proxy whose
// handler (org.truckgame.NativeCallbackHandler) calls back into native code. Built only for Android.
#include <jni.h>

#include "engine/platform/JavaBridge.h"

namespace eng {

class AndroidJavaBridge final : public JavaBridge {
 public:
  bool HasJavaSide() const override { return true; }
  void CallStatic(const std::string& className, const std::string& method, const std::vector<JavaArg>& args) override;
  int CallStaticInt(const std::string& className, const std::string& method, const std::vector<JavaArg>& args) override;
  void CallStaticWithCallback(const std::string& className, const std::string& method,
                              const std::string& callbackInterface, JavaCallback callback) override;
};

}  // namespace eng
