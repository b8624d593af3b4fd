#include "FileSizeLimit.h"

// Elsewhere a write beyond the limit fails by itself.
void letWritesBeyondTheFileSizeLimitFail() {}
