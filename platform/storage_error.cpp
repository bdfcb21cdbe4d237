#include "platform/storage_error.h"
