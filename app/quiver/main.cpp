#include "engine/core/Log.h"

int main() {
  quiver::Log::Info("quiver: nothing to show yet");
  return 0;
}
