#pragma once
// The game's entry point (tools/main.cpp calls it).
namespace eng {

/// Parses the command line, starts the engine with the game's content and runs the chosen runner
/// (headless, automation or window). Returns the process exit status.
int RunApp(int argc, const char* const* argv);

}  // namespace eng
