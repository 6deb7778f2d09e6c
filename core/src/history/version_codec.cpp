/*
 * Compresses and decompresses one version's text with zstd, either on its own or against a base
 * text referenced as a raw prefix. A frame made against a base can be read back only with that
 * same base. Each function keeps one context per thread and resets it on every call, so a level,
 * window or prefix from an earlier call never carries over. Every zstd error becomes
 * std::runtime_error.
 */
#include "history/version_codec.hpp"

#include <zstd.h>

#include <memory>
#include <stdexcept>

namespace vantelo::core::history {

namespace {

constexpr int kLevel = 3;
// The largest window a frame may ask for: 128 MiB, far above the page size limit.
constexpr unsigned kMaxWindowLog = 27;

// These deleters let unique_ptr free the thread-local contexts with zstd's own functions when the
// thread ends.
struct CompressContext {
  void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};
struct DecompressContext {
  void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

// zstd returns errors as special size_t values, and ZSTD_isError tells them apart from byte
// counts.
void check(std::size_t result, const char* what) {
  if (ZSTD_isError(result)) {
    throw std::runtime_error(std::string(what) + ": " + ZSTD_getErrorName(result));
  }
}

}  // namespace

std::string compressText(std::string_view text, std::string_view base) {
  thread_local std::unique_ptr<ZSTD_CCtx, CompressContext> context(ZSTD_createCCtx());
  if (!context) throw std::runtime_error("zstd: no compression context");
  check(ZSTD_CCtx_reset(context.get(), ZSTD_reset_session_and_parameters), "zstd reset");
  check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kLevel), "zstd level");
  if (!base.empty()) {
    // A window that covers the base lets the matcher reach all of it.
    unsigned windowLog = 10;
    while (windowLog < kMaxWindowLog && (std::size_t{1} << windowLog) < base.size() + text.size()) {
      ++windowLog;
    }
    check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, static_cast<int>(windowLog)),
          "zstd window");
    // The prefix is referenced, not copied, so `base` must stay alive until compress2 returns, and
    // it applies to the next frame only.
    check(ZSTD_CCtx_refPrefix(context.get(), base.data(), base.size()), "zstd prefix");
  }
  // compressBound is the worst-case frame size, so a single call always fits; the string is shrunk
  // afterwards.
  std::string frame(ZSTD_compressBound(text.size()), '\0');
  const auto written =
      ZSTD_compress2(context.get(), frame.data(), frame.size(), text.data(), text.size());
  check(written, "zstd compress");
  frame.resize(written);
  return frame;
}

std::string decompressText(std::string_view frame, std::size_t rawSize, std::string_view base) {
  thread_local std::unique_ptr<ZSTD_DCtx, DecompressContext> context(ZSTD_createDCtx());
  if (!context) throw std::runtime_error("zstd: no decompression context");
  check(ZSTD_DCtx_reset(context.get(), ZSTD_reset_session_and_parameters), "zstd reset");
  check(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, kMaxWindowLog), "zstd window");
  if (!base.empty()) {
    check(ZSTD_DCtx_refPrefix(context.get(), base.data(), base.size()), "zstd prefix");
  }
  // The buffer is exactly `rawSize`, so a frame that holds more fails inside zstd, and one that
  // holds less is caught by the size check below.
  std::string text(rawSize, '\0');
  const auto read =
      ZSTD_decompressDCtx(context.get(), text.data(), text.size(), frame.data(), frame.size());
  check(read, "zstd decompress");
  if (read != rawSize) throw std::runtime_error("zstd: a version of the wrong size");
  return text;
}

}  // namespace vantelo::core::history
