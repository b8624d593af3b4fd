#include "KeyRepeat.h"

void sendRepeatsWithoutReleases() {}
