#include "app/dictionary.h"
