/*
 * Answers JSON-line requests one at a time: Serve reads a line, HandleLine parses it, Handle runs
 * the handler registered for its "op", and the answer is written before the next read. Failures
 * become answers with "ok": false in the layer that meets them, so a bad request does not end the
 * loop. RequestQuit only sets a flag that Serve tests before each read, so the request that caused
 * it still gets its answer.
 */
#include "engine/app/AutomationServer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/LineChannel.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
using json = nlohmann::json;

AutomationServer* g_server = nullptr;

json Failure(const std::string& error) { return json{{"ok", false}, {"error", error}}; }

// The indent of -1 keeps the answer on one line; line breaks inside strings are written as
// escapes.
std::string Dump(const json& answer) {
  // A log line or a name may hold bytes that are not UTF-8; the answer must still be one JSON line.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// True for an empty line too, and for the lone carriage return that a CRLF blank line leaves.
bool Blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}
}  // namespace

AutomationServer::AutomationServer(Engine& engine, double frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {
  // Thrown before g_server is assigned. The destructor does not run for an object whose
  // constructor threw, so the running server stays registered.
  if (g_server) throw std::logic_error("only one automation server may run at a time");
  g_server = this;
}

AutomationServer::~AutomationServer() { g_server = nullptr; }

AutomationServer* AutomationServer::Current() { return g_server; }

// Handle consults this list only after finding no handler, to tell an op that nothing serves from
// a misspelt one.
const std::vector<std::string_view>& AutomationServer::KnownOps() {
  static const std::vector<std::string_view> ops = {
      "prefs.set", "prefs.get", "prefs.dump", "load", "step", "scene", "find", "object", "get", "set",
      "call", "send", "click", "pointer", "key", "axis", "contact", "move", "log", "clock",
      "sdk.pending", "sdk.result", "sdk.channel", "platform", "screenshot", "quit"};
  return ops;
}

json AutomationServer::Handle(const json& request) {
  if (!request.is_object()) return Failure("a request is a JSON object such as {\"op\": \"scene\"}");
  auto opIt = request.find("op");
  if (opIt == request.end()) return Failure("the request has no \"op\"");
  if (!opIt->is_string()) return Failure("\"op\" must be a text such as \"scene\"");
  const std::string op = opIt->get<std::string>();
  const automation::Handler* handler = automation::Find(op);
  if (!handler) {
    const auto& known = KnownOps();
    if (std::find(known.begin(), known.end(), op) != known.end())
      return Failure(op + " is not available yet: no module of this build serves it");
    return Failure("unknown op " + op);
  }
  try {
    json fields = (*handler)(request);
    // An object's fields become the answer itself, null adds nothing, and any other result goes
    // under "value": 3 gives {"ok": true, "value": 3}. "ok" is set last, so it replaces a
    // handler's field of that name.
    json answer = json::object();
    if (fields.is_object()) answer = std::move(fields);
    else if (!fields.is_null()) answer["value"] = std::move(fields);
    answer["ok"] = true;
    return answer;
  } catch (const automation::Error& e) {
    return Failure(e.what());
  } catch (const json::exception& e) {
    // json::exception derives from std::exception, so this clause must stand before the general
    // one, which also writes to the log.
    return Failure(op + ": a field of the request has the wrong type (" + e.what() + ")");
  } catch (const std::exception& e) {
    Log::Error("automation: " + op + " failed: " + e.what());
    return Failure(op + " failed: " + e.what());
  } catch (...) {
    Log::Error("automation: " + op + " failed with an unknown exception");
    return Failure(op + " failed with an unknown exception");
  }
}

std::string AutomationServer::HandleLine(std::string_view line) {
  try {
    json request;
    const JsonText::Result parsed = JsonText::Parse(line, request);
    switch (parsed.fault) {
      case JsonText::Fault::None: break;
      case JsonText::Fault::NumberTooLarge: return Dump(Failure(parsed.message));  // names the field
      case JsonText::Fault::TooDeep: return Dump(Failure("the request is nested too deeply: " + parsed.message));
      case JsonText::Fault::Syntax: return Dump(Failure("malformed JSON: " + parsed.message));
    }
    return Dump(Handle(request));
  } catch (...) {
    // Only an allocation failure gets here; the answer must still be a line.
    return R"({"ok":false,"error":"the request could not be answered"})";
  }
}

void AutomationServer::Serve(LineChannel& channel, const std::function<bool()>& stop, int waitMs) {
  std::string line;
  while (!quit_) {
    if (stop && stop()) return;
    switch (channel.ReadLine(line, waitMs)) {
      case LineChannel::Status::Timeout: continue;
      case LineChannel::Status::End: return;
      case LineChannel::Status::TooLong:
        // An overlong line is answered as well, so a driver that counts one answer per request
        // stays in step.
        if (!channel.WriteLine(Dump(Failure("the request line is longer than " +
                                            std::to_string(LineChannel::kMaxLine) + " bytes"))))
          return;
        continue;
      case LineChannel::Status::Line:
        // Blank lines get no answer, so a driver must not wait for one.
        if (Blank(line)) continue;
        if (!channel.WriteLine(HandleLine(line))) return;  // the driver has gone
        continue;
    }
  }
}

}  // namespace eng
