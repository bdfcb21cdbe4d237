#include "platform/shared_file.h"
