// Library anchor: the layer is the sum of its files.
#include "platform/core/Text.h"
