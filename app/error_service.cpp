#include "app/error_service.h"
