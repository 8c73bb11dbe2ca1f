// Marks a chapter cell template; it does nothing of its own.
#pragma once

#include "engine/Component.h"

class InitOnStartChapter : public Component {};
