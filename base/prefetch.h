// HSHTAB_PREFETCH(address): asks the processor to start loading the cache line at `address`,
// a hint that changes no result. Compilers without a prefetch built-in get nothing.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define HSHTAB_PREFETCH(address) __builtin_prefetch(address)
#else
#define HSHTAB_PREFETCH(address) ((void)sizeof(address))
#endif
