/*
 * Passes the command-line arguments, without the program name, to ServerCommand::Run and returns
 * its result as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "server/ServerCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qv::server::ServerCommand::Run(args, std::cout, std::cerr);
}
