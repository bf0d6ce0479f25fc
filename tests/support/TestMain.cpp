// The entry of every test program.
#include "tests/support/TestApp.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC 12's LeakSanitizer misreads the thread-local block of a library loaded
// at run time (libjpeg, through Qt's JPEG plugin) when the block lands at
// some addresses, and crashes at exit: such blocks stay out of its scan.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) { return testsupport::RunTests(argc, argv); }
