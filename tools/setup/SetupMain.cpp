// cwsetup: sets up environments for the client program and looks inside record
// files (SetupCommand.h).

#include <iostream>
#include <string>
#include <vector>

#include "tools/setup/SetupCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return cw::setup::RunSetupCommand(args, std::cout, std::cerr);
}
