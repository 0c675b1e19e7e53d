// Run-time checks of the invariants a structure states at its definition.
// They are compiled in only in the checked build (QEB_CHECKED, which scripts/test-checked
// turns on with the sanitizers), so release builds pay nothing; a failed check names the
// file, the line and the condition, then aborts, as an assertion would.
#pragma once

#if defined(QEB_CHECKED)
#include <cstdio>
#include <cstdlib>
#define QEB_INVARIANT(cond)                                                                        \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #cond);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
#define QEB_CHECKED_ONLY(...) __VA_ARGS__
#else
#define QEB_INVARIANT(cond) ((void)0)
#define QEB_CHECKED_ONLY(...)
#endif
