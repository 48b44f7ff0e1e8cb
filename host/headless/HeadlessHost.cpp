#include "host/headless/HeadlessHost.h"
