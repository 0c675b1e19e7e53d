#include "tools/market/RequestDesk.h"
