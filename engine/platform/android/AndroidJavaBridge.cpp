/*
 * Turns bridge calls into JNI calls: get the thread's environment, load the class, build the
 * signature and argument values, look up the static method, call it, and turn a pending Java
 * exception into a C++ one. For callbacks, a heap-allocated C++ function travels to Java as an
 * integer handle inside a handler object, and a proxy made from that handler is what the SDK
 * method receives. Java's answers come back through the two exported functions at the end, which
 * call or delete that function.
 */
#include "engine/platform/android/AndroidJavaBridge.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

JNIEnv* Env() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env) throw std::runtime_error("no JNI environment on this thread");
  return env;
}

// Java names use '/' where the game's use '.'.
std::string Slashed(std::string name) {
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

// A pending Java exception becomes a C++ one, with the Java message: the bridge does not catch
// SDK failures, it reports them to the caller.
void Check(JNIEnv* env, const std::string& what) {
  // The throwable is fetched and then cleared before any lookup, because JNI forbids most calls
  // while an exception is pending. The thrown text is the caller's description, a colon and the
  // throwable's toString; if toString gives null, the description stands alone.
  if (!env->ExceptionCheck()) return;
  jthrowable error = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string message = what;
  jclass throwable = env->FindClass("java/lang/Throwable");
  jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
  if (auto text = static_cast<jstring>(env->CallObjectMethod(error, toString))) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    message += ": " + std::string(chars);
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(throwable);
  env->DeleteLocalRef(error);
  throw std::runtime_error(message);
}

// Classes of the app are found through the activity's class loader: FindClass on a native
// thread sees only the system's.
jclass AppClass(JNIEnv* env, const std::string& name) {
  // Returns a local reference that the caller must delete. The name is passed with dots, the form
  // ClassLoader.loadClass takes.
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = env->CallObjectMethod(activity, getLoader);
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring javaName = env->NewStringUTF(name.c_str());
  auto cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, javaName));
  // DeleteLocalRef is allowed with an exception pending, so the references are released before
  // Check, which may throw past this point.
  env->DeleteLocalRef(javaName);
  env->DeleteLocalRef(loaderClass);
  env->DeleteLocalRef(loader);
  env->DeleteLocalRef(activityClass);
  env->DeleteLocalRef(activity);
  Check(env, "loading Java class " + name);
  return cls;
}

// The text holds the parameter part of a JNI signature, and values holds the arguments in the same
// order. The locals are the Java strings made for them, which the caller deletes after the call.
struct Signature {
  std::string text = "(";
  std::vector<jvalue> values;
  std::vector<jobject> locals;
};

// An int, a bool and a string give "(IZLjava/lang/String;)"; the caller appends the return type.
// JNI matches signatures exactly, so the Java method must declare int, float, boolean or String,
// and a long parameter would not be found for an int.
Signature Arguments(JNIEnv* env, const std::vector<JavaArg>& args) {
  Signature s;
  for (const JavaArg& a : args) {
    jvalue v{};
    if (auto* i = std::get_if<int>(&a)) {
      s.text += "I";
      v.i = *i;
    } else if (auto* f = std::get_if<float>(&a)) {
      s.text += "F";
      v.f = *f;
    } else if (auto* b = std::get_if<bool>(&a)) {
      s.text += "Z";
      v.z = *b ? JNI_TRUE : JNI_FALSE;
    } else {
      s.text += "Ljava/lang/String;";
      v.l = env->NewStringUTF(std::get<std::string>(a).c_str());
      s.locals.push_back(v.l);
    }
    s.values.push_back(v);
  }
  s.text += ")";
  return s;
}

}  // namespace

void AndroidJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                   const std::vector<JavaArg>& args) {
  JNIEnv* env = Env();
  jclass cls = AppClass(env, className);
  Signature s = Arguments(env, args);
  jmethodID id = env->GetStaticMethodID(cls, method.c_str(), (s.text + "V").c_str());
  // A missing method leaves a null id and a pending error, so this check must come before the
  // call.
  Check(env, className + "." + method);
  env->CallStaticVoidMethodA(cls, id, s.values.data());
  // The references go before the final check because it throws when the Java method failed, which
  // would skip the release.
  for (jobject l : s.locals) env->DeleteLocalRef(l);
  env->DeleteLocalRef(cls);
  Check(env, className + "." + method);
}

int AndroidJavaBridge::CallStaticInt(const std::string& className, const std::string& method,
                                     const std::vector<JavaArg>& args) {
  JNIEnv* env = Env();
  jclass cls = AppClass(env, className);
  Signature s = Arguments(env, args);
  jmethodID id = env->GetStaticMethodID(cls, method.c_str(), (s.text + "I").c_str());
  Check(env, className + "." + method);
  const jint result = env->CallStaticIntMethodA(cls, id, s.values.data());
  for (jobject l : s.locals) env->DeleteLocalRef(l);
  env->DeleteLocalRef(cls);
  // After a Java exception the result means nothing; the throw keeps it from reaching the caller.
  Check(env, className + "." + method);
  return result;
}

void AndroidJavaBridge::CallStaticWithCallback(const std::string& className, const std::string& method,
                                               const std::string& callbackInterface, JavaCallback callback) {
  JNIEnv* env = Env();
  jclass iface = AppClass(env, callbackInterface);
  jclass handlerClass = AppClass(env, "org.truckgame.NativeCallbackHandler");
  // The handler owns the callback until Java lets it go (its finalizer releases it).
  auto* owned = new JavaCallback(std::move(callback));
  jmethodID make = env->GetMethodID(handlerClass, "<init>", "(J)V");
  // The pointer crosses as a 64-bit long, matching the "(J)V" constructor. From here the Java
  // object decides how long the callback lives.
  jobject handler = env->NewObject(handlerClass, make, reinterpret_cast<jlong>(owned));
  Check(env, "making the callback handler");
  jmethodID proxyFor = env->GetStaticMethodID(handlerClass, "proxyFor", "(Ljava/lang/Class;Lorg/truckgame/NativeCallbackHandler;)Ljava/lang/Object;");
  jobject proxy = env->CallStaticObjectMethod(handlerClass, proxyFor, iface, handler);
  Check(env, "making the " + callbackInterface + " proxy");
  jclass cls = AppClass(env, className);
  // Signatures need slashes where loadClass needed dots: an interface "a.b.Done" gives
  // "(La/b/Done;)V".
  const std::string signature = "(L" + Slashed(callbackInterface) + ";)V";
  jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
  Check(env, className + "." + method);
  env->CallStaticVoidMethod(cls, id, proxy);
  // Dropping these local references does not end the callback: whatever Java still holds keeps the
  // proxy and its handler alive.
  env->DeleteLocalRef(cls);
  env->DeleteLocalRef(proxy);
  env->DeleteLocalRef(handler);
  env->DeleteLocalRef(handlerClass);
  env->DeleteLocalRef(iface);
  Check(env, className + "." + method);
}

}  // namespace eng

// Called by NativeCallbackHandler on the SDK's thread: the game's callback hands its work to the
// main thread itself.
extern "C" JNIEXPORT void JNICALL Java_org_truckgame_NativeCallbackHandler_nativeResult(JNIEnv*, jclass, jlong handle,
                                                                                      jint state) {
  // Runs on the thread that called in from Java. A zero handle or an empty function is ignored.
  if (auto* cb = reinterpret_cast<eng::JavaCallback*>(handle); cb && *cb) (*cb)(state);
}

// JNI finds this function by its name, which spells out the Java package, class and method, so
// renaming either side alone breaks the link. The handle is dead afterwards and must not be passed
// to nativeResult again.
extern "C" JNIEXPORT void JNICALL Java_org_truckgame_NativeCallbackHandler_nativeRelease(JNIEnv*, jclass, jlong handle) {
  delete reinterpret_cast<eng::JavaCallback*>(handle);
}
