// Writes a vault of N pages (each with its page file) for the start-up
// benchmark of `vantelo PATH`:
//
//   vantelo_make_vault <folder> <pages>

#include <cstdio>
#include <exception>
#include <string>

#include "generated_vault.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <pages>\n", argv[0]);
    return 2;
  }
  try {
    const std::size_t pages = std::stoul(argv[2]);
    const auto vault = vantelo::bench::generateVault(argv[1], pages, pages);
    std::printf("%zu pages, %zu folders, manifest %zu bytes in %s\n", vault.pages, vault.folders,
                vault.manifestBytes, vault.path.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "could not write the vault: %s\n", error.what());
    return 1;
  }
}
