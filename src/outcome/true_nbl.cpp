#include "outcome/true_nbl.h"
