#include "engine/table_list.h"
