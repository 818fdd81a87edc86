/*
 * Passes Main::main to io::runMain, which ends the process itself.
 */
#include "io/run_main.hpp"
#include "program.hpp"

int main(int argc, char** argv) {
  io::runMain(argc, argv, Main::main);
}
