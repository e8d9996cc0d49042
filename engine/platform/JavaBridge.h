#pragma once
// The bridge to the platform's Java code: static methods of a Java class, and callbacks through
// which the Java side answers with an int state. On the desktop there is no Java side; with
// `--platform android-sim` a simulator inside the process plays it (see SimulatedJavaBridge).
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// An argument of a Java static method.
using JavaArg = std::variant<int, float, bool, std::string>;
/// Receives the Java side's answers. It may be called on any thread and more than once: hand
/// real work to the main thread (Engine::Current().mainThread().Post).
using JavaCallback = std::function<void(int state)>;

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;

  /// The current engine's bridge; throws when no engine runs.
  static JavaBridge& Get();

  /// The state every callback gets at once when there is no Java side.
  static constexpr int ErrorState = 0;

  /// True when a Java side answers (the phone, or the simulator).
  virtual bool HasJavaSide() const = 0;
  /// Calls `className.method(args)`, expecting no result.
  virtual void CallStatic(const std::string& className, const std::string& method,
                          const std::vector<JavaArg>& args = {}) = 0;
  /// Calls `className.method(args)`, reading an int result (0 without a Java side).
  virtual int CallStaticInt(const std::string& className, const std::string& method,
                            const std::vector<JavaArg>& args = {}) = 0;
  /// Calls `className.method(proxy)`, where the proxy implements the Java interface
  /// `callbackInterface` and passes each answer to `callback`.
  virtual void CallStaticWithCallback(const std::string& className, const std::string& method,
                                      const std::string& callbackInterface, JavaCallback callback) = 0;
};

}  // namespace eng
