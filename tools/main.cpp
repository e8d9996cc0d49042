/*
 * Passes the command line to the engine and returns its exit code.
 */
#include "engine/app/App.h"

int main(int argc, char** argv) { return eng::RunApp(argc, argv); }
