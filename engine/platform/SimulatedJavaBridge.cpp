/*
 * Plays the Java side by appending each call to one list and answering from stored state. A
 * callback is only kept at call time; it runs when Deliver is given the request's number. Entries
 * are never removed or reordered, so the number is also the list index and a request can be
 * answered repeatedly.
 */
#include "engine/platform/SimulatedJavaBridge.h"

#include <exception>
#include <thread>

namespace eng {

// The number is the size before the append, so the first request gets 0. The returned reference is
// good only until the next Record, which may reallocate the list.
JavaRequest& SimulatedJavaBridge::Record(const std::string& className, const std::string& method) {
  JavaRequest r;
  r.n = int64_t(requests_.size());
  r.className = className;
  r.method = method;
  requests_.push_back(std::move(r));
  return requests_.back();
}

void SimulatedJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<JavaArg>&) {
  Record(className, method);
}

int SimulatedJavaBridge::CallStaticInt(const std::string& className, const std::string& method,
                                       const std::vector<JavaArg>&) {
  Record(className, method);
  return intResult_;
}

void SimulatedJavaBridge::CallStaticWithCallback(const std::string& className, const std::string& method,
                                                 const std::string& callbackInterface, JavaCallback callback) {
  JavaRequest& r = Record(className, method);
  r.callbackInterface = callbackInterface;
  r.callback = std::move(callback);
}

bool SimulatedJavaBridge::Deliver(int64_t n, int state, std::string& error) {
  if (n < 0 || n >= int64_t(requests_.size())) {
    error = "no SDK request " + std::to_string(n) + " (" + std::to_string(requests_.size()) + " made so far)";
    return false;
  }
  // This reference must not be used once the callback has run, which is why the later messages
  // name the request by n alone.
  const JavaRequest& r = requests_[size_t(n)];
  if (!r.callback) {
    error = "SDK request " + std::to_string(n) + " (" + r.method + ") has no callback";
    return false;
  }
  // A copy: the callback may make new requests, which can move the list.
  JavaCallback cb = r.callback;
  std::exception_ptr failure;
  // Capturing locals by reference works because join comes before they go out of scope. A callback
  // that waits for the thread calling Deliver would never return, as that thread is blocked in
  // join.
  std::thread sdk([&cb, &failure, state] {
    try {
      cb(state);
    } catch (...) {
      failure = std::current_exception();  // an escaping exception would end the process
    }
  });
  sdk.join();
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      error = "the callback of SDK request " + std::to_string(n) + " failed: " + e.what();
    } catch (...) {
      error = "the callback of SDK request " + std::to_string(n) + " failed";
    }
    return false;
  }
  return true;
}

}  // namespace eng
