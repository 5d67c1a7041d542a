#include "effects/cap.h"
