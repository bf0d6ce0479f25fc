// The entry of every test program.
#include "tests/support/TestApp.h"

int main(int argc, char** argv) { return testsupport::RunTests(argc, argv); }
