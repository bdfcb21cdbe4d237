#include "app/file_object.h"
