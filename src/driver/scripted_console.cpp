#include "driver/scripted_console.h"
