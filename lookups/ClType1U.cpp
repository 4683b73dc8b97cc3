#include "lookups/ClType1U.h"
