#include "engine/prefs/Preferences.h"
