// Writes a vault of N pages for the start-up benchmark of `vantelo PATH` and
// the bridge figures; every page has its page file unless fewer are asked for:
//
//   vantelo_make_vault <folder> <pages> [page files]

#include <cstdio>
#include <exception>
#include <string>

#include "generated_vault.hpp"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> <pages> [page files]\n", argv[0]);
    return 2;
  }
  try {
    const std::size_t pages = std::stoul(argv[2]);
    const std::size_t pageFiles = argc == 4 ? std::stoul(argv[3]) : pages;
    const auto vault = vantelo::bench::generateVault(argv[1], pages, pageFiles);
    std::printf("%zu pages, %zu folders, manifest %zu bytes in %s\n", vault.pages, vault.folders,
                vault.manifestBytes, vault.path.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "could not write the vault: %s\n", error.what());
    return 1;
  }
}
