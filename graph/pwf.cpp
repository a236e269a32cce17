// STUB until the PWF format lands.
#include "graph/pwf.h"
PwfResult loadPwf(Nodix&, const char*) { return PwfResult::OpenFailed; }
bool savePwf(Nodix&, const char*, const char*) { return false; }
