/*
 * Reads the resident page count from Linux's /proc/self/statm and scales it to kilobytes.
 */
#include "tools/sim/ResidentMemory.h"

#include <unistd.h>

#include <cstdio>

namespace quiver::sim {

int64_t ResidentKilobytes() {
  // statm: total and resident size, in pages.
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return -1;
  long long total = 0;
  long long resident = 0;
  const bool read = std::fscanf(file, "%lld %lld", &total, &resident) == 2;
  std::fclose(file);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (!read || page <= 0) return -1;
  // With pages of 4096 bytes, 2500 resident pages give 2500 * 4 = 10000.
  return resident * (page / 1024);
}

}  // namespace quiver::sim
