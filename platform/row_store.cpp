#include "platform/row_store.h"
