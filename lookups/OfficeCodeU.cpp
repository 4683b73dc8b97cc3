#include "lookups/OfficeCodeU.h"
