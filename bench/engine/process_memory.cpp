/*
 * Reads the resident page count from /proc/self/statm after malloc_trim and multiplies it by the
 * system page size.
 */
#include "process_memory.hpp"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace vantelo::bench {

std::size_t residentBytes() {
  ::malloc_trim(0);
  std::size_t totalPages = 0;
  std::size_t residentPages = 0;
  std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
  return residentPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace vantelo::bench
