// The executable's run: options, start-up checks, the frame loop and shutdown.
#pragma once

#include "app/Options.h"

namespace mc {

// Parses the command line and runs; the process exit code. 2 for a usage error or bad input file.
int RunApp(int argc, char** argv);

// Runs with parsed options; the exit code.
int RunWithOptions(AppOptions options);

}  // namespace mc
