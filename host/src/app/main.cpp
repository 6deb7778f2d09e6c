/*
 * Hands the process's arguments to run and returns its exit status.
 */
#include "run.hpp"

int main(int argc, char** argv) { return vantelo::app::run(argc, argv); }
