#pragma once

// Qt XmlPatterns keeps reference cycles among the objects of a loaded schema
// and of a failed validation, and never frees them. A program that validates
// and runs under LeakSanitizer expands this once, in one source file, so that
// only those allocations are not reported.
#define KV_SUPPRESS_XMLPATTERNS_LEAKS                                                              \
    extern "C" const char *__lsan_default_suppressions();                                          \
    extern "C" const char *__lsan_default_suppressions() { return "leak:libQt5XmlPatterns.so\n"; }
