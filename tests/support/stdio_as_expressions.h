// Forced into every source of one build (the clang preset, the fuzzers): some C libraries
// define stdout and stderr as expressions rather than as plain names, and our sources must
// compile with either.
#include <stdio.h>
#undef stdout
#undef stderr
#define stdout (stdout)
#define stderr (stderr)
