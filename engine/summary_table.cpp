#include "engine/summary_table.h"
