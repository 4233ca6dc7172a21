// SPINDREL_SANITIZED is defined when this code is built with AddressSanitizer
// or ThreadSanitizer: their runtimes change what a process's memory figures
// mean and which programs can load the plug-in, so some checks stand down.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SPINDREL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SPINDREL_SANITIZED 1
#endif
#endif
