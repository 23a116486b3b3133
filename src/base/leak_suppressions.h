#pragma once

// Included by the file that holds an executable's `main`, and by no other: the leak checker looks for this one function
// in the whole executable.
#ifdef __SANITIZE_ADDRESS__
// fontconfig leaks a little of the configuration that it reads again as Qt lets go of its font database at the end, in
// a home deep in a long temporary folder. That is the system's library, and the leak checker would fail every run of
// the program that ends, and every test of it, as it would the listing of the tests before one has run.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
