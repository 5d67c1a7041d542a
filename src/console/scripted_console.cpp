#include "console/scripted_console.h"
