#include "lower/Lower.h"
#include "middle/Middle.h"
#include "nofolder/Elsewhere.h"
