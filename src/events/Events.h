// The whole event catalogue and the dispatcher in one include, for parts that raise or handle many
// kinds of event.
#pragma once

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "events/InputEvents.h"
#include "events/TurnEvents.h"
#include "events/UndoEvents.h"
