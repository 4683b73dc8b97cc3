#include "lookups/ClType2U.h"
