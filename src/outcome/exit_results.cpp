#include "outcome/exit_results.h"
