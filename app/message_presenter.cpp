#include "app/message_presenter.h"
