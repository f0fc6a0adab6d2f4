// Whether a test may load a library of its own into the real program with
// LD_PRELOAD: not under the address sanitizer, whose runtime must come
// first.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CHIPPLAN_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHIPPLAN_ADDRESS_SANITIZER
#endif
#endif
